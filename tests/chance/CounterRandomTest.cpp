// SPDX-License-Identifier: GPL-3.0-or-later
// The draws keyed by trial, year and draw: pinned values, the same numbers however the trials
// are shared among threads, normal deviates whose distribution (moments, the curve at many
// points, the tail beyond the ziggurat's last layer) and lognormal rates match their closed
// forms within 4 standard errors, and no correlation between neighbouring draws.
#include "Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>
#include <vector>

namespace nestwise::chance {
namespace {

constexpr int kTrials = 20000;
constexpr int kYears = 10;

// Normals of draw `draw` for every trial and year, trial by trial.
std::vector<double> normals(std::uint64_t seed, unsigned draw) {
    std::vector<double> z;
    z.reserve(kTrials * kYears);
    for (int t = 0; t < kTrials; ++t) {
        const CounterRandom rng(seed, static_cast<std::uint64_t>(t));
        for (int y = 1; y <= kYears; ++y)
            z.push_back(rng.normal(static_cast<std::uint64_t>(y), draw));
    }
    return z;
}

double phi(double x) {
    return 0.5 * std::erfc(-x / std::sqrt(2.0));
}

TEST(CounterRandom, DrawsArePinned) {
    const CounterRandom rng(1, 0);
    // SplitMix64 of the trial's key plus the counter's step.
    EXPECT_EQ(rng.bits(0, 0), splitMix64(trialSeed(1, 0) + 0x9E3779B97F4A7C15ULL));
    EXPECT_EQ(rng.bits(3, 2), 0x28C81C88EFC9CBDBULL);
    EXPECT_DOUBLE_EQ(rng.uniform(1, 0), 0.20651511610616058);
    EXPECT_DOUBLE_EQ(rng.normal(1, 0), -1.1460853134708751);
    EXPECT_DOUBLE_EQ(CounterRandom(20261221, 9999).normal(99, 1), 0.51678214975490844);
}

// A trial's numbers depend on nothing but its key and counters: drawn backwards, or with the
// trials dealt out to four threads, they are the same bits.
TEST(CounterRandom, SameNumbersHoweverTheTrialsAreShared) {
    const std::vector<double> inOrder = normals(7, 1);
    std::vector<double> shared(inOrder.size());
    std::vector<std::thread> pool;
    for (int w = 0; w < 4; ++w)
        pool.emplace_back([&, w] {
            for (int t = kTrials - 1 - w; t >= 0; t -= 4) {
                const CounterRandom rng(7, static_cast<std::uint64_t>(t));
                for (int y = kYears; y >= 1; --y)
                    shared[static_cast<std::size_t>(t * kYears + y - 1)] =
                        rng.normal(static_cast<std::uint64_t>(y), 1);
            }
        });
    for (auto& th : pool)
        th.join();
    EXPECT_EQ(shared, inOrder);
}

TEST(CounterRandom, NormalsMatchTheirDistribution) {
    const std::vector<double> z = normals(3, 0);
    const double n = static_cast<double>(z.size());
    double m1 = 0, m2 = 0, m3 = 0, m4 = 0;
    for (double v : z) {
        m1 += v;
        m2 += v * v;
        m3 += v * v * v;
        m4 += v * v * v * v;
    }
    m1 /= n, m2 /= n, m3 /= n, m4 /= n;
    EXPECT_NEAR(m1, 0, 4 / std::sqrt(n));
    EXPECT_NEAR(m2, 1, 4 * std::sqrt(2 / n));
    EXPECT_NEAR(m3, 0, 4 * std::sqrt(15 / n));
    EXPECT_NEAR(m4, 3, 4 * std::sqrt(96 / n));
    // The curve at points in the rectangles, the wedges and the tail beyond the last layer.
    for (double x :
         {-3.6, -3.442619855899, -2.0, -1.0, -0.3, 0.0, 0.5, 1.5, 2.5, 3.442619855899, 3.9}) {
        double below = 0;
        for (double v : z)
            below += v < x;
        const double p = phi(x);
        EXPECT_NEAR(below / n, p, 4 * std::sqrt(p * (1 - p) / n) + 1 / n) << "at " << x;
    }
}

// A year's lognormal rate from one deviate: the chance that it loses money, and that it loses
// more than 10 %, are the closed form's.
TEST(CounterRandom, OneYearLognormalChances) {
    const Lognormal rate(0.05, 0.2);
    const std::vector<double> z = normals(11, 0);
    const double n = static_cast<double>(z.size());
    for (double r : {0.0, -0.1}) {
        double hits = 0;
        for (double v : z)
            hits += rate.rate(v) < r;
        const double p = phi((std::log1p(r) - rate.mu) / rate.sigma);
        EXPECT_NEAR(hits / n, p, 4 * std::sqrt(p * (1 - p) / n)) << "below " << r;
    }
}

// Neighbouring draws are uncorrelated: two draws of a year, one year and the next, one trial
// and the next.
TEST(CounterRandom, NeighboursAreUncorrelated) {
    const std::vector<double> a = normals(5, 0), b = normals(5, 1);
    auto corr = [](auto x, auto y, std::size_t n) {
        double s = 0;
        for (std::size_t i = 0; i < n; ++i)
            s += x(i) * y(i);
        return s / static_cast<double>(n);
    };
    const std::size_t n = a.size() - kYears;
    const double bound = 4 / std::sqrt(static_cast<double>(n));
    EXPECT_NEAR(corr([&](std::size_t i) { return a[i]; }, [&](std::size_t i) { return b[i]; }, n),
                0, bound);
    EXPECT_NEAR(
        corr([&](std::size_t i) { return a[i]; }, [&](std::size_t i) { return a[i + 1]; }, n), 0,
        bound);
    EXPECT_NEAR(
        corr([&](std::size_t i) { return a[i]; }, [&](std::size_t i) { return a[i + kYears]; }, n),
        0, bound);
}

} // namespace
} // namespace nestwise::chance
