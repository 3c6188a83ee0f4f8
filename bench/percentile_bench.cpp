// SPDX-License-Identifier: GPL-3.0-or-later
// The kept percentiles of 10,000 trials of the longest plan (99 years of saving and 99 of
// withdrawing: 398 columns), on one thread: the trial rows written into the kept columns in
// blocks, as the trial loop hands them in, and then the five ranks picked in every column.
// The rows are made once, like the trials': balances that grow by yearly lognormal returns
// while saving, then fall by a steady withdrawal, about half of them running out (zeros ever
// after), and the same in today's dollars; the first column is one value throughout.
#include "PercentileSelector.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

using namespace nestwise;

namespace {

constexpr int kSaving = 99, kRetirement = 99, kYears = kSaving + kRetirement;
constexpr int kColumns = 2 * (kYears + 1);
constexpr std::size_t kTrials = 10000;
// Rows handed in at once, as the trial loop hands them.
constexpr std::size_t kBlock = chance::PercentileSelector::Tally::kBlockRows;

// Trial t's row at rows[t * kColumns].
const std::vector<double>& trialRows() {
    static const std::vector<double> rows = [] {
        std::vector<double> out(kTrials * kColumns);
        std::mt19937_64 g(2027);
        std::normal_distribution<double> saving(std::log1p(0.11) - 0.004, 0.09);
        std::normal_distribution<double> retired(std::log1p(0.07) - 0.003, 0.075);
        std::normal_distribution<double> inflation(0.03, 0.01);
        for (std::size_t t = 0; t < kTrials; ++t) {
            double* row = out.data() + t * kColumns;
            double bal = 10000, deposit = 2400, factor = 1, withdrawal = 0;
            bool out = false;
            row[0] = row[kYears + 1] = bal;
            for (int y = 1; y <= kYears; ++y) {
                factor *= 1 - inflation(g);
                if (y <= kSaving) {
                    bal = (bal + deposit) * std::exp(saving(g));
                    deposit *= 1.04;
                    if (y == kSaving) withdrawal = 7e7; // about half the trials last
                } else {
                    bal = bal * std::exp(retired(g)) - withdrawal;
                    out = out || bal < 0;
                }
                row[y] = out ? 0 : bal;
                row[kYears + 1 + y] = out ? 0 : bal * factor;
            }
        }
        return out;
    }();
    return rows;
}

std::vector<std::uint64_t> ranks() {
    std::vector<std::uint64_t> r;
    for (int p : {10, 25, 50, 75, 90})
        r.push_back(static_cast<std::uint64_t>(p) * (kTrials - 1) / 100);
    return r;
}

// Arg 0: only the rows written; 1: the rows written and every column's ranks picked.
void Percentiles_kept_10k_99plus99(benchmark::State& state) {
    const std::vector<double>& rows = trialRows();
    const bool select = state.range(0) != 0;
    double sum = 0;
    for (auto _ : state) {
        chance::PercentileSelector s(kColumns, kTrials, ranks(), ~std::size_t{0});
        auto tally = s.tally();
        for (std::size_t at = 0; at < kTrials; at += kBlock)
            tally.add(at, std::min<std::size_t>(kBlock, kTrials - at), rows.data() + at * kColumns,
                      kColumns);
        s.merge(std::move(tally));
        s.nextPass();
        if (select) {
            s.selectKept(0, kColumns);
            sum += s.value(kColumns - 1, 2);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.counters["ns_per_value"] = benchmark::Counter(
        static_cast<double>(kTrials) * kColumns,
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(Percentiles_kept_10k_99plus99)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
