// SPDX-License-Identifier: GPL-3.0-or-later
// The percentile selector against std::nth_element, on crafted columns and on every path: all
// values kept; a sample and two passes; and bounds so tight, or samples so misleading, that
// ranges overflow or miss and further passes narrow them. Rows come in a scrambled order over
// several tallies, as the workers hand them in.
#include "PercentileSelector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace nestwise::chance {
namespace {

using Column = std::vector<double>;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr std::size_t kKeepAll = std::numeric_limits<std::size_t>::max();

std::vector<std::uint64_t> ranksOf(std::size_t n) {
    std::vector<std::uint64_t> r{0};
    for (int p : {10, 25, 50, 75, 90})
        r.push_back(static_cast<std::uint64_t>(p) * (n - 1) / 100);
    r.push_back(n - 1);
    return r;
}

struct Selected {
    std::vector<std::vector<double>> values; // per column, per rank
    int passes = 0;
    bool keptAll = false;
};

Selected select(const std::vector<Column>& cols, std::size_t bound) {
    const std::size_t n = cols[0].size();
    const auto ranks = ranksOf(n);
    PercentileSelector s(static_cast<int>(cols.size()), n, ranks, bound);
    auto row = [&](std::size_t r) {
        std::vector<double> v;
        for (const Column& c : cols)
            v.push_back(c[r]);
        return v;
    };
    for (std::size_t i = 0; i < s.sampleRows().size(); ++i)
        s.addSample(i, row(s.sampleRows()[i]).data());
    s.startPasses();
    std::vector<std::size_t> order(n);
    for (std::size_t i = 0; i < n; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(5));
    do {
        std::vector<PercentileSelector::Tally> tallies;
        for (int i = 0; i < 3; ++i)
            tallies.push_back(s.tally());
        for (std::size_t k = 0; k < n; ++k)
            tallies[k % 3].add(order[k], row(order[k]).data());
        for (auto& t : tallies)
            s.merge(std::move(t));
    } while (s.nextPass());
    if (s.keepsAll()) {
        s.selectKept(0, 1);
        s.selectKept(1, static_cast<int>(cols.size()));
    }
    Selected out{{}, s.passes(), s.keepsAll()};
    for (std::size_t c = 0; c < cols.size(); ++c) {
        out.values.emplace_back();
        for (std::size_t i = 0; i < ranks.size(); ++i)
            out.values.back().push_back(s.value(static_cast<int>(c), static_cast<int>(i)));
    }
    return out;
}

// Each rank's value equals nth_element's, and a zero comes out as +0.0.
void expectExact(const std::vector<Column>& cols, const Selected& got, const std::string& what) {
    const auto ranks = ranksOf(cols[0].size());
    for (std::size_t c = 0; c < cols.size(); ++c)
        for (std::size_t i = 0; i < ranks.size(); ++i) {
            Column v = cols[c];
            const auto at = v.begin() + static_cast<std::ptrdiff_t>(ranks[i]);
            std::nth_element(v.begin(), at, v.end());
            const double g = got.values[c][i];
            EXPECT_EQ(g, *at) << what << ", column " << c << ", rank " << ranks[i];
            if (g == 0) {
                EXPECT_FALSE(std::signbit(g)) << what << ": -0.0 came out";
            }
        }
}

Column randomColumn(std::size_t n, unsigned seed, double scale) {
    std::mt19937_64 g(seed);
    std::normal_distribution<double> d(0, scale);
    Column c(n);
    for (double& x : c)
        x = d(g);
    return c;
}

struct Crafted {
    const char* name;
    std::vector<Column> columns;
    bool manyValues = false; // too many distinct values near each rank to settle in two passes
};

std::vector<Crafted> craftedColumns() {
    const std::size_t n = 1000;
    std::vector<Crafted> out;
    Column zeros(n);
    for (std::size_t i = 0; i < n; ++i)
        zeros[i] = i % 3 == 0 ? -0.0 : i % 3 == 1 ? 0.0 : (i % 2 ? -1.0 : 1.0) * (i % 7);
    out.push_back({"SignedZeros", {zeros}});
    Column runs(n);
    for (std::size_t i = 0; i < n; ++i)
        runs[i] = i < 400 ? 0.0 : static_cast<double>(i % 4); // zeros as of trials run out
    out.push_back({"RunsOfEqualValues", {runs}});
    Column inf = randomColumn(n, 3, 1e6);
    for (std::size_t i = 0; i < n; i += 9)
        inf[i] = i % 2 ? kInf : -kInf;
    inf[1] = std::numeric_limits<double>::max();
    inf[2] = std::numeric_limits<double>::denorm_min();
    out.push_back({"Infinities", {inf}, true});
    out.push_back({"AllEqual", {Column(n, -42.5)}});
    Column sorted(n), reversed(n);
    for (std::size_t i = 0; i < n; ++i) {
        sorted[i] = static_cast<double>(i) - 500;
        reversed[i] = static_cast<double>(n - i) * 0.25;
    }
    out.push_back({"SortedAndReversed", {sorted, reversed}, true});
    out.push_back({"Random", {randomColumn(n, 1, 1.0), randomColumn(n, 2, 1e9)}, true});
    out.push_back({"OneRow", {Column{-0.0}, Column{7}}});
    out.push_back({"TwoRows", {Column{kInf, -kInf}}});
    return out;
}

class Crafting : public ::testing::TestWithParam<std::tuple<Crafted, std::size_t>> {};

TEST_P(Crafting, EveryRankIsNthElements) {
    const auto& [crafted, bound] = GetParam();
    const Selected got = select(crafted.columns, bound);
    expectExact(crafted.columns, got, crafted.name);
    if (bound == kKeepAll) {
        EXPECT_TRUE(got.keptAll);
    }
    if (bound == 0 && crafted.manyValues) {
        EXPECT_GT(got.passes, 2); // ranges narrowed further
    }
}

// Keeping all; no room at all (every range narrowed pass by pass, one value collected at
// most); little room (a sample of a few rows, cells that overflow); a bound that just misses
// keeping all (a sample, then mostly two passes).
INSTANTIATE_TEST_SUITE_P(, Crafting,
                         ::testing::Combine(::testing::ValuesIn(craftedColumns()),
                                            ::testing::Values(kKeepAll, 0, 2048, 6000)),
                         [](const auto& info) {
                             const std::size_t b = std::get<1>(info.param);
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    (b == kKeepAll ? "KeepAll" : "Bound" + std::to_string(b));
                         });

// The usual case: a sample brackets every rank, one pass counts, the next collects.
TEST(PercentileSelector, SampleAndTwoPasses) {
    const std::vector<Column> cols{randomColumn(20000, 7, 1e5), randomColumn(20000, 8, 3)};
    const Selected got = select(cols, std::size_t{256} << 10);
    EXPECT_FALSE(got.keptAll);
    EXPECT_EQ(got.passes, 2);
    expectExact(cols, got, "random");
}

// A sample that lies: the sampled rows hold values far above (or below) all the others, so
// every bracket misses its rank and a further pass finds it on the other side.
TEST(PercentileSelector, MisleadingSampleCostsAPassNotTheAnswer) {
    const std::size_t n = 5000, bound = std::size_t{64} << 10;
    const auto sampled =
        PercentileSelector(2, n, ranksOf(n), bound).sampleRows(); // as the real one chooses
    ASSERT_FALSE(sampled.empty());
    Column high = randomColumn(n, 11, 10), low = randomColumn(n, 12, 10);
    for (std::size_t r : sampled) {
        high[r] = 1e300;
        low[r] = -1e300;
    }
    const std::vector<Column> cols{high, low};
    const Selected got = select(cols, bound);
    EXPECT_GT(got.passes, 2);
    expectExact(cols, got, "misleading sample");
}

// Kept columns long enough that each rank is found from a sample of the column: ordinary and
// crafted columns, and columns whose every 20th row lies far off the rest, so that a sample
// taken at a regular stride brackets nothing and the rank is found in the whole column. Also
// columns whose every 16th row (the sampled ones among them) differs from the rest: balances
// of trials half of which ran out, zeros of either sign scattered; negative values and zeros
// below all the sampled ones, so that ranks below, on and above zero share one range of keys;
// the least value and a run of the greatest both far outside the sampled ones; infinities of
// either sign sampled, so that the sample spans every key; and infinities sampled above values
// that lie far below.
TEST(PercentileSelector, LongKeptColumnsAreExact) {
    const std::size_t n = 10240;
    std::vector<Column> cols{randomColumn(n, 21, 1e6), Column(n, 3.5)};
    Column runs(n), sorted(n), strideHigh = randomColumn(n, 22, 10), strideLow = strideHigh,
                               strideEven(n), ulps(n);
    const Column normal = randomColumn(n, 23, 1);
    Column ranOut(n), acrossZero(n), farOff(n), infinities(n), infinityAbove(n);
    for (std::size_t i = 0; i < n; ++i) {
        runs[i] = i % 5 < 2 ? (i % 2 ? -0.0 : 0.0) : static_cast<double>(i % 97);
        sorted[i] = static_cast<double>(i);
        if (i % 20 == 10) {
            strideHigh[i] = 1e300;
            strideLow[i] = -1e300;
        }
        strideEven[i] = i % 2 ? 1e9 + static_cast<double>(i) : -static_cast<double>(i);
        // Values a few doubles apart, many of each: brackets only a few keys wide.
        ulps[i] = 1.0;
        for (std::size_t u = 0; u < (i * 7919) % 1500; ++u)
            ulps[i] = std::nextafter(ulps[i], 2.0);
        const double lognormal = 1e6 * std::exp(normal[i]);
        const std::size_t scattered = (i * 7919) % 10;
        const bool sampled = i % 16 == 0;
        ranOut[i] = scattered < 5 ? (i % 2 ? 0.0 : -0.0) : lognormal;
        acrossZero[i] = sampled || scattered > 5 ? lognormal : scattered < 3 ? -lognormal : 0.0;
        farOff[i] = i % 16 == 8 ? 1e300 : i == 4 ? -1 : lognormal;
        infinities[i] = !sampled ? lognormal : (i / 16) % 3 ? kInf : -kInf;
        infinityAbove[i] = sampled && (i / 16) % 3 ? kInf : i % 16 == 8 ? -1e300 : lognormal;
    }
    for (const Column& c : {runs, sorted, strideHigh, strideLow, strideEven, ulps, ranOut,
                            acrossZero, farOff, infinities, infinityAbove})
        cols.push_back(c);
    const Selected got = select(cols, kKeepAll);
    EXPECT_TRUE(got.keptAll);
    expectExact(cols, got, "long kept columns");
}

// Rows handed in runs, as the trial loop hands its blocks: whole blocks from a multiple of the
// block size, shorter runs, and runs from anywhere, over two tallies; kept or within a bound.
TEST(PercentileSelector, RowsInRunsAsSingly) {
    const std::size_t n = 6000;
    std::vector<Column> cols{randomColumn(n, 31, 1e6), randomColumn(n, 32, 1)};
    for (std::size_t i = 0; i < n; i += 3)
        cols[1][i] = 0;
    const std::size_t width = cols.size();
    std::vector<double> rows(n * width); // row by row, as the trials write them
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t c = 0; c < width; ++c)
            rows[r * width + c] = cols[c][r];
    const auto ranks = ranksOf(n);
    for (const std::size_t bound : {kKeepAll, std::size_t{48} << 10}) {
        PercentileSelector s(static_cast<int>(width), n, ranks, bound);
        for (std::size_t i = 0; i < s.sampleRows().size(); ++i)
            s.addSample(i, rows.data() + s.sampleRows()[i] * width);
        s.startPasses();
        do {
            auto even = s.tally(), odd = s.tally();
            constexpr std::size_t kRuns[] = {8, 8, 5, 8, 3, 1, 8, 7};
            std::size_t at = 0;
            for (std::size_t k = 0; at < n; ++k) {
                const std::size_t count = std::min(kRuns[k % std::size(kRuns)], n - at);
                (k % 2 ? odd : even).add(at, count, rows.data() + at * width, width);
                at += count;
            }
            s.merge(std::move(even));
            s.merge(std::move(odd));
        } while (s.nextPass());
        if (s.keepsAll()) s.selectKept(0, static_cast<int>(width));
        EXPECT_EQ(s.keepsAll(), bound == kKeepAll);
        Selected got{{}, s.passes(), s.keepsAll()};
        for (std::size_t c = 0; c < width; ++c) {
            got.values.emplace_back();
            for (std::size_t i = 0; i < ranks.size(); ++i)
                got.values.back().push_back(s.value(static_cast<int>(c), static_cast<int>(i)));
        }
        expectExact(cols, got, bound == kKeepAll ? "kept, in runs" : "bounded, in runs");
    }
}

TEST(PercentileKeys, KeepOrderAndComeBack) {
    const std::vector<double> ascending{-kInf, -1e300,
                                        -1,    -std::numeric_limits<double>::denorm_min(),
                                        0,     std::numeric_limits<double>::denorm_min(),
                                        1,     1e300,
                                        kInf};
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        EXPECT_EQ(valueOf(keyOf(ascending[i])), ascending[i]);
        if (i) {
            EXPECT_LT(keyOf(ascending[i - 1]), keyOf(ascending[i]));
        }
    }
    EXPECT_EQ(keyOf(-0.0), keyOf(0.0));
}

} // namespace
} // namespace nestwise::chance
