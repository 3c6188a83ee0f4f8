// SPDX-License-Identifier: GPL-3.0-or-later
// The trials' random numbers: a trial of the longest plan (198 years, two normal deviates a
// year) drawn as the trials draw today, seeding a std::mt19937_64 and pairing Box-Muller
// deviates, against the draws keyed by trial, year and draw. Items are deviates, so the rates
// read as deviates per second.
#include "Random.h"

#include <benchmark/benchmark.h>

using namespace nestwise::chance;

namespace {

constexpr int kYears = 198;

void SeededEngine(benchmark::State& state) {
    std::uint64_t trial = 0;
    for (auto _ : state) {
        TrialRandom rng(1, trial++);
        double sum = 0;
        for (int y = 1; y <= kYears; ++y)
            sum += rng.normal() + rng.normal();
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kYears);
}

void CounterKeyed(benchmark::State& state) {
    std::uint64_t trial = 0;
    for (auto _ : state) {
        const CounterRandom rng(1, trial++);
        double sum = 0;
        for (int y = 1; y <= kYears; ++y)
            sum += rng.normal(static_cast<std::uint64_t>(y), 0) +
                   rng.normal(static_cast<std::uint64_t>(y), 1);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kYears);
}

// Seeding alone: what a trial pays before its first draw.
void SeedEngineOnly(benchmark::State& state) {
    std::uint64_t trial = 0;
    for (auto _ : state) {
        TrialRandom rng(1, trial++);
        benchmark::DoNotOptimize(rng);
    }
}

BENCHMARK(SeededEngine);
BENCHMARK(CounterKeyed);
BENCHMARK(SeedEngineOnly);

} // namespace

BENCHMARK_MAIN();
