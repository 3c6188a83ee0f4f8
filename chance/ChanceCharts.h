// SPDX-License-Identifier: GPL-3.0-or-later
// The two charts of the chance window, built from a run's result so that they can be drawn and
// checked without the window, as a graph window's chart is:
// - the fan chart: the balance by year, from year 0 to the plan's last year, as the band of the
//   10th to 90th percentile, the band of the 25th to 75th, the median and the plan's own
//   projection, on a value axis in the program's money format, with a thin vertical line where
//   retirement begins;
// - the histogram: the share of the trials by the balance left at the end, the trials that ran
//   out as a bar of their own.
// - the chance curve: the chance of lasting against the first-year monthly withdrawal, from the
//   withdrawal that lasts in 99 % of the trials to the one that lasts in 1 %, with the
//   withdrawal tested marked; under each withdrawal on its axis stands its buying power in
//   today's dollars after tax.
// The fan chart and the histogram follow the choice of today's or future dollars. Each chart
// comes with the words a screen reader gives for it, and, given the view that shows it, with
// tooltips: resting the pointer on the median or the plan's line names the year and its balance,
// resting it on a bar its share, resting it over the curve the withdrawal there and its chance.
#pragma once

#include "Chance.h"

#include <QPointF>
#include <QString>

#include <memory>
#include <string>
#include <vector>

class QChart;
class QChartView;

namespace nestwise {

// A chart and its description for assistive technology.
struct ChanceChart {
    std::unique_ptr<QChart> chart;
    QString description;
};

// The fan chart of a result, or the empty chart before a run (no result). `planBalance` is the
// plan's own balance at the end of each year from year 0, in the dollars chosen by `today`.
// Given a view, the chart shows its tooltips in it once the view shows the chart.
ChanceChart fanChart(const chance::ChanceResult* result, const chance::ChancePlan& plan,
                     const std::vector<double>& planBalance, bool today,
                     QChartView* tipsIn = nullptr);

// The histogram of a result, or the empty one before a run.
ChanceChart histogramChart(const chance::ChanceResult* result, bool today,
                           QChartView* tipsIn = nullptr);

// The chance in whole percent, never 100 unless every trial lasted nor 0 unless none did.
int wholePercent(int n, int trials);
inline int wholePercent(const chance::ChanceResult& r) {
    return wholePercent(r.lasted, r.trials);
}

// The chance curve of a result, or the empty one before a run. `tested` is the first-year
// monthly withdrawal the run tested, in that year's dollars.
ChanceChart curveChart(const chance::ChanceResult* result, const chance::ChancePlan& plan,
                       double tested, QChartView* tipsIn = nullptr);

// The curve's tooltip at a withdrawal: "$1,300 a month: 81 % chance", both rounded to whole.
QString curveTip(double withdrawal, double chance);

// One bar of the histogram: the trials that ran out first, then the trials that lasted by the
// balance they end with, each bar up to its label's amount and the last one all above.
struct HistogramBar {
    std::string label; // "ran out", "to $250k", ..., "over $3.00M"
    int trials = 0;
    double percent = 0; // of all the trials
};
std::vector<HistogramBar> histogramBars(const chance::ChanceResult& result, bool today);

// The tooltip of a chart of this file for a place in the chart's own coordinates: the year and
// balance of the median or the plan's line within reach of that place, the share of the bar
// there, or the curve's withdrawal and chance at that place's withdrawal. Empty where there is
// none.
QString chanceChartTip(QChart& chart, QPointF at);

} // namespace nestwise
