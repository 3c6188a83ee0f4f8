// SPDX-License-Identifier: GPL-3.0-or-later
// The chart of a graph window.
#include "GraphChart.h"

#include "EngineText.h"
#include "Format.h"
#include "Layout.h"
#include "WmfWriter.h"

#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPicture>
#include <QValueAxis>

#include <algorithm>
#include <cmath>

namespace nestwise {

double niceStep(double span, int parts) {
    const double raw = span / parts;
    const double power = std::pow(10, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 2.5, 5.0, 10.0})
        if (m * power >= raw) return m * power;
    return 10 * power;
}

double yearStep(int lastYear) {
    for (double s : {1.0, 2.0, 5.0, 10.0, 20.0, 25.0})
        if (lastYear / s <= 10) return s;
    return 50;
}

// The chart's texts in the program's own sans font, as in every other window, at 9 points, bold
// where the chart makes them bold. Its widths are Arial's, the face a saved graph names, so a
// reader sets the text at the width it was drawn at. The chart's own sizes are the desktop's
// general font, so they are not kept: in a larger desktop font the labels would crowd the graph
// in its fixed room.
void useProgramFont(QChart& chart) {
    const auto ours = [](const QFont& given) { return layout::sansFont(9, given.bold()); };
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setLabelsFont(ours(axis->labelsFont()));
        axis->setTitleFont(ours(axis->titleFont()));
    }
    chart.legend()->setFont(ours(chart.legend()->font()));
    chart.setTitleFont(ours(chart.titleFont()));
}

QColor graphColour(int colourIndex) {
    switch (colourIndex) {
    case colour::kBlue:
        return QColor(0, 114, 178);
    case colour::kVermilion:
        return QColor(213, 94, 0);
    case colour::kBluishGreen:
        return QColor(0, 158, 115);
    case colour::kReddishPurple:
        return QColor(204, 121, 167);
    default:
        return QColor(0, 0, 0);
    }
}

Qt::PenStyle graphPenStyle(int patternIndex) {
    switch (patternIndex) {
    case 2:
        return Qt::DashLine;
    case 3:
        return Qt::DotLine;
    case 4:
        return Qt::DashDotLine;
    case 5:
        return Qt::DashDotDotLine;
    default:
        return Qt::SolidLine;
    }
}

QPen seriesPen(const GraphSeries& series, bool patterned) {
    QPen pen(graphColour(series.colourIndex));
    pen.setWidthF(kSeriesLineWidth);
    pen.setStyle(patterned ? graphPenStyle(series.patternIndex) : Qt::SolidLine);
    return pen;
}

ValueTicks valueTicks(const GraphDrawing& drawing) {
    double low = 0;
    double high = 0;
    for (const GraphSeries& s : drawing.series)
        for (double v : s.values) {
            low = std::min(low, v);
            high = std::max(high, v);
        }
    return moneyTicks(low, high);
}

ValueTicks moneyTicks(double low, double high) {
    // A last balance a hair below zero shows as $0.00 and must not open a whole step of axis
    // below zero.
    low = low < -0.005 ? low : 0;
    high = std::max(high, 0.0);
    if (high - low < 0.01) high = low + 1;
    ValueTicks ticks;
    ticks.step = niceStep(high - low, 6);
    ticks.low = std::floor(low / ticks.step) * ticks.step;
    ticks.high = std::ceil(high / ticks.step) * ticks.step;
    const std::string_view pattern = ticks.step < 1 ? kMoney : kWholeMoney;
    const int count = static_cast<int>(std::lround((ticks.high - ticks.low) / ticks.step));
    for (int i = 0; i <= count; ++i)
        ticks.labels.push_back(formatNumber(ticks.low + i * ticks.step, pattern));
    return ticks;
}

QPen gridPen() {
    QPen grid(QColor(176, 176, 176));
    grid.setWidthF(1);
    return grid;
}

QPen retirementPen() {
    QPen pen(QColor(96, 96, 96));
    pen.setWidthF(1);
    return pen;
}

QCategoryAxis* tickedAxis(const ValueTicks& ticks) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(ticks.low, ticks.high);
    // The axis labels the ends of its categories, so the lowest label needs a sliver of a
    // category below the axis for it to end on.
    axis->setStartValue(ticks.low - ticks.step / 1024);
    for (std::size_t i = 0; i < ticks.labels.size(); ++i)
        axis->append(qs(ticks.labels[i]), ticks.low + static_cast<double>(i) * ticks.step);
    axis->setMinorGridLineVisible(false);
    // The chart theme's grid is too faint to see on paper or a dim screen; a mid grey stays
    // behind the series and still shows.
    axis->setGridLinePen(gridPen());
    return axis;
}

