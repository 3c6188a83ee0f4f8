// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a graph window, built from a drawing: one line series per graph series over a
// year axis from 0 to the last year, a value axis in dollars labelled by the program's format
// patterns, both axes titled, the grid lines the window asks for, a legend that shows each
// series as a stretch of its line and, in a both-period window, a thin vertical line where
// retirement begins.
//
// The looks behind the indices stay apart for colour-blind readers and in grey print: colour
// indices 1, 2, 4 and 5 are the Okabe-Ito blue, vermilion, bluish green and reddish purple;
// pattern indices 1 to 5 are solid, dashed, dotted, dash-dot and dash-dot-dot lines.
// "Solid Lines" draws every series solid.
//
// The same chart paints the screen (in the window's QChartView), the printer (through
// renderChart) and the metafile (chartMetafile).
#pragma once

#include "GraphSeries.h"

#include <QByteArray>
#include <QColor>
#include <QPen>
#include <QRectF>
#include <QSize>

#include <memory>
#include <optional>

class QCategoryAxis;
class QChart;
class QGraphicsScene;
class QPainter;
class QPicture;

namespace nestwise {

// The colour indices of the Okabe-Ito colours; every other index is black.
namespace colour {
inline constexpr int kBlue = 1;
inline constexpr int kVermilion = 2;
inline constexpr int kBluishGreen = 4;
inline constexpr int kReddishPurple = 5;
} // namespace colour

QColor graphColour(int colourIndex);
Qt::PenStyle graphPenStyle(int patternIndex);
// The pen of a series: its colour, and its pattern when the lines are patterned.
QPen seriesPen(const GraphSeries& series, bool patterned);

// Width of a series line in logical pixels; the retirement line is one pixel.
inline constexpr double kSeriesLineWidth = 2;

// The chart, not yet in a scene or view. Its legend shows each series as a short stretch of its
// line, in its colour and pattern, and its axes carry their titles.
std::unique_ptr<QChart> buildChart(const GraphDrawing& drawing);

// How near, in logical pixels, the pointer must come to a point for its tooltip.
inline constexpr double kPointReach = 6;

// The point of the drawing's series nearest to a place of the chart (in the chart's own
// coordinates), when one lies within reach: its series (an index into the drawing's series)
// and year, and where the chart draws it.
struct ChartPoint {
    std::size_t series = 0;
    int year = 0;
    QPointF at;
};
std::optional<ChartPoint> pointNear(QChart& chart, const GraphDrawing& drawing, QPointF at,
                                    double reach = kPointReach);

// The value axis of a drawing: its range, and a label at each tick, in whole dollars unless the
// step is below a dollar.
struct ValueTicks {
    double low = 0;
    double high = 1;
    double step = 1;
    std::vector<std::string> labels; // from low to high, one per step
};
ValueTicks valueTicks(const GraphDrawing& drawing);
// The same for a range of money, from the lower of `low` and 0 to `high`.
ValueTicks moneyTicks(double low, double high);

// A step of 1, 2, 2.5 or 5 times a power of ten that divides the span into at most `parts`.
double niceStep(double span, int parts);
// Whole years between the labels of a year axis that ends at `lastYear`: ten labels at most.
double yearStep(int lastYear);

// A value axis over the ticks' range with their labels on the tick values, its grid lines in
// the graphs' grid pen. The caller adds it to a chart.
QCategoryAxis* tickedAxis(const ValueTicks& ticks);
// The grid lines of a chart: a mid grey that shows on paper and a dim screen.
QPen gridPen();
// The thin vertical line where retirement begins.
QPen retirementPen();
// The chart's texts in the program's own sans font, at the sizes the chart gives them.
void useProgramFont(QChart& chart);

// A chart in a scene of its own, for drawing without a window (a saved graph, a benchmark).
class GraphScene {
public:
    GraphScene(const GraphDrawing& drawing, QSizeF sizeInPixels);
    ~GraphScene();
    GraphScene(const GraphScene&) = delete;
    GraphScene& operator=(const GraphScene&) = delete;

    QGraphicsScene& scene() { return *m_scene; }
    QChart& chart() { return *m_chart; }

private:
    std::unique_ptr<QGraphicsScene> m_scene;
    QChart* m_chart; // owned by the scene
};

// Paints the chart as it stands into a rectangle of the painter (a printer page, an image).
void renderChart(QChart& chart, QPainter& painter, const QRectF& target);

// The chart as it stands, as the picture the print surface draws scaled into a rectangle.
QPicture chartPicture(QChart& chart);

// The chart as it stands, as a Windows Metafile of the chart's size.
QByteArray chartMetafile(QChart& chart);

} // namespace nestwise
