// SPDX-License-Identifier: GPL-3.0-or-later
// The budget worksheet windows: frmPreRetireBudget ("Current Budget") and frmRetireBudget
// ("Retirement Budget"), one window class built in two configurations.
//
// How input flows through a worksheet:
//  - Every change of an income or expense box's text, typed or set by the window itself,
//    runs the change step: the value in the plan state follows the text at once and the
//    totals and the result are shown again. A text that is not an amount shows the parser's
//    message, counts as 0 and leaves the totals as they were.
//  - Leaving a box for another control of this window (Tab, Shift+Tab or a click into a box)
//    checks it again: an amount is reformatted (a zero one emptied); a refused text keeps its
//    characters, its message is shown and the focus goes back.
//  - Only one message box is open at a time, and none is ever opened by a message box taking
//    the activation, so typing can always go on after OK.
//  - The buttons do not take the focus when clicked, so a click runs the command at once: the
//    box being typed into is neither checked nor reformatted by it.
#pragma once

#include "BudgetSheet.h"
#include "HelpContexts.h"
#include "LeaveChecks.h"
#include "MainSite.h"
#include "Services.h"

#include <QWidget>

#include <array>
#include <memory>
#include <optional>

class QLineEdit;
class QPushButton;

namespace nestwise {

class BudgetWindow : public QWidget {
    Q_OBJECT
public:
    // A modeless window owned by the main screen (a dialog-type window, so the window manager
    // keeps it above the main screen); it destroys itself when closed.
    // The worksheet reaches the main screen's boxes through screen.
    BudgetWindow(BudgetKind kind, PlanState& ps, Services& services, MainScreenFields& screen,
                 QWidget* mainWindow);
    ~BudgetWindow() override;

    BudgetKind kind() const { return m_kind; }
    const BudgetDesign& design() const { return budgetDesign(m_kind); }
    // Box n (1 to 38), the control Text<n>.
    QLineEdit* box(int n) const { return m_boxes.at(static_cast<std::size_t>(n)); }
    // The window's common-dialog object (cdlCurBud or cdlRetBud).
    CommonDialog& dialog() { return *m_dialog; }

    // Help context numbers: the window's own topic, and those of its boxes and buttons.
    static int helpContextBase(BudgetKind kind) {
        return kind == BudgetKind::Current ? helpcontext::budget::kCurrentWindow
                                           : helpcontext::budget::kRetirementWindow;
    }
    static int boxHelpContext(BudgetKind kind, int n) { return helpContextBase(kind) + n; }
    static int clearHelpContext(BudgetKind kind) {
        return helpContextBase(kind) + helpcontext::budget::kClear;
    }
    static int applyHelpContext(BudgetKind kind) {
        return helpContextBase(kind) + helpcontext::budget::kApply;
    }
    static int printHelpContext(BudgetKind kind) {
        return helpContextBase(kind) + helpcontext::budget::kPrint;
    }

public Q_SLOTS:
    void clearAllEntries(); // Command3
    void applyResult();     // Command2
    void printWorksheet();  // Command1

private:
    void buildControls();
    void assignHelpContexts();
    void load();
    void changeStep(int n);
    // The check of box n as it is left: an amount is shown again in its format.
    std::optional<Refusal> checkBoxLeft(int n);
    void showMessage(const QString& text);
    int boxNumber(const QObject* object) const;

    BudgetKind m_kind;
    MainScreenFields& m_screen;
    PlanState& m_ps;
    Services& m_services;
    // cdlCurBud or cdlRetBud: serves this window's print and help requests.
    std::unique_ptr<CommonDialog> m_dialog;
    std::array<QLineEdit*, kBudgetBoxes + 1> m_boxes{};
    QPushButton* m_clear = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_print = nullptr;
    LeaveChecks* m_leaveChecks = nullptr;
};

// Gives the "&Budgets" menu items of the main screen their commands: each opens its worksheet
// modelessly, or brings it to the front when it is already open.
void installBudgets(const MainSite& site);

} // namespace nestwise
