// SPDX-License-Identifier: GPL-3.0-or-later
// The chance that the money lasts: many trials of the plan, each with its own yearly interest
// and inflation, drawn at random or replayed from a history file, and each stepped through the
// engine's own year steps, with the withdrawal moved by its spending rule and other income
// paying part of it. Links no Qt.
#pragma once

#include "History.h"
#include "MainScreenFields.h"
#include "PlanState.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace nestwise::chance {

// The plan as the trials see it, taken from the plan state after both projections ran.
struct ChancePlan {
    int savingYears = 0;
    int retirementYears = 0;
    double startBalance = 0;
    bool depositMonth[13] = {};
    std::vector<double> deposit;   // per saving year (1-based), the amount of one deposit month
    std::vector<double> interest;  // per saving year, the yearly rate
    std::vector<double> tax;       // per saving year, the tax rate on the year's interest
    std::vector<double> inflation; // per saving year, the inflation rate
    std::vector<double>
        inflationFactor; // per saving year from 0, 1 - that rate as the engine keeps it
    double retirementInterest = 0;
    double retirementTax = 0;
    double retirementInflation = 0;
    bool taxesOnInterest = false; // in retirement: the Fully Taxed plan
    double variableWithdrawal = 0;
    double fixedWithdrawal = 0;
    double todayRatio = 0; // TrueWorth / EndBal of the plan, 0 when EndBal is 0
    int years() const { return savingYears + retirementYears; }
};

// Reads the plan after a successful ComputeResults on `ps` over `screen`.
ChancePlan PlanFromResults(const PlanState& ps, const MainScreenFields& screen);

// What a first-year monthly withdrawal buys in today's dollars after tax, by the main screen's
// rule for its buying power: the withdrawal scaled as the end balance is to its true worth,
// less the retirement tax unless the plan is Fully Taxed (whose tax falls on the interest).
double BuyingPower(const ChancePlan& plan, double firstYearMonthlyWithdrawal);

// Simulated draws follow the plan's own rules: in retirement a year's rate is paid as rate/12
// a month, and today's dollars shrink by (1 - inflation) a year, as on the main screen. A
// history file's years are history: a year's interest is its total return, paid in both
// periods as (1 + R)^(1/12) - 1 a month so that the year grows by exactly 1 + R, and today's
// dollars divide by the file's growth of prices, the product of (1 + inflation).
enum class Source { Simulated, EveryStart, Bootstrap };

// How the withdrawal moves from one retirement year to the next.
// Inflation: it grows by the inflation of the year just ended. Fixed: it stays the same.
// Guardrails: it grows by that inflation, except after a year whose return was negative while
// the withdrawal rate (12 x the monthly withdrawal / the balance at the start of the year) is
// above its starting rate; then it is cut by guardrailStep when the rate is more than
// guardrailBand above the starting rate (never in the last guardrailLastCutYears years), and
// raised by guardrailStep when the rate is more than guardrailBand below it. The rate counts the
// whole withdrawal, the spending, whatever part of it other income pays.
enum class SpendingRule { Inflation, Fixed, Guardrails };

struct ChanceOptions {
    int trials = 10000;
    std::uint64_t seed = 1;
    double sdSaving = 0.10; // of the yearly interest, as a fraction
    double sdRetirement = 0.08;
    double sdInflation = 0.01;
    // The first-year monthly withdrawal to test; it moves from year to year by the rule. Below
    // 0: the plan's own, fixed for the Fixed rule and variable otherwise.
    double withdrawal = -1;
    SpendingRule rule = SpendingRule::Inflation;
    double guardrailBand = 0.20;    // the withdrawal rate's band around its starting rate
    double guardrailStep = 0.10;    // the cut or raise
    int guardrailLastCutYears = 15; // no cut in the last this many retirement years
    // The share of stocks in the mix of a four-column history file, rebalanced every year: a
    // year's return is s x stocks + (1 - s) x bonds. Ignored for a three-column file.
    double stocksSaving = 1.0;
    double stocksRetirement = 1.0;
    // Other monthly income in retirement (a pension, an annuity), from retirement year
    // incomeFrom (1 the first). Each month it is taken off the withdrawal that comes out of
    // savings, and what is left over is added to the balance. Not fixed: typed in today's
    // dollars, it grows with each trial's inflation from today on. Fixed: in the dollars of its
    // first year, it never grows.
    double income = 0;
    int incomeFrom = 1;
    bool incomeFixed = false;
    double spendingFloor = 0.80; // belowFloor counts spending below this share of the first year's
    bool curve = false;          // the CSV gets the chance curve's section
    Source source = Source::Simulated;
    const History* history = nullptr; // for EveryStart and Bootstrap
    int threads = 0;                  // 0: every core
    // Above this many bytes the year-end balances are not all kept; the per-year percentiles are
    // then found within about this much memory, from a sample of the trials run ahead and a
    // second pass that replays the trials from their seeds (rarely a further one).
    std::size_t keepAllBytes = std::size_t{64} << 20;
};

