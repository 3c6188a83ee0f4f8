// SPDX-License-Identifier: GPL-3.0-or-later
// The Graphs menu of the main screen and the navigation between the graph windows. Each menu
// item shows its window modelessly (made with its starting settings when it is not open,
// brought to the front when it is) and draws nothing. Each of the six windows is open at most
// once; several different ones may be open together. A navigation button closes its own
// window, then shows its target in the same way.
#pragma once

#include "GraphWindows.h"
#include "MainSite.h"

class QWidget;

namespace nestwise {

class frmGraph;

// Gives the main screen's six Graphs items their commands.
void installGraphs(const MainSite& site);

} // namespace nestwise
