// SPDX-License-Identifier: GPL-3.0-or-later
// The chance-of-lasting trials: with no spread every trial is the plan itself, to the cent, for
// every plan type and frequency; the same seed gives the same bytes on any number of threads;
// the draws match their distributions; the sustainable withdrawals are exact; a history file
// replays its years in order.
#include "Chance.h"
#include "Random.h"
#include "StillTrials.h"

#include "EngineFixture.h"
#include "WorkedPlan.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <string>
#include <tuple>

namespace nestwise::test {
namespace {

using namespace nestwise::chance;

struct Plan {
    PlanState ps;
    InMemoryScreen screen{ps};
    Plan() { InitPlanState(ps); }
    void enter(std::initializer_list<std::pair<Box, const char*>> entries) {
        for (auto [box, text] : entries)
            screen.setText(box, text);
    }
    ChancePlan computed() {
        EXPECT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
        return PlanFromResults(ps, screen);
    }
};

void enterPlan(Plan& plan, std::string_view type, std::string_view frequency, bool varied) {
    test::enterPlanOfEveryKind(plan.ps, plan.screen, type, frequency, varied);
}

// Every percentile of every year equals the plan's own tables to the cent.
void expectBandsArePlan(const ChanceResult& r, const PlanState& ps) {
    const int saving = static_cast<int>(ps.SavYrs);
    ASSERT_EQ(r.bands.size(), static_cast<std::size_t>(saving + ps.WdrYrs + 1));
    for (std::size_t y = 0; y < r.bands.size(); ++y) {
        const int yi = static_cast<int>(y);
        const double future = y == 0         ? ps.StartBal
                              : yi <= saving ? ps.BalYr[y]
                                             : ps.RBalYr[static_cast<std::size_t>(yi - saving)];
        const double today = y == 0         ? ps.StartBal
                             : yi <= saving ? ps.WorthYr[y]
                                            : ps.RWorthYr[static_cast<std::size_t>(yi - saving)];
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(cents(r.bands[y].future[i]), cents(future)) << "year " << y;
            EXPECT_EQ(cents(r.bands[y].today[i]), cents(today)) << "year " << y << " today";
        }
    }
}

using StillCase = std::tuple<std::string_view, std::string_view, bool>;
class NoSpread : public ::testing::TestWithParam<StillCase> {};

TEST_P(NoSpread, EveryTrialIsThePlanToTheCent) {
    const auto [type, frequency, varied] = GetParam();
    Plan plan;
    enterPlan(plan, type, frequency, varied);
    const ChancePlan cp = plan.computed();
    for (bool keepAll : {true, false}) {
        ChanceOptions o = still(50);
        if (!keepAll) o.keepAllBytes = 0; // the percentiles by passes over the replayed trials
        const ChanceResult r = RunChance(cp, o);
        EXPECT_EQ(r.lasted, r.trials);
        expectBandsArePlan(r, plan.ps);
        // The plan's own withdrawal empties the balance exactly, so it is the most that lasts.
        for (double s : r.sustainable)
            EXPECT_NEAR(s, plan.ps.VarWdr, 0.011);
    }
    ChanceOptions fixed = still(50);
    fixed.rule = SpendingRule::Fixed;
    EXPECT_EQ(RunChance(cp, fixed).lasted, fixed.trials);
}

std::string stillName(const ::testing::TestParamInfo<StillCase>& info) {
    const auto& [type, frequency, varied] = info.param;
    const std::string name = type == kTaxDeferred ? "TaxDeferred"
                             : type == kNotTaxed  ? "NotTaxed"
                                                  : "FullyTaxed";
    return name + "_" + std::string(frequency) + "PerYear" + (varied ? "_Varied" : "");
}

INSTANTIATE_TEST_SUITE_P(, NoSpread,
                         ::testing::Combine(::testing::ValuesIn(kPlanTypes),
                                            ::testing::ValuesIn(frequencyTexts()),
                                            ::testing::Bool()),
                         stillName);

class Trials : public EngineTest {
protected:
    // The worked plan: 20 years of saving, then 25 of withdrawing.
    ChancePlan worked() {
        enterWorkedPlan();
        EXPECT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
        return PlanFromResults(ps, screen);
    }
};

TEST_F(Trials, SameSeedSameBytesOnAnyNumberOfThreads) {
    const ChancePlan plan = worked();
    ChanceOptions o;
    o.trials = 3000;
    o.seed = 20261221;
    std::string first;
    std::vector<double> endBalance, endBalanceToday;
    // The balances all kept (one pass); a bound that keeps a sample of the trials and passes
    // twice; and no room at all, where every percentile is narrowed pass after pass.
    const std::pair<std::size_t, std::int64_t> modes[] = {
        {std::size_t{64} << 20, 1}, {std::size_t{1} << 20, 2}, {0, 0}};
    for (int threads : {1, 2, 8}) {
        for (auto [keepAll, passes] : modes) {
            o.threads = threads;
            o.keepAllBytes = keepAll;
            const ChanceResult r = RunChance(plan, o);
            if (passes) {
                EXPECT_EQ(r.passes, passes) << "keep all " << keepAll;
            } else {
                EXPECT_GT(r.passes, 2);
            }
            const std::string csv = ChanceCsv(r, plan, o);
            if (first.empty()) {
                first = csv;
                endBalance = r.endBalance;
                endBalanceToday = r.endBalanceToday;
                // A real spread: some trials run out and some do not.
                EXPECT_GT(r.lasted, 0);
                EXPECT_LT(r.lasted, r.trials);
            }
            EXPECT_EQ(csv, first) << threads << " threads, keep all " << keepAll;
            EXPECT_EQ(r.endBalance, endBalance);
            EXPECT_EQ(r.endBalanceToday, endBalanceToday);
        }
    }
    o.seed += 1;
    EXPECT_NE(ChanceCsv(RunChance(plan, o), plan, o), first);
}

TEST(Random, DrawsArePinned) {
    // SplitMix64's published first output for a state of 0.
    EXPECT_EQ(splitMix64(0x9E3779B97F4A7C15ULL), 0xE220A8397B1DCDAFULL);
    TrialRandom a(7, 3);
    TrialRandom b(7, 3);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(a.normal(), b.normal());
    TrialRandom pinned(1, 0);
    EXPECT_DOUBLE_EQ(pinned.uniform(), 0.53246524338255163);
    EXPECT_DOUBLE_EQ(pinned.normal(), 1.6321839337774833);
}

// The drawn 1 + rate against the lognormal's closed-form mean and variance, and the drawn
// inflation against its normal: within 4 standard errors.
TEST_F(Trials, DrawsMatchTheirDistributions) {
    enter({{Box::txtBal, "1000"},
           {Box::txtYrs, "1"},
           {Box::txtInt, "7"},
           {Box::txtInf, "3"},
           {Box::txtRYrs, "0"}});
    ASSERT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
    const ChancePlan plan = PlanFromResults(ps, screen);
    ChanceOptions o;
    o.sdSaving = 0.2;
    o.sdInflation = 0.01;
    const int n = 40000;
    std::vector<double> x, f;
    for (int t = 0; t < n; ++t) {
        const TrialRates r = DrawTrialRates(plan, o, t);
        x.push_back(1 + r.interest[0]);
        f.push_back(r.inflation[0]);
        ASSERT_GT(x.back(), 0);
    }
    auto moments = [](const std::vector<double>& v) {
        const double mean = std::accumulate(v.begin(), v.end(), 0.0) / v.size();
        double var = 0;
        for (double e : v)
            var += (e - mean) * (e - mean);
        return std::pair{mean, var / (v.size() - 1)};
    };
    const double m = 1.07, s = 0.2;
    const auto [mean, var] = moments(x);
    EXPECT_NEAR(mean, m, 4 * s / std::sqrt(n));
    // The variance's standard error from the lognormal's fourth central moment.
    const double v = std::log1p(s * s / (m * m));
    const double mu = std::log(m) - v / 2;
    auto raw = [&](int k) { return std::exp(k * mu + k * k * v / 2); };
    const double mu4 = raw(4) - 4 * raw(3) * m + 6 * raw(2) * m * m - 3 * std::pow(m, 4);
    EXPECT_NEAR(var, s * s, 4 * std::sqrt((mu4 - std::pow(s, 4)) / n));
    const auto [fm, fv] = moments(f);
    EXPECT_NEAR(fm, 0.03, 4 * 0.01 / std::sqrt(n));
    EXPECT_NEAR(fv, 1e-4, 4 * 1e-4 * std::sqrt(2.0 / n));
}

// One year of withdrawing from a balance that earns nothing for sure before: the trial lasts
// exactly when the year's rate reaches the rate that ends it at zero, so the chance is the
// lognormal's tail beyond that rate.
TEST_F(Trials, OneYearChanceIsTheLognormalTail) {
    screen.select(Combo::comType, kNotTaxed);
    enter({{Box::txtBal, "10000"}, {Box::txtYrs, "0"}, {Box::txtRYrs, "1"}, {Box::txtRInt, "5"}});
    ASSERT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
    const ChancePlan plan = PlanFromResults(ps, screen);
    const double w = 853;
    auto endOf = [&](double rate) {
        double b = 10000;
        StepRetirementYear(b, w, rate / 12, 0, false);
        return b;
    };
    double lo = -0.5, hi = 0.5;
    for (int i = 0; i < 100; ++i)
        (endOf((lo + hi) / 2) < 0 ? lo : hi) = (lo + hi) / 2;
    ChanceOptions o;
    o.trials = 40000;
    o.sdRetirement = 0.1;
    o.withdrawal = w;
    const double v = std::log1p(0.01 / (1.05 * 1.05));
    const double z = (std::log1p(hi) - (std::log(1.05) - v / 2)) / std::sqrt(v);
    const double p = 0.5 * std::erfc(z / std::sqrt(2.0));
    ASSERT_GT(p, 0.2);
    ASSERT_LT(p, 0.8);
    const ChanceResult r = RunChance(plan, o);
    EXPECT_NEAR(static_cast<double>(r.lasted) / r.trials, p, 4 * std::sqrt(p * (1 - p) / o.trials));
}

// Each sustainable withdrawal lasts in at least its share of the trials when tested again, and
// one cent more a month does not.
// Each trial's end balance, in future and in today's dollars, is its last year's figure: their
// percentiles are the last year's, and a trial that ran out ends with 0 in both.
TEST_F(Trials, EndBalancesAreTheLastYearsInBothDollars) {
    const ChancePlan plan = worked();
    ChanceOptions o;
    o.trials = 1500;
    o.seed = 4;
    for (std::size_t keepAll : {std::size_t{64} << 20, std::size_t{0}}) {
        o.keepAllBytes = keepAll;
        const ChanceResult r = RunChance(plan, o);
        ASSERT_EQ(r.endBalanceToday.size(), 1500u);
        std::vector<double> future = r.endBalance;
        std::vector<double> today = r.endBalanceToday;
        std::sort(future.begin(), future.end());
        std::sort(today.begin(), today.end());
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(Percentile(future, kPercentiles[i]), r.bands.back().future[i]) << keepAll;
            EXPECT_EQ(Percentile(today, kPercentiles[i]), r.bands.back().today[i]) << keepAll;
        }
        for (std::size_t t = 0; t < r.runOutYear.size(); ++t) {
            if (r.runOutYear[t]) {
                EXPECT_EQ(r.endBalance[t], 0);
                EXPECT_EQ(r.endBalanceToday[t], 0);
            } else {
                EXPECT_LT(r.endBalanceToday[t], r.endBalance[t]); // inflation of 3 % a year
            }
        }
    }
}

