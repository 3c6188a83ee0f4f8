// SPDX-License-Identifier: GPL-3.0-or-later
#include "BudgetWindow.h"
#include "MainCommands.h"
#include "ShownOnce.h"

namespace nestwise {

namespace {

// Holds the two worksheets of the "&Budgets" menu, one instance each.
class BudgetMenu : public QObject {
    Q_OBJECT
public:
    explicit BudgetMenu(const MainSite& site) : QObject(&site.window), m_site(site) {}

    // Slot 0 holds the current budget and slot 1 the retirement budget. The lambda is the recipe
    // for a new window, which becomes a child of the main window.
    void open(BudgetKind kind) {
        m_windows[kind == BudgetKind::Current ? 0 : 1].show([&] {
            return new BudgetWindow(kind, m_site.ps, m_site.services, m_site.screen,
                                    &m_site.window);
        });
    }

private:
    MainSite m_site;
    // A BudgetWindow deletes itself when closed, so a plain pointer kept here would dangle after
    // the first close.
    std::array<ShownOnce<BudgetWindow>, 2> m_windows;
};

} // namespace

void installBudgets(const MainSite& site) {
    auto* menu = installOnce<BudgetMenu>(site, "budgetMenu");
    // With no menu object there is nothing to open, and neither command is set.
    if (!menu) return;
    site.commands.setCommand(QStringLiteral("PreRetirementBudget"),
                             [menu] { menu->open(BudgetKind::Current); });
    site.commands.setCommand(QStringLiteral("RetirementBudget"),
                             [menu] { menu->open(BudgetKind::Retirement); });
}

} // namespace nestwise

#include "BudgetMenu.moc"
