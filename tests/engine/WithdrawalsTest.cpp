// SPDX-License-Identifier: GPL-3.0-or-later
// The withdrawal projection: worked figures, its checks, and the variable-withdrawal solver.
#include "EngineFixture.h"
#include "Messages.h"

#include <cmath>
#include <ostream>

namespace nestwise::test {
namespace {

using Withdrawals = EngineTest;

TEST_F(Withdrawals, WorkedFiguresTaxDeferred) {
    enterWorkedPlan();
    computeAll();
    ASSERT_TRUE(ps.Prompt.empty()) << ps.Prompt;
    EXPECT_EQ(box(Box::txtFxdWdr), "$2,075.98");
    EXPECT_EQ(box(Box::txtVarWdr), "$1,580.23");
    EXPECT_EQ(box(Box::txtTrueWdr), "$601.52");
    // The total is built from the unrounded monthly amount: 300 months at the shown 2,075.98 would
    // be 622,794.00, but 622,793.63 is expected here, in cents.
    EXPECT_EQ(std::llround(ps.TotFxdWdr * 100), 62279363);
    EXPECT_NEAR(ps.RBalYr[25], 0, 1e-6);
    EXPECT_NEAR(ps.CumWdrYr[25], ps.CumWdrYr[24] + ps.WdrYr[25], 1e-9);
    // The variable amount stays the same within a year and rises between years, so the first
    // year's sum is twelve times VarWdr.
    EXPECT_NEAR(ps.WdrYr[1], 12 * ps.VarWdr, 1e-9);
    // The tax falls on the withdrawals of a tax-deferred plan.
    EXPECT_NEAR(ps.RTaxYr[1], 0.3 * ps.WdrYr[1], 1e-9);
    EXPECT_FALSE(ps.RecalcNeeded);
}

// The savings end at the same balance as in the tax-deferred plan. The difference lies in
// retirement, where the 30 % tax falls on the interest earned instead of the withdrawals.
TEST_F(Withdrawals, WorkedFiguresFullyTaxed) {
    enterWorkedPlan();
    screen.select(Combo::comType, kFullyTaxed);
    computeAll();
    ASSERT_TRUE(ps.Prompt.empty()) << ps.Prompt;
    EXPECT_EQ(box(Box::txtEndBal), "$293,723.81");
    EXPECT_EQ(box(Box::txtFxdWdr), "$1,700.01");
    EXPECT_EQ(box(Box::txtVarWdr), "$1,255.63");
    EXPECT_EQ(box(Box::txtTrueWdr), "$682.80");
    EXPECT_NEAR(ps.RBalYr[25], 0, 1e-6);
    EXPECT_NEAR(ps.RTaxYr[1], 0.3 * ps.RIntEarnYr[1], 1e-9);
}

// Without inflation the variable amount has nothing to rise by and equals the fixed one. Only the
// tax then separates buying power from it: 2,075.98 * 0.7 = 1,453.19.
TEST_F(Withdrawals, WorkedFiguresWithoutInflation) {
    enterWorkedPlan();
    enter({{Box::txtInf, "0"}});
    computeAll();
    EXPECT_EQ(box(Box::txtTrueWorth), box(Box::txtEndBal));
    EXPECT_EQ(box(Box::txtFxdWdr), "$2,075.98");
    EXPECT_EQ(box(Box::txtVarWdr), "$2,075.98");
    EXPECT_DOUBLE_EQ(ps.VarWdr, ps.FxdWdr);
    EXPECT_EQ(box(Box::txtTrueWdr), "$1,453.19");
}

TEST_F(Withdrawals, RetirementYearsTrueWorth) {
    enterWorkedPlan();
    computeAll();
    // TrueWorth / EndBal carries over the loss of value from the years of saving; three years of
    // retirement at 3 % add a factor of 0.97 each.
    const double factor = std::pow(0.97, 3) * ps.TrueWorth / ps.EndBal;
    EXPECT_DOUBLE_EQ(ps.RWorthYr[3], factor * ps.RBalYr[3]);
}

// An empty entry and "0" must act alike. Zero years is a valid run, not a failure, so the results
// are written as zeros and RecalcNeeded goes down.
TEST_F(Withdrawals, NoYearsOfWithdrawingGiveZeros) {
    for (const char* years : {"", "0"}) {
        InitPlanState(ps);
        enterWorkedPlan();
        enter({{Box::txtRYrs, years}});
        computeAll();
        EXPECT_TRUE(ps.Prompt.empty());
        EXPECT_EQ(ps.FxdWdr, 0);
        EXPECT_EQ(ps.VarWdr, 0);
        EXPECT_EQ(ps.TrueWdr, 0);
        EXPECT_EQ(ps.TotFxdWdr, 0);
        EXPECT_EQ(box(Box::txtVarWdr), "$0.00");
        EXPECT_FALSE(ps.RecalcNeeded);
    }
}

// 100000 over 10 * 12 = 120 months is 833.33. With no years of saving the entered balance goes
// straight into retirement.
TEST_F(Withdrawals, NoInterestSpreadsTheBalanceEvenly) {
    enter({{Box::txtBal, "100000"}, {Box::txtRYrs, "10"}});
    computeAll();
    EXPECT_EQ(box(Box::txtFxdWdr), "$833.33");
    EXPECT_EQ(box(Box::txtVarWdr), "$833.33");
    EXPECT_NEAR(ps.RBalYr[10], 0, 1e-6);
}

// The variable amount first rises in the second year, so with one year the 9 % does not come into
// it.
TEST_F(Withdrawals, OneYearVariableEqualsFixedWhateverTheInflation) {
    enter({{Box::txtBal, "50000"}, {Box::txtRYrs, "1"}, {Box::txtRInt, "6"}, {Box::txtInf, "9"}});
    computeAll();
    EXPECT_NEAR(ps.VarWdr, ps.FxdWdr, 1e-9);
}

// Neither a balance nor a deposit is entered, so EndBal is 0 and the ratio TrueWorth / EndBal
// would be 0 / 0. The buying power must still come out as 0.
TEST_F(Withdrawals, ZeroBalanceGivesZeroAmounts) {
    enter({{Box::txtRYrs, "5"}, {Box::txtRInt, "6"}, {Box::txtInf, "4"}, {Box::txtYrs, "2"}});
    computeAll();
    ASSERT_TRUE(ps.Prompt.empty()) << ps.Prompt;
    EXPECT_EQ(ps.FxdWdr, 0);
    EXPECT_EQ(ps.VarWdr, 0);
    EXPECT_EQ(ps.TrueWdr, 0);
    EXPECT_EQ(box(Box::txtTrueWdr), "$0.00");
}

TEST_F(Withdrawals, RothPlanBuyingPowerIsUntaxed) {
    enterWorkedPlan();
    screen.select(Combo::comType, kNotTaxed);
    enter({{Box::txtRTax, ""}});
    computeAll();
    EXPECT_DOUBLE_EQ(ps.TrueWdr, ps.VarWdr * ps.TrueWorth / ps.EndBal);
}

// A computation writes txtTrueWdr, a box where typing raises EstChanged. The flag has to come out
// as it went in, so the test tries it down and then up.
TEST_F(Withdrawals, RewritingBuyingPowerIsNotAChangeOfTheEstimates) {
    enterWorkedPlan();
    ps.EstChanged = false;
    computeAll();
    EXPECT_FALSE(ps.EstChanged);
    ps.EstChanged = true;
    ps.RecalcNeeded = true;
    computeAll();
    EXPECT_TRUE(ps.EstChanged);
}

// The balance at the end falls in a straight line as the first withdrawal grows, so two trial
// amounts are enough to find where it reaches zero.
TEST(SolveVarWdr, EmptiesTheBalanceFromTwoTrials) {
    for (bool fullyTaxed : {false, true}) {
        PlanState ps;
        ps.EndBal = 250000;
        ps.WdrYrs = 30;
        ps.RIntRate = 0.06;
        ps.RTaxRate = 0.25;
        ps.InfRate = 0.04;
        // Not the exact level amount, which is about 1,498.88 without tax, so the solver has to
        // reach its answer without an exact figure here.
        ps.FxdWdr = 1400;
        SolveVarWdr(ps, fullyTaxed);
        // Run the retirement with the answer; the balance must end at zero.
        double b = ps.EndBal;
        double w = ps.VarWdr;
        for (int g = 1; g <= 30; ++g) {
            for (int m = 0; m < 12; ++m) {
                // Retirement interest is a plain twelfth of the yearly rate, 0.06 / 12 = 0.005,
                // unlike the twelfth root used while saving. It is worked out before the month's
                // withdrawal is taken.
                const double interest = 0.005 * b;
                b += interest - (fullyTaxed ? 0.25 * interest : 0) - w;
            }
            w *= 1.04;
        }
        EXPECT_NEAR(b, 0, 1e-6) << fullyTaxed;
    }
}

class WithdrawalChecks : public EngineTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(WithdrawalChecks, ReportFirstFailureAndFocusTheEntry) {
    enterWorkedPlan();
    enter(GetParam().entries);
    // The savings have to pass first, or a message left by them could be mistaken for one from the
    // withdrawals.
    ComputeSavings(ps, screen);
    ASSERT_TRUE(ps.Prompt.empty()) << ps.Prompt;
    ComputeWithdrawals(ps, screen);
    expectStoppedAt(GetParam().message, GetParam().focus);
    EXPECT_TRUE(ps.RecalcNeeded);
}

const std::string kPercent(msg::kInvalidPercent);

// The first and third rows spoil a later entry too, and the focus shows that the earlier check
// wins. 0.7 is refused as below one: rates are typed as percentages, not as fractions.
INSTANTIATE_TEST_SUITE_P(
    Steps, WithdrawalChecks,
    ::testing::Values(CheckCase{"Years",
                                {{Box::txtRYrs, "7.5"}, {Box::txtRInt, "x"}},
                                std::string(msg::kFullYearsOnly),
                                Box::txtRYrs},
                      CheckCase{"YearsRange",
                                {{Box::txtRYrs, "-2"}},
                                std::string(msg::kInvalidYears),
                                Box::txtRYrs},
                      CheckCase{"Interest",
                                {{Box::txtRInt, "0.7"}, {Box::txtRTax, "x"}},
                                std::string(msg::kPercentBelowOne),
                                Box::txtRInt},
                      CheckCase{"Tax", {{Box::txtRTax, "30%"}}, kPercent, Box::txtRTax}),
    [](const auto& info) { return std::string(info.param.name); });

// Amounts a double holds whose projection it does not: F2 stops with one message at the amount
// at fault, shows no result, and no box ever reads NaN or Infinity.
struct TooLargeCase {
    const char* name;
    std::vector<std::pair<Box, std::string>> entries;
    Box focus;
    bool savingsShown; // the savings results were finite and are shown
};

// Names the case in test output instead of a dump of its bytes.
void PrintTo(const TooLargeCase& c, std::ostream* os) {
    *os << c.name;
}

class FiguresTooLarge : public EngineTest, public ::testing::WithParamInterface<TooLargeCase> {};

TEST_P(FiguresTooLarge, StopAtTheAmountAndShowNoResult) {
    enterWorkedPlan();
    enter(GetParam().entries);
    computeAll();
    EXPECT_EQ(ps.Prompt, msg::kFiguresTooLarge);
    EXPECT_EQ(screen.lastPrompt(), msg::kFiguresTooLarge);
    // A run covers both the savings and the withdrawals, so a failure in the savings must not
    // bring a second message from the withdrawals.
    EXPECT_EQ(screen.promptCount(), 1);
    EXPECT_EQ(boxName(screen.focus()), boxName(GetParam().focus));
    EXPECT_TRUE(ps.RecalcNeeded);
    EXPECT_EQ(box(Box::txtEndBal).empty(), !GetParam().savingsShown);
    for (Box b : {Box::txtFxdWdr, Box::txtVarWdr, Box::txtTrueWdr})
        EXPECT_EQ(box(b), "") << boxName(b);
    // Looks at the boxes by number, which needs the Box values to run from 0 to kBoxCount - 1
    // without gaps.
    for (int b = 0; b < kBoxCount; ++b) {
        const std::string shown = box(static_cast<Box>(b));
        EXPECT_EQ(shown.find("NaN"), std::string::npos) << shown;
        EXPECT_EQ(shown.find("Inf"), std::string::npos) << shown;
    }
}

// 1 followed by 308 zeros still fits a double, whose largest value is about 1.797e308, but leaves
// little room for growth.
const std::string k10e308 = "1" + std::string(308, '0');

INSTANTIATE_TEST_SUITE_P(
    Amounts, FiguresTooLarge,
    ::testing::Values(
        // A balance of 309 digits grows past the largest double while saving.
        TooLargeCase{"Balance", {{Box::txtBal, k10e308}}, Box::txtBal, false},
        TooLargeCase{"BalanceWithGrouping",
                     {{Box::txtBal, "$17" + std::string(307, '0')}},
                     Box::txtBal,
                     false},
        // Deposits larger than the balance: the deposit is at fault.
        TooLargeCase{"Deposit", {{Box::txtDep, "1" + std::string(306, '0')}}, Box::txtDep, false},
        // No years of saving: the balance is finite, retirement takes it past the largest double.
        TooLargeCase{
            "Retirement", {{Box::txtYrs, "0"}, {Box::txtBal, k10e308}}, Box::txtBal, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Twenty one-year steps of 3 % give the same true worth as a fixed 3 %. The withdrawals take
// inflation only as a single rate, so they refuse the marker as a percentage.
TEST_F(Withdrawals, VariedInflationPassesSavingsButNotWithdrawals) {
    enterWorkedPlan();
    for (int c = 1; c <= 20; ++c)
        ps.InfVarList[c] = "              3  1";
    enter({{Box::txtInf, "Varied"}});
    ComputeSavings(ps, screen);
    EXPECT_TRUE(ps.Prompt.empty());
    EXPECT_EQ(box(Box::txtTrueWorth), "$159,725.34");
    ComputeWithdrawals(ps, screen);
    EXPECT_EQ(ps.Prompt, kPercent);
    EXPECT_EQ(screen.focus(), Box::txtInf);
}

} // namespace
} // namespace nestwise::test
