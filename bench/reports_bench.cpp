// SPDX-License-Identifier: GPL-3.0-or-later
// Report speed: building the savings report and the withdrawal report (both variants) for the
// longest plan, 99 years of saving and 99 years of withdrawing; the savings report also with
// its longest text, three listed schedules of 99 one-year steps. The projections run once before
// timing; only the line building is measured, as a report command does it after an unchanged plan.
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"
#include "ReportLines.h"
#include "VariedRates.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace nestwise;

namespace {

struct LongestPlan {
    PlanState ps;
    InMemoryScreen screen{ps};

    explicit LongestPlan(bool fullyTaxed, bool varied) {
        InitPlanState(ps);
        if (fullyTaxed) screen.select(Combo::comType, kFullyTaxed);
        screen.select(Combo::comFreq, "52");
        screen.setText(Box::txtBal, "10000");
        screen.setText(Box::txtDep, "200");
        screen.setText(Box::txtYDI, "4");
        screen.setText(Box::txtYrs, "99");
        screen.setText(Box::txtInt, "11");
        screen.setText(Box::txtTax, fullyTaxed ? "25" : "");
        screen.setText(Box::txtInf, "3");
        screen.setText(Box::txtRYrs, "99");
        screen.setText(Box::txtRInt, "7");
        screen.setText(Box::txtRTax, "30");
        if (varied) bench::enterVariedRates(ps, screen, ".25");
        ComputeSavings(ps, screen);
        if (ps.Prompt.empty()) ComputeWithdrawals(ps, screen);
    }
};

void savings(benchmark::State& state, bool varied) {
    LongestPlan plan(true, varied);
    const SavingsReportTexts texts = savingsReportTexts(plan.screen);
    for (auto _ : state) {
        ReportLines lines = BuildSavingsReport(plan.ps, texts);
        benchmark::DoNotOptimize(lines.data());
    }
    if (!plan.ps.Prompt.empty()) state.SkipWithError(plan.ps.Prompt.c_str());
}

void withdrawal(benchmark::State& state, bool fullyTaxed) {
    LongestPlan plan(fullyTaxed, false);
    const WithdrawalReportTexts texts = withdrawalReportTexts(plan.screen);
    for (auto _ : state) {
        ReportLines lines = BuildWithdrawalReport(plan.ps, texts);
        benchmark::DoNotOptimize(lines.data());
    }
    if (!plan.ps.Prompt.empty()) state.SkipWithError(plan.ps.Prompt.c_str());
}

} // namespace

BENCHMARK_CAPTURE(savings, fixed, false)
    ->Name("reports/savings_99_years")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(savings, varied, true)
    ->Name("reports/savings_99_years_3_schedules_of_99_steps")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(withdrawal, a, false)
    ->Name("reports/withdrawal_99_years_taxes_on_withdrawals")
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(withdrawal, b, true)
    ->Name("reports/withdrawal_99_years_taxes_on_interest")
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