TEST_F(Trials, SustainableWithdrawalsAreTheLargestThatLast) {
    const ChancePlan plan = worked();
    ChanceOptions o;
    o.trials = 2000;
    o.seed = 99;
    const ChanceResult r = RunChance(plan, o);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(kChances[i]);
        const int need = (kChances[i] * o.trials + 99) / 100;
        ChanceOptions again = o;
        again.withdrawal = r.sustainable[i];
        EXPECT_GE(RunChance(plan, again).lasted, need);
        again.withdrawal = r.sustainable[i] + 0.01;
        EXPECT_LT(RunChance(plan, again).lasted, need);
    }
    EXPECT_GT(r.sustainable[0], r.sustainable[3]);
}

TEST(Percentiles, IndexRule) {
    const std::vector<double> v = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    EXPECT_EQ(Percentile(v, 10), 2);
    EXPECT_EQ(Percentile(v, 25), 3); // floor(2.5)
    EXPECT_EQ(Percentile(v, 50), 6);
    EXPECT_EQ(Percentile(v, 90), 10);
    EXPECT_EQ(Percentile({4}, 90), 4);
}

class HistoryTrials : public EngineTest {
protected:
    // Interest 7 % in both periods and inflation 3, so that a file of 7 and 3 is the plan.
    ChancePlan plan(const char* savingYears, const char* retirementYears) {
        enter({{Box::txtBal, "100000"},
               {Box::txtDep, "100"},
               {Box::txtYrs, savingYears},
               {Box::txtInt, "7"},
               {Box::txtInf, "3"},
               {Box::txtRYrs, retirementYears},
               {Box::txtRInt, "7"},
               {Box::txtRTax, "20"}});
        EXPECT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
        return PlanFromResults(ps, screen);
    }
    static History file(int years, int crashAt = -1) {
        History h;
        for (int i = 0; i < years; ++i)
            h.years.push_back({1950.0 + i, i == crashAt ? -0.4 : 7 / 100.0, 3 / 100.0});
        return h;
    }
};

