// SPDX-License-Identifier: GPL-3.0-or-later
// The trials' year steps, eight trials side by side, against the engine's own year steps to the
// last bit on random rate paths, for every deposit frequency and both ways of taxing; the plain
// running-out comparison against rounding to the cent on the half-cent boundaries; and whole
// trials of every plan type and frequency, replayed from their drawn rates through the
// engine's steps.
#include "TrialSteps.h"
#include "Chance.h"
#include "DepositFrequency.h"
#include "Projections.h"
#include "WorkedPlan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>

namespace nestwise::chance {
namespace {

constexpr int K = 8;

// Bitwise, so that -0.0 against +0.0 or two NaNs of different payloads would show.
std::uint64_t bitsOf(double x) {
    std::uint64_t u;
    std::memcpy(&u, &x, sizeof u);
    return u;
}

class SavingSteps : public ::testing::TestWithParam<double> {};

TEST_P(SavingSteps, BlockIsTheEnginesYear) {
    bool months[13];
    DepositMonths(GetParam(), months);
    std::mt19937_64 g(17);
    std::uniform_real_distribution<double> rate(-0.6, 0.6), tax(0, 0.5), start(-5e4, 5e5);
    for (int path = 0; path < 100; ++path) {
        double block[K], alone[K], growth[K], taxRate[K];
        const double deposit = path % 5 == 0 ? 0 : start(g) / 100;
        for (int k = 0; k < K; ++k)
            block[k] = alone[k] = start(g);
        for (int year = 1; year <= 40; ++year) {
            double yearly[K];
            for (int k = 0; k < K; ++k) {
                yearly[k] = rate(g);
                taxRate[k] = k % 3 == 0 ? 0 : tax(g);
                growth[k] = SavingGrowth(yearly[k]);
                StepSavingYear(alone[k], deposit, months, yearly[k], taxRate[k]);
            }
            SavingYears<K>(block, deposit, months, growth, taxRate);
            for (int k = 0; k < K; ++k)
                ASSERT_EQ(bitsOf(block[k]), bitsOf(alone[k]))
                    << "path " << path << " year " << year << " trial " << k;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryInterval, SavingSteps, ::testing::Values(1, 2, 3, 4, 6, 12));

// The engine's months of a retirement year, as its watcher sees them.
struct Months : MonthObserver {
    double b[12] = {};
    void savingMonth(const ProjectedMonth&) override {}
    void retirementMonth(const ProjectedMonth& m, bool) override { b[m.month - 1] = m.balance; }
};

class RetirementSteps : public ::testing::TestWithParam<bool> {};

TEST_P(RetirementSteps, BlockIsTheEnginesYearMonthByMonth) {
    const bool taxesOnInterest = GetParam();
    std::mt19937_64 g(29);
    std::uniform_real_distribution<double> monthly(-0.05, 0.05), tax(0, 0.5), start(-1e4, 1e6),
        withdrawal(-2e3, 8e3);
    for (int path = 0; path < 100; ++path) {
        double block[K], alone[K], out[K], rate[K], taxRate[K], got[12][K];
        for (int k = 0; k < K; ++k)
            block[k] = alone[k] = start(g);
        for (int year = 1; year <= 40; ++year) {
            Months engine[K];
            for (int k = 0; k < K; ++k) {
                rate[k] = monthly(g);
                taxRate[k] = k % 3 == 0 ? 0 : tax(g);
                out[k] = withdrawal(g);
                StepRetirementYear(alone[k], out[k], rate[k], taxRate[k], taxesOnInterest,
                                   &engine[k], year);
            }
            RetirementYears<K>(block, out, rate, taxRate, taxesOnInterest, got);
            for (int k = 0; k < K; ++k) {
                for (int m = 0; m < 12; ++m)
                    ASSERT_EQ(bitsOf(got[m][k]), bitsOf(engine[k].b[m]))
                        << "path " << path << " year " << year << " month " << m + 1;
                ASSERT_EQ(bitsOf(block[k]), bitsOf(alone[k]));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(, RetirementSteps, ::testing::Bool(), [](const auto& info) {
    return info.param ? "TaxOnInterest" : "TaxOnWithdrawals";
});

// The plain comparison gives what rounding to the cent gives: on 200 doubles either side of
// the half cent below zero (and of the next half cents, and of the half cent above zero),
// where the product with 100 lands on -0.5 or just off it, and at the edges of the doubles.
TEST(RunsOut, IsRoundingBelowZero) {
    auto rule = [](double b) { return std::round(b * 100) < 0; };
    std::vector<double> values{0.0,
                               -0.0,
                               -std::numeric_limits<double>::denorm_min(),
                               -std::numeric_limits<double>::max(),
                               std::numeric_limits<double>::max(),
                               -std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (double half : {-0.005, -0.015, -1.005, 0.005}) {
        double v = half;
        for (int i = 0; i < 200; ++i)
            v = std::nextafter(v, 0.0);
        for (int i = 0; i < 400; ++i) {
            values.push_back(v);
            v = std::nextafter(v, -2.0);
        }
    }
    int out = 0;
    int onTheHalf = 0;
    for (double b : values) {
        ASSERT_EQ(RunsOut(b), rule(b)) << std::hexfloat << b;
        out += RunsOut(b);
        onTheHalf += b * 100 == -0.5;
    }
    EXPECT_GT(onTheHalf, 0); // the product reaches -0.5 itself
    EXPECT_GT(out, 0);       // and both sides of it are met
    EXPECT_LT(out, static_cast<int>(values.size()) - 400);
}

// Whole trials of every plan type and frequency against a replay of each trial's drawn rates
// and monthly growths through the engine's year steps: 37 trials, so that blocks of eight and a
// remainder run.
using PlanCase = std::tuple<std::string_view, std::string_view, bool>;
class WholeTrials : public ::testing::TestWithParam<PlanCase> {};

TEST_P(WholeTrials, AreTheEnginesStepsOnTheirRates) {
    const auto [type, frequency, varied] = GetParam();
    PlanState ps;
    InitPlanState(ps);
    InMemoryScreen screen(ps);
    test::enterPlanOfEveryKind(ps, screen, type, frequency, varied);
    ASSERT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
    const ChancePlan plan = PlanFromResults(ps, screen);
    ChanceOptions o;
    o.trials = 37;
    o.seed = 3;
    o.sdSaving = 0.25; // wide enough that some trials run out
    o.sdRetirement = 0.2;
    o.threads = 3;
    for (SpendingRule rule : {SpendingRule::Inflation, SpendingRule::Fixed}) {
        o.rule = rule;
        const ChanceResult r = RunChance(plan, o);
        const double first =
            rule == SpendingRule::Fixed ? plan.fixedWithdrawal : plan.variableWithdrawal;
        int ranOut = 0;
        for (int t = 0; t < o.trials; ++t) {
            const TrialRates rates = DrawTrialRates(plan, o, t);
            double b = plan.startBalance;
            double w = first;
            int runOut = 0;
            for (int y = 1; y <= plan.years(); ++y) {
                const double i = rates.interest[static_cast<std::size_t>(y - 1)];
                if (y <= plan.savingYears) {
                    // The drawn monthly growth compounds to the drawn rate, up to rounding.
                    const double g = rates.growth[static_cast<std::size_t>(y - 1)];
                    EXPECT_NEAR(std::pow(1 + g, 12), 1 + i, 1e-14 * (1 + i)) << "trial " << t;
                    StepSavingYearAtGrowth(b, plan.deposit[static_cast<std::size_t>(y)],
                                           plan.depositMonth, g,
                                           i < 0 ? 0 : plan.tax[static_cast<std::size_t>(y)]);
                    if (!runOut && std::round(b * 100) < 0) runOut = y;
                    continue;
                }
                Months months;
                StepRetirementYear(b, w, i / 12, i < 0 ? 0 : plan.retirementTax,
                                   plan.taxesOnInterest, &months, y);
                for (double m : months.b)
                    if (!runOut && std::round(m * 100) < 0) runOut = y;
                if (rule == SpendingRule::Inflation)
                    w = w * (1 + rates.inflation[static_cast<std::size_t>(y - 1)]);
            }
            const auto at = static_cast<std::size_t>(t);
            EXPECT_EQ(r.runOutYear[at], runOut) << "trial " << t;
            EXPECT_EQ(bitsOf(r.endBalance[at]), bitsOf(runOut ? 0 : b)) << "trial " << t;
            ranOut += runOut != 0;
        }
        if (rule == SpendingRule::Inflation) {
            EXPECT_GT(ranOut, 0);
        }
    }
}

std::string planName(const ::testing::TestParamInfo<PlanCase>& info) {
    const auto& [type, frequency, varied] = info.param;
    const std::string name = type == kTaxDeferred ? "TaxDeferred"
                             : type == kNotTaxed  ? "NotTaxed"
                                                  : "FullyTaxed";
    return name + "_" + std::string(frequency) + "PerYear" + (varied ? "_Varied" : "");
}

INSTANTIATE_TEST_SUITE_P(, WholeTrials,
                         ::testing::Combine(::testing::ValuesIn(kPlanTypes),
                                            ::testing::ValuesIn(frequencyTexts()),
                                            ::testing::Bool()),
                         planName);

} // namespace
} // namespace nestwise::chance
