// SPDX-License-Identifier: GPL-3.0-or-later
#include "BudgetSheet.h"

#include "Projections.h"

#include "Format.h"
#include "Messages.h"
#include "Parsers.h"

#include <cmath>

namespace nestwise {

namespace {

constexpr std::string_view kPattern = "###,##0.00";

// The captions of boxes 9 to 36 that both sheets share; box 12 is each sheet's own.
constexpr std::array<std::string_view, 28> kExpenses = {
    "Rent/Mortgage",    "Real Estate Taxes", "Home Insurance",    "",
    "Property Taxes",   "Auto Loan",         "Auto Insurance",    "Auto Repair",
    "Gasoline/Oil",     "Credit Card/Loan1", "Credit Card/Loan2", "Credit Card/Loan3",
    "Savings Account",  "Clothing",          "Groceries",         "Dining Out",
    "Telephone",        "Household Gas",     "Electricity",       "Cable/Sat. TV",
    "Other Utilities",  "Subscriptions",     "Vacations",         "Entertainment",
    "Health/Life Ins.", "Other Medical",     "Gifts/Charity",     "Miscellaneous"};

using Captions = std::array<std::string_view, kBudgetBoxes + 1>;

// Spreads the captions over the box numbers: income[0] goes to box 1, kExpenses[0] to box 9 and
// kExpenses[27] to box 36. Entry 0 stays empty, so a box number can be used as the index
// unchanged.
constexpr Captions makeCaptions(const std::array<std::string_view, 7>& income,
                                std::string_view box12, std::string_view box38) {
    Captions c{};
    for (int i = 0; i < 7; ++i)
        c[i + 1] = income[i];
    c[kIncomeTotalBox] = "Total Income";
    for (int i = 0; i < 28; ++i)
        c[i + 9] = kExpenses[i];
    // Has to come after the loop, which has just put the empty placeholder kExpenses[3] into box
    // 12.
    c[12] = box12;
    c[kExpenseTotalBox] = "Total Expenses";
    c[kResultBox] = box38;
    return c;
}

// The initializers are matched by position, so their order must follow the fields of BudgetDesign,
// here and in kRetirement.
const BudgetDesign kCurrent{
    "frmPreRetireBudget",
    "Current Budget",
    "cdlCurBud",
    "This form can be used to estimate how much you can afford to save in your savings plan in "
    "order to meet your retirement income goals.  Track your expenditures and compare them to "
    "your budget in order to alter either your budget or your spending.",
    "Monthly Income",
    "Monthly Expenses",
    makeCaptions({"Your Salary", "Spouse's Salary", "Dividends", "Interest", "Other Investments",
                  "Self Employment", "Other"},
                 "Fed./State Taxes", "Amount you can afford to save per month for retirement:"),
    "                             MONTHLY BUDGET REPORT",
    "TOTAL REMAINING",
};

const BudgetDesign kRetirement{
    "frmRetireBudget",
    "Retirement Budget",
    "cdlRetBud",
    "This form can be used to estimate how much you will need to be able to withdraw from your "
    "savings during retirement.  Do not adjust for inflation and enter no income taxes.  These "
    "will be accounted for by Nestwise.",
    "Retirement Monthly Income",
    "Retirement Monthly Expenses",
    makeCaptions({"Social Security", "Pension", "Annuities", "Dividends/Interest",
                  "Other Investments", "Self Employment", "Other"},
                 "Home Repairs", "Amount needed to withdraw per month from your ret. savings:"),
    "                             RETIREMENT MONTHLY BUDGET REPORT",
    "WITHDRAWAL NEEDED",
};

// Recomputes the result from the totals as they stand.
void recomputeResult(BudgetValues& v, BudgetKind kind) {
    // Reads the stored totals and does not add up the entries, so a changed total must be written
    // before this is called.
    v[kResultBox] = budgetResult(kind, v[kIncomeTotalBox], v[kExpenseTotalBox]);
}

// A total too large for a double would show as NaN or Infinity: the amount just entered in
// `box` is refused instead (its value becomes 0, as for any refusal), and the totals keep the
// figures they had.
bool totalsStayFinite(PlanState& ps, BudgetValues& v, BudgetKind kind, int box) {
    // Sums afresh from the entries, with the new amount already in v[box], and stores neither
    // total, so a refusal has only that one value to undo. Two entries of 1e308, for example, add
    // up to infinity.
    const double income = incomeTotal(v);
    const double expenses = expenseTotal(v);
    // The result needs its own test: two finite totals of opposite sign can still have an infinite
    // difference.
    if (std::isfinite(income) && std::isfinite(expenses) &&
        std::isfinite(budgetResult(kind, income, expenses)))
        return true;
    ps.Prompt.assign(msg::kFiguresTooLarge);
    v[box] = 0;
    return false;
}

} // namespace

const BudgetDesign& budgetDesign(BudgetKind kind) {
    return kind == BudgetKind::Current ? kCurrent : kRetirement;
}

BudgetValues& budgetValues(PlanState& ps, BudgetKind kind) {
    return kind == BudgetKind::Current ? ps.CurBudget : ps.RetBudget;
}

const BudgetValues& budgetValues(const PlanState& ps, BudgetKind kind) {
    return kind == BudgetKind::Current ? ps.CurBudget : ps.RetBudget;
}

// Adds the entries only and leaves out value 8 itself, so summing again after the total is stored
// gives the same figure.
double incomeTotal(const BudgetValues& values) {
    double sum = 0;
    for (int n = 1; n <= 7; ++n)
        sum += values[n];
    return sum;
}

double expenseTotal(const BudgetValues& values) {
    double sum = 0;
    for (int n = 9; n <= 36; ++n)
        sum += values[n];
    return sum;
}

// With income 3000 and expenses 2500 the current budget gives 500 left over, while the retirement
// budget gives -500, meaning that the income already covers the expenses.
double budgetResult(BudgetKind kind, double income, double expenses) {
    return kind == BudgetKind::Current ? income - expenses : expenses - income;
}

std::string budgetBoxText(double value) {
    return value == 0 ? std::string() : formatNumber(value, kPattern);
}

std::string budgetTotalText(double value) {
    return formatNumber(value, kPattern);
}

BudgetChange BudgetChangeStep(PlanState& ps, BudgetKind kind, int box, std::string_view text) {
    if (!isEntryBudgetBox(box)) return {};
    // Comes before the text is read, so a refused text marks the estimates changed as well; it too
    // alters the stored value, to 0.
    OnBudgetChanged(ps);
    BudgetValues& v = budgetValues(ps, kind);
    v[box] = ParseAmount(text, ps.Prompt);
    // The totals are deliberately not summed again here. With incomes of 1000 and 500, a refused
    // text in the second box makes its value 0 while the total stays 1500 until an income entry is
    // next accepted.
    if (!ps.Prompt.empty()) {
        v[box] = 0;
        return {};
    }
    if (!totalsStayFinite(ps, v, kind, box)) return {};
    int total = 0;
    // Only the total on the side of the changed box is stored; the result then combines it with
    // the other total as it stands.
    if (budgetBoxKind(box) == BudgetBoxKind::Income) {
        v[kIncomeTotalBox] = incomeTotal(v);
        total = kIncomeTotalBox;
    } else {
        v[kExpenseTotalBox] = expenseTotal(v);
        total = kExpenseTotalBox;
    }
    recomputeResult(v, kind);
    return {true, total};
}

// Stores the value but neither the totals nor the result. Those follow when the window puts the
// formatted text into the box and thereby sets off the change step.
BudgetLeave BudgetLeaveCheck(PlanState& ps, BudgetKind kind, int box, std::string_view text) {
    if (!isEntryBudgetBox(box)) return {};
    BudgetValues& v = budgetValues(ps, kind);
    v[box] = ParseAmount(text, ps.Prompt);
    if (!ps.Prompt.empty()) {
        v[box] = 0;
        return {};
    }
    if (!totalsStayFinite(ps, v, kind, box)) return {};
    return {true, formatNumber(v[box], kPattern), v[box] == 0};
}

void ClearBudget(PlanState& ps, BudgetKind kind) {
    BudgetValues& v = budgetValues(ps, kind);
    bool anySet = false;
    for (int n = 1; n <= kBudgetBoxes; ++n) {
        // The value must be looked at before the next line zeroes it. The loop covers the two
        // totals and the result too, so a total left over from a refused entry also counts as
        // something to clear.
        anySet = anySet || v[n] != 0;
        v[n] = 0;
    }
    if (anySet) OnBudgetChanged(ps);
}

void BudgetApply(PlanState& ps, MainScreenFields& screen, BudgetKind kind,
                 std::string_view resultText) {
    if (kind == BudgetKind::Current) {
        screen.setText(Box::txtDep, resultText);
        // The worksheet's figure is an amount per month, so the frequency must be monthly before
        // the results are computed; otherwise the deposit would be taken for whatever period was
        // chosen before.
        screen.select(Combo::comFreq, kMonthlyFrequency);
        ComputeResults(ps, screen);
    } else {
        // The figure goes in before the solver runs, because the deposit is worked out from the
        // withdrawal wanted.
        screen.setText(Box::txtTrueWdr, resultText);
        ComputeDepositAmount(ps, screen);
    }
}

} // namespace nestwise
