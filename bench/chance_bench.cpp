// SPDX-License-Identifier: GPL-3.0-or-later
// The chance-of-lasting trials: 10,000 trials of the longest plan (99 years of saving and 99 of
// withdrawing) on one thread, a few and all of them, and 1,000,000 trials of a 40 + 30-year plan
// and of the longest plan, too many balances to keep, with the peak memory of the process
// (ru_maxrss) as a counter. The longest plan also runs with other income (a pension from
// retirement year 10) and under guardrails, against the plain rule, and from a history file.
#include "Chance.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cmath>
#include <string>
#include <thread>

using namespace nestwise;

namespace {

chance::ChancePlan plan(const char* saving, const char* retirement) {
    static PlanState ps;
    InitPlanState(ps);
    InMemoryScreen screen(ps);
    for (auto [box, text] : {std::pair{Box::txtBal, "10000"},
                             {Box::txtDep, "200"},
                             {Box::txtYDI, "4"},
                             {Box::txtYrs, saving},
                             {Box::txtInt, "11"},
                             {Box::txtInf, "3"},
                             {Box::txtRYrs, retirement},
                             {Box::txtRInt, "7"},
                             {Box::txtRTax, "30"}})
        screen.setText(box, text);
    ComputeResults(ps, screen);
    return chance::PlanFromResults(ps, screen);
}

// Arg: the threads; 0 for every core.
void run(benchmark::State& state, const chance::ChancePlan& p, int trials,
         chance::ChanceOptions o = {}) {
    o.trials = trials;
    o.threads = static_cast<int>(state.range(0));
    std::int64_t passes = 0;
    for (auto _ : state) {
        const chance::ChanceResult r = chance::RunChance(p, o);
        benchmark::DoNotOptimize(r.lasted);
        passes = r.passes;
    }
    state.counters["passes"] = static_cast<double>(passes);
    state.counters["threads"] =
        o.threads ? o.threads : static_cast<double>(std::thread::hardware_concurrency());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024;
}

void Chance_10k_99plus99(benchmark::State& state) {
    static const chance::ChancePlan p = plan("99", "99");
    run(state, p, 10000);
}
void Chance_1M_40plus30(benchmark::State& state) {
    static const chance::ChancePlan p = plan("40", "30");
    run(state, p, 1000000);
}
void Chance_1M_99plus99(benchmark::State& state) {
    static const chance::ChancePlan p = plan("99", "99");
    run(state, p, 1000000);
}
void Chance_10k_99plus99_income(benchmark::State& state) {
    static const chance::ChancePlan p = plan("99", "99");
    chance::ChanceOptions o;
    o.income = 900;
    o.incomeFrom = 10;
    run(state, p, 10000, o);
}
void Chance_10k_99plus99_guardrails(benchmark::State& state) {
    static const chance::ChancePlan p = plan("99", "99");
    chance::ChanceOptions o;
    o.rule = chance::SpendingRule::Guardrails;
    run(state, p, 10000, o);
}
// A four-column history file of 300 years, made up (a stock and a bond return and inflation
// swinging on cycles of different lengths), read as the program reads one: the 99 + 99 plan
// replays it from every starting year (103 trials) and draws 10,000 trials of its years at
// random, with a mix of stocks and bonds.
const chance::History& historyFile() {
    static const chance::History h = [] {
        std::string text = "Year,Stocks,Bonds,Inflation\n";
        for (int y = 0; y < 300; ++y) {
            const double stocks = 7 + 18 * std::sin(y * 0.9) + 6 * std::cos(y * 2.3);
            const double bonds = 3 + 5 * std::sin(y * 0.4 + 1);
            const double inflation = 3 + 2.5 * std::cos(y * 0.7);
            text += std::to_string(1700 + y) + "," + std::to_string(stocks) + "," +
                    std::to_string(bonds) + "," + std::to_string(inflation) + "\n";
        }
        return chance::ReadHistory(text, "made-up.csv");
    }();
    return h;
}
// The longest plan on that file, 60 % in stocks throughout.
void runHistory(benchmark::State& state, chance::Source source, int trials) {
    static const chance::ChancePlan p = plan("99", "99");
    chance::ChanceOptions o;
    o.history = &historyFile();
    o.source = source;
    o.stocksSaving = o.stocksRetirement = 0.6;
    run(state, p, trials, o);
}
void Chance_history_everyStart_99plus99(benchmark::State& state) {
    runHistory(state, chance::Source::EveryStart, 0);
}
void Chance_history_bootstrap_10k_99plus99(benchmark::State& state) {
    runHistory(state, chance::Source::Bootstrap, 10000);
}
BENCHMARK(Chance_10k_99plus99)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Chance_10k_99plus99_income)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Chance_10k_99plus99_guardrails)
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Chance_history_everyStart_99plus99)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Chance_history_bootstrap_10k_99plus99)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(Chance_1M_40plus30)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(Chance_1M_99plus99)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
