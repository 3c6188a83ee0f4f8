// SPDX-License-Identifier: GPL-3.0-or-later
// The estimates of a golden case, kept beside its expected reports as a real estimates file
// (estimates.rpe) in the program's own format, read by the program's own reader.
#pragma once

#include "EstimatesFile.h"
#include "MainScreenFields.h"
#include "PlanState.h"

#include <string>

namespace nestwise {
class frmMain;
}

namespace nestwise::test {

// Reads an estimates file. A file that cannot be read, or that the program would refuse to
// open, gives its file error in `error` and default estimates.
Estimates readCaseEstimates(const std::string& path, std::string& error);

// Puts the estimates on the screen in memory as opening the file does.
void enter(const Estimates& estimates, PlanState& ps, InMemoryScreen& screen);
// Puts the estimates on the main window as opening the file does.
void enter(const Estimates& estimates, frmMain& main);

} // namespace nestwise::test
