// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainCommands.h"

#include "Projections.h"

#include <QAction>

namespace nestwise {

// Keeps one entry per menu item and runs its checks and command when the item is triggered. An
// entry is created and connected on first use only, so installing a command again replaces it
// without making the item fire twice.
MainCommands::Entry& MainCommands::entry(QAction* item) {
    auto it = m_entries.find(item);
    if (it == m_entries.end()) {
        it = m_entries.emplace(item, Entry{}).first;
        connect(item, &QAction::triggered, this, [this, item] { run(item); });
    }
    return it->second;
}

void MainCommands::setPrecondition(QAction* item, Precondition before) {
    entry(item).itemBefore = std::move(before);
}

void MainCommands::setCommand(QAction* item, Command command, Precondition before) {
    Entry& e = entry(item);
    // itemBefore is left alone, so the item's own precondition outlives a change of command.
    e.command = std::move(command);
    e.commandBefore = std::move(before);
    item->setEnabled(true);
}

void MainCommands::setCommand(const QString& itemName, Command command, Precondition before) {
    QAction* item = parent()->findChild<QAction*>(itemName);
    if (!item) qFatal("No menu item %s to give a command", qPrintable(itemName));
    setCommand(item, std::move(command), std::move(before));
}

void MainCommands::run(QAction* item) {
    const auto it = m_entries.find(item);
    if (it == m_entries.end()) return;
    // Copies, so that a command that installs commands cannot pull the ground from under us.
    const Entry e = it->second;
    // The item's precondition goes first; a refusal skips the command's precondition too. Empty
    // functions are passed over, as calling one would throw.
    if (e.itemBefore && !e.itemBefore()) return;
    if (e.commandBefore && !e.commandBefore()) return;
    if (e.command) e.command();
}

void showMainScreen(QWidget& main) {
    main.raise();
    main.activateWindow();
}

bool computeOrShowMain(const MainSite& site) {
    if (ComputeResults(site.ps, site.screen)) return true;
    showMainScreen(site.window);
    return false;
}

} // namespace nestwise
