// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program from its command line to the end of its event loop, shared by the
// executable and the start-up benchmark so that both run the same start.
#pragma once

class QString;

namespace nestwise {

class frmMain;

enum class StartMode { Run, QuitAtOnce };

// Reads the command line (--help, --version, an optional estimates file) before the window
// toolkit starts, so that a wrong option is a usage error (status 1) with or without a display;
// then builds the plan state, the desktop services and the main screen with every window
// installed, and runs the event loop. With QuitAtOnce the loop ends at its first turn. Returns
// the exit status. --report and --ledger with an estimates file print to standard output and
// return at once, with no window and no display.
int runNestwise(int argc, char* argv[], StartMode mode = StartMode::Run);

// Opens the estimates file named on the command line, through the same steps and with the
// same messages as File > Open, as soon as the event loop runs.
void openAtStart(frmMain& window, const QString& path);

} // namespace nestwise
