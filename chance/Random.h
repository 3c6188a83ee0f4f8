// SPDX-License-Identifier: GPL-3.0-or-later
// The random numbers of the chance-of-lasting trials, the same on every machine and for any
// number of threads. The trials draw from CounterRandom: each draw is keyed by the run's seed,
// the trial, the year and the draw, so a trial costs nothing to start and how the trials are
// shared out cannot change a value. TrialRandom, a std::mt19937_64 per trial seeded from the
// run's seed and the trial's index through SplitMix64 with Box-Muller normals, is the earlier
// generator, kept as the yardstick of the draws' benchmark. Normal deviates are made here,
// because the standard library's distributions differ between implementations.
#pragma once

#include <cmath>
#include <cstdint>
#include <random>

namespace nestwise::chance {

// SplitMix64's output function: a well-mixed 64-bit value from any 64-bit value.
constexpr std::uint64_t splitMix64(std::uint64_t z) {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// The seed of trial `index` of a run: SplitMix64's step index + 1 times from the run's seed.
constexpr std::uint64_t trialSeed(std::uint64_t seed, std::uint64_t index) {
    return splitMix64(seed + (index + 1) * 0x9E3779B97F4A7C15ULL);
}

class TrialRandom {
public:
    TrialRandom(std::uint64_t seed, std::uint64_t index) : m_engine(trialSeed(seed, index)) {}

    // Uniform in [0, 1), from the top 53 bits of one draw.
    double uniform() { return static_cast<double>(m_engine() >> 11) * 0x1.0p-53; }

    // A whole number in [0, n), n > 0.
    std::uint64_t below(std::uint64_t n) { return m_engine() % n; }

    // A standard normal deviate; Box-Muller gives two per pair of uniforms.
    double normal() {
        if (m_hasSpare) {
            m_hasSpare = false;
            return m_spare;
        }
        const double u1 = 1.0 - uniform(); // in (0, 1], so the logarithm is finite
        const double u2 = uniform();
        const double r = std::sqrt(-2.0 * std::log(u1));
        const double angle = 6.283185307179586 * u2;
        m_spare = r * std::sin(angle);
        m_hasSpare = true;
        return r * std::cos(angle);
    }

private:
    std::mt19937_64 m_engine;
    double m_spare = 0;
    bool m_hasSpare = false;
};

// Draws keyed by (seed, trial, year, draw), with no state: each is SplitMix64's output for a
// counter made of the year, the draw and the attempt, offset by the trial's own key. A trial
// starts at the cost of one mix, any draw can be made in any order on any thread, and how the
// trials are shared among threads cannot change a value. Normal deviates come from a ziggurat
// of 128 layers (Marsaglia and Tsang's, in Doornik's form with the layer and the abscissa from
// independent bits): most cost one mix, a multiply and a comparison; the rare wedge and tail
// take further attempts of the same draw. Its tables are made by the C library's exp, log and
// sqrt, so the deviates are the same on every machine with the same C library.
class CounterRandom {
public:
    static constexpr unsigned kDrawsPerYear = 16; // draws 0 .. 15 of a year are distinct

    CounterRandom(std::uint64_t seed, std::uint64_t trial) : m_key(trialSeed(seed, trial)) {}

    // 64 random bits; attempts beyond the first serve the rejection steps of one deviate.
    std::uint64_t bits(std::uint64_t year, unsigned draw, std::uint64_t attempt = 0) const {
        const std::uint64_t counter = ((year * kDrawsPerYear + draw) << 20) | attempt;
        return splitMix64(m_key + (counter + 1) * 0x9E3779B97F4A7C15ULL);
    }
    // Uniform in [0, 1), from the top 53 bits.
    double uniform(std::uint64_t year, unsigned draw, std::uint64_t attempt = 0) const {
        return static_cast<double>(bits(year, draw, attempt) >> 11) * 0x1.0p-53;
    }
    // A whole number in [0, n), n > 0.
    std::uint64_t below(std::uint64_t n, std::uint64_t year, unsigned draw) const {
        return bits(year, draw) % n;
    }
    // A standard normal deviate. The first attempt's rectangle, taken almost always, is inline;
    // the rest is not, so that callers stay small enough to be inlined themselves.
    double normal(std::uint64_t year, unsigned draw) const {
        const Ziggurat& z = ziggurat();
        const std::uint64_t b = bits(year, draw, 0);
        const double u = static_cast<double>(b >> 11) * 0x1.0p-52 - 1; // in [-1, 1)
        const unsigned i = static_cast<unsigned>(b & 0x7F);
        if (std::fabs(u) < z.ratio[i]) return u * z.x[i]; // inside the layer's rectangle
        return beyondRectangle(year, draw);
    }

private:
    // normal() past its first attempt's rectangle: the same attempts from the first on.
    [[gnu::noinline]] double beyondRectangle(std::uint64_t year, unsigned draw) const {
        const Ziggurat& z = ziggurat();
        for (std::uint64_t attempt = 0;; attempt += 3) {
            const std::uint64_t b = bits(year, draw, attempt);
            const double u = static_cast<double>(b >> 11) * 0x1.0p-52 - 1; // in [-1, 1)
            const unsigned i = static_cast<unsigned>(b & 0x7F);
            if (std::fabs(u) < z.ratio[i]) return u * z.x[i]; // inside the layer's rectangle
            if (i == 0) return tail(year, draw, attempt + 1, u < 0);
            // The wedge between the rectangle and the curve.
            const double x = u * z.x[i];
            const double f0 = std::exp(-0.5 * (z.x[i] * z.x[i] - x * x));
            const double f1 = std::exp(-0.5 * (z.x[i + 1] * z.x[i + 1] - x * x));
            if (f1 + uniform(year, draw, attempt + 1) * (f0 - f1) < 1.0) return x;
        }
    }

    static constexpr int kLayers = 128;
    static constexpr double kR = 3.442619855899;      // where the tail begins
    static constexpr double kV = 9.91256303526217e-3; // the area of each layer
    struct Ziggurat {
        double x[kLayers + 1];
        double ratio[kLayers]; // x[i + 1] / x[i]: the share of a layer inside the curve
        Ziggurat() {
            double f = std::exp(-0.5 * kR * kR);
            x[0] = kV / f; // the bottom layer, with the tail folded into its width
            x[1] = kR;
            x[kLayers] = 0;
            for (int i = 2; i < kLayers; ++i) {
                x[i] = std::sqrt(-2 * std::log(kV / x[i - 1] + f));
                f = std::exp(-0.5 * x[i] * x[i]);
            }
            for (int i = 0; i < kLayers; ++i)
                ratio[i] = x[i + 1] / x[i];
        }
    };
    static const Ziggurat& ziggurat() {
        static const Ziggurat z;
        return z;
    }
    // Beyond kR, by Marsaglia's method for the tail.
    double tail(std::uint64_t year, unsigned draw, std::uint64_t attempt, bool negative) const {
        for (;; attempt += 2) {
            const double x = std::log(1 - uniform(year, draw, attempt)) / kR;
            const double y = std::log(1 - uniform(year, draw, attempt + 1));
            if (-2 * y >= x * x) return negative ? x - kR : kR - x;
        }
    }
    std::uint64_t m_key;
};

// A yearly rate whose 1 + rate is lognormal with the given mean rate and standard deviation of
// the rate itself, so that no year loses more than everything.
struct Lognormal {
    double mean = 0;
    double mu = 0;    // of log(1 + rate)
    double sigma = 0; // of log(1 + rate); 0 means the mean exactly, with no draw used
    Lognormal() = default;
    Lognormal(double meanRate, double sd) : mean(meanRate) {
        if (sd > 0 && 1 + meanRate > 0) {
            const double v = std::log1p(sd * sd / ((1 + meanRate) * (1 + meanRate)));
            sigma = std::sqrt(v);
            mu = std::log1p(meanRate) - v / 2;
        }
    }
    // The rate for a standard normal deviate z.
    double rate(double z) const { return sigma == 0 ? mean : std::expm1(mu + sigma * z); }
    // The monthly growth that compounds over twelve months to 1 + rate(z), up to rounding: a
    // twelfth of the same logarithm, which costs one expm1 where a twelfth power of the rate
    // would cost a pow. Only for a spread above 0: with none, the caller takes the plan's own
    // monthly growth, so that a still trial is the plan to the last bit.
    double monthlyGrowth(double z) const { return std::expm1((mu + sigma * z) / 12); }
};

} // namespace nestwise::chance
