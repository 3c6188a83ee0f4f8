// SPDX-License-Identifier: GPL-3.0-or-later
// The random numbers of the chance-of-lasting trials, the same on every machine and for any
// number of threads: each trial has its own std::mt19937_64, seeded from the run's seed and the
// trial's index through SplitMix64, and the normal deviates are made here (Box-Muller), because
// the standard library's distributions differ between implementations.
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
};

} // namespace nestwise::chance