// A file of 7 % and 3 % every year is the plan's own rates read as history: the saving years
// are the plan's to the cent, the retirement years compound 7 % a year month by month, and
// today's dollars divide by 1.03 a year. The retirement years against a plain loop of months.
TEST_F(HistoryTrials, ConstantFileCompoundsInBothPeriodsAndDeflatesByPrices) {
    const ChancePlan cp = plan("10", "15");
    const History h = file(30);
    const double w0 = 0.9 * ps.VarWdr;
    for (Source source : {Source::EveryStart, Source::Bootstrap}) {
        SCOPED_TRACE(source == Source::EveryStart ? "every start" : "bootstrap");
        ChanceOptions o = still(40);
        o.source = source;
        o.history = &h;
        o.withdrawal = w0;
        const ChanceResult r = RunChance(cp, o);
        EXPECT_EQ(r.trials, source == Source::EveryStart ? 6 : 40);
        EXPECT_EQ(r.lasted, r.trials);
        ASSERT_EQ(r.bands.size(), 26u);
        double prices = 1;
        double b = ps.BalYr[10];
        double w = w0;
        const double g = std::pow(1.07, 1.0 / 12) - 1;
        for (std::size_t y = 1; y <= 25; ++y) {
            prices *= 1.03;
            if (y > 10) {
                for (int m = 0; m < 12; ++m)
                    b = b * (1 + g) - w;
                w *= 1.03;
            }
            const double future = y <= 10 ? ps.BalYr[y] : b;
            for (int i = 0; i < 5; ++i) {
                EXPECT_NEAR(r.bands[y].future[i], future, 0.005) << "year " << y;
                EXPECT_NEAR(r.bands[y].today[i], future / prices, 0.005) << "year " << y;
            }
        }
    }
}

