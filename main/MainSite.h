// SPDX-License-Identifier: GPL-3.0-or-later
// What a window of the program is given when it is installed on the main screen: the plan
// state, the services, the main screen's fields, the main window (the parent of the windows it
// opens, brought forward when a check fails there) and the menu commands. Every installer
// of a subsystem's windows takes this, never the main window itself. The main screen's own
// commands take the smaller MainFileSite below.
#pragma once

#include <functional>

class QString;
class QWidget;

namespace nestwise {

class CommonDialog;
class MainCommands;
class MainScreenFields;
class OneMessageAtATime;
class PrintSurface;
enum class Answer;
struct PlanState;
struct Services;

struct MainSite {
    PlanState& ps;
    Services& services;
    MainScreenFields& screen;
    QWidget& window;
    MainCommands& commands;
};

// What the main screen's own commands (the File menu, the ledger export, the printout) work
// on: the plan and the screen's fields, the message boxes and the window they are shown over,
// the main screen's dialog object, the printer and the ending of the program. The main window
// gives its own; a test gives an in-memory screen and scripted dialogs.
struct MainFileSite {
    PlanState& ps;
    MainScreenFields& screen;
    OneMessageAtATime& messages;
    CommonDialog& fileDialog;
    PrintSurface& printer;
    QWidget& window;
    std::function<void()> endProgram;

    // A plain message box over the window.
    void message(const QString& text) const;
    // A Yes/No/Cancel question over the window.
    Answer question(const QString& text) const;
};

} // namespace nestwise
