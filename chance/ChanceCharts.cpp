// SPDX-License-Identifier: GPL-3.0-or-later
// The fan chart, the histogram and the chance curve of the chance window.
#include "ChanceCharts.h"

#include "EngineText.h"
#include "Format.h"
#include "GraphChart.h"
#include "GraphSeries.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QHelpEvent>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPointer>
#include <QStackedBarSeries>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <string>

namespace nestwise {

namespace {

constexpr int kHistogramBins = 12;

QString money(double v) {
    return qs(formatNumber(v, kMoney));
}
QString count(double v) {
    return qs(formatNumber(v, "###,###,##0"));
}
QString percent(double v) {
    return qs(formatNumber(v, "##0.0"));
}
QString dollars(bool today) {
    return today ? QStringLiteral("today's dollars") : QStringLiteral("future dollars");
}

// What the chart's tooltips read: the lines of a fan chart, or the bars of a histogram, each
// with the series the chart draws it by. It lives as a child of its chart, so that it goes with
// the chart; shown in a view, it answers the view's tooltip requests over that chart.
class ChartTips : public QObject {
public:
    struct Line {
        QPointer<QLineSeries> series;
        QString name;
    };

    explicit ChartTips(QChart& chart) : QObject(&chart), m_chart(&chart) {
        setObjectName(QStringLiteral("chanceChartTips"));
    }

    void addLine(QLineSeries* series) { m_lines.push_back({series, series->name()}); }
    void setCurve(QLineSeries* series, std::vector<chance::CurvePoint> curve) {
        m_curveSeries = series;
        m_curve.curve = std::move(curve);
    }
    void setBars(QAbstractBarSeries* series, std::vector<HistogramBar> bars, int trials) {
        m_bars = series;
        m_barList = std::move(bars);
        m_trials = trials;
    }

    void showIn(QChartView* view) {
        m_view = view;
        view->viewport()->installEventFilter(this);
    }

    // The tip for a place of the chart, and the part of the chart where it stays true.
    QString tipAt(QPointF at, QRectF* zone = nullptr) const {
        if (m_bars) return barTip(at, zone);
        if (m_curveSeries) return curveTipAt(at, zone);
        return lineTip(at, zone);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::ToolTip || !m_view || watched != m_view->viewport() ||
            m_view->chart() != m_chart)
            return QObject::eventFilter(watched, event);
        const auto* help = static_cast<QHelpEvent*>(event);
        QRectF zone;
        const QString tip = tipAt(m_chart->mapFromScene(m_view->mapToScene(help->pos())), &zone);
        if (tip.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        const QRect inView = m_view->mapFromScene(m_chart->mapToScene(zone)).boundingRect();
        QToolTip::showText(help->globalPos(), tip, m_view->viewport(), inView);
        return true;
    }

private:
    // The nearest line within reach of the place, anywhere along it; the year is that of the
    // nearer end of the stretch the place lies by, and the balance that year's own.
    QString lineTip(QPointF at, QRectF* zone) const {
        const Line* best = nullptr;
        QPointF bestPoint;
        double bestDistance = 0;
        for (const Line& line : m_lines) {
            if (!line.series) continue;
            const QList<QPointF> points = line.series->points();
            for (qsizetype i = 0; i < points.size(); ++i) {
                const QPointF a = m_chart->mapToPosition(points[i], line.series);
                const QPointF b =
                    i + 1 < points.size() ? m_chart->mapToPosition(points[i + 1], line.series) : a;
                const QPointF ab = b - a;
                const double length = QPointF::dotProduct(ab, ab);
                const double t =
                    length > 0 ? std::clamp(QPointF::dotProduct(at - a, ab) / length, 0.0, 1.0)
                               : 0.0;
                const QPointF near = a + t * ab;
                const double distance = std::hypot(near.x() - at.x(), near.y() - at.y());
                if (distance <= kPointReach && (!best || distance < bestDistance)) {
                    bestDistance = distance;
                    best = &line;
                    bestPoint = points[t > 0.5 ? i + 1 : i];
                }
            }
        }
        if (!best) return {};
        if (zone)
            *zone = QRectF(at, at).adjusted(-kPointReach, -kPointReach, kPointReach, kPointReach);
        return qs(pointToolTip(best->name.toStdString(),
                               static_cast<int>(std::lround(bestPoint.x())), bestPoint.y()));
    }

