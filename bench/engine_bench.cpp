// SPDX-License-Identifier: GPL-3.0-or-later
// Engine speed: a full F2 (savings then withdrawals) from the box texts, with fixed values and
// with year-by-year schedules, a full F3, and the floor: the bare arithmetic of the same months
// with no parsing and no tables, against which the others are judged.
#include "MainScreenFields.h"
#include "MonthlyLedger.h"
#include "PlanState.h"
#include "Projections.h"
#include "VariedRates.h"
#include "WorkedPlan.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

using namespace nestwise;

namespace {

// The worked plan over the longest periods.
void enterFixedPlan(InMemoryScreen& screen) {
    test::enter(screen, test::kWorkedPlanEntries);
    screen.setText(Box::txtYrs, "99");
    screen.setText(Box::txtRYrs, "99");
}

void enterVariedPlan(PlanState& ps, InMemoryScreen& screen) {
    enterFixedPlan(screen);
    bench::enterVariedRates(ps, screen);
}

void runF2(benchmark::State& state, PlanState& ps, InMemoryScreen& screen) {
    for (auto _ : state) {
        ps.RecalcNeeded = true;
        ComputeSavings(ps, screen);
        ComputeWithdrawals(ps, screen);
        benchmark::DoNotOptimize(ps.TrueWdr);
    }
    if (!ps.Prompt.empty()) state.SkipWithError(ps.Prompt.c_str());
}

void F2_fixed(benchmark::State& state) {
    PlanState ps;
    InitPlanState(ps);
    InMemoryScreen screen(ps);
    enterFixedPlan(screen);
    runF2(state, ps, screen);
}
BENCHMARK(F2_fixed);

void F2_varied(benchmark::State& state) {
    PlanState ps;
    InitPlanState(ps);
    InMemoryScreen screen(ps);
    enterVariedPlan(ps, screen);
    runF2(state, ps, screen);
}
BENCHMARK(F2_varied);

void F3(benchmark::State& state) {
    PlanState ps;
    InitPlanState(ps);
    InMemoryScreen screen(ps);
    enterFixedPlan(screen);
    screen.setText(Box::txtTrueWdr, "50000");
    for (auto _ : state) {
        screen.setText(Box::txtTrueWdr, "50000");
        ComputeDepositAmount(ps, screen);
        benchmark::DoNotOptimize(ps.TrueWdr);
    }
    if (!ps.Prompt.empty()) state.SkipWithError(ps.Prompt.c_str());
}
BENCHMARK(F3);

// The monthly ledger of 99 years of saving and 99 of withdrawing: both projections watched on a
// copy of the plan, and the CSV file written in memory.
void Ledger_99_99(benchmark::State& state) {
    PlanState ps;
    InitPlanState(ps);
    InMemoryScreen screen(ps);
    enterVariedPlan(ps, screen);
    std::string prompt;
    for (auto _ : state) {
        MonthlyLedger ledger;
        RecordMonthlyLedger(ps, screen, ledger, prompt);
        std::string csv = MonthlyLedgerCsv(ledger);
        benchmark::DoNotOptimize(csv.data());
    }
    if (!prompt.empty()) state.SkipWithError(prompt.c_str());
}
BENCHMARK(Ledger_99_99)->Unit(benchmark::kMillisecond);

// The same months as F2_fixed, as plain arithmetic on locals: the savings loop, the two trial
// runs of the variable-withdrawal solver and the final retirement run.
double bareMonths(int n) {
    double bal = 10000;
    double dep = 200;
    double worth = 1;
    double keep = 0; // gathers what the engine would store in its tables
    for (int y = 1; y <= n; ++y) {
        const double g = std::pow(1 + 0.11, 0.08333333333333333) - 1;
        double yearInt = 0;
        for (int m = 1; m <= 12; ++m) {
            bal += dep;
            const double interest = bal * g;
            bal *= 1 + g;
            yearInt += interest;
        }
        keep += yearInt;
        dep *= 1.04;
        worth *= 0.97;
    }
    const double endBal = bal;
    const double c = 0.07 / 12;
    const double fixed = endBal * c / (1 - std::pow(1 / (1 + c), 12 * n));
    double lo = 0, hi = fixed, x[2], yv[2];
    for (int t = 0; t < 2; ++t) {
        x[t] = (lo + hi) / 2;
        double b = endBal, w = x[t];
        for (int g = 1; g <= n; ++g) {
            for (int m = 1; m <= 12; ++m) {
                b += c * b;
                b -= w;
            }
            w *= 1.03;
        }
        yv[t] = b;
        (yv[t] < 0 ? hi : lo) = x[t];
    }
    const double var = x[1] + yv[1] / (yv[1] - yv[0]) * (x[0] - x[1]);
    double b = endBal, w = var, cum = 0;
    for (int g = 1; g <= n; ++g) {
        double yearWdr = 0, yearTax = 0, yearInt = 0;
        for (int m = 1; m <= 12; ++m) {
            const double interest = b * c;
            b += interest;
            yearInt += interest;
            yearTax += 0.3 * w;
            b -= w;
            yearWdr += w;
        }
        cum += yearWdr;
        keep += yearInt + yearTax + std::pow(0.97, g) * b;
        w *= 1.03;
    }
    return cum + worth + keep;
}

void bareArithmetic(benchmark::State& state) {
    int years = 99;
    for (auto _ : state) {
        benchmark::DoNotOptimize(years);
        benchmark::DoNotOptimize(bareMonths(years));
    }
}
BENCHMARK(bareArithmetic)->Name("floor");

} // namespace

BENCHMARK_MAIN();