// A plan of one year, saving or retiring, with no deposit and no withdrawal: a year of
// -43.84 % from the file leaves 56.16 % of the balance in either period.
TEST_F(HistoryTrials, AYearLosesItsReturnInEitherPeriod) {
    History h;
    h.years.push_back({2008, -0.4384, 0.001});
    for (const auto& [saving, retiring] : {std::pair{"1", "0"}, {"0", "1"}}) {
        SCOPED_TRACE(saving[0] == '1' ? "saving" : "retirement");
        screen.select(Combo::comType, kNotTaxed);
        enter({{Box::txtBal, "10000"},
               {Box::txtDep, "0"},
               {Box::txtYrs, saving},
               {Box::txtInt, "7"},
               {Box::txtInf, "3"},
               {Box::txtRYrs, retiring},
               {Box::txtRInt, "7"}});
        ASSERT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
        ChanceOptions o = still(50);
        o.source = Source::EveryStart;
        o.history = &h;
        o.withdrawal = 0;
        const ChanceResult r = RunChance(PlanFromResults(ps, screen), o);
        ASSERT_EQ(r.bands.size(), 2u);
        EXPECT_EQ(cents(r.bands[1].future[2]), 561600);
        EXPECT_EQ(cents(r.bands[1].today[2]), cents(5616 / 1.001));
    }
}

