// SPDX-License-Identifier: GPL-3.0-or-later
// The six graph windows as data. They form one family that differs only in what these tables
// hold: the caption, the kind of period, the label text, the places of the controls, the series
// table (check box, caption, legend and where each point's value comes from) and the five
// navigation buttons. The one graph window class builds every window from its table, so a rule
// of Show, Save or Print is written once for all six.
//
// Places are in twips (left, top, width, height), as the layout helpers take them. Nothing here
// needs Qt.
#pragma once

#include "Twips.h"

#include <array>
#include <span>
#include <string_view>

namespace nestwise {

struct PlanState;

enum class GraphWindow { SavCum, SavYr, WdrCum, WdrYr, SavAndWdrCum, SavAndWdrYr };
inline constexpr std::array<GraphWindow, 6> kGraphWindows = {
    GraphWindow::SavCum, GraphWindow::SavYr,        GraphWindow::WdrCum,
    GraphWindow::WdrYr,  GraphWindow::SavAndWdrCum, GraphWindow::SavAndWdrYr};

// Which years a window draws, and so which year checks its Show runs.
enum class GraphKind { Savings, Retirement, BothPeriods };

// A window has at most four data check boxes, so a chart at most four series.
inline constexpr int kMaxGraphSeries = 4;

// Where the value of a point comes from: the start point (year 0), and the end of a saving year
// y (1..SavYrs) or of a retirement year r (1..WdrYrs).
using StartValueFn = double (*)(const PlanState&);
using YearValueFn = double (*)(const PlanState&, int year);

// One data check box and the series it stands for.
struct GraphSeriesRow {
    std::string_view box;     // the check box's control name, e.g. "chbBalance"
    std::string_view caption; // the check box's caption
    TwipsRect place;
    std::string_view legend; // the series' legend text
    StartValueFn start;
    YearValueFn saving;     // null in a retirement window
    YearValueFn retirement; // null in a savings window
};

// A button that closes its window and shows another.
struct GraphNavButton {
    std::string_view name; // "Command3" .. "Command7"
    std::string_view caption;
    TwipsRect place;
    GraphWindow opens;
};

struct GraphWindowTable {
    GraphWindow window;
    std::string_view name; // the form's name, e.g. "frmGraphSavCum"
    std::string_view caption;
    GraphKind kind;
    std::string_view label; // the text of Label1
    TwipsRect windowPlace;
    TwipsRect show;       // cmbShowGraph
    TwipsRect save;       // Command1
    TwipsRect print;      // Command2
    TwipsRect patterned;  // opbPatterned
    TwipsRect solid;      // opbSolid
    TwipsRect horizontal; // chbHorizontal
    TwipsRect vertical;   // chbVertical
    TwipsRect label1;     // Label1
    TwipsRect graph;      // Graph1, the chart
    std::span<const GraphSeriesRow> series;
    std::array<GraphNavButton, 5> navigation;
};

const GraphWindowTable& graphWindowTable(GraphWindow window);

// The controls every graph window has, by control name and caption.
namespace graphctl {
inline constexpr std::string_view kShowName = "cmbShowGraph";
inline constexpr std::string_view kShowCaption = "Show";
inline constexpr double kShowFontPoints = 9.75; // bold
inline constexpr std::string_view kSaveName = "Command1";
inline constexpr std::string_view kSaveCaption = "Save";
inline constexpr std::string_view kPrintName = "Command2";
inline constexpr std::string_view kPrintCaption = "Print";
inline constexpr std::string_view kPatternedName = "opbPatterned";
inline constexpr std::string_view kPatternedCaption = "Patterned lines";
inline constexpr std::string_view kSolidName = "opbSolid";
inline constexpr std::string_view kSolidCaption = "Solid Lines";
inline constexpr std::string_view kHorizontalName = "chbHorizontal";
inline constexpr std::string_view kHorizontalCaption = "Horiz. Lines";
inline constexpr std::string_view kVerticalName = "chbVertical";
inline constexpr std::string_view kVerticalCaption = "Vert. Lines";
inline constexpr std::string_view kLabelName = "Label1";
inline constexpr std::string_view kChartName = "Graph1";
inline constexpr std::string_view kDialogName = "dlgGraphSavCum";
} // namespace graphctl

} // namespace nestwise
