// SPDX-License-Identifier: GPL-3.0-or-later
// The series of the graph windows and the texts made from them.
#include "GraphSeries.h"

#include "Format.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace nestwise {

namespace {

// Turns the plan state into what a graph window draws, and turns that drawing into text. Callers
// run projectForGraph first and go on only when it returns Draw; graphDrawing then reads the
// projected plan through the window's table of value functions. The tables, description and axis
// title work from the finished GraphDrawing alone, without the plan. Index p in a series' values
// means year p throughout. The legend text below doubles as a key: graphSeries compares table
// legends with it, so the two must stay identical.
constexpr std::string_view kTrueWorthLegend = "True Worth";

// Colour and pattern index by series number.
constexpr SeriesLook kLooks[kMaxGraphSeries] = {{1, 3}, {2, 2}, {4, 1}, {5, 4}};

// Drops any fraction, so 20.9 counts as 20 years. Point counts, value loops and the retirement
// mark all go through here and therefore agree.
int years(double count) {
    return static_cast<int>(count);
}

// A field with a comma, quote or line break is wrapped in quotes and its inner quotes are doubled:
// 5" wide becomes "5"" wide". Other text passes unchanged.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Only legends go through the quoting; years and amounts have no grouping, so a comma separator
// cannot split them. A series shorter than pointCount leaves an empty field, which keeps later
// columns in place.
std::string valuesTable(const GraphDrawing& drawing, char separator, std::string_view lineEnd,
                        bool quote) {
    auto field = [quote](const std::string& text) { return quote ? csvField(text) : text; };
    std::string out = "Year";
    for (const GraphSeries& s : drawing.series)
        out += separator + field(s.legend);
    out += lineEnd;
    for (int p = 0; p < drawing.pointCount; ++p) {
        out += std::to_string(p);
        for (const GraphSeries& s : drawing.series) {
            out += separator;
            if (p < static_cast<int>(s.values.size()))
                out += formatNumber(s.values[static_cast<std::size_t>(p)], kPlainAmount);
        }
        out += lineEnd;
    }
    return out;
}

} // namespace

// The extra point is year 0. With 20 saving and 25 retirement years, both periods give 46 points,
// years 0 to 45; the year where the periods meet counts once.
int graphPointCount(GraphKind kind, const PlanState& ps) {
    switch (kind) {
    case GraphKind::Savings:
        return years(ps.SavYrs) + 1;
    case GraphKind::Retirement:
        return years(ps.WdrYrs) + 1;
    case GraphKind::BothPeriods:
        return years(ps.SavYrs) + years(ps.WdrYrs) + 1;
    }
    return 1;
}

int graphGrid(bool horizontal, bool vertical) {
    return (horizontal ? 1 : 0) + (vertical ? 2 : 0);
}

// seriesNumber must be 1 to 4, as it indexes kLooks unchecked.
SeriesLook seriesLook(GraphWindow window, int seriesNumber, GraphCommand command) {
    SeriesLook look = kLooks[seriesNumber - 1];
    // The one difference of Save within the family: there the cumulative both-period window
    // draws its fourth series with pattern 5, which no Show uses.
    if (command == GraphCommand::Save && window == GraphWindow::SavAndWdrCum && seriesNumber == 4)
        look.patternIndex = 5;
    return look;
}

std::vector<GraphSeries> graphSeries(GraphWindow window, const PlanState& ps,
                                     const SeriesTicks& ticks, GraphCommand command) {
    const GraphWindowTable& table = graphWindowTable(window);
    // A period the window does not draw gets zero years, so its loop below never calls the table's
    // null function pointer.
    const int savingYears = table.kind == GraphKind::Retirement ? 0 : years(ps.SavYrs);
    const int retirementYears = table.kind == GraphKind::Savings ? 0 : years(ps.WdrYrs);

    std::vector<GraphSeries> series;
    for (std::size_t i = 0; i < table.series.size(); ++i) {
        if (!ticks[i]) continue;
        const GraphSeriesRow& row = table.series[i];
        // The number counts series already kept, not table rows: with only boxes 2 and 4 ticked,
        // they take looks 1 and 2.
        const SeriesLook look = seriesLook(window, static_cast<int>(series.size()) + 1, command);
        GraphSeries s{std::string(row.legend), look.colourIndex, look.patternIndex, {}};
        // The true worth is the one series in today's money; the others are in the dollars of
        // their years.
        s.todaysDollars = row.legend == kTrueWorthLegend;
        s.values.reserve(static_cast<std::size_t>(savingYears) +
                         static_cast<std::size_t>(retirementYears) + 1);
        s.values.push_back(row.start(ps));
        for (int y = 1; y <= savingYears; ++y)
            s.values.push_back(row.saving(ps, y));
        // r restarts at 1 but its value lands at index savingYears + r: after 20 saving years, the
        // first retirement year is at index 21.
        for (int r = 1; r <= retirementYears; ++r)
            s.values.push_back(row.retirement(ps, r));
        series.push_back(std::move(s));
    }
    return series;
}

