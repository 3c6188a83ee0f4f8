// SPDX-License-Identifier: GPL-3.0-or-later
// The benchmarks' varied plan: yearly deposit increases, interest and tax rates that change
// every year for 99 years, as the variance forms would store them.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"
#include "VarianceStep.h"

#include <string>
#include <string_view>

namespace nestwise::bench {

// Rates 2 to 8 (with the given fraction, for example ".25"), one year each, and "Varied" in
// the three boxes.
inline void enterVariedRates(PlanState& ps, MainScreenFields& screen,
                             std::string_view fraction = {}) {
    for (int c = 1; c <= kMaxYears; ++c) {
        const std::string rate = std::to_string(c % 7 + 2) + std::string(fraction);
        const std::string item = *VarianceItem(rate, "1");
        ps.YdiVarList[static_cast<std::size_t>(c)] = item;
        ps.IntVarList[static_cast<std::size_t>(c)] = item;
        ps.TaxVarList[static_cast<std::size_t>(c)] = item;
    }
    screen.setText(Box::txtYDI, "Varied");
    screen.setText(Box::txtInt, "Varied");
    screen.setText(Box::txtTax, "Varied");
}

} // namespace nestwise::bench