inline constexpr int kPercentiles[5] = {10, 25, 50, 75, 90};
inline constexpr int kChances[4] = {50, 75, 90, 95};

struct YearBand {
    double future[5] = {}; // the percentiles of kPercentiles, in future dollars
    double today[5] = {};  // and in today's dollars
};

// A point of the chance curve: a first-year monthly withdrawal (the spending, income included)
// and the percent of trials in which it lasts.
struct CurvePoint {
    double withdrawal;
    double chance;
};

struct ChanceResult {
    bool cancelled = false;
    int trials = 0;
    int lasted = 0;
    double sustainable[4] = {};          // for kChances, to the cent below
    std::vector<YearBand> bands;         // years 0 .. savingYears + retirementYears
    std::vector<double> endBalance;      // per trial, 0 for those that ran out
    std::vector<double> endBalanceToday; // per trial, in today's dollars, 0 for those that ran out
    std::vector<int> runOutYear;         // per trial, 0 for those that lasted
    std::vector<double> failedStarts;    // EveryStart: the first file year of each failed trial
    double worst = 0; // the lowest of the trials' own sustainable withdrawals, to the cent below
    double worstStart = 0; // EveryStart: the first file year of the trial that gives it
    // Retirement year g (1 the first) at index g - 1: the percentiles of that year's monthly
    // spending (the withdrawal, other income included, before tax) over every trial, in future
    // and in today's dollars; a trial that has run out spends its other income alone. Kept
    // only under guardrails or with other income; otherwise the spending is the tested
    // withdrawal as its rule moves it, and this is empty.
    std::vector<YearBand> spending;
    int belowFloor = 0; // trials whose spending fell below the floor in some retirement year
    // From 99 % down to 1 % chance, the withdrawal rising.
    std::vector<CurvePoint> curve;
    // Inflation and Fixed rules: every trial's own sustainable withdrawal, sorted (the curve's
    // source); empty under guardrails, where a trial has no one such figure.
    std::vector<double> ownSustainable;
    // The passes made over every trial: one when every balance is kept, two when a bound keeps
    // only a sample ahead, more when a narrow bound or a guardrail search asks.
    std::int64_t passes = 0;
    double chancePercent() const { return trials ? 100.0 * lasted / trials : 0; }
};

// Progress: how far the run has come, out of `total`. It never moves back, and reaches the
// total only when the run is done.
using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

// Runs the trials on worker threads. The result does not depend on the number of threads.
// Setting `cancel` stops the run soon; the result then says cancelled and holds nothing else.
ChanceResult RunChance(const ChancePlan& plan, const ChanceOptions& options,
                       const std::atomic<bool>* cancel = nullptr, const Progress& progress = {});

// The percent of trials in which a first-year monthly withdrawal lasts, read off the curve (a
// step between its points, exact at them).
double ChanceAt(const ChanceResult& result, double withdrawal);

// The p-th percentile of sorted values: the one at index floor(p (N - 1) / 100).
double Percentile(const std::vector<double>& sorted, int p);

// The median year in which the trials that ran out did so, or 0 when none did.
int MedianRunOutYear(const ChanceResult& result);

// The chance in percent to one decimal, as "41.5": rounded to the nearest tenth, except that
// it shows "100.0" only when every trial lasted and "0.0" only when none did.
std::string ChancePercentText(int lasted, int trials);

// The chance, the sustainable withdrawals and the per-year percentiles as CSV, written by the
// engine's own number formatting whatever the locale.
std::string ChanceCsv(const ChanceResult& result, const ChancePlan& plan,
                      const ChanceOptions& options);

// One trial's yearly rates, drawn or replayed: for testing the draws.
struct TrialRates {
    std::vector<double> interest; // years 1 .. years()
    std::vector<double> inflation;
    std::vector<double> growth; // the monthly growth of each saving year (0 in retirement)
};
TrialRates DrawTrialRates(const ChancePlan& plan, const ChanceOptions& options, int trial);

} // namespace nestwise::chance