std::unique_ptr<QChart> buildChart(const GraphDrawing& drawing) {
    auto chart = std::make_unique<QChart>();
    chart->setBackgroundRoundness(0);
    chart->legend()->setAlignment(Qt::AlignBottom);
    // A line graph's legend shows the lines themselves, so that a patterned series is found by
    // its pattern on grey paper as well as by its colour.
    chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    const int lastYear = std::max(1, drawing.pointCount - 1);
    auto* years = new QValueAxis;
    years->setRange(0, lastYear);
    years->setTickType(QValueAxis::TicksDynamic);
    years->setTickAnchor(0);
    years->setTickInterval(yearStep(lastYear));
    years->setLabelFormat(QStringLiteral("%d"));
    years->setGridLineVisible((drawing.grid & 2) != 0);
    years->setMinorGridLineVisible(false);
    years->setTitleText(qs(kYearAxisTitle));

    years->setGridLinePen(gridPen());

    // The value labels are the program's money format, so the axis places them itself.
    const ValueTicks ticks = valueTicks(drawing);
    QCategoryAxis* values = tickedAxis(ticks);
    values->setGridLineVisible((drawing.grid & 1) != 0);
    values->setTitleText(qs(valueAxisTitle(drawing)));

    chart->addAxis(years, Qt::AlignBottom);
    chart->addAxis(values, Qt::AlignLeft);

    for (const GraphSeries& s : drawing.series) {
        auto* line = new QLineSeries;
        line->setName(qs(s.legend));
        QList<QPointF> points;
        points.reserve(static_cast<qsizetype>(s.values.size()));
        for (std::size_t p = 0; p < s.values.size(); ++p)
            points.append(QPointF(static_cast<double>(p), s.values[p]));
        line->replace(points);
        line->setPen(seriesPen(s, drawing.patterned));
        chart->addSeries(line);
        line->attachAxis(years);
        line->attachAxis(values);
    }

    if (drawing.retirementStart > 0) {
        auto* marker = new QLineSeries;
        marker->setName(QStringLiteral("Retirement begins"));
        marker->append(drawing.retirementStart, ticks.low);
        marker->append(drawing.retirementStart, ticks.high);
        marker->setPen(retirementPen());
        chart->addSeries(marker);
        marker->attachAxis(years);
        marker->attachAxis(values);
        for (QLegendMarker* m : chart->legend()->markers(marker))
            m->setVisible(false);
    }
    useProgramFont(*chart);
    return chart;
}

std::optional<ChartPoint> pointNear(QChart& chart, const GraphDrawing& drawing, QPointF at,
                                    double reach) {
    // The chart's series begin with the drawing's, in its order; the retirement line follows.
    const QList<QAbstractSeries*> series = chart.series();
    std::optional<ChartPoint> best;
    double bestDistance = 0;
    for (std::size_t s = 0; s < drawing.series.size() && s < std::size_t(series.size()); ++s) {
        QAbstractSeries* line = series[static_cast<qsizetype>(s)];
        const std::vector<double>& values = drawing.series[s].values;
        for (std::size_t p = 0; p < values.size(); ++p) {
            const QPointF drawn = chart.mapToPosition(QPointF(double(p), values[p]), line);
            const double distance = std::hypot(drawn.x() - at.x(), drawn.y() - at.y());
            if (distance <= reach && (!best || distance < bestDistance)) {
                bestDistance = distance;
                best = ChartPoint{s, static_cast<int>(p), drawn};
            }
        }
    }
    return best;
}

GraphScene::GraphScene(const GraphDrawing& drawing, QSizeF sizeInPixels)
    : m_scene(std::make_unique<QGraphicsScene>()) {
    m_chart = buildChart(drawing).release();
    m_scene->addItem(m_chart);
    m_chart->setGeometry(QRectF(QPointF(0, 0), sizeInPixels));
    m_scene->setSceneRect(m_chart->geometry());
}

GraphScene::~GraphScene() = default;

void renderChart(QChart& chart, QPainter& painter, const QRectF& target) {
    if (QGraphicsScene* scene = chart.scene())
        scene->render(&painter, target, chart.sceneBoundingRect(), Qt::IgnoreAspectRatio);
}

QPicture chartPicture(QChart& chart) {
    const QRect area(QPoint(0, 0), chart.size().toSize());
    QPicture picture;
    {
        QPainter painter(&picture);
        renderChart(chart, painter, area);
    }
    // The whole chart area, not only what is inked, is the picture that fills a print rectangle.
    picture.setBoundingRect(area);
    return picture;
}

QByteArray chartMetafile(QChart& chart) {
    const QSize size = chart.size().toSize();
    WmfDevice device(size);
    {
        QPainter painter(&device);
        renderChart(chart, painter, QRectF(QPointF(0, 0), QSizeF(size)));
    }
    return device.bytes();
}

} // namespace nestwise