    // The bar under the place, or a few pixels above a bar too low to aim at.
    QString barTip(QPointF at, QRectF* zone) const {
        const double half = m_bars->barWidth() / 2;
        for (std::size_t i = 0; i < m_barList.size(); ++i) {
            const HistogramBar& bar = m_barList[i];
            const double x = static_cast<double>(i);
            const QRectF drawn =
                QRectF(m_chart->mapToPosition(QPointF(x - half, bar.percent), m_bars),
                       m_chart->mapToPosition(QPointF(x + half, 0), m_bars))
                    .normalized()
                    .adjusted(0, -kPointReach, 0, 0);
            if (!drawn.contains(at)) continue;
            if (zone) *zone = drawn;
            return QStringLiteral("%1: %2 % of the trials (%3 of %4)")
                .arg(qs(bar.label), percent(bar.percent), count(bar.trials), count(m_trials));
        }
        return {};
    }

    // Anywhere over the plot within the curve's withdrawals: the withdrawal under the pointer,
    // to the whole dollar, and its chance as the trials give it.
    QString curveTipAt(QPointF at, QRectF* zone) const {
        const std::vector<chance::CurvePoint>& c = m_curve.curve;
        if (c.empty() || !m_chart->plotArea().contains(at)) return {};
        const double w = std::round(m_chart->mapToValue(at, m_curveSeries).x());
        if (w < std::floor(c.front().withdrawal) || w > std::ceil(c.back().withdrawal)) return {};
        if (zone) *zone = QRectF(at, at).adjusted(-0.5, -kPointReach, 0.5, kPointReach);
        return curveTip(w, chance::ChanceAt(m_curve, w));
    }

