// SPDX-License-Identifier: GPL-3.0-or-later
// The chance window's charts built without the window: the fan chart's axes, its retirement
// line and its tooltips on the median and the plan's line; the histogram's bars in percent of
// the trials in today's or future dollars, their labels and tooltips; the short amounts the
// labels are written in.
#include "ChanceCharts.h"

#include "Format.h"
#include "GraphChart.h"
#include "Projections.h"
#include "WorkedPlan.h"

#include <QBarCategoryAxis>
#include <QCategoryAxis>
#include <QChart>
#include <QGraphicsScene>
#include <QLineSeries>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <set>

// Texts print as text when a check fails.
void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace nestwise::test {
namespace {

using chance::ChancePlan;
using chance::ChanceResult;

// A result of hand-made figures over `years` years: in year y the five percentiles are
// y * 10,000 times 1..5 in future dollars and half that in today's.
ChanceResult madeResult(int years) {
    ChanceResult r;
    r.trials = 1;
    r.lasted = 1;
    r.runOutYear = {0};
    r.endBalance = r.endBalanceToday = {0};
    for (int y = 0; y <= years; ++y) {
        chance::YearBand b;
        for (int i = 0; i < 5; ++i) {
            b.future[i] = y * 10000.0 * (i + 1);
            b.today[i] = b.future[i] / 2;
        }
        r.bands.push_back(b);
    }
    return r;
}

ChancePlan madePlan(int saving, int retirement) {
    ChancePlan p;
    p.savingYears = saving;
    p.retirementYears = retirement;
    return p;
}

// The plan's own line: the median, less a tenth.
std::vector<double> planLine(const ChanceResult& r, bool today) {
    std::vector<double> out;
    for (const chance::YearBand& b : r.bands)
        out.push_back(0.9 * (today ? b.today[2] : b.future[2]));
    return out;
}

QCategoryAxis* axis(QChart& chart, Qt::Orientation o) {
    return qobject_cast<QCategoryAxis*>(chart.axes(o).value(0));
}

QLineSeries* line(QChart& chart, const QString& name) {
    for (QAbstractSeries* s : chart.series())
        if (s->name() == name) return qobject_cast<QLineSeries*>(s);
    return nullptr;
}

// A chart laid out at a size of its own, as a view would show it.
class Laid {
public:
    explicit Laid(std::unique_ptr<QChart> chart) : m_chart(chart.release()) {
        m_scene.addItem(m_chart);
        m_chart->setGeometry(QRectF(0, 0, 640, 420));
    }
    QChart& chart() { return *m_chart; }

private:
    QGraphicsScene m_scene;
    QChart* m_chart; // owned by the scene
};

struct YearsCase {
    int years;
    QStringList labels;
};
void PrintTo(const YearsCase& c, std::ostream* os) {
    *os << c.years << " years";
}
class FanYears : public ::testing::TestWithParam<YearsCase> {};

// The year axis runs from 0 to the plan's last year, and its last label is that year.
TEST_P(FanYears, TicksRunToThePlansLastYear) {
    const ChanceResult r = madeResult(GetParam().years);
    ChanceChart fan =
        fanChart(&r, madePlan(GetParam().years / 2, GetParam().years - GetParam().years / 2),
                 planLine(r, false), false);
    QCategoryAxis* years = axis(*fan.chart, Qt::Horizontal);
    ASSERT_TRUE(years);
    EXPECT_EQ(years->min(), 0);
    EXPECT_EQ(years->max(), GetParam().years);
    EXPECT_EQ(years->categoriesLabels(), GetParam().labels);
    EXPECT_EQ(years->titleText(), QStringLiteral("Years"));
}

INSTANTIATE_TEST_SUITE_P(
    Plans, FanYears,
    ::testing::Values(YearsCase{4, {"0", "1", "2", "3", "4"}},
                      YearsCase{45, {"0", "5", "10", "15", "20", "25", "30", "35", "40", "45"}},
                      // 35 would crowd 37, the end
                      YearsCase{37, {"0", "5", "10", "15", "20", "25", "30", "37"}},
                      YearsCase{99,
                                {"0", "10", "20", "30", "40", "50", "60", "70", "80", "90", "99"}}),
    [](const auto& info) { return std::to_string(info.param.years) + "Years"; });

// The value axis is money in the program's format, titled by the dollars shown, over the
// figures of those dollars.
TEST(FanChart, ValueAxisIsMoneyInTheDollarsShown) {
    const ChanceResult r = madeResult(20); // highest: 1,000,000 future, 500,000 today
    for (bool today : {false, true}) {
        ChanceChart fan = fanChart(&r, madePlan(10, 10), planLine(r, today), today);
        QCategoryAxis* values = axis(*fan.chart, Qt::Vertical);
        ASSERT_TRUE(values);
        const QStringList expected =
            today ? QStringList{"$0", "$100,000", "$200,000", "$300,000", "$400,000", "$500,000"}
                  : QStringList{"$0", "$200,000", "$400,000", "$600,000", "$800,000", "$1,000,000"};
        EXPECT_EQ(values->categoriesLabels(), expected) << today;
        EXPECT_EQ(values->titleText(), today ? "Today's dollars" : "Future dollars");
        EXPECT_EQ(fan.chart->title(),
                  today ? "Balance in today's dollars" : "Balance in future dollars");
        EXPECT_EQ(line(*fan.chart, "Median")->at(20).y(), today ? 300000 : 600000);
        EXPECT_TRUE(fan.description.contains(today ? "today's dollars" : "future dollars"));
        EXPECT_TRUE(
            fan.description.contains(today ? "median is $300,000.00" : "median is $600,000.00"))
            << fan.description.toStdString();
    }
}

// A thin line stands at the end of the last saving year, across the whole value axis; a plan
// with no saving years has none.
TEST(FanChart, RetirementLineStandsWhereRetirementBegins) {
    const ChanceResult r = madeResult(30);
    ChanceChart fan = fanChart(&r, madePlan(12, 18), planLine(r, false), false);
    QLineSeries* marker = line(*fan.chart, "Retirement begins");
    ASSERT_TRUE(marker);
    QCategoryAxis* values = axis(*fan.chart, Qt::Vertical);
    ASSERT_EQ(marker->count(), 2);
    EXPECT_EQ(marker->at(0), QPointF(12, values->min()));
    EXPECT_EQ(marker->at(1), QPointF(12, values->max()));
    EXPECT_TRUE(fan.description.contains("retirement beginning after year 12"));

    Laid laid(std::move(fan.chart));
    QCategoryAxis* years = axis(laid.chart(), Qt::Horizontal);
    const double x12 = laid.chart().mapToPosition(QPointF(12, 0), marker).x();
    EXPECT_NEAR(x12, laid.chart().plotArea().left() + laid.chart().plotArea().width() * 12 / 30,
                0.01);
    EXPECT_EQ(years->max(), 30);

    ChanceChart none = fanChart(&r, madePlan(0, 30), planLine(r, false), false);
    EXPECT_FALSE(line(*none.chart, "Retirement begins"));
}

TEST(FanChart, BeforeARunItIsEmpty) {
    ChanceChart fan = fanChart(nullptr, madePlan(10, 10), {}, true);
    EXPECT_TRUE(fan.chart->series().isEmpty());
    EXPECT_EQ(fan.chart->title(), "Balance in today's dollars");
    EXPECT_EQ(fan.description, "No trials run yet.");
    ChanceChart histogram = histogramChart(nullptr, false);
    EXPECT_TRUE(histogram.chart->series().isEmpty());
    EXPECT_EQ(histogram.description, "No trials run yet.");
}

// Resting the pointer on the median or the plan's line, anywhere along it, names the nearer
// year and that year's own balance; off the lines there is no tip.
TEST(FanChart, TooltipsNameTheYearAndBalanceOfTheLine) {
    const ChanceResult r = madeResult(20);
    Laid laid(fanChart(&r, madePlan(10, 10), planLine(r, false), false).chart);
    QChart& chart = laid.chart();
    QLineSeries* median = line(chart, "Median");
    QLineSeries* plan = line(chart, "The plan");
    auto drawn = [&](QLineSeries* s, double year) {
        return chart.mapToPosition(
            QPointF(year, s->at(0).y() + year * (s->at(1).y() - s->at(0).y())), s);
    };
    struct Case {
        const char* name;
        QPointF at;
        QString tip;
    };
    const Case cases[] = {
        {"on the median's point", drawn(median, 8), "Median, year 8: $240,000.00"},
        {"a few pixels off", drawn(median, 8) + QPointF(2, -3), "Median, year 8: $240,000.00"},
        {"along the line, nearer the next year", drawn(median, 8.7), "Median, year 9: $270,000.00"},
        {"on the plan's line", drawn(plan, 15), "The plan, year 15: $405,000.00"},
        {"between the lines", (drawn(median, 20) + drawn(plan, 20)) / 2, ""},
        {"far above", drawn(median, 15) + QPointF(0, -30), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chanceChartTip(chart, c.at), c.tip) << c.name;
}

// Ten trials: two run out; the eight that last end with 10,000 to 80,000 in future dollars and
// half of that in today's.
ChanceResult tenTrials() {
    ChanceResult r;
    r.trials = 10;
    r.lasted = 8;
    r.runOutYear = {0, 31, 0, 0, 0, 0, 40, 0, 0, 0};
    r.endBalance = {10000, 0, 20000, 30000, 40000, 50000, 0, 60000, 70000, 80000};
    for (double v : r.endBalance)
        r.endBalanceToday.push_back(v / 2);
    return r;
}

struct Bars {
    std::vector<std::string> labels;
    std::vector<int> trials;
};
Bars barsOf(const std::vector<HistogramBar>& bars) {
    Bars out;
    for (const HistogramBar& b : bars) {
        out.labels.push_back(b.label);
        out.trials.push_back(b.trials);
    }
    return out;
}

// The bars count the end balances in the dollars shown, in round steps up to the 99th
// percentile, the last bar taking all above; the trials that ran out come first.
TEST(Histogram, BarsFollowTheDollarsShown) {
    const ChanceResult r = tenTrials();
    const Bars future = barsOf(histogramBars(r, false));
    EXPECT_EQ(future.labels,
              (std::vector<std::string>{"ran out", "to $10k", "to $20k", "to $30k", "to $40k",
                                        "to $50k", "to $60k", "over $60k"}));
    EXPECT_EQ(future.trials, (std::vector<int>{2, 0, 1, 1, 1, 1, 1, 3}));
    const Bars today = barsOf(histogramBars(r, true));
    EXPECT_EQ(today.labels,
              (std::vector<std::string>{"ran out", "to $5k", "to $10k", "to $15k", "to $20k",
                                        "to $25k", "to $30k", "over $30k"}));
    EXPECT_EQ(today.trials, future.trials);
    EXPECT_DOUBLE_EQ(histogramBars(r, true).front().percent, 20);

    ChanceChart chart = histogramChart(&r, true);
    EXPECT_EQ(chart.chart->title(), "Balance left at the end, in today's dollars");
    EXPECT_EQ(chart.description, "2 of 10 trials (20.0 %) ran out, in year 31 at the median; the "
                                 "others end with up to $40,000.00 in today's dollars.");
    auto* categories = qobject_cast<QBarCategoryAxis*>(chart.chart->axes(Qt::Horizontal).value(0));
    ASSERT_TRUE(categories);
    EXPECT_EQ(categories->categories().size(), 8);
    EXPECT_EQ(categories->at(7), "$30k+"); // "over $30k" in its tooltip
    EXPECT_EQ(axis(*chart.chart, Qt::Vertical)->categoriesLabels(),
              (QStringList{"0 %", "10 %", "20 %", "30 %"}));
}

// A trial that lasts with a hair below zero, $0.00 to the cent, counts in the first bar from 0.
TEST(Histogram, AHairBelowZeroIsNothingLeft) {
    ChanceResult r;
    r.trials = r.lasted = 4;
    r.runOutYear = {0, 0, 0, 0};
    r.endBalance = r.endBalanceToday = {-0.004, 0, 500, 1000};
    const Bars bars = barsOf(histogramBars(r, false));
    ASSERT_EQ(bars.labels.size(), 11u);
    EXPECT_EQ(bars.labels[1], "to $50");
    EXPECT_EQ(bars.labels[10], "over $450");
    EXPECT_EQ(bars.trials[1], 2);
    EXPECT_EQ(bars.trials[10], 2);
}

// On a real run the bars hold every trial once: the counts add up to the trials, the shares to
// 100 %, and no two bars share a label.
TEST(Histogram, SharesOfARealRunAddUpToAllTrials) {
    struct {
        PlanState ps;
        InMemoryScreen screen{ps};
    } plan;
    InitPlanState(plan.ps);
    enter(plan.screen, kWorkedPlanEntries);
    ASSERT_TRUE(ComputeResults(plan.ps, plan.screen)) << plan.ps.Prompt;
    chance::ChanceOptions o;
    o.trials = 3000;
    o.seed = 5;
    o.sdRetirement = 0.15; // so that some run out
    const ChanceResult r = chance::RunChance(chance::PlanFromResults(plan.ps, plan.screen), o);
    ASSERT_GT(r.trials - r.lasted, 0);
    for (bool today : {false, true}) {
        const std::vector<HistogramBar> bars = histogramBars(r, today);
        int trials = 0;
        double percent = 0;
        std::set<std::string> labels;
        for (const HistogramBar& b : bars) {
            trials += b.trials;
            percent += b.percent;
            labels.insert(b.label);
        }
        EXPECT_EQ(trials, 3000) << today;
        EXPECT_NEAR(percent, 100, 1e-9) << today;
        EXPECT_EQ(labels.size(), bars.size()) << today;
        EXPECT_EQ(bars.front().trials, r.trials - r.lasted);
        EXPECT_GE(bars.size(), 3u);
    }
}

// Resting the pointer on a bar, or just above one too low to aim at, gives its share.
TEST(Histogram, TooltipsGiveTheShareOfTheBar) {
    const ChanceResult r = tenTrials();
    Laid laid(histogramChart(&r, false).chart);
    QChart& chart = laid.chart();
    QAbstractSeries* bars = chart.series().front();
    auto at = [&](double category, double percent) {
        return chart.mapToPosition(QPointF(category, percent), bars);
    };
    struct Case {
        const char* name;
        QPointF at;
        QString tip;
    };
    const Case cases[] = {
        {"on the ran-out bar", at(0, 10), "ran out: 20.0 % of the trials (2 of 10)"},
        {"on the last bar", at(7, 29), "over $60k: 30.0 % of the trials (3 of 10)"},
        {"just above an empty bar", at(1, 0) + QPointF(0, -3),
         "to $10k: 0.0 % of the trials (0 of 10)"},
        {"well above a bar", at(2, 25), ""},
        {"between two bars", at(2.5, 5), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chanceChartTip(chart, c.at), c.tip) << c.name;
}

// A made curve: 99 % at $1,000 down to 1 % at $5,900, 50 a point; 1,000 trials, 44 % lasting.
ChanceResult madeCurve() {
    ChanceResult r;
    r.trials = 1000;
    r.lasted = 440;
    for (int c = 99; c >= 1; --c)
        r.curve.push_back({1000 + 50.0 * (99 - c), static_cast<double>(c)});
    return r;
}

// A plan whose buying power is half the withdrawal: true worth half the end balance, no tax.
ChancePlan halfWorth() {
    ChancePlan p = madePlan(10, 10);
    p.todayRatio = 0.5;
    return p;
}

TEST(ChanceCurve, RunsFrom99To1PercentWithTheTestedWithdrawalMarked) {
    const ChanceResult r = madeCurve();
    Laid laid(curveChart(&r, halfWorth(), 3200).chart);
    QChart& chart = laid.chart();
    QLineSeries* curve = line(chart, "Chance of lasting");
    ASSERT_TRUE(curve);
    ASSERT_EQ(curve->count(), 99);
    EXPECT_EQ(curve->at(0), QPointF(1000, 99));
    EXPECT_EQ(curve->at(98), QPointF(5900, 1));
    QLineSeries* mark = line(chart, "Withdrawal tested: 44 % chance");
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->at(0), QPointF(3200, 0));
    EXPECT_EQ(mark->at(1), QPointF(3200, 100));
    // The money axis covers the curve, and under each withdrawal stands its buying power.
    QCategoryAxis* money = axis(chart, Qt::Horizontal);
    ASSERT_TRUE(money);
    EXPECT_LE(money->min(), 1000);
    EXPECT_GE(money->max(), 5900);
    const QStringList labels = money->categoriesLabels();
    EXPECT_TRUE(labels.contains(QStringLiteral("$2k<br>$1.0k")))
        << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(labels.contains(QStringLiteral("$4k<br>$2.0k")))
        << labels.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(money->titleText().contains(QStringLiteral("buying power today")));
}

// A buying power of no round ratio still reads as whole dollars or tenths of a thousand.
TEST(ChanceCurve, BuyingPowerLabelsAreShortAmounts) {
    const ChanceResult r = madeCurve();
    ChancePlan plan = halfWorth();
    plan.todayRatio = 0.3806562;
    Laid laid(curveChart(&r, plan, 3200).chart);
    const QRegularExpression shortAmount(QStringLiteral("^\\$[0-9]+(\\.[0-9])?k?$"));
    for (const QString& label : axis(laid.chart(), Qt::Horizontal)->categoriesLabels()) {
        const QString today = label.section(QStringLiteral("<br>"), 1);
        EXPECT_TRUE(shortAmount.match(today).hasMatch()) << label.toStdString();
    }
}

TEST(ChanceCurve, ATestedWithdrawalBeyondTheCurveWidensTheAxis) {
    const ChanceResult r = madeCurve();
    Laid laid(curveChart(&r, halfWorth(), 7300).chart);
    EXPECT_GE(axis(laid.chart(), Qt::Horizontal)->max(), 7300);
}

TEST(ChanceCurve, HoverGivesTheWithdrawalAndItsChance) {
    const ChanceResult r = madeCurve();
    Laid laid(curveChart(&r, halfWorth(), 3200).chart);
    QChart& chart = laid.chart();
    QLineSeries* curve = line(chart, "Chance of lasting");
    ASSERT_TRUE(curve);
    auto over = [&](double withdrawal, double chance) {
        return chart.mapToPosition(QPointF(withdrawal, chance), curve);
    };
    struct Case {
        const char* name;
        QPointF at;
        QString tip;
    };
    // $1,900 is the point of 81 %; the engine reads a chance between points off the next one.
    const Case cases[] = {
        {"on a point", over(1900, 81), "$1,900 a month: 81 % chance"},
        {"above the curve, at the same withdrawal", over(1900, 95), "$1,900 a month: 81 % chance"},
        {"the first point", over(1000, 99), "$1,000 a month: 99 % chance"},
        {"the last point", over(5900, 1), "$5,900 a month: 1 % chance"},
        {"left of the curve", over(900, 50), ""},
        {"outside the plot", chart.plotArea().topLeft() + QPointF(-20, 10), ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chanceChartTip(chart, c.at), c.tip) << c.name;
    EXPECT_EQ(curveTip(1300, 81), QStringLiteral("$1,300 a month: 81 % chance"));
}

TEST(ChanceCurve, BeforeARunItIsEmpty) {
    ChanceChart empty = curveChart(nullptr, halfWorth(), 0);
    EXPECT_TRUE(empty.chart->series().isEmpty());
    EXPECT_EQ(empty.description, QStringLiteral("No trials run yet."));
    const ChanceResult r = madeCurve();
    EXPECT_TRUE(curveChart(&r, halfWorth(), 3200)
                    .description.contains(QStringLiteral("$1,000.00 lasts in 99 % of the trials")));
}

struct ShortCase {
    double value;
    double step;
    const char* text;
};
void PrintTo(const ShortCase& c, std::ostream* os) {
    *os << c.value << " by " << c.step << " as " << c.text;
}
class ShortMoney : public ::testing::TestWithParam<ShortCase> {};

// The unit is the one the rounded amount reaches, never "$1000k"; a step shows enough places to
// tell its neighbours apart.
TEST_P(ShortMoney, IsTheProgramsMoneyInItsUnit) {
    EXPECT_EQ(formatShortMoney(GetParam().value, GetParam().step), GetParam().text)
        << GetParam().value << " step " << GetParam().step;
}

INSTANTIATE_TEST_SUITE_P(
    Amounts, ShortMoney,
    ::testing::Values(ShortCase{0, 0, "$0"}, ShortCase{950, 0, "$950"},
                      ShortCase{999.49, 0, "$999"}, ShortCase{999.5, 0, "$1k"},
                      ShortCase{12000, 0, "$12k"}, ShortCase{999499, 0, "$999k"},
                      ShortCase{999999, 0, "$1.0M"}, ShortCase{1000000, 0, "$1.0M"},
                      ShortCase{1.05e6, 0, "$1.1M"}, ShortCase{12345678, 0, "$12.3M"},
                      ShortCase{999.95e6, 0, "$1.0B"}, ShortCase{1e9, 0, "$1.0B"},
                      ShortCase{2.5e12, 0, "$2.5T"}, ShortCase{1.5e15, 0, "$1,500.0T"},
                      ShortCase{-250000, 0, "-$250k"}, ShortCase{-0.4, 0, "$0"},
                      ShortCase{1.25e6, 250000, "$1.25M"}, ShortCase{1e6, 250000, "$1.00M"},
                      ShortCase{7500, 2500, "$7.5k"}, ShortCase{1100, 100, "$1.1k"},
                      ShortCase{900, 100, "$900"}, ShortCase{3e6, 500000, "$3.0M"}),
    [](const auto& info) {
        // The case's number, then its text: "12_1_25M" for $1.25M.
        std::string name = std::to_string(info.index) + "_";
        for (char c : std::string(info.param.text))
            name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

} // namespace
} // namespace nestwise::test
