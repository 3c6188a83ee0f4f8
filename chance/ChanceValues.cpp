// SPDX-License-Identifier: GPL-3.0-or-later
// The chance values, written once as a table of rows and handed out two ways: as CSV text,
// every figure formatted by the engine's own rules whatever the locale, and as a workbook of
// number cells.
#include "ChanceWorkbook.h"

#include "Format.h"

#include <charconv>
#include <cmath>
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

// A chance in percent to one decimal, from the share of trials it stands for.
Value chanceOf(double percent, int trials) {
    const auto lasted = static_cast<int>(std::llround(percent * trials / 100));
    const std::string t = ChancePercentText(lasted, trials);
    double v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return {Value::Kind::Number, t, v};
}

// Whether the spending moves otherwise than the tested withdrawal by its rule: the rows on
// spending are written only then, so that the values of a plain run stay as they were.
bool spendingVaries(const ChanceOptions& o) {
    return o.rule == SpendingRule::Guardrails || o.income > 0;
}

// The workbook always has the chance curve; the CSV has it when asked for.
std::vector<Row> valueRows(const ChanceResult& r, const ChancePlan& plan, const ChanceOptions& o,
                           bool curve) {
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
    if (o.source != Source::Simulated && o.history && o.history->fourColumns) {
        rows.push_back(
            {text("Stocks in the mix before retirement (%)"), number(o.stocksSaving * 100)});
        rows.push_back(
            {text("Stocks in the mix during retirement (%)"), number(o.stocksRetirement * 100)});
    }
    if (o.rule == SpendingRule::Guardrails) {
        rows.push_back({text("Spending rule"), text("guardrails")});
        rows.push_back({text("Guardrail band (%)"), number(o.guardrailBand * 100)});
        rows.push_back({text("Guardrail step (%)"), number(o.guardrailStep * 100)});
        rows.push_back({text("No cut in the last years"), count(o.guardrailLastCutYears)});
    }
    if (o.income > 0) {
        rows.push_back(
            {text(o.incomeFixed ? "Other monthly income in the dollars of its first year (fixed)"
                                : "Other monthly income in today's dollars (grows with "
                                  "inflation)"),
             money(o.income)});
        rows.push_back({text("Income from retirement year"), count(o.incomeFrom)});
    }
    if (spendingVaries(o)) {
        rows.push_back(
            {text("Spending floor (% of the first year's)"), number(o.spendingFloor * 100)});
        rows.push_back({text("Chance that spending falls below the floor (%)"),
                        chanceOf(r.trials ? 100.0 * r.belowFloor / r.trials : 0, r.trials)});
    }
    // The sustainable withdrawals are the spending that lasts, other income included.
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
    if (spendingVaries(o) && !r.spending.empty()) {
        rows.emplace_back();
        Row head;
        for (const char* h : {"Retirement year", "Spending", "p10", "p25", "p50", "p75", "p90",
                              "p10 today", "p25 today", "p50 today", "p75 today", "p90 today"})
            head.push_back(text(h));
        rows.push_back(std::move(head));
        for (std::size_t g = 0; g < r.spending.size(); ++g) {
            Row row{count(static_cast<std::int64_t>(g) + 1), text("Monthly")};
            for (double v : r.spending[g].future)
                row.push_back(money(v));
            for (double v : r.spending[g].today)
                row.push_back(money(v));
            rows.push_back(std::move(row));
        }
    }
    if (curve && !r.curve.empty()) {
        rows.emplace_back();
        rows.push_back({text("Chance curve: first-year monthly withdrawal"),
                        text("Chance of lasting (%)"), text("Buying power today")});
        for (const CurvePoint& p : r.curve)
            rows.push_back({money(p.withdrawal), chanceOf(p.chance, r.trials),
                            money(BuyingPower(plan, p.withdrawal))});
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
    for (const Row& row : valueRows(r, plan, o, o.curve)) {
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
    for (const Row& row : valueRows(r, plan, o, true)) {
        auto& cells = sheet.rows.emplace_back();
        for (const Value& v : row)
            cells.push_back(v.kind == Value::Kind::Text     ? WorkbookCell::textCell(v.text)
                            : v.kind == Value::Kind::Number ? WorkbookCell::whole(v.value)
                                                            : WorkbookCell::money(v.value));
    }
    return sheet;
}

} // namespace nestwise::chance
