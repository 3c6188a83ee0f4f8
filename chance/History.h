// SPDX-License-Identifier: GPL-3.0-or-later
// A history file: the person's own yearly figures, one year a line as "year, interest percent,
// inflation percent". A first line of words is taken as a heading; blank lines are skipped.
// Nestwise ships no such figures.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nestwise::chance {

struct HistoryYear {
    double year = 0;
    double interest = 0;  // as a fraction: 0.07 for 7 %
    double inflation = 0; // as a fraction
};

struct History {
    std::vector<HistoryYear> years;
    std::string error; // the one message of a refused file; empty when read
    bool ok() const { return error.empty(); }
};

// Reads the text of a history file; `name` is how the messages name the file.
History ReadHistory(std::string_view text, std::string_view name);

// The message for a file with fewer years than the plan runs, or empty when it has enough.
std::string HistoryTooShort(const History& history, std::string_view name, int planYears);

} // namespace nestwise::chance
