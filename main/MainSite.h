// SPDX-License-Identifier: GPL-3.0-or-later
// What a window of the program is given when it is installed on the main screen: the plan
// state, the services, the main screen's fields, the main window (the parent of the windows it
// opens, brought forward when a check fails there) and the menu commands. Every installer
// of a subsystem's windows takes this, never the main window itself.
#pragma once

class QWidget;

namespace nestwise {

class MainCommands;
class MainScreenFields;
struct PlanState;
struct Services;

struct MainSite {
    PlanState& ps;
    Services& services;
    MainScreenFields& screen;
    QWidget& window;
    MainCommands& commands;
};

} // namespace nestwise
