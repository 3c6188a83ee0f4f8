// SPDX-License-Identifier: GPL-3.0-or-later
// The chart built from a drawing: its series and their looks, its axes and grid, the retirement
// line, and what it paints on screen.
#include "GraphChart.h"
#include "GraphFixture.h"
#include "MetafileReader.h"
#include "PdfPrintSurface.h"
#include "PicturePlayback.h"

#include <QCategoryAxis>
#include <QChart>
#include <QFontInfo>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QPicture>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace nestwise::test {
namespace {

QList<QLineSeries*> lineSeries(QChart& chart) {
    QList<QLineSeries*> out;
    for (QAbstractSeries* s : chart.series())
        out.append(qobject_cast<QLineSeries*>(s));
    return out;
}

QValueAxis* yearAxis(QChart& chart) {
    return qobject_cast<QValueAxis*>(chart.axes(Qt::Horizontal).value(0));
}
QCategoryAxis* valueAxis(QChart& chart) {
    return qobject_cast<QCategoryAxis*>(chart.axes(Qt::Vertical).value(0));
}

TEST(GraphChart, SeriesCarryTheDrawing) {
    const GraphDrawing drawing = workedDrawing(GraphWindow::SavCum, patternedOptions());
    const auto chart = buildChart(drawing);
    const auto series = lineSeries(*chart);
    ASSERT_EQ(series.size(), 3); // no retirement line in a one-period window
    for (qsizetype i = 0; i < series.size(); ++i) {
        const GraphSeries& s = drawing.series[static_cast<std::size_t>(i)];
        EXPECT_EQ(series[i]->name().toStdString(), s.legend);
        ASSERT_EQ(series[i]->count(), 21);
        for (int p = 0; p < 21; ++p) {
            EXPECT_EQ(series[i]->at(p).x(), p);
            EXPECT_EQ(series[i]->at(p).y(), s.values[static_cast<std::size_t>(p)]);
        }
        EXPECT_EQ(series[i]->pen().color(), graphColour(s.colourIndex));
        EXPECT_EQ(series[i]->pen().style(), graphPenStyle(s.patternIndex));
    }
    EXPECT_EQ(series[0]->pen().style(), Qt::DotLine); // series 1 has pattern 3

    const auto solid = buildChart(workedDrawing(GraphWindow::SavCum));
    for (QLineSeries* s : lineSeries(*solid))
        EXPECT_EQ(s->pen().style(), Qt::SolidLine);
}

// The chart's texts are in the program's own sans font, as in every other window, not the
// chart theme's.
TEST(GraphChart, TextsAreInTheProgramsSansFont) {
    const auto chart = buildChart(workedDrawing(GraphWindow::SavAndWdrCum));
    std::vector<QFont> fonts = {chart->legend()->font()};
    for (QAbstractAxis* axis : chart->axes())
        fonts.push_back(axis->labelsFont());
    for (QLegendMarker* marker : chart->legend()->markers())
        fonts.push_back(marker->font());
    for (const QFont& font : fonts) {
        EXPECT_EQ(QFontInfo(font).family().toStdString(), "Liberation Sans");
        EXPECT_GE(font.pointSizeF(), 7.5);
    }
}

// Colours stay apart for colour-blind readers, and so do the patterns.
TEST(GraphChart, LooksAreDistinct) {
    std::set<QRgb> colours;
    for (int c : {1, 2, 4, 5})
        colours.insert(graphColour(c).rgb());
    EXPECT_EQ(colours.size(), 4u);
    EXPECT_EQ(graphColour(1), QColor(0, 114, 178));
    EXPECT_EQ(graphColour(2), QColor(213, 94, 0));
    EXPECT_EQ(graphColour(4), QColor(0, 158, 115));
    EXPECT_EQ(graphColour(5), QColor(204, 121, 167));
    std::set<Qt::PenStyle> styles;
    for (int p = 1; p <= 5; ++p)
        styles.insert(graphPenStyle(p));
    EXPECT_EQ(styles.size(), 5u);
}

TEST(GraphChart, AxesRunOverTheYearsInDollars) {
    const GraphDrawing drawing = workedDrawing(GraphWindow::SavAndWdrYr);
    const auto chart = buildChart(drawing);
    QValueAxis* years = yearAxis(*chart);
    ASSERT_NE(years, nullptr);
    EXPECT_EQ(years->min(), 0);
    EXPECT_EQ(years->max(), 45);
    QCategoryAxis* values = valueAxis(*chart);
    ASSERT_NE(values, nullptr);
    const ValueTicks ticks = valueTicks(drawing);
    EXPECT_EQ(values->min(), ticks.low);
    EXPECT_EQ(values->max(), ticks.high);
    QStringList labels;
    for (const std::string& l : ticks.labels)
        labels << QString::fromStdString(l);
    EXPECT_EQ(values->categoriesLabels(), labels);
    EXPECT_EQ(labels.front(), "$0");
}

struct TickCase {
    const char* name;
    std::vector<double> values;
    std::vector<std::string> labels;
};
void PrintTo(const TickCase& c, std::ostream* os) {
    *os << c.name;
}

class ValueTickLabels : public ::testing::TestWithParam<TickCase> {};

// The value axis labels go through the money format, whole dollars unless the step is smaller.
TEST_P(ValueTickLabels, AreMoney) {
    GraphDrawing d;
    d.pointCount = static_cast<int>(GetParam().values.size());
    d.series = {{"A", 1, 3, GetParam().values}};
    EXPECT_EQ(valueTicks(d).labels, GetParam().labels);
}

INSTANTIATE_TEST_SUITE_P(
    Ranges, ValueTickLabels,
    ::testing::Values(
        TickCase{"Hundreds",
                 {0, 1200, 1200},
                 {"$0", "$200", "$400", "$600", "$800", "$1,000", "$1,200"}},
        TickCase{"Millions",
                 {10000, 812345.67},
                 {"$0", "$200,000", "$400,000", "$600,000", "$800,000", "$1,000,000"}},
        TickCase{"BelowZero",
                 {-150, 450},
                 {"-$200", "-$100", "$0", "$100", "$200", "$300", "$400", "$500"}},
        TickCase{"HairBelowZero",
                 {1200, -0.004},
                 {"$0", "$200", "$400", "$600", "$800", "$1,000", "$1,200"}},
        TickCase{"AllZero", {0, 0}, {"$0.00", "$0.20", "$0.40", "$0.60", "$0.80", "$1.00"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct GridCase {
    const char* name;
    bool horizontal;
    bool vertical;
};
void PrintTo(const GridCase& c, std::ostream* os) {
    *os << c.name;
}

class GraphGridLines : public ::testing::TestWithParam<GridCase> {};

TEST_P(GraphGridLines, FollowTheGridValue) {
    GraphOptions o;
    o.horizontal = GetParam().horizontal;
    o.vertical = GetParam().vertical;
    const auto chart = buildChart(workedDrawing(GraphWindow::WdrCum, o));
    EXPECT_EQ(valueAxis(*chart)->isGridLineVisible(), GetParam().horizontal);
    EXPECT_EQ(yearAxis(*chart)->isGridLineVisible(), GetParam().vertical);
}

INSTANTIATE_TEST_SUITE_P(Grids, GraphGridLines,
                         ::testing::Values(GridCase{"None", false, false},
                                           GridCase{"Horizontal", true, false},
                                           GridCase{"Vertical", false, true},
                                           GridCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GraphChart, RetirementLineMarksTheJoin) {
    const GraphDrawing drawing = workedDrawing(GraphWindow::SavAndWdrCum);
    GraphScene graph(drawing, QSizeF(633, 353));
    QChart* chart = &graph.chart();
    const auto series = lineSeries(*chart);
    ASSERT_EQ(series.size(), 5);
    QLineSeries* marker = series.back();
    ASSERT_EQ(marker->count(), 2);
    EXPECT_EQ(marker->at(0).x(), 20);
    EXPECT_EQ(marker->at(1).x(), 20);
    const ValueTicks ticks = valueTicks(drawing);
    EXPECT_EQ(marker->at(0).y(), ticks.low);
    EXPECT_EQ(marker->at(1).y(), ticks.high);
    EXPECT_LT(marker->pen().widthF(), kSeriesLineWidth);
    for (QLegendMarker* m : chart->legend()->markers(marker))
        EXPECT_FALSE(m->isVisible());
    for (QLegendMarker* m : chart->legend()->markers(series.front()))
        EXPECT_TRUE(m->isVisible());
}

// Counts the runs of a colour along one row of an image: a dashed line has several runs, a
// dotted one many more, a solid one a single run.
std::vector<int> runsAlong(const QImage& image, int row, QColor colour) {
    std::vector<int> runs;
    int length = 0;
    for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, row);
        const bool on = std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                            std::abs(c.blue() - colour.blue()) <
                        60;
        if (on) {
            ++length;
        } else if (length) {
            runs.push_back(length);
            length = 0;
        }
    }
    if (length) runs.push_back(length);
    return runs;
}

enum class Medium { Screen, Paper };
void PrintTo(Medium m, std::ostream* os) {
    *os << (m == Medium::Paper ? "Paper" : "Screen");
}

class PatternRhythms : public ::testing::TestWithParam<Medium> {};

// A 633 x 353 chart drawn white-backed on screen, or played from its picture three times larger,
// as paper takes it.
QImage drawnOn(Medium medium, GraphScene& graph) {
    const int scale = medium == Medium::Paper ? 3 : 1;
    QImage image(633 * scale, 353 * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    if (medium == Medium::Paper)
        playPicture(p, chartPicture(graph.chart()), QRectF(0, 0, 633 * scale, 353 * scale));
    else
        renderChart(graph.chart(), p, QRectF(0, 0, 633, 353));
    return image;
}

// The five patterns look different on screen and on paper (the chart's picture played into a
// page three times the size): a level line of each has its own rhythm of dashes and gaps.
TEST_P(PatternRhythms, DifferForEveryPattern) {
    const int scale = GetParam() == Medium::Paper ? 3 : 1;
    std::set<std::vector<int>> rhythms;
    for (int pattern = 1; pattern <= 5; ++pattern) {
        GraphDrawing d;
        d.pointCount = 11;
        d.patterned = true;
        d.series = {{"Level", 1, pattern, std::vector<double>(11, 500)}};
        GraphScene graph(d, QSizeF(633, 353));
        const QImage image = drawnOn(GetParam(), graph);
        // The row of the line: the one with most of the series colour.
        int best = 0;
        int bestCount = -1;
        for (int y = 0; y < image.height(); ++y) {
            int count = 0;
            for (int run : runsAlong(image, y, graphColour(1)))
                count += run;
            if (count > bestCount) {
                bestCount = count;
                best = y;
            }
        }
        ASSERT_GT(bestCount, 300 * scale) << pattern;
        // The rhythm: the first few runs after the line's start.
        std::vector<int> runs = runsAlong(image, best, graphColour(1));
        ASSERT_GT(runs.size(), 0u);
        runs.erase(runs.begin());
        runs.resize(std::min<std::size_t>(runs.size(), 6));
        EXPECT_TRUE(rhythms.insert(runs).second) << "pattern " << pattern << " repeats another";
    }
}

INSTANTIATE_TEST_SUITE_P(Media, PatternRhythms, ::testing::Values(Medium::Screen, Medium::Paper),
                         [](const auto& info) {
                             return info.param == Medium::Paper ? "Paper" : "Screen";
                         });

// The printed picture covers the whole chart area, so a print rectangle is filled by the chart.
TEST(GraphChart, PictureIsTheWholeChart) {
    GraphScene graph(workedDrawing(GraphWindow::WdrYr), QSizeF(625, 361));
    EXPECT_EQ(chartPicture(graph.chart()).boundingRect(), QRect(0, 0, 625, 361));
}

// The chart's picture printed into the top third of a page keeps its texts: the legends, the
// axis labels and the axis titles read back from the PDF.
TEST(GraphChart, PrintedPictureKeepsItsTexts) {
    const GraphDrawing drawing = workedDrawing(GraphWindow::SavAndWdrCum, patternedOptions());
    GraphScene graph(drawing, QSizeF(633, 353));
    PdfPrintSurface surface;
    surface.drawPicture(chartPicture(graph.chart()),
                        QRectF(0, 0, surface.pageWidth(), surface.pageHeight() / 3));
    surface.endDocument();
    const QStringList pages = surface.pages();
    ASSERT_EQ(pages.size(), 1);
    for (const char* text :
         {"Balance", "True Worth", "Deposits", "Withdrawals", "$800,000", "45", "Years", "Dollars"})
        EXPECT_TRUE(pages[0].contains(QString::fromUtf8(text))) << text;
}

// The saved graph carries the axis titles too.
TEST(GraphChart, SavedGraphKeepsTheAxisTitles) {
    GraphOptions trueWorthOnly;
    trueWorthOnly.ticks = {false, true, false, false};
    GraphScene graph(workedDrawing(GraphWindow::WdrCum, trueWorthOnly), QSizeF(633, 353));
    const ReadMetafile m = readMetafile(chartMetafile(graph.chart()));
    for (const char* title : {"Years", "Today's dollars"})
        EXPECT_TRUE(std::any_of(m.texts.begin(), m.texts.end(), [title](const PlayedText& t) {
            return t.bytes == title;
        })) << title;
}

class LegendLines : public ::testing::TestWithParam<Medium> {};

// The legend shows each series as a short stretch of its line, in its colour and, patterned,
// in its pattern, on screen and on paper: a flat run of the colour, not a colour square, broken
// into dashes or dots unless the series is solid.
TEST_P(LegendLines, ShowEachSeriesInItsColourAndPattern) {
    const int scale = GetParam() == Medium::Paper ? 3 : 1;
    const GraphDrawing drawing = workedDrawing(GraphWindow::SavAndWdrCum, patternedOptions());
    GraphScene graph(drawing, QSizeF(633, 353));
    const QImage image = drawnOn(GetParam(), graph);
    const QRectF legend = graph.chart().legend()->geometry();
    const QRect area(QPoint(int(legend.left() * scale), int(legend.top() * scale)),
                     QPoint(int(legend.right() * scale), int(legend.bottom() * scale)));
    for (const GraphSeries& s : drawing.series) {
        const QColor colour = graphColour(s.colourIndex);
        QRect inked;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
                        std::abs(c.blue() - colour.blue()) <
                    60)
                    inked |= QRect(x, y, 1, 1);
            }
        ASSERT_FALSE(inked.isEmpty()) << s.legend;
        EXPECT_LE(inked.height(), 4 * scale) << s.legend;
        EXPECT_GE(inked.width(), 12 * scale) << s.legend;
        const QImage strip = image.copy(inked);
        std::size_t mostRuns = 0;
        for (int y = 0; y < strip.height(); ++y)
            mostRuns = std::max(mostRuns, runsAlong(strip, y, colour).size());
        if (graphPenStyle(s.patternIndex) == Qt::SolidLine)
            EXPECT_EQ(mostRuns, 1u) << s.legend;
        else
            EXPECT_GE(mostRuns, 2u) << s.legend;
    }
}

INSTANTIATE_TEST_SUITE_P(Media, LegendLines, ::testing::Values(Medium::Screen, Medium::Paper),
                         [](const auto& info) {
                             return info.param == Medium::Paper ? "Paper" : "Screen";
                         });

// The pointer finds the nearest point of any series within a few pixels, and none farther off.
TEST(GraphChart, PointerFindsTheNearestPointWithinReach) {
    const GraphDrawing drawing = workedDrawing(GraphWindow::SavAndWdrCum);
    GraphScene graph(drawing, QSizeF(633, 353));
    QChart& chart = graph.chart();
    const auto drawn = [&](std::size_t s, int year) {
        return chart.mapToPosition(QPointF(year, drawing.series[s].values[std::size_t(year)]),
                                   chart.series()[qsizetype(s)]);
    };
    struct Case {
        const char* name;
        QPointF at;
        std::optional<std::pair<std::size_t, int>> found;
    };
    const QPointF withdrawals30 = drawn(3, 30);
    const QPointF balance12 = drawn(0, 12);
    const Case cases[] = {
        {"on a point", balance12, std::pair<std::size_t, int>{0, 12}},
        {"a few pixels off", balance12 + QPointF(3, -4), std::pair<std::size_t, int>{0, 12}},
        {"off the line's end, on the last point", drawn(3, 45) + QPointF(5, 0),
         std::pair<std::size_t, int>{3, 45}},
        {"nearer the next year", (drawn(3, 30) * 0.4 + drawn(3, 31) * 0.6),
         std::pair<std::size_t, int>{3, 31}},
        {"too far from every point", withdrawals30 + QPointF(0, -40), std::nullopt},
    };
    for (const Case& c : cases) {
        const auto point = pointNear(chart, drawing, c.at);
        ASSERT_EQ(point.has_value(), c.found.has_value()) << c.name;
        if (!point) continue;
        EXPECT_EQ(point->series, c.found->first) << c.name;
        EXPECT_EQ(point->year, c.found->second) << c.name;
        EXPECT_EQ(point->at, drawn(c.found->first, c.found->second)) << c.name;
    }
}

// The axes say what they measure: years below, and at the side the dollars of the series drawn.
TEST(GraphChart, AxisTitlesFitTheSeries) {
    struct Case {
        GraphWindow window;
        SeriesTicks ticks;
        const char* title;
    };
    const Case cases[] = {
        {GraphWindow::SavCum, {true, true, true, false}, "Dollars"},
        {GraphWindow::SavCum, {false, true, false, false}, "Today's dollars"},
        {GraphWindow::WdrCum, {false, true, false, false}, "Today's dollars"},
        {GraphWindow::SavAndWdrCum, {true, true, false, false}, "Dollars"},
        {GraphWindow::SavYr, {true, true, true, false}, "Dollars"},
    };
    for (const Case& c : cases) {
        GraphOptions options;
        options.ticks = c.ticks;
        const auto chart = buildChart(workedDrawing(c.window, options));
        EXPECT_EQ(yearAxis(*chart)->titleText(), "Years");
        EXPECT_EQ(valueAxis(*chart)->titleText(), c.title)
            << graphWindowTable(c.window).name << " " << c.ticks[0] << c.ticks[1] << c.ticks[2];
    }
}

TEST(GraphChart, RendersEverySeriesColour) {
    const GraphDrawing drawing = workedDrawing(GraphWindow::SavAndWdrYr);
    GraphScene graph(drawing, QSizeF(633, 353));
    QImage image(633, 353, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        renderChart(graph.chart(), p, QRectF(0, 0, 633, 353));
    }
    for (int c : {1, 2, 4, 5}) {
        int found = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                found += image.pixelColor(x, y) == graphColour(c) ? 1 : 0;
        EXPECT_GT(found, 50) << "colour index " << c;
    }
}

} // namespace
} // namespace nestwise::test
