// SPDX-License-Identifier: GPL-3.0-or-later
// The commands behind the main screen's menu items. The menus are built with every item; a
// window of the program installs its command on an item, which switches the item on. An item
// may also carry a precondition that runs first and may refuse, having said why; the
// precondition comes with the item or with the command, never from a test of the item's name.
#pragma once

#include "MainSite.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <map>
#include <utility>

class QAction;

namespace nestwise {

class MainCommands : public QObject {
public:
    using Command = std::function<void()>;
    // False when the command is not to run; the precondition has then shown its message.
    using Precondition = std::function<bool()>;

    explicit MainCommands(QObject* parent) : QObject(parent) {}

    // A precondition that belongs to the item itself, whatever command it gets. The item runs
    // it from now on.
    void setPrecondition(QAction* item, Precondition before);
    // Gives the item its command, with the command's own precondition if any, and switches the
    // item on. Installing again replaces the command.
    void setCommand(QAction* item, Command command, Precondition before = {});
    // The same for the main window's menu item of that name (for instance "mnuSavingsReport"),
    // which must exist: an installer that names no item is a fault of the program.
    void setCommand(const QString& itemName, Command command, Precondition before = {});

private:
    struct Entry {
        Precondition itemBefore;
        Precondition commandBefore;
        Command command;
    };
    Entry& entry(QAction* item);
    void run(QAction* item);

    std::map<QAction*, Entry> m_entries;
};

// The Graphs menu's items, one per graph window in the windows' order; the graph windows
// install their commands on them.
struct MenuItem {
    const char* name;
    const char* caption;
};
inline constexpr MenuItem kGraphsMenu[] = {
    {"mnuSavCumData", "Savings Cumulative Data"},
    {"mnuSavYearlyData", "Savings Yearly Data"},
    {"mnuWdrCumData", "Withdrawal Cumulative Data"},
    {"mnuWdrYrData", "Withdrawal Yearly Data"},
    {"mnuSavAndWdr", "Savings and Withdrawals Cumulative Data"},
    {"mnuSavAndWdrYearlyData", "Savings and Withdrawals Yearly Data"}};

// Makes the one holder of a subsystem's windows and commands on the main window, given the
// site and any further arguments, and names it so that a later install finds it. Null when the
// main window has one already: installing twice changes nothing.
template <class Holder, class... Args>
Holder* installOnce(const MainSite& site, const char* name, Args&&... args) {
    const QString objectName = QString::fromLatin1(name);
    if (site.window.findChild<Holder*>(objectName, Qt::FindDirectChildrenOnly)) return nullptr;
    auto* holder = new Holder(site, std::forward<Args>(args)...);
    holder->setObjectName(objectName);
    return holder;
}

// Raises and activates the main screen, where a failed check has put the focus.
void showMainScreen(QWidget& main);

// Runs the projections, which return at once when nothing changed since the last run. A failed
// check has shown its message and put the focus on the entry at fault; the main screen then
// comes forward so that the person sees where, and the answer is false.
bool computeOrShowMain(const MainSite& site);

} // namespace nestwise
