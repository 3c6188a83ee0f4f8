// SPDX-License-Identifier: GPL-3.0-or-later
// The trials of a real retirement: a stock and bond mix from a four-column history file, other
// income that starts some years in, spending under guardrails, and the chance curve. Each is
// checked against a small model worked by hand, or against separate runs of the trials.
#include "Chance.h"
#include "StillTrials.h"

#include "EngineFixture.h"
#include "WorkedPlan.h"

#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace nestwise::test {
namespace {

using namespace nestwise::chance;

// Made-up yearly figures, the same every run: stocks swing, bonds less, prices rise.
History fourColumnFile(int years) {
    History h;
    h.fourColumns = true;
    for (int i = 0; i < years; ++i) {
        const double stocks = 0.08 + 0.22 * std::sin(1.7 * i);
        const double bonds = 0.04 + 0.06 * std::cos(0.9 * i);
        h.years.push_back({1930.0 + i, stocks, 0.02 + 0.03 * std::sin(0.4 * i), bonds});
    }
    return h;
}

class Rules : public EngineTest {
protected:
    ChancePlan plan(const char* savingYears, const char* retirementYears,
                    const char* balance = "100000") {
        screen.select(Combo::comType, kNotTaxed);
        enter({{Box::txtBal, balance},
               {Box::txtDep, "100"},
               {Box::txtYrs, savingYears},
               {Box::txtInt, "7"},
               {Box::txtInf, "3"},
               {Box::txtRYrs, retirementYears},
               {Box::txtRInt, "6"}});
        EXPECT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
        return PlanFromResults(ps, screen);
    }
    ChancePlan worked() {
        enterWorkedPlan();
        EXPECT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
        return PlanFromResults(ps, screen);
    }
};

// All stocks is the stock column itself: the trials of a four-column file at 100 % give the
// bytes of a three-column file of its stock returns, in either way of reading the file.
TEST_F(Rules, AllStocksIsTheThreeColumnFileOfTheStockReturns) {
    const ChancePlan cp = plan("10", "15");
    const History four = fourColumnFile(40);
    History three = four;
    three.fourColumns = false;
    for (HistoryYear& y : three.years)
        y.bonds = 0;
    for (Source source : {Source::EveryStart, Source::Bootstrap}) {
        for (SpendingRule rule : {SpendingRule::Inflation, SpendingRule::Guardrails}) {
            ChanceOptions o;
            o.trials = 200;
            o.source = source;
            o.rule = rule;
            o.history = &four;
            const ChanceResult mixed = RunChance(cp, o);
            o.history = &three;
            const ChanceResult plain = RunChance(cp, o);
            EXPECT_EQ(ChanceCsv(mixed, cp, o), ChanceCsv(plain, cp, o));
            EXPECT_EQ(mixed.endBalance, plain.endBalance);
            EXPECT_GT(plain.lasted, 0);
        }
    }
}

// Each year is rebalanced to its period's share: s x stocks + (1 - s) x bonds.
TEST_F(Rules, EachPeriodTakesItsOwnMix) {
    const ChancePlan cp = plan("3", "4");
    const History h = fourColumnFile(10);
    ChanceOptions o = still(20);
    o.source = Source::EveryStart;
    o.history = &h;
    o.stocksSaving = 0.8;
    o.stocksRetirement = 0.3;
    const TrialRates rates = DrawTrialRates(cp, o, 2);
    ASSERT_EQ(rates.interest.size(), 7u);
    for (std::size_t y = 0; y < 7; ++y) {
        const HistoryYear& file = h.years[y + 2];
        const double s = y < 3 ? 0.8 : 0.3;
        EXPECT_DOUBLE_EQ(rates.interest[y], s * file.interest + (1 - s) * file.bonds) << y;
        EXPECT_EQ(rates.inflation[y], file.inflation);
    }
}

// Other income by hand: the plan with every spread at 0 (6 % a year paid as 0.5 % a month in
// retirement, the withdrawal growing 3 % a year), not taxed, so that each month the balance
// earns its interest and pays the withdrawal less the income. Linked income is in today's
// dollars and grows 3 % a year from the first year of the plan; fixed income never grows.
struct IncomeCase {
    const char* name;
    double income;
    int from;
    bool fixed;
};

void PrintTo(const IncomeCase& c, std::ostream* os) {
    *os << c.name;
}

class OtherIncome : public Rules, public ::testing::WithParamInterface<IncomeCase> {};

TEST_P(OtherIncome, IsThePlanWithTheIncomeByHand) {
    const IncomeCase c = GetParam();
    const ChancePlan cp = plan("5", "20");
    const double start = ps.BalYr[5];
    // The hand path of a first-year withdrawal: every month's balance, and each year's income.
    auto path = [&](double w, std::vector<double>* yearEnd, std::vector<double>* incomes) {
        double b = start;
        double lowest = b;
        for (int g = 1; g <= 20; ++g) {
            double income = 0;
            if (g >= c.from) income = c.fixed ? c.income : c.income * std::pow(1.03, 5 + g - 1);
            if (incomes) incomes->push_back(income);
            for (int m = 0; m < 12; ++m) {
                b = b + 0.005 * b - (w - income);
                lowest = std::min(lowest, b);
            }
            if (yearEnd) yearEnd->push_back(b);
            w *= 1.03;
        }
        return lowest;
    };
    // The largest withdrawal to the cent that never takes a month below half a cent short.
    double lo = 0, hi = 100000;
    while (hi - lo > 0.001)
        (path((lo + hi) / 2, nullptr, nullptr) >= -0.005 ? lo : hi) = (lo + hi) / 2;
    const double byHand = std::floor(lo * 100) / 100;

    ChanceOptions o = still(20);
    o.income = c.income;
    o.incomeFrom = c.from;
    o.incomeFixed = c.fixed;
    const ChanceResult r = RunChance(cp, o);
    for (double s : r.sustainable)
        EXPECT_EQ(cents(s), cents(byHand));
    EXPECT_EQ(cents(r.worst), cents(byHand));
    // The plan's own withdrawal, year by year, and the spending it is.
    std::vector<double> yearEnd, incomes;
    const double w = ps.VarWdr;
    path(w, &yearEnd, &incomes);
    for (int g = 1; g <= 20; ++g) {
        const auto y = static_cast<std::size_t>(5 + g);
        if (yearEnd[static_cast<std::size_t>(g - 1)] < 0) break;
        EXPECT_NEAR(r.bands[y].future[2], yearEnd[static_cast<std::size_t>(g - 1)], 0.005) << g;
        EXPECT_NEAR(r.spending[static_cast<std::size_t>(g - 1)].future[0],
                    w * std::pow(1.03, g - 1), 1e-6)
            << g;
    }
    // The sustainable withdrawal lasts, a cent more does not.
    o.withdrawal = byHand;
    EXPECT_EQ(RunChance(cp, o).lasted, o.trials);
    o.withdrawal = byHand + 0.01;
    EXPECT_EQ(RunChance(cp, o).lasted, 0);
}

INSTANTIATE_TEST_SUITE_P(
    , OtherIncome,
    ::testing::Values(IncomeCase{"LinkedFromTheFirstYear", 300, 1, false},
                      IncomeCase{"FixedFromTheFirstYear", 300, 1, true},
                      IncomeCase{"LinkedFromYear8", 400, 8, false},
                      IncomeCase{"FixedFromYear8", 400, 8, true},
                      // More than the withdrawal: the rest is added to the balance.
                      IncomeCase{"LargerThanTheWithdrawalFromYear12", 3000, 12, false}),
    [](const ::testing::TestParamInfo<IncomeCase>& info) { return std::string(info.param.name); });

// No income is every figure as before, income included in nothing.
TEST_F(Rules, IncomeOfNothingChangesNoByte) {
    const ChancePlan cp = worked();
    ChanceOptions o;
    o.trials = 500;
    const std::string before = ChanceCsv(RunChance(cp, o), cp, o);
    o.incomeFrom = 5;
    o.incomeFixed = true;
    EXPECT_EQ(ChanceCsv(RunChance(cp, o), cp, o), before);
}

// Guardrails over three years from a history file, by hand. Year 1 loses 30 %: the rate is
// then above its start and the year was negative, so there is no raise for inflation; the rate
// is more than 20 % above its start, so the withdrawal is cut 10 %. Year 2 doubles the money:
// the withdrawal grows by that year's 2 % inflation, and the rate is then more than 20 % below
// its start, so it is raised 10 %. With no cut in the last two years, year 2 keeps its $500.
struct GuardrailCase {
    const char* name;
    int lastCutYears;
    double spending[3]; // by hand, 0 for "the hand model's"
};

void PrintTo(const GuardrailCase& c, std::ostream* os) {
    *os << c.name;
}

class Guardrails : public Rules, public ::testing::WithParamInterface<GuardrailCase> {};

TEST_P(Guardrails, ThreeYearsByHand) {
    const GuardrailCase c = GetParam();
    const ChancePlan cp = plan("0", "3");
    History h;
    const double returns[3] = {-0.30, 1.00, 0.05};
    const double prices[3] = {0.05, 0.02, 0.01};
    for (int i = 0; i < 3; ++i)
        h.years.push_back({2000.0 + i, returns[i], prices[i]});
    // The rule as it is stated, month by month.
    double b = 100000;
    double w = 500;
    const double startRate = 12 * w / b;
    double spent[3] = {};
    for (int g = 1; g <= 3; ++g) {
        if (g > 1) {
            if (!(returns[g - 2] < 0 && 12 * w / b > startRate)) w *= 1 + prices[g - 2];
            const double rate = 12 * w / b;
            if (rate > 1.2 * startRate && g <= 3 - c.lastCutYears)
                w *= 0.9;
            else if (rate < 0.8 * startRate)
                w *= 1.1;
        }
        spent[g - 1] = w;
        const double monthly = std::pow(1 + returns[g - 1], 1.0 / 12) - 1;
        for (int m = 0; m < 12; ++m)
            b = b * (1 + monthly) - w;
    }
    for (int g = 0; g < 3; ++g)
        if (c.spending[g] > 0) {
            EXPECT_NEAR(spent[g], c.spending[g], 1e-9) << "year " << g + 1;
        }

    ChanceOptions o = still(20);
    o.source = Source::EveryStart;
    o.history = &h;
    o.withdrawal = 500;
    o.rule = SpendingRule::Guardrails;
    o.guardrailLastCutYears = c.lastCutYears;
    const ChanceResult r = RunChance(cp, o);
    ASSERT_EQ(r.trials, 1);
    ASSERT_EQ(r.spending.size(), 3u);
    double growth = 1;
    for (int g = 0; g < 3; ++g) {
        const auto i = static_cast<std::size_t>(g);
        EXPECT_NEAR(r.spending[i].future[2], spent[g], 1e-9) << "year " << g + 1;
        EXPECT_NEAR(r.spending[i].today[2], spent[g] / growth, 1e-9) << "year " << g + 1;
        growth *= 1 + prices[g];
    }
    EXPECT_NEAR(r.bands[3].future[2], b, 0.005);
    EXPECT_EQ(r.lasted, 1);
    // The cut of year 2 in today's dollars: 450 / 1.05 = 428.57, above 80 % of 500, not 90 %.
    EXPECT_EQ(r.belowFloor, 0);
    o.spendingFloor = 0.9;
    EXPECT_EQ(RunChance(cp, o).belowFloor, c.lastCutYears == 1 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    , Guardrails,
    ::testing::Values(GuardrailCase{"CutThenRaise", 1, {500, 450, 450 * 1.02 * 1.1}},
                      GuardrailCase{"NoCutInTheLastYears", 2, {500, 500, 0}}),
    [](const ::testing::TestParamInfo<GuardrailCase>& info) {
        return std::string(info.param.name);
    });

// Whether lasting is monotone in the first withdrawal under guardrails: over many trials and
// withdrawals, look for a trial that runs out at some withdrawal and lasts at a larger one (the
// larger one sets off a cut in time). Finding one is why the sustainable withdrawals under
// guardrails are found by a search over the count of all trials rather than per trial.
TEST_F(Rules, UnderGuardrailsALargerWithdrawalCanLastWhereASmallerRunsOut) {
    const ChancePlan cp = worked();
    ChanceOptions o;
    o.trials = 1000;
    o.seed = 7;
    o.rule = SpendingRule::Guardrails;
    std::vector<double> outAt(static_cast<std::size_t>(o.trials), 0); // 0: lasted so far
    int found = 0;
    for (int k = 0; k <= 60; ++k) {
        o.withdrawal = std::round(ps.VarWdr * (0.6 + 0.02 * k) * 100) / 100;
        const ChanceResult r = RunChance(cp, o);
        for (std::size_t t = 0; t < outAt.size(); ++t) {
            if (r.runOutYear[t] == 0 && outAt[t] > 0 && found++ == 0)
                std::printf("trial %zu runs out at $%.2f a month and lasts at $%.2f\n", t, outAt[t],
                            o.withdrawal);
            if (r.runOutYear[t] && outAt[t] == 0) outAt[t] = o.withdrawal;
        }
    }
    std::printf("lasting at a larger withdrawal after running out at a smaller: %d times\n", found);
    EXPECT_GT(found, 0) << "lasting was monotone over every trial and withdrawal tried";
}

// The search's figures hold at their two ends: at each, at least c % of the trials last, and a
// cent more fewer do; the worst case the same at 100 %. On few trials with an income from year
// 10, where the search starts from its estimate on a few hundred of the trials (enough trials
// for one), where each count draws the trials anew (no room to keep them), and on years drawn
// from a history file.
struct HoldCase {
    const char* name;
    int trials;
    std::uint64_t seed;
    double income;
    int incomeFrom;
    std::size_t keepAllBytes;
    bool history;
};

void PrintTo(const HoldCase& c, std::ostream* os) {
    *os << c.name;
}

class GuardrailFigures : public Rules, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(GuardrailFigures, HoldToTheCent) {
    const HoldCase c = GetParam();
    const ChancePlan cp = worked();
    const History file = fourColumnFile(60);
    ChanceOptions o;
    o.trials = c.trials;
    o.seed = c.seed;
    o.rule = SpendingRule::Guardrails;
    o.income = c.income;
    o.incomeFrom = c.incomeFrom;
    o.keepAllBytes = c.keepAllBytes;
    if (c.history) {
        o.source = Source::Bootstrap;
        o.history = &file;
        o.stocksRetirement = 0.6;
    }
    const ChanceResult r = RunChance(cp, o);
    auto lasted = [&](double w) {
        ChanceOptions again = o;
        again.withdrawal = w;
        return RunChance(cp, again).lasted;
    };
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kChances[i]);
        const int need = (kChances[i] * o.trials + 99) / 100;
        EXPECT_GE(lasted(r.sustainable[i]), need);
        EXPECT_LT(lasted(r.sustainable[i] + 0.01), need);
    }
    EXPECT_EQ(lasted(r.worst), o.trials);
    EXPECT_LT(lasted(r.worst + 0.01), o.trials);
    EXPECT_GT(r.sustainable[0], r.worst);
    ASSERT_EQ(r.curve.size(), 99u);
    EXPECT_GE(r.curve.front().chance, 99);
    EXPECT_GE(r.curve.back().chance, 1);
}