GraphDrawing graphDrawing(GraphWindow window, const PlanState& ps, const GraphOptions& options,
                          GraphCommand command) {
    const GraphKind kind = graphWindowTable(window).kind;
    GraphDrawing drawing;
    drawing.series = graphSeries(window, ps, options.ticks, command);
    drawing.pointCount = graphPointCount(kind, ps);
    drawing.patterned = options.patterned;
    drawing.grid = graphGrid(options.horizontal, options.vertical);
    drawing.retirementStart = kind == GraphKind::BothPeriods ? years(ps.SavYrs) : 0;
    return drawing;
}

GraphCheck projectForGraph(GraphKind kind, PlanState& ps, MainScreenFields& screen) {
    const bool savings = kind != GraphKind::Retirement;
    const bool retirement = kind != GraphKind::Savings;

    // Both projections run for every kind, so a savings window also closes when the withdrawals
    // fail. A non-empty Prompt is the sign of failure.
    ComputeSavings(ps, screen);
    if (!ps.Prompt.empty()) return GraphCheck::Close;
    // Tested before the withdrawals run, so a missing saving period is reported first. A
    // retirement window accepts zero saving years.
    if (savings && ps.SavYrs == 0) {
        screen.showPrompt(std::string(graphmsg::kNoSavingsYears));
        screen.setFocus(Box::txtYrs);
        return GraphCheck::Close;
    }
    ComputeWithdrawals(ps, screen);
    if (!ps.Prompt.empty()) return GraphCheck::Close;
    if (retirement && ps.WdrYrs == 0) {
        screen.showPrompt(std::string(graphmsg::kNoWithdrawalYears));
        screen.setFocus(Box::txtRYrs);
        return GraphCheck::Close;
    }
    return GraphCheck::Draw;
}

std::string graphValuesTabbed(const GraphDrawing& drawing) {
    return valuesTable(drawing, '\t', "\n", false);
}

std::string graphValuesCsv(const GraphDrawing& drawing) {
    return valuesTable(drawing, ',', "\r\n", true);
}

WorkbookSheet graphValuesWorkbook(const GraphDrawing& drawing) {
    WorkbookSheet sheet;
    sheet.name = "Graph values";
    // One column more than the series, so index 0, the year column, exists even without series.
    sheet.columnWidths.assign(drawing.series.size() + 1, 18);
    sheet.columnWidths[0] = 6;
    auto& header = sheet.rows.emplace_back();
    header.push_back(WorkbookCell::textCell("Year"));
    for (const GraphSeries& s : drawing.series)
        header.push_back(WorkbookCell::textCell(s.legend));
    for (int p = 0; p < drawing.pointCount; ++p) {
        auto& row = sheet.rows.emplace_back();
        row.push_back(WorkbookCell::whole(p));
        for (const GraphSeries& s : drawing.series) {
            if (p >= static_cast<int>(s.values.size())) {
                // An empty cell holds the column, so later series stay under their own headings.
                row.emplace_back();
                continue;
            }
            // To the cent as the CSV file writes it, read back without the locale.
            const std::string text =
                formatNumber(s.values[static_cast<std::size_t>(p)], kPlainAmount);
            // Holds dollars rounded to the cent, not a count of cents: 1234.567 is written as
            // 1234.57 and read back as 1234.57.
            double cents = 0;
            std::from_chars(text.data(), text.data() + text.size(), cents);
            row.push_back(WorkbookCell::money(cents));
        }
    }
    return sheet;
}

std::string graphDescription(const GraphDrawing& drawing) {
    if (drawing.series.empty()) return "No data drawn.";
    std::string out;
    for (const GraphSeries& s : drawing.series) {
        // front() and back() need at least one value.
        if (s.values.empty()) continue;
        // Testing the text rather than the loop position avoids a stray separator after a skipped
        // series.
        if (!out.empty()) out += "; ";
        const int last = static_cast<int>(s.values.size()) - 1;
        out += s.legend + " from " + formatNumber(s.values.front(), kMoney) + " at year 0 to " +
               formatNumber(s.values.back(), kMoney) + " at year " + std::to_string(last);
    }
    return out + '.';
}

std::string pointToolTip(const std::string& legend, int year, double value) {
    return legend + ", year " + std::to_string(year) + ": " + formatNumber(value, kMoney);
}

std::string valueAxisTitle(const GraphDrawing& drawing) {
    // all_of is true for an empty range, so a drawing without series needs its own test to get
    // "Dollars". One series in its years' dollars is enough for that title too.
    const bool today = !drawing.series.empty() &&
                       std::all_of(drawing.series.begin(), drawing.series.end(),
                                   [](const GraphSeries& s) { return s.todaysDollars; });
    return today ? "Today's dollars" : "Dollars";
}

} // namespace nestwise
