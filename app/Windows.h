// SPDX-License-Identifier: GPL-3.0-or-later
// Installs every window of the program on the main screen: the menu items that open them get
// their commands.
#pragma once

namespace nestwise {

class frmMain;

void installWindows(frmMain& main);

} // namespace nestwise
