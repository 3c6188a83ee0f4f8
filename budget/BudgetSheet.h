// SPDX-License-Identifier: GPL-3.0-or-later
// The budget worksheets without their windows: what each of the two sheets says, how its 38
// values add up, and the steps that typing into a box, leaving it and clearing the sheet take
// on the plan state. The current budget and the retirement budget are one design; only their
// captions and the sign of the result (box 38) differ.
//
// Boxes are numbered 1 to 38 as on the sheet: 1 to 7 income, 9 to 36 expenses, 8 the income
// total, 37 the expense total and 38 the result. Box n shows value n of CurBudget (current) or
// RetBudget (retirement).
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"

#include <array>
#include <string>
#include <string_view>

namespace nestwise {

enum class BudgetKind { Current, Retirement };

enum class BudgetBoxKind { Income, Expense, Summary };

inline constexpr int kIncomeTotalBox = 8;
inline constexpr int kExpenseTotalBox = 37;
inline constexpr int kResultBox = 38;

constexpr BudgetBoxKind budgetBoxKind(int box) {
    if (box >= 1 && box <= 7) return BudgetBoxKind::Income;
    if (box >= 9 && box <= 36) return BudgetBoxKind::Expense;
    return BudgetBoxKind::Summary;
}
// The boxes a person types into; the three summary boxes are read-only.
constexpr bool isEntryBudgetBox(int box) {
    return budgetBoxKind(box) != BudgetBoxKind::Summary;
}

// Everything one sheet says: its names, its captions and the words of its printout.
struct BudgetDesign {
    std::string_view formName;   // the window's control name
    std::string_view caption;    // the window's title
    std::string_view dialogName; // its common-dialog object
    std::string_view intro;      // the label across the top
    std::string_view incomeFrame;
    std::string_view expenseFrame;
    std::array<std::string_view, kBudgetBoxes + 1> boxCaptions; // index 0 unused
    std::string_view reportTitle;      // first printout line, leading blanks included
    std::string_view resultRowCaption; // caption of box 38 on the printout
};

const BudgetDesign& budgetDesign(BudgetKind kind);

inline constexpr std::string_view kSummaryFrame = "Summary";
inline constexpr std::string_view kClearCaption = "Clear All Entries";
inline constexpr std::string_view kApplyCaption = "Apply Result to Main Screen";
inline constexpr std::string_view kPrintCaption = "Print";

// The sheet's values in the plan state: CurBudget or RetBudget.
BudgetValues& budgetValues(PlanState& ps, BudgetKind kind);
const BudgetValues& budgetValues(const PlanState& ps, BudgetKind kind);

// Value 8: values 1 to 7, added in that order.
double incomeTotal(const BudgetValues& values);
// Value 37: values 9 to 36, added in that order.
double expenseTotal(const BudgetValues& values);
// Value 38: what is left to save (current) or what must be withdrawn (retirement).
double budgetResult(BudgetKind kind, double income, double expenses);

// A value as the sheet shows it in a box it loads or reformats: "###,##0.00", or the empty
// text for 0.
std::string budgetBoxText(double value);
// A total as the change step shows it: "###,##0.00", so a zero total reads 0.00.
std::string budgetTotalText(double value);

// The change step of an income or expense box, run on every change of its text. It marks the
// estimates changed and reads the text as an amount (Prompt tells how). A refused text sets the
// value to 0 and leaves the totals as they were; an accepted one recomputes the total of the
// box's kind and the result. `totalBox` names the total that changed (8 or 37), 0 after a
// refusal or for a box that is not an entry box.
struct BudgetChange {
    bool accepted = false;
    int totalBox = 0;
};
BudgetChange BudgetChangeStep(PlanState& ps, BudgetKind kind, int box, std::string_view text);

// The check of an income or expense box being left. The value becomes the amount read (0 when
// refused, with Prompt holding the message); an accepted text is to be replaced by
// `formatted`, and then emptied when the value is 0.
struct BudgetLeave {
    bool accepted = false;
    std::string formatted;
    bool emptyAfter = false;
};
BudgetLeave BudgetLeaveCheck(PlanState& ps, BudgetKind kind, int box, std::string_view text);

// Sets the 38 values of a sheet to 0. Marks the estimates changed when any value was not 0, so
// that values cleared behind boxes already empty still count as a change.
void ClearBudget(PlanState& ps, BudgetKind kind);

// Apply (Command2): the worksheet's result, as shown, goes to the main screen. The current
// budget's becomes the monthly deposit and both projections run; the retirement budget's
// becomes the wanted buying power and the deposit solver runs.
void BudgetApply(PlanState& ps, MainScreenFields& screen, BudgetKind kind,
                 std::string_view resultText);

} // namespace nestwise
