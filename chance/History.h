// SPDX-License-Identifier: GPL-3.0-or-later
// A history file: the person's own yearly figures, one year a line as "year, interest percent,
// inflation percent", the interest being the year's total return, or as "year, stocks percent,
// bonds percent, inflation percent" for a mix of the two (every line as the first). A first line of
// words is taken as a heading; blank lines and a UTF-8 byte-order mark are skipped. A rate beyond
// kLargestHistoryRate is refused: its growth over a plan's years would leave the range of
// numbers the trials can compute with. Nestwise ships no such figures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nestwise::chance {

struct HistoryYear {
    double year = 0;
    double interest = 0;  // as a fraction: 0.07 for 7 %; the stocks' return in a four-column file
    double inflation = 0; // as a fraction
    double bonds = 0;     // a four-column file's bond return, as a fraction (last, so that
                          // {year, interest, inflation} still reads a three-column year)
};

// In percent: a hundred-times growth of prices or money in one year is far beyond any real
// year of a published series, and it stays computable over every year a plan can run.
inline constexpr double kLargestHistoryRate = 10000;

struct History {
    std::vector<HistoryYear> years;
    bool fourColumns = false; // year, stocks, bonds, inflation
    std::string name;         // how the messages and the chance values name the file
    std::string error;        // the one message of a refused file; empty when read
    bool ok() const { return error.empty(); }
};

// Reads the text of a history file; `name` is how the messages name the file.
History ReadHistory(std::string_view text, std::string_view name);

// The message for a file with fewer years than the plan runs, or empty when it has enough.
std::string HistoryTooShort(const History& history, std::string_view name, int planYears);

} // namespace nestwise::chance