    QChart* m_chart;
    QPointer<QChartView> m_view;
    QPointer<QLineSeries> m_curveSeries;
    chance::ChanceResult m_curve; // the curve alone, as the engine reads a chance off it
    std::vector<Line> m_lines;
    QPointer<QAbstractBarSeries> m_bars;
    std::vector<HistogramBar> m_barList;
    int m_trials = 0;
};

std::unique_ptr<QChart> emptyChart(const QString& title) {
    auto chart = std::make_unique<QChart>();
    chart->setBackgroundRoundness(0);
    chart->setTitle(title);
    useProgramFont(*chart);
    return chart;
}

// A year axis from 0 to the plan's last year, labelled in whole steps and at the last year
// itself, so that the reader sees where the plan ends.
QCategoryAxis* yearsToLast(int lastYear) {
    auto* axis = new QCategoryAxis;
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setRange(0, lastYear);
    axis->setStartValue(-1.0 / 1024); // a sliver below 0 for the first label to end on
    const double step = yearStep(lastYear);
    // A step's label too near the last year's would crowd it out.
    for (double y = 0; y < lastYear - step / 2; y += step)
        axis->append(QString::number(y), y);
    axis->append(QString::number(lastYear), lastYear);
    axis->setTitleText(qs(kYearAxisTitle));
    axis->setMinorGridLineVisible(false);
    axis->setGridLinePen(gridPen());
    return axis;
}

void attach(QChart& chart, QAbstractSeries* series, QAbstractAxis* x, QAbstractAxis* y) {
    chart.addSeries(series);
    series->attachAxis(x);
    series->attachAxis(y);
}

} // namespace

ChanceChart fanChart(const chance::ChanceResult* result, const chance::ChancePlan& plan,
                     const std::vector<double>& planBalance, bool today, QChartView* tipsIn) {
    ChanceChart out;
    out.chart = emptyChart(today ? QStringLiteral("Balance in today's dollars")
                                 : QStringLiteral("Balance in future dollars"));
    QChart& chart = *out.chart;
    if (!result || result->bands.empty()) {
        out.description = QStringLiteral("No trials run yet.");
        return out;
    }
    const std::vector<chance::YearBand>& bands = result->bands;
    const int lastYear = std::max(1, static_cast<int>(bands.size()) - 1);
    auto at = [today](const chance::YearBand& b, int i) {
        return today ? b.today[i] : b.future[i];
    };

    double low = 0;
    double high = 0;
    for (const chance::YearBand& b : bands)
        for (int i = 0; i < 5; ++i) {
            low = std::min(low, at(b, i));
            high = std::max(high, at(b, i));
        }
    for (double v : planBalance) {
        low = std::min(low, v);
        high = std::max(high, v);
    }
    const ValueTicks ticks = moneyTicks(low, high);
    QCategoryAxis* years = yearsToLast(lastYear);
    QCategoryAxis* values = tickedAxis(ticks);
    values->setTitleText(today ? QStringLiteral("Today's dollars")
                               : QStringLiteral("Future dollars"));
    chart.addAxis(years, Qt::AlignBottom);
    chart.addAxis(values, Qt::AlignLeft);
    chart.legend()->setAlignment(Qt::AlignBottom);
    chart.legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    auto line = [&](auto value) {
        auto* s = new QLineSeries;
        QList<QPointF> points;
        for (std::size_t y = 0; y < bands.size(); ++y)
            points.append(QPointF(static_cast<double>(y), value(y)));
        s->replace(points);
        return s;
    };
    auto percentile = [&](int i) {
        return line([&, i](std::size_t y) { return at(bands[y], i); });
    };
    // The outer band is a light wash of the blue, the inner one, over it, a deeper one.
    auto band = [&](int lo, int hi, const QString& name, int alpha) {
        QLineSeries* upper = percentile(hi);
        QLineSeries* lower = percentile(lo);
        auto* area = new QAreaSeries(upper, lower);
        // An area does not own the lines it spans; they go with it.
        upper->setParent(area);
        lower->setParent(area);
        area->setName(name);
        QColor colour = graphColour(colour::kBlue);
        colour.setAlpha(alpha);
        area->setBrush(colour);
        area->setPen(QPen(colour, 1));
        attach(chart, area, years, values);
        // A band shows in the legend as a patch of its colour, the lines as stretches of line.
        for (QLegendMarker* m : chart.legend()->markers(area))
            m->setShape(QLegend::MarkerShapeRectangle);
    };
    band(0, 4, QStringLiteral("10th\u201390th"), 60);
    band(1, 3, QStringLiteral("25th\u201375th"), 110);

    QLineSeries* median = percentile(2);
    median->setName(QStringLiteral("Median"));
    QPen medianPen(graphColour(colour::kVermilion));
    medianPen.setWidthF(kSeriesLineWidth);
    median->setPen(medianPen);
    attach(chart, median, years, values);

    auto* own = new QLineSeries;
    for (std::size_t y = 0; y < planBalance.size(); ++y)
        own->append(static_cast<double>(y), planBalance[y]);
    own->setName(QStringLiteral("The plan"));
    QPen ownPen(graphColour(colour::kBluishGreen));
    ownPen.setWidthF(kSeriesLineWidth);
    ownPen.setStyle(Qt::DashLine);
    own->setPen(ownPen);
    attach(chart, own, years, values);

    const bool marked = plan.savingYears > 0 && plan.retirementYears > 0;
    if (marked) {
        auto* marker = new QLineSeries;
        marker->setName(QStringLiteral("Retirement begins"));
        marker->append(plan.savingYears, ticks.low);
        marker->append(plan.savingYears, ticks.high);
        marker->setPen(retirementPen());
        attach(chart, marker, years, values);
        for (QLegendMarker* m : chart.legend()->markers(marker))
            m->setVisible(false);
    }
    useProgramFont(chart);

    auto* tips = new ChartTips(chart);
    tips->addLine(median);
    tips->addLine(own);
    if (tipsIn) tips->showIn(tipsIn);

    const chance::YearBand& last = bands.back();
    out.description =
        QStringLiteral("Balance by year in %1, years 0 to %2%3. At the end the median is %4, "
                       "the middle half lies from %5 to %6 and four in five trials from %7 "
                       "to %8; the plan itself ends at %9.")
            .arg(dollars(today))
            .arg(lastYear)
            .arg(marked
                     ? QStringLiteral(", retirement beginning after year %1").arg(plan.savingYears)
                     : QString())
            .arg(money(at(last, 2)), money(at(last, 1)), money(at(last, 3)), money(at(last, 0)),
                 money(at(last, 4)), money(planBalance.empty() ? 0 : planBalance.back()));
    return out;
}

std::vector<HistogramBar> histogramBars(const chance::ChanceResult& r, bool today) {
    const std::vector<double>& ends = today ? r.endBalanceToday : r.endBalance;
    std::vector<double> lasted;
    int ranOut = 0;
    for (std::size_t t = 0; t < r.runOutYear.size(); ++t) {
        if (r.runOutYear[t])
            ++ranOut;
        else
            lasted.push_back(t < ends.size() ? ends[t] : 0);
    }
    const double all = std::max(1, r.trials);
    std::vector<HistogramBar> bars{{"ran out", ranOut, 100.0 * ranOut / all}};
    if (lasted.empty()) return bars;

    // Up to the 99th percentile, so that a few huge ends do not squeeze the rest; the last bar
    // takes all above. The edges are round amounts of at least a dollar apart. (The percentile
    // by selection, not a sort: a million trials redraw at once when the dollars change.)
    const auto p99 = lasted.begin() + static_cast<std::ptrdiff_t>(99 * (lasted.size() - 1) / 100);
    std::nth_element(lasted.begin(), p99, lasted.end());
    // A balance a hair below zero that still lasted shows as $0.00: it opens no bar below 0.
    double lowest = *std::min_element(lasted.begin(), p99 + 1);
    lowest = lowest < -0.005 ? lowest : std::max(lowest, 0.0);
    const double top = std::max(*p99, lowest + 1);
    const double step = std::max(1.0, niceStep(top - std::min(0.0, lowest), kHistogramBins));
    const double low = std::floor(std::min(0.0, lowest) / step) * step;
    const int bins =
        std::clamp(static_cast<int>(std::ceil((top - low) / step - 1e-9)), 2, kHistogramBins);
    std::vector<int> counts(static_cast<std::size_t>(bins), 0);
    for (double v : lasted)
        ++counts[static_cast<std::size_t>(
            std::clamp(static_cast<int>(std::floor((v - low) / step)), 0, bins - 1))];
    for (int b = 0; b < bins; ++b) {
        const bool over = b + 1 == bins;
        const double edge = low + (over ? b : b + 1) * step;
        const int n = counts[static_cast<std::size_t>(b)];
        bars.push_back(
            {(over ? "over " : "to ") + formatShortMoney(edge, step), n, 100.0 * n / all});
    }
    return bars;
}

ChanceChart histogramChart(const chance::ChanceResult* result, bool today, QChartView* tipsIn) {
    ChanceChart out;
    out.chart = emptyChart(QStringLiteral("Balance left at the end, in %1").arg(dollars(today)));
    QChart& chart = *out.chart;
    chart.legend()->hide();
    if (!result || result->trials <= 0) {
        out.description = QStringLiteral("No trials run yet.");
        return out;
    }
    const chance::ChanceResult& r = *result;
    std::vector<HistogramBar> bars = histogramBars(r, today);

    // The trials that ran out stand apart in vermilion, those that lasted are in blue.
    auto* ranOut = new QBarSet(QStringLiteral("Ran out"));
    auto* lasted = new QBarSet(QStringLiteral("Lasted"));
    ranOut->setColor(graphColour(colour::kVermilion));
    lasted->setColor(graphColour(colour::kBlue));
    ranOut->setBorderColor(Qt::transparent);
    lasted->setBorderColor(Qt::transparent);
    QStringList categories;
    double highest = 0;
    for (std::size_t i = 0; i < bars.size(); ++i) {
        // The axis leaves a rotated label only the room of the others: "over $3.0M" would be
        // cut short there, so the last bar is "$3.0M+" on the axis (its tooltip says "over").
        QString label = qs(bars[i].label);
        if (label.startsWith(QStringLiteral("over "))) label = label.mid(5) + QLatin1Char('+');
        categories << label;
        *ranOut << (i == 0 ? bars[i].percent : 0);
        *lasted << (i == 0 ? 0 : bars[i].percent);
        highest = std::max(highest, bars[i].percent);
    }
    auto* series = new QStackedBarSeries;
    series->append(ranOut);
    series->append(lasted);
    series->setBarWidth(0.8);
    chart.addSeries(series);

    auto* axis = new QBarCategoryAxis;
    axis->append(categories);
    axis->setLabelsAngle(-90);
    axis->setGridLineVisible(false);
    chart.addAxis(axis, Qt::AlignBottom);
    series->attachAxis(axis);

    ValueTicks ticks;
    ticks.step = niceStep(std::max(highest, 1.0), 5);
    ticks.low = 0;
    ticks.high = std::ceil(highest / ticks.step - 1e-9) * ticks.step;
    const bool whole = ticks.step == std::floor(ticks.step);
    for (double v = 0; v <= ticks.high + ticks.step / 2; v += ticks.step)
        ticks.labels.push_back(formatNumber(v, whole ? "##0 %" : "##0.0 %"));
    QCategoryAxis* shares = tickedAxis(ticks);
    shares->setTitleText(QStringLiteral("% of trials"));
    chart.addAxis(shares, Qt::AlignLeft);
    series->attachAxis(shares);
    useProgramFont(chart);

    const int median = chance::MedianRunOutYear(r);
    const std::vector<double>& ends = today ? r.endBalanceToday : r.endBalance;
    double most = 0;
    for (std::size_t t = 0; t < r.runOutYear.size() && t < ends.size(); ++t)
        if (!r.runOutYear[t]) most = std::max(most, ends[t]);
    out.description =
        QStringLiteral("%1 of %2 trials (%3 %) ran out%4; the others end with up to %5 in %6.")
            .arg(count(bars.front().trials), count(r.trials), percent(bars.front().percent),
                 median ? QStringLiteral(", in year %1 at the median").arg(median) : QString(),
                 money(most), dollars(today));

    auto* tips = new ChartTips(chart);
    tips->setBars(series, std::move(bars), r.trials);
    if (tipsIn) tips->showIn(tipsIn);
    return out;
}

int wholePercent(int n, int trials) {
    if (trials == 0) return 0;
    int p = static_cast<int>(std::lround(100.0 * n / trials));
    if (p == 100 && n < trials) p = 99;
    if (p == 0 && n > 0) p = 1;
    return p;
}

QString curveTip(double withdrawal, double chance) {
    return QStringLiteral("%1 a month: %2 % chance")
        .arg(qs(formatNumber(withdrawal, kWholeMoney)))
        .arg(std::lround(chance));
}

namespace {
// A money axis over [low, high] on round amounts, labelled in the short form ("$1.5k"): a label
// along a horizontal axis has only its share of the axis's width.
ValueTicks withdrawalTicks(double low, double high) {
    if (high - low < 1) high = low + 1;
    ValueTicks ticks;
    ticks.step = niceStep(high - low, 5);
    ticks.low = std::max(0.0, std::floor(low / ticks.step) * ticks.step);
    ticks.high = std::ceil(high / ticks.step) * ticks.step;
    const int n = static_cast<int>(std::lround((ticks.high - ticks.low) / ticks.step));
    for (int i = 0; i <= n; ++i)
        ticks.labels.push_back(formatShortMoney(ticks.low + i * ticks.step, ticks.step));
    return ticks;
}
} // namespace

ChanceChart curveChart(const chance::ChanceResult* result, const chance::ChancePlan& plan,
                       double tested, QChartView* tipsIn) {
    ChanceChart out;
    out.chart = emptyChart(QStringLiteral("Chance that the money lasts, by the withdrawal"));
    QChart& chart = *out.chart;
    if (!result || result->curve.empty()) {
        out.description = QStringLiteral("No trials run yet.");
        return out;
    }
    const std::vector<chance::CurvePoint>& curve = result->curve;
    const double low = std::min(curve.front().withdrawal, tested);
    const double high = std::max(curve.back().withdrawal, tested);
    ValueTicks ticks = withdrawalTicks(low, high);
    // Under each withdrawal its buying power: the buying power is the withdrawal scaled, so it
    // stands on the same ticks. (A second axis along the top would leave the chart too little
    // room for the labels of either.)
    // The buying power's own step is no round amount; its labels are told apart to the power of
    // ten below it, so that they read "$761" or "$1.1k", never "$761.312".
    const double todayStep = chance::BuyingPower(plan, ticks.step);
    const double todayUnit =
        todayStep > 0 ? std::pow(10.0, std::floor(std::log10(todayStep))) : ticks.step;
    for (std::size_t i = 0; i < ticks.labels.size(); ++i)
        ticks.labels[i] +=
            "<br>" + formatShortMoney(std::round(chance::BuyingPower(
                                          plan, ticks.low + static_cast<double>(i) * ticks.step)),
                                      todayUnit);
    QCategoryAxis* withdrawals = tickedAxis(ticks);
    withdrawals->setTitleText(QStringLiteral("First-year monthly withdrawal / buying power today"));
    ValueTicks shares;
    shares.low = 0;
    shares.high = 100;
    shares.step = 20;
    for (int v = 0; v <= 100; v += 20)
        shares.labels.push_back(std::to_string(v) + " %");
    QCategoryAxis* chances = tickedAxis(shares);
    chances->setTitleText(QStringLiteral("Chance of lasting"));
    chart.addAxis(withdrawals, Qt::AlignBottom);
    chart.addAxis(chances, Qt::AlignLeft);
    chart.legend()->setAlignment(Qt::AlignBottom);
    chart.legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);