// A year that loses money is taxed nothing, never refunded: in a Fully Taxed plan, the year's
// end balance is the untaxed step's, in saving (tax on the year's interest) and in retirement
// (tax on each month's interest).
TEST_F(HistoryTrials, AYearThatLosesMoneyIsTaxedNothing) {
    History h;
    h.years.push_back({1974, -0.26, 0.11});
    for (const auto& [saving, retiring] : {std::pair{"1", "0"}, {"0", "1"}}) {
        const bool inSaving = saving[0] == '1';
        SCOPED_TRACE(inSaving ? "saving" : "retirement");
        screen.select(Combo::comType, kFullyTaxed);
        enter({{Box::txtBal, "50000"},
               {Box::txtDep, "100"},
               {Box::txtYrs, saving},
               {Box::txtInt, "7"},
               {Box::txtTax, "30"},
               {Box::txtInf, "3"},
               {Box::txtRYrs, retiring},
               {Box::txtRInt, "7"},
               {Box::txtRTax, "30"}});
        ASSERT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
        const ChancePlan cp = PlanFromResults(ps, screen);
        ASSERT_GT(inSaving ? cp.tax[1] : cp.retirementTax, 0);
        ChanceOptions o = still(50);
        o.source = Source::EveryStart;
        o.history = &h;
        o.withdrawal = 0;
        const ChanceResult r = RunChance(cp, o);
        double untaxed = 50000;
        if (inSaving)
            StepSavingYear(untaxed, cp.deposit[1], cp.depositMonth, -0.26, 0);
        else
            StepRetirementYear(untaxed, 0, std::pow(0.74, 1.0 / 12) - 1, 0, true);
        ASSERT_EQ(r.bands.size(), 2u);
        EXPECT_EQ(cents(r.bands[1].future[2]), cents(untaxed));
    }
}

// A made-up file of eight years for a plan of five years of withdrawing: the worst starting
// year and its sustainable withdrawal by hand, in closed form year by year. A year of return R
// paid monthly at g = (1 + R)^(1/12) - 1 turns a balance B and a monthly withdrawal w into
// B (1 + R) - w R / g; the withdrawal grows by the year's inflation. The sustainable W leaves
// 0 at the end: W = B0 prod(1 + R) / sum over years of (R / g) x (inflation growth before it)
// x (return growth after it).
TEST_F(HistoryTrials, WorstStartingYearByHand) {
    const double returns[8] = {12, -25, -10, 8, 20, 5, -3, 15};
    const double prices[8] = {3, 2, 1, 4, 6, 2, 3, 2};
    History h;
    for (int i = 0; i < 8; ++i)
        h.years.push_back({2000.0 + i, returns[i] / 100, prices[i] / 100});
    auto byHand = [&](int s) {
        double grown = 1;
        double sum = 0;
        for (int y = 0; y < 5; ++y) {
            const double r = returns[s + y] / 100;
            const double g = std::pow(1 + r, 1.0 / 12) - 1;
            double weight = r / g;
            for (int j = 0; j < y; ++j)
                weight *= 1 + prices[s + j] / 100;
            for (int j = y + 1; j < 5; ++j)
                weight *= 1 + returns[s + j] / 100;
            sum += weight;
            grown *= 1 + r;
        }
        return 100000 * grown / sum;
    };
    double worst = byHand(0);
    int worstStart = 0;
    for (int s = 1; s < 4; ++s)
        if (byHand(s) < worst) worst = byHand(s), worstStart = s;
    // The crash of the second year, first: 2001, at $1,248.39 a month.
    ASSERT_EQ(worstStart, 1);
    EXPECT_NEAR(worst, 1248.39, 0.005);

    screen.select(Combo::comType, kNotTaxed);
    enter({{Box::txtBal, "100000"},
           {Box::txtYrs, "0"},
           {Box::txtInf, "3"},
           {Box::txtRYrs, "5"},
           {Box::txtRInt, "5"}});
    ASSERT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
    ChanceOptions o = still(50);
    o.source = Source::EveryStart;
    o.history = &h;
    const ChanceResult r = RunChance(PlanFromResults(ps, screen), o);
    ASSERT_EQ(r.trials, 4);
    EXPECT_EQ(r.worstStart, 2001);
    EXPECT_NEAR(r.worst, worst, 0.01);
    EXPECT_LE(r.worst, worst + 0.005);
    // The worst case is the sustainable withdrawal of every trial.
    o.withdrawal = r.worst;
    EXPECT_EQ(RunChance(PlanFromResults(ps, screen), o).lasted, 4);
    o.withdrawal = r.worst + 0.01;
    EXPECT_EQ(RunChance(PlanFromResults(ps, screen), o).failedStarts, std::vector<double>{2001});
}

