// SPDX-License-Identifier: GPL-3.0-or-later
#include "DepositFrequency.h"

#include <cmath>

namespace nestwise {

std::size_t frequencyForText(std::string_view text) {
    for (std::size_t i = 0; i < kDepositFrequencies.size(); ++i)
        if (kDepositFrequencies[i].text == text) return i;
    return kMonthlyRow;
}

std::size_t frequencyForFileCode(double code) {
    constexpr std::size_t kYearly = 0;
    // Negating the range test also sends NaN to yearly, and testing before the cast keeps out
    // values an int cannot hold.
    if (!(code >= 1 && code <= 5) || std::trunc(code) != code) return kYearly;
    const int whole = static_cast<int>(code);
    // Codes run against list order, so code 2 is found at row 4, the bi-weekly one.
    for (std::size_t i = 0; i < kDepositFrequencies.size(); ++i)
        if (kDepositFrequencies[i].fileCode == whole) return i;
    return kYearly;
}

} // namespace nestwise