    auto* line = new QLineSeries;
    line->setName(QStringLiteral("Chance of lasting"));
    QList<QPointF> points;
    for (const chance::CurvePoint& p : curve)
        points.append(QPointF(p.withdrawal, p.chance));
    line->replace(points);
    QPen pen(graphColour(colour::kBlue));
    pen.setWidthF(kSeriesLineWidth);
    line->setPen(pen);
    attach(chart, line, withdrawals, chances);
    const int testedChance = wholePercent(*result);
    auto* mark = new QLineSeries;
    mark->setName(QStringLiteral("Withdrawal tested: %1 % chance").arg(testedChance));
    mark->append(tested, 0);
    mark->append(tested, 100);
    QPen markPen(graphColour(colour::kVermilion));
    markPen.setWidthF(kSeriesLineWidth);
    markPen.setStyle(Qt::DashLine);
    mark->setPen(markPen);
    attach(chart, mark, withdrawals, chances);
    useProgramFont(chart);

    auto* tips = new ChartTips(chart);
    tips->setCurve(line, curve);
    if (tipsIn) tips->showIn(tipsIn);

    out.description =
        QStringLiteral("The chance that the money lasts by the first-year monthly withdrawal: "
                       "%1 lasts in %2 % of the trials, %3 in %4 %; the withdrawal tested, %5, "
                       "lasts in %6 %.")
            .arg(money(curve.front().withdrawal), qs(formatNumber(curve.front().chance, "##0")),
                 money(curve.back().withdrawal), qs(formatNumber(curve.back().chance, "##0")),
                 money(tested), QString::number(testedChance));
    return out;
}

QString chanceChartTip(QChart& chart, QPointF at) {
    for (QObject* child : chart.children())
        if (auto* tips = dynamic_cast<ChartTips*>(child)) return tips->tipAt(at);
    return {};
}

} // namespace nestwise