INSTANTIATE_TEST_SUITE_P(
    , GuardrailFigures,
    ::testing::Values(HoldCase{"IncomeFromYear10", 1000, 3, 200, 10, std::size_t{64} << 20, false},
                      HoldCase{"FromAnEstimate", 2400, 9, 0, 5, std::size_t{64} << 20, false},
                      HoldCase{"DrawnAnewEachCount", 1800, 4, 250, 5, 0, false},
                      HoldCase{"FromAHistoryFile", 2000, 2, 0, 5, std::size_t{64} << 20, true}),
    [](const ::testing::TestParamInfo<HoldCase>& info) { return std::string(info.param.name); });

// Guardrails with income and the curve give the same bytes on any number of threads and
// whatever the bound on kept values: the balances all kept or their percentiles found in further
// passes, and the search's trials kept by the first pass beside every balance, kept in a pass of
// their own once the balances are gone, or drawn anew for every count. The bounds from 256 bytes
// to 16 MiB run through all of these for this plan.
TEST_F(Rules, GuardrailsSameBytesOnAnyNumberOfThreadsAndAnyBound) {
    const ChancePlan cp = worked();
    ChanceOptions o;
    o.trials = 600;
    o.seed = 5;
    o.rule = SpendingRule::Guardrails;
    o.income = 300;
    o.incomeFrom = 4;
    o.curve = true;
    std::string first;
    for (int threads : {1, 3, 8}) {
        std::vector<std::size_t> bounds{std::size_t{64} << 20, 0};
        if (threads == 3)
            for (int shift = 8; shift <= 24; ++shift)
                bounds.push_back(std::size_t{1} << shift);
        for (std::size_t keepAll : bounds) {
            o.threads = threads;
            o.keepAllBytes = keepAll;
            const std::string csv = ChanceCsv(RunChance(cp, o), cp, o);
            if (first.empty()) first = csv;
            EXPECT_EQ(csv, first) << threads << " threads, keep all " << keepAll;
        }
    }
    EXPECT_NE(first.find("\n25,Monthly,"), std::string::npos);
}

