// SPDX-License-Identifier: GPL-3.0-or-later
// The deposit frequency: one row of facts for each entry of the Number of Deposits per Year
// list. The projection, the estimates file, the reports, the explanation and the graphs all
// read their figures and words from the row the projection chose, so a frequency can never mean
// one thing to one window and another to the next.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace nestwise {

struct DepositFrequency {
    std::string_view text; // as the list shows it
    int fileCode;          // line 2 of an estimates file
    int perYear;           // deposits in a year
    double interval;       // months between deposits: DepInterval
    // One deposit times this is a month's deposits: weekly and fortnightly deposits are
    // gathered into one amount per month (52 / 12 and 26 / 12).
    double monthFactor;
    std::string_view period;    // "The deposits are made every <period>"
    std::string_view adjective; // "<adjective> deposits"
};

// In list order.
inline constexpr std::array<DepositFrequency, 6> kDepositFrequencies = {{
    {"1", 6, 1, 12, 1, "year", "yearly"},
    {"2", 5, 2, 6, 1, "six months", "semi-annual"},
    {"4", 4, 4, 3, 1, "three months", "quarterly"},
    {"12", 3, 12, 1, 1, "month", "monthly"},
    {"26", 2, 26, 0.5, 2.1666666666666665, "two weeks", "bi-weekly"},
    {"52", 1, 52, 0.25, 4.333333333333333, "week", "weekly"},
}};

// The list texts alone, in list order.
constexpr std::array<std::string_view, kDepositFrequencies.size()> frequencyTexts() {
    std::array<std::string_view, kDepositFrequencies.size()> texts{};
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = kDepositFrequencies[i].text;
    return texts;
}

// The row of the monthly frequency: what a projection takes for any text the list cannot show.
inline constexpr std::size_t kMonthlyRow = 3;

// The row index for a list text; any other text counts as monthly.
std::size_t frequencyForText(std::string_view text);

// The row index for an estimates file's frequency code: 1 weekly, 2 fortnightly, 3 monthly,
// 4 quarterly, 5 half-yearly; any other value (6 and 0 included) yearly.
std::size_t frequencyForFileCode(double code);

} // namespace nestwise
