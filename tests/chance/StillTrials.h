// SPDX-License-Identifier: GPL-3.0-or-later
// What the chance tests compare with the plan itself: trials with every spread at 0, which must
// each be the plan to the cent, and an amount in whole cents.
#pragma once

#include "Chance.h"

#include <cmath>

namespace nestwise::test {

inline double cents(double v) {
    return std::round(v * 100);
}

// The given number of trials with no ups and downs, on two threads.
inline chance::ChanceOptions still(int trials) {
    chance::ChanceOptions o;
    o.trials = trials;
    o.sdSaving = o.sdRetirement = o.sdInflation = 0;
    o.threads = 2;
    return o;
}

} // namespace nestwise::test