TEST_F(HistoryTrials, ACrashFirstFailsWhereTheSameCrashLastDoesNot) {
    const ChancePlan cp = plan("0", "20");
    ChanceOptions o = still(50);
    o.source = Source::EveryStart;
    o.withdrawal = 0.9 * ps.VarWdr;
    const History first = file(20, 0);
    const History last = file(20, 19);
    o.history = &first;
    const ChanceResult early = RunChance(cp, o);
    ASSERT_EQ(early.trials, 1);
    EXPECT_EQ(early.lasted, 0);
    EXPECT_EQ(early.failedStarts, std::vector<double>{1950});
    EXPECT_GT(early.runOutYear[0], 0);
    o.history = &last;
    const ChanceResult late = RunChance(cp, o);
    EXPECT_EQ(late.lasted, 1);
    EXPECT_TRUE(late.failedStarts.empty());
}

TEST_F(HistoryTrials, AFileTooShortOrMissingRunsNoTrial) {
    const ChancePlan cp = plan("10", "15");
    const History h = file(24);
    ChanceOptions o = still(50);
    o.source = Source::EveryStart;
    o.history = &h;
    EXPECT_EQ(RunChance(cp, o).trials, 0);
    o.source = Source::Bootstrap;
    o.history = nullptr;
    EXPECT_EQ(RunChance(cp, o).trials, 0);
}

TEST_F(Trials, CancelShowsNothing) {
    const ChancePlan plan = worked();
    std::atomic<bool> cancel{true};
    const ChanceResult r = RunChance(plan, ChanceOptions{}, &cancel);
    EXPECT_TRUE(r.cancelled);
    EXPECT_TRUE(r.bands.empty());
    EXPECT_EQ(r.trials, 0);
}

// The progress of a long run, on two threads, with the percentiles narrowed pass after pass
// and then under guardrails: it is told often enough for a window to show it moving (once per
// tenth of a second at least, counted over the run), it never moves back however many passes
// the run turns out to take, and it reaches its total only at the end.
TEST_F(Trials, ProgressIsToldThroughoutALongRun) {
    const ChancePlan plan = worked();
    for (SpendingRule rule : {SpendingRule::Inflation, SpendingRule::Guardrails}) {
        ChanceOptions o;
        o.trials = rule == SpendingRule::Guardrails ? 4000 : 40000;
        o.threads = 2;
        o.keepAllBytes = 0;
        o.rule = rule;
        int calls = 0;
        std::int64_t last = 0, lastTotal = 1;
        bool within = true; // never beyond the total, never back
        bool early = false; // the whole told before the end
        const auto start = std::chrono::steady_clock::now();
        const ChanceResult r = RunChance(plan, o, nullptr, [&](std::int64_t done, std::int64_t t) {
            ++calls;
            early = early || last == lastTotal;
            within = within && t > 0 && done <= t && done * lastTotal >= last * t;
            last = done;
            lastTotal = t;
        });
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::steady_clock::now() - start)
                            .count();
        EXPECT_FALSE(r.cancelled);
        EXPECT_TRUE(within);
        EXPECT_FALSE(early);
        EXPECT_EQ(last, lastTotal);
        EXPECT_GE(calls * 100, ms) << calls << " calls in " << ms << " ms";
    }
}

} // namespace
} // namespace nestwise::test
