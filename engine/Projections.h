// SPDX-License-Identifier: GPL-3.0-or-later
// The planning engine's procedures: the savings projection up to retirement, the withdrawal
// projection through retirement, the deposit solver that works them backwards, and the
// clearing of the estimates. Each reads the entries through the main-screen interface, fills
// the plan state, writes the result boxes, and on a failed check sets Prompt, shows it and
// moves the focus to the entry at fault. Callers test Prompt right after each call.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"

#include <string_view>

namespace nestwise {

// One month of a projection as it happened: what went in, what it earned, what was taxed and
// withdrawn, and the balance at its end. Years count from 1 within their period.
struct ProjectedMonth {
    int year = 0;
    int month = 0;
    double deposit = 0;
    double interest = 0;
    double tax = 0; // in saving, the year's tax on its last month
    double withdrawal = 0;
    double balance = 0;
};

// Watches the month loops of the projections, as the monthly ledger does. The projections
// take it as an optional last argument and only call it when one is given, so a plain run
// costs nothing more. The solver's trial runs are never watched.
class MonthObserver {
public:
    virtual ~MonthObserver() = default;
    virtual void savingMonth(const ProjectedMonth& month) = 0;
    // taxFromBalance: whether the month's tax came off the balance (taxes on the interest) or
    // was owed on the withdrawal and left the balance alone.
    virtual void retirementMonth(const ProjectedMonth& month, bool taxFromBalance) = 0;
};

// Savings month by month to retirement: fills the saving-side tables and totals, EndBal and
// TrueWorth, and shows the latter two. Does nothing while RecalcNeeded is "no".
void ComputeSavings(PlanState& ps, MainScreenFields& screen, MonthObserver* months = nullptr);

// The first year's deposit, as the documents quote it. A plan with no year of saving fills no
// deposit table, so DepAmtYr(1) may still hold an earlier run's deposit: the deposit box's own
// amount is quoted then.
double FirstYearDeposit(const PlanState& ps, std::string_view txtDep);

// Withdrawals through retirement from the balance the savings projection left: the fixed and
// variable monthly withdrawals, the buying power and the retirement tables. A completed run is
// what clears RecalcNeeded. Does nothing while RecalcNeeded is "no".
void ComputeWithdrawals(PlanState& ps, MainScreenFields& screen, MonthObserver* months = nullptr);

// What one year of retirement did, month by month.
struct RetirementYear {
    double interest = 0;  // earned on the balance
    double taxes = 0;     // on the interest, or on the withdrawals where interest is not taxed
    double withdrawn = 0; // the twelve withdrawals
};

// One year of retirement: each month the balance earns interest at monthlyRate, loses the tax
// on that interest where the plan taxes interest (taxesOnInterest), then pays the withdrawal.
// Where the withdrawals are taxed instead, their tax is counted but not taken from the
// balance. The withdrawal projection, its solver trials and the withdrawal report all step
// through retirement with this.
// A watcher, when given, sees each month as year `year` of retirement.
RetirementYear StepRetirementYear(double& balance, double withdrawal, double monthlyRate,
                                  double taxRate, bool taxesOnInterest,
                                  MonthObserver* months = nullptr, int year = 0);

// What one year of saving did.
struct SavingYear {
    double interest = 0; // earned over the twelve months
    double tax = 0;      // on that interest, taken after the twelfth month
};

// The months of a year that take a deposit (cells 1..12), for the months between deposits.
void DepositMonths(double depInterval, bool (&months)[13]);

// One year of saving: the deposit goes in on its months, the balance grows each month at the
// rate that compounds to yearlyRate over the year, and the year's tax on its interest comes
// off after the twelfth month. The savings projection steps through its years with this, and so
// do the chance-of-lasting trials with their own drawn rates.
SavingYear StepSavingYear(double& balance, double deposit, const bool (&depositMonth)[13],
                          double yearlyRate, double taxRate);
// The same year at a monthly growth already known, such as a trial's own, drawn as a twelfth
// of its year's logarithm.
SavingYear StepSavingYearAtGrowth(double& balance, double deposit, const bool (&depositMonth)[13],
                                  double monthlyGrowth, double taxRate);

// Both projections, savings then withdrawals, as every command that shows or prints results
// runs them first: false when a check failed (its message has been shown).
bool ComputeResults(PlanState& ps, MainScreenFields& screen, MonthObserver* months = nullptr);

// The first-year variable withdrawal that grows with inflation and empties the balance, found
// exactly from two trial runs (the end balance is affine in the first withdrawal).
void SolveVarWdr(PlanState& ps, bool fullyTaxed);

// The deposit amount that yields the buying power typed into txtTrueWdr, with every other
// estimate as entered; puts it into txtDep and computes all results again.
void ComputeDepositAmount(PlanState& ps, MainScreenFields& screen);

// The amount entry behind a projection that is no longer finite: percentages and years are
// bounded, so only the current balance or the deposit can grow that far; the larger is at fault.
Box AmountBehindOverflow(const PlanState& ps);

// Empties the estimates for a new plan (the New command).
void ClearEstimates(PlanState& ps, MainScreenFields& screen);

// The schedules a main-screen box can stand for, with that box.
enum class Schedule { Deposit, DepositIncrease, Interest, Tax, Inflation };

// How a schedule fits the years of saving.
enum class CoverResult {
    Exact,    // the steps cover exactly the years of saving
    TooLong,  // a step would fill the year after the last year of saving
    TooShort, // the steps end before the last year of saving
};

// Writes the steps of a schedule into cells 1.. of a per-year table, converting each step's
// value (as typed: dollars or percent) with the schedule's own rule. Cells already written
// before a misfit is found stay written.
CoverResult ExpandVarianceList(const VarianceList& list, Schedule schedule, int years,
                               YearTable& table);

} // namespace nestwise
