// SPDX-License-Identifier: GPL-3.0-or-later
// The whole what-if table (23 runs of both projections on copies of the plan) for the longest
// plan, 99 years of saving and 99 of withdrawing, with fixed values and with yearly schedules.
#include "MainScreenFields.h"
#include "PlanState.h"
#include "VariedRates.h"
#include "WhatIfTable.h"
#include "WorkedPlan.h"

#include <benchmark/benchmark.h>

using namespace nestwise;

namespace {

// The worked plan over the longest periods.
void enterPlan(InMemoryScreen& screen) {
    test::enter(screen, test::kWorkedPlanEntries);
    screen.setText(Box::txtYrs, "99");
    screen.setText(Box::txtRYrs, "99");
}

void run(benchmark::State& state, bool varied) {
    PlanState ps;
    InitPlanState(ps);
    InMemoryScreen screen(ps);
    enterPlan(screen);
    if (varied) bench::enterVariedRates(ps, screen);
    for (auto _ : state) {
        std::vector<WhatIfRow> rows = BuildWhatIfTable(ps, screen);
        benchmark::DoNotOptimize(rows.data());
    }
}

void WhatIf_fixed(benchmark::State& state) {
    run(state, false);
}
void WhatIf_varied(benchmark::State& state) {
    run(state, true);
}
BENCHMARK(WhatIf_fixed)->Unit(benchmark::kMillisecond);
BENCHMARK(WhatIf_varied)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
