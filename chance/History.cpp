// SPDX-License-Identifier: GPL-3.0-or-later
#include "History.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <iterator>

namespace nestwise::chance {

namespace {

// Turns comma-separated text into yearly figures held as fractions, or into one error message.
// ReadHistory walks the text line by line: cells splits and trims a line, number parses each
// piece, and shown quotes a bad one for the message. The first line that is not blank fixes how
// many columns the later ones must have. The first fault ends the reading and drops the years
// gathered so far, so a result holds either years or an error. HistoryTooShort then compares a
// finished History with the length of a plan.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// A whole cell as a finite number, or false.
bool number(std::string_view cell, double& value) {
    if (cell.empty()) return false;
    // from_chars takes a leading minus but no plus, so "+7" is read as "7".
    if (cell.front() == '+') cell.remove_prefix(1);
    const auto [end, ec] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
    // The end check refuses a number with anything after it, such as "7%"; isfinite refuses "inf"
    // and "nan", which from_chars accepts.
    return ec == std::errc() && end == cell.data() + cell.size() && std::isfinite(value);
}

// The cells are views into the line's text and must not outlive it. Empty cells are kept so that
// columns stay in place: "2001,,3" gives three.
std::vector<std::string_view> cells(std::string_view line) {
    std::vector<std::string_view> out;
    for (;;) {
        const auto comma = line.find(',');
        out.push_back(trim(line.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        line.remove_prefix(comma + 1);
    }
    return out;
}

// A cell shown in a message: quoted, and cut short so that a hostile file cannot flood it.
std::string shown(std::string_view cell) {
    constexpr std::size_t kMost = 40;
    std::string out(cell.substr(0, kMost));
    if (cell.size() > kMost) out += "...";
    return "\"" + out + "\"";
}

} // namespace

History ReadHistory(std::string_view text, std::string_view name) {
    History h;
    h.name = std::string(name);
    const std::string file = "The history file \"" + std::string(name) + "\"";
    auto fail = [&](int line, const std::string& what) {
        h.years.clear();
        h.error = file + ", line " + std::to_string(line) + ": " + what;
        return h;
    };
    // A byte-order mark, as some spreadsheets write at the front of a UTF-8 file, is no part of
    // the first line, whether that is a heading or a year.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
    int lineNo = 0;
    bool first = true;
    std::size_t columns = 0; // three or four, as the first line has them
    auto shape = [&] {
        return columns == 4 ? std::string("each line needs four values: year, stocks percent, "
                                          "bonds percent, inflation percent.")
                            : std::string("each line needs three values: year, interest "
                                          "percent, inflation percent.");
    };
    while (!text.empty()) {
        const auto eol = text.find('\n');
        const std::string_view line = trim(text.substr(0, eol));
        // The line is consumed before any check, so that a continue below cannot meet it again.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        // Blank lines count too, so that messages give the line's true place in the text.
        ++lineNo;
        if (line.empty()) continue;
        const auto row = cells(line);
        // A heading sets the count as well. With any other number of cells columns stays 0, which
        // no row matches, and the line is refused.
        if (columns == 0 && (row.size() == 3 || row.size() == 4)) columns = row.size();
        if (row.size() != columns) return fail(lineNo, shape());
        double v[4] = {};
        bool numeric[4] = {};
        bool any = false;
        for (std::size_t i = 0; i < columns; ++i) {
            numeric[i] = number(row[i], v[i]);
            any = any || numeric[i];
        }
        // One numeric cell makes the first line a year: "2001,x,3" is refused for its "x", not
        // skipped.
        if (first && !any) {
            first = false; // the heading
            continue;
        }
        first = false;
        for (std::size_t i = 0; i < columns; ++i)
            if (!numeric[i]) return fail(lineNo, shown(row[i]) + " is not a number.");
        const double inflation = v[columns - 1];
        // The returns: the one interest rate, or the stocks' and the bonds'.
        const char* names[2] = {columns == 4 ? "a stock return" : "an interest rate",
                                "a bond return"};
        // Leaves out the year in front and the inflation at the end: i is 1 for three columns, 1
        // and 2 for four.
        for (std::size_t i = 1; i + 1 < columns; ++i) {
            const std::string what = names[i - 1];
            if (v[i] <= -100)
                return fail(lineNo, what + " of -100 % or less loses more than everything.");
            if (v[i] > kLargestHistoryRate)
                return fail(lineNo, what + " above 10,000 % is too large to compute with.");
        }
        if (inflation <= -100)
            return fail(lineNo, "an inflation rate of -100 % or less cannot be used.");
        if (inflation > kLargestHistoryRate)
            return fail(lineNo, "an inflation rate above 10,000 % is too large to compute with.");
        // "2001, 7, 4, 3" becomes {2001, 0.07, 0.03, 0.04}: the bonds move behind the inflation.
        h.years.push_back({v[0], v[1] / 100, inflation / 100, columns == 4 ? v[2] / 100 : 0});
    }
    h.fourColumns = columns == 4;
    // Reached by a text that is empty, blank or only a heading.
    if (h.years.empty()) h.error = file + " holds no years.";
    return h;
}

std::string HistoryTooShort(const History& history, std::string_view name, int planYears) {
    // Compared as signed numbers, so that a plan of zero or fewer years is always covered.
    if (static_cast<int>(history.years.size()) >= planYears) return {};
    const std::size_t n = history.years.size();
    return "The history file \"" + std::string(name) + "\" holds " + std::to_string(n) +
           (n == 1 ? " year" : " years") + "; the plan runs " + std::to_string(planYears) + ".";
}

} // namespace nestwise::chance