// With no years of withdrawing, no withdrawal can run the money out: every rule gives no figure.
TEST_F(Rules, NoRetirementYearsGiveNoFigureUnderAnyRule) {
    const ChancePlan cp = plan("5", "0");
    ChanceOptions o;
    o.trials = 200;
    const ChanceResult inflation = RunChance(cp, o);
    o.rule = SpendingRule::Guardrails;
    const ChanceResult guardrails = RunChance(cp, o);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(guardrails.sustainable[i], inflation.sustainable[i]);
    EXPECT_EQ(guardrails.worst, 0);
    ASSERT_EQ(guardrails.curve.size(), inflation.curve.size());
    for (std::size_t i = 0; i < guardrails.curve.size(); ++i) {
        EXPECT_EQ(guardrails.curve[i].withdrawal, inflation.curve[i].withdrawal);
        EXPECT_EQ(guardrails.curve[i].chance, inflation.curve[i].chance);
    }
}

// The curve against separate runs of the trials at three of its withdrawals, for each rule,
// with and without income; it runs from 99 % down to 1 % as the withdrawal rises.
struct CurveCase {
    const char* name;
    SpendingRule rule;
    double income;
};

void PrintTo(const CurveCase& c, std::ostream* os) {
    *os << c.name;
}

class Curve : public Rules, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(Curve, AgreesWithSeparateRuns) {
    const ChancePlan cp = worked();
    ChanceOptions o;
    o.trials = 1500;
    o.seed = 11;
    o.rule = GetParam().rule;
    o.income = GetParam().income;
    o.incomeFrom = 3;
    const ChanceResult r = RunChance(cp, o);
    ASSERT_EQ(r.curve.size(), 99u);
    EXPECT_GE(r.curve.front().chance, 99);
    EXPECT_GE(r.curve.back().chance, 1);
    EXPECT_LT(r.curve.back().chance, 10);
    for (std::size_t i = 1; i < r.curve.size(); ++i)
        EXPECT_GE(r.curve[i].withdrawal, r.curve[i - 1].withdrawal);
    for (std::size_t i : {9u, 49u, 89u}) {
        SCOPED_TRACE(i);
        ChanceOptions again = o;
        again.withdrawal = r.curve[i].withdrawal;
        const ChanceResult separate = RunChance(cp, again);
        EXPECT_EQ(separate.chancePercent(), r.curve[i].chance);
        EXPECT_EQ(ChanceAt(r, r.curve[i].withdrawal), r.curve[i].chance);
    }
}

INSTANTIATE_TEST_SUITE_P(
    , Curve,
    ::testing::Values(CurveCase{"GrowsWithInflation", SpendingRule::Inflation, 0},
                      CurveCase{"Fixed", SpendingRule::Fixed, 0},
                      CurveCase{"WithIncome", SpendingRule::Inflation, 400},
                      CurveCase{"Guardrails", SpendingRule::Guardrails, 0},
                      CurveCase{"GuardrailsWithIncome", SpendingRule::Guardrails, 400}),
    [](const ::testing::TestParamInfo<CurveCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace nestwise::test
