// SPDX-License-Identifier: GPL-3.0-or-later
// What a graph window draws, worked out from the plan state without a window: the window's
// table and its ticked data boxes give the series, each with its legend, its colour and pattern
// index and a value for every point. Point 1 (index 0 here) is the start of the period, year 0;
// the point at index y is the end of year y, in a both-period window the saving years first and
// then the retirement years.
//
// Also here: the year checks that come before a drawing, and the texts made from a drawing
// (the values copied to a spreadsheet or saved as CSV, the description a screen reader reads,
// the tooltip of a point).
#pragma once

#include "GraphWindows.h"
#include "Workbook.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace nestwise {

class MainScreenFields;

namespace graphmsg {
inline constexpr std::string_view kNoSavingsYears =
    "No savings years entered\n\rNo savings data to graph";
inline constexpr std::string_view kNoWithdrawalYears =
    "No withdrawal years entered\n\rNo data to graph";
inline constexpr std::string_view kNoSeriesTicked =
    "Use the check-boxes to select the data to graph.";
// The save dialog of a graph: its title, and its filter for the ordinary (vector) drawing.
inline constexpr std::string_view kSaveTitle = "Select folder and name for your graph file";
inline constexpr std::string_view kMetafileFilter = "Metafile Image Files|*.wmf";
inline constexpr std::string_view kMetafileExtension = ".wmf";
} // namespace graphmsg

// The data check boxes, ticked or not, in the order of the window's series table.
using SeriesTicks = std::array<bool, kMaxGraphSeries>;

// The settings of a window's control strip; the defaults are a new window's starting settings.
struct GraphOptions {
    SeriesTicks ticks{true, true, true, true};
    bool patterned = false; // opbPatterned selected, else opbSolid
    bool horizontal = true; // chbHorizontal
    bool vertical = false;  // chbVertical
};

// Save draws as Show does, but for one difference in one window.
enum class GraphCommand { Show, Save };

struct GraphSeries {
    std::string legend;
    int colourIndex = 0;
    int patternIndex = 0;
    std::vector<double> values; // one per point
    // The series is worth in today's money (true worth) rather than in the dollars of its year.
    bool todaysDollars = false;
};

struct GraphDrawing {
    std::vector<GraphSeries> series;
    int pointCount = 0;
    bool patterned = false;
    int grid = 0; // 0 none, 1 horizontal lines, 2 vertical lines, 3 both
    // The year where retirement begins, marked on the chart; 0 when the window draws one period.
    int retirementStart = 0;
};

// The number of points of a window kind: savings SavYrs + 1, retirement WdrYrs + 1, both
// periods SavYrs + WdrYrs + 1.
int graphPointCount(GraphKind kind, const PlanState& ps);

// 1 for horizontal lines plus 2 for vertical lines.
int graphGrid(bool horizontal, bool vertical);

// Colour and pattern index of series number s (1..4), counting the ticked boxes.
struct SeriesLook {
    int colourIndex;
    int patternIndex;
};
SeriesLook seriesLook(GraphWindow window, int seriesNumber, GraphCommand command);

// One series per ticked box, in table order; empty when no box is ticked.
std::vector<GraphSeries> graphSeries(GraphWindow window, const PlanState& ps,
                                     const SeriesTicks& ticks,
                                     GraphCommand command = GraphCommand::Show);

// The whole drawing for the window's present settings (no check is made here).
GraphDrawing graphDrawing(GraphWindow window, const PlanState& ps, const GraphOptions& options,
                          GraphCommand command = GraphCommand::Show);

// The first step of Show and Save: both projections and the year checks of the window's kind.
// A failed projection has shown its own message; a missing period shows its two-line message
// through the main screen and moves the focus to txtYrs or txtRYrs. Close means the window must
// close itself and draw nothing.
enum class GraphCheck { Draw, Close };
GraphCheck projectForGraph(GraphKind kind, PlanState& ps, MainScreenFields& screen);

// The values as a table: a heading row ("Year" and the legends), then one row per point with
// the year and each series' value in dollars and cents, without grouping so that a spreadsheet
// reads them as numbers. "Copy values" uses tabs and line feeds; the CSV file uses commas and
// CR LF, quoting a field that holds a comma or a quote.
std::string graphValuesTabbed(const GraphDrawing& drawing);
std::string graphValuesCsv(const GraphDrawing& drawing);
// The same table as a workbook: the years as whole numbers, the values as money to the cent.
WorkbookSheet graphValuesWorkbook(const GraphDrawing& drawing);

// What a screen reader says about the chart: each series with its first and last value, as
// "Balance from $10,000.00 at year 0 to $81,234.56 at year 20; ..."; without series it says
// that nothing is drawn.
std::string graphDescription(const GraphDrawing& drawing);

// The tooltip of a point: "Balance, year 5: $12,345.67".
std::string pointToolTip(const std::string& legend, int year, double value);

// The titles of the axes: the years below, and at the side the dollars the series are in,
// "Today's dollars" when every series drawn is worth in today's money.
inline constexpr std::string_view kYearAxisTitle = "Years";
std::string valueAxisTitle(const GraphDrawing& drawing);

} // namespace nestwise
