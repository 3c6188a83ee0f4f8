// SPDX-License-Identifier: GPL-3.0-or-later
// The plan state: the one record of everything the projections read and write, shared by
// every window for the whole run. The main screen's entry boxes stay the source of truth for
// the estimates; this record holds what the last projection made of them, the per-year
// tables, the variance schedules, the results, the two coordinating flags, the file names and
// the budget worksheet values.
#pragma once

#include "DepositFrequency.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace nestwise {

// Doubles indexed by year 1 to 99; cell 0 is never written and stays 0 (it reads as year 0).
using YearTable = std::array<double, 100>;
// One schedule: cells 1..99 each hold one step; the first empty cell ends the list.
using VarianceList = std::array<std::string, 100>;
// Values of a budget worksheet's boxes Text1..Text38; index 0 is unused.
using BudgetValues = std::array<double, 39>;

inline constexpr int kMaxYears = 99;
inline constexpr int kBudgetBoxes = 38;

// The exact text that marks an estimate box as taking its value from a variance list.
inline constexpr std::string_view kVaried = "Varied";

// The plan types as the Type of Savings list shows them, in list order.
inline constexpr std::string_view kTaxDeferred = "Tax Deferred (401k)";
inline constexpr std::string_view kNotTaxed = "Not Taxed (Roth IRA)";
inline constexpr std::string_view kFullyTaxed = "Fully Taxed";
inline constexpr std::array<std::string_view, 3> kPlanTypes = {kTaxDeferred, kNotTaxed,
                                                               kFullyTaxed};

struct PlanState {
    double SavBal = 0;
    double StartBal = 0;
    double SavYrs = 0;
    double WdrYrs = 0;

    YearTable DepYr{};
    YearTable YdiYr{};
    YearTable IntYr{};
    YearTable TaxYr{};
    YearTable InfYr{};
    YearTable DepAmtYr{};
    YearTable CumDepYr{};
    YearTable BalYr{};
    YearTable WorthYr{};
    YearTable IntEarnYr{};
    YearTable TaxPaidYr{};
    YearTable RIntEarnYr{};
    YearTable RTaxYr{};
    YearTable WdrYr{};
    YearTable CumWdrYr{};
    YearTable RBalYr{};
    YearTable RWorthYr{};

    VarianceList DepVarList{};
    VarianceList YdiVarList{};
    VarianceList IntVarList{};
    VarianceList TaxVarList{};
    VarianceList InfVarList{};

    double RIntRate = 0;
    double RTaxRate = 0;
    double InfRate = 0;

    // How the open variance form is being left: "", "use" or "save".
    std::string VarFormExit;
    // Message of the last failed check; empty means no failure.
    std::string Prompt;
    std::string FileName;
    std::string CurFile;

    // The estimates changed since they were last saved or read.
    bool EstChanged = false;
    // An input of the projections changed since the last completed withdrawal projection.
    bool RecalcNeeded = true;

    std::string SavedTax;
    std::string SavedRTax;

    double EndBal = 0;
    double TrueWorth = 0;
    double TotDep = 0;
    double TotInt = 0;
    double TotTax = 0;
    double FxdWdr = 0;
    double VarWdr = 0;
    double TrueWdr = 0;
    double TotFxdWdr = 0;
    double DepInterval = 0;
    // The row of kDepositFrequencies the last savings projection chose; DepInterval is its
    // interval.
    std::size_t DepFrequency = kMonthlyRow;

    BudgetValues CurBudget{};
    BudgetValues RetBudget{};
};

// The deposit frequency the last savings projection chose.
inline const DepositFrequency& depositFrequency(const PlanState& ps) {
    return kDepositFrequencies[ps.DepFrequency];
}

// Start-up values: flags EstChanged "no" and RecalcNeeded "yes", everything else 0 or empty.
void InitPlanState(PlanState& ps);

// The change reaction: an estimate on the main screen (an entry box's text or a selection)
// changed, so the estimates need saving and the projections must run again.
void OnEstimateChanged(PlanState& ps);

// Estimates just started, cleared or read: they need no saving yet, and the projections must
// run on them (EstChanged "no", RecalcNeeded "yes").
void MarkEstimatesFresh(PlanState& ps);

// A budget worksheet value changed: the estimates need saving, the projections do not care.
void OnBudgetChanged(PlanState& ps);

} // namespace nestwise
