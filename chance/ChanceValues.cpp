// SPDX-License-Identifier: GPL-3.0-or-later
// The chance values, written once as a table of rows and handed out two ways: as CSV text,
// every figure formatted by the engine's own rules whatever the locale, and as a workbook of
// number cells.
#include "ChanceWorkbook.h"

#include "Format.h"

#include <charconv>
#include <cstdint>

namespace nestwise::chance {

namespace {

// One field of the values: a text, a number shown as given, or an amount to the cent.
struct Value {
    enum class Kind { Text, Number, Money };
    Kind kind = Kind::Text;
    std::string text; // a text, or how the CSV shows a number
    double value = 0;
};

using Row = std::vector<Value>;

Value text(std::string t) {
    return {Value::Kind::Text, std::move(t), 0};
}

// A setting as typed (a spread of 10 points, a file's year): up to ten significant digits, the
// shortest way, with a period for the decimal point.
Value number(double v) {
    char buf[32];
    const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    return {Value::Kind::Number, ec == std::errc() ? std::string(buf, end) : std::string("0"), v};
}

Value count(std::int64_t n) {
    return {Value::Kind::Number, std::to_string(n), static_cast<double>(n)};
}

Value money(double v) {
    return {Value::Kind::Money, {}, v};
}

std::vector<Row> valueRows(const ChanceResult& r, const ChancePlan& plan, const ChanceOptions& o) {
    std::vector<Row> rows;
    const std::string percent = ChancePercentText(r.lasted, r.trials);
    double percentValue = 0;
    std::from_chars(percent.data(), percent.data() + percent.size(), percentValue);
    rows.push_back({text("Chance of lasting (%)"), {Value::Kind::Number, percent, percentValue}});
    rows.push_back({text("Trials that lasted"), count(r.lasted)});
    rows.push_back({text("Trials"), count(r.trials)});
    // Every starting year is one trial of its own, drawn from no seed. The seed is a text: a
    // spreadsheet's numbers cannot hold every one of its digits.
    if (o.source != Source::EveryStart)
        rows.push_back({text("Seed"), text(std::to_string(o.seed))});
    if (o.source != Source::Simulated && o.history) {
        rows.push_back({text("History file"), text(o.history->name)});
        rows.push_back(
            {text("Years from the file"),
             text(o.source == Source::EveryStart ? "every starting year" : "drawn at random")});
    } else {
        rows.push_back(
            {text("SD of interest before retirement (points)"), number(o.sdSaving * 100)});
        rows.push_back(
            {text("SD of interest during retirement (points)"), number(o.sdRetirement * 100)});
        rows.push_back({text("SD of inflation (points)"), number(o.sdInflation * 100)});
    }
    for (int i = 0; i < 4; ++i)
        rows.push_back({text("Sustainable withdrawal at " + std::to_string(kChances[i]) + " %"),
                        money(r.sustainable[i])});
    rows.push_back({text("Sustainable withdrawal in every trial"), money(r.worst)});
    if (o.source == Source::EveryStart) {
        rows.push_back({text("Worst starting year"), number(r.worstStart)});
        Row failed{text("Failed starting years")};
        for (double y : r.failedStarts)
            failed.push_back(number(y));
        rows.push_back(std::move(failed));
    }
    rows.emplace_back(); // a blank line before the table
    Row heading;
    for (const char* h : {"Year", "Period", "p10", "p25", "p50", "p75", "p90", "p10 today",
                          "p25 today", "p50 today", "p75 today", "p90 today"})
        heading.push_back(text(h));
    rows.push_back(std::move(heading));
    for (std::size_t y = 0; y < r.bands.size(); ++y) {
        const int year = static_cast<int>(y);
        Row row{count(year), text(year == 0                  ? "Start"
                                  : year <= plan.savingYears ? "Saving"
                                                             : "Retirement")};
        for (double v : r.bands[y].future)
            row.push_back(money(v));
        for (double v : r.bands[y].today)
            row.push_back(money(v));
        rows.push_back(std::move(row));
    }
    return rows;
}

// A field that holds a comma, a quote or a line break goes in quotes, its quotes doubled.
std::string csvField(const std::string& t) {
    if (t.find_first_of(",\"\r\n") == std::string::npos) return t;
    std::string out = "\"";
    for (char c : t) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

} // namespace

std::string ChancePercentText(int lasted, int trials) {
    if (trials <= 0) return "0.0";
    // Tenths of a percent, rounded half up in whole numbers.
    const auto l = static_cast<std::int64_t>(lasted);
    const auto n = static_cast<std::int64_t>(trials);
    std::int64_t tenths = (2000 * l + n) / (2 * n);
    if (tenths == 1000 && l < n) tenths = 999;
    if (tenths == 0 && l > 0) tenths = 1;
    return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

std::string ChanceCsv(const ChanceResult& r, const ChancePlan& plan, const ChanceOptions& o) {
    std::string out;
    for (const Row& row : valueRows(r, plan, o)) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) out += ',';
            const Value& v = row[i];
            // Amounts of any size are written whole, to the cent, as the reports write them.
            out += v.kind == Value::Kind::Money ? formatNumber(v.value, kPlainAmount)
                                                : csvField(v.text);
        }
        out += '\n';
    }
    return out;
}

WorkbookSheet ChanceWorkbookSheet(const ChanceResult& r, const ChancePlan& plan,
                                  const ChanceOptions& o) {
    WorkbookSheet sheet;
    sheet.name = "Chance of lasting";
    sheet.columnWidths = {40, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14, 14};
    for (const Row& row : valueRows(r, plan, o)) {
        auto& cells = sheet.rows.emplace_back();
        for (const Value& v : row)
            cells.push_back(v.kind == Value::Kind::Text     ? WorkbookCell::textCell(v.text)
                            : v.kind == Value::Kind::Number ? WorkbookCell::whole(v.value)
                                                            : WorkbookCell::money(v.value));
    }
    return sheet;
}

} // namespace nestwise::chance
