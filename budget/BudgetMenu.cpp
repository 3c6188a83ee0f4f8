// SPDX-License-Identifier: GPL-3.0-or-later
#include "BudgetWindow.h"
#include "ShownOnce.h"
#include "frmMain.h"

namespace nestwise {

namespace {

// Holds the two worksheets of the "&Budgets" menu, one instance each.
class BudgetMenu : public QObject {
    Q_OBJECT
public:
    explicit BudgetMenu(frmMain& main) : QObject(&main), m_main(main) {
        setObjectName(QStringLiteral("budgetMenu"));
    }

    void open(BudgetKind kind) {
        m_windows[kind == BudgetKind::Current ? 0 : 1].show([&] {
            return new BudgetWindow(kind, m_main.planState(), m_main.services(), m_main.screen(),
                                    &m_main);
        });
    }

private:
    frmMain& m_main;
    std::array<ShownOnce<BudgetWindow>, 2> m_windows;
};

} // namespace

void installBudgets(frmMain& main) {
    auto* menu =
        main.findChild<BudgetMenu*>(QStringLiteral("budgetMenu"), Qt::FindDirectChildrenOnly);
    if (!menu) menu = new BudgetMenu(main);
    main.setCommand(QStringLiteral("PreRetirementBudget"),
                    [menu] { menu->open(BudgetKind::Current); });
    main.setCommand(QStringLiteral("RetirementBudget"),
                    [menu] { menu->open(BudgetKind::Retirement); });
}

} // namespace nestwise

#include "BudgetMenu.moc"
