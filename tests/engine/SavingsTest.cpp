// SPDX-License-Identifier: GPL-3.0-or-later
// The savings projection: worked figures, every check with its message and focus, and the
// expansion of schedules into per-year tables.
#include "EngineFixture.h"
#include "Format.h"
#include "Messages.h"

#include <cmath>
#include <ostream>

namespace nestwise::test {
namespace {

using Savings = EngineTest;

// The figures can be followed by hand: 10000 * 1.12 = 11200, and one year of 3 % inflation leaves
// 11200 * 0.97 = 10864. In the fully taxed run 25 % of the 1200 interest, 300, comes off first, so
// 10900 remains, worth 10573.
TEST_F(Savings, WorkedFigures) {
    enter({{Box::txtBal, "10000"}, {Box::txtYrs, "1"}, {Box::txtInt, "12"}, {Box::txtInf, "3"}});
    ComputeSavings(ps, screen);
    EXPECT_EQ(box(Box::txtEndBal), "$11,200.00");
    EXPECT_EQ(box(Box::txtTrueWorth), "$10,864.00");

    screen.select(Combo::comType, kFullyTaxed);
    enter({{Box::txtTax, "25"}});
    ComputeSavings(ps, screen);
    EXPECT_NEAR(ps.IntEarnYr[1], 1200, 1e-9);
    EXPECT_NEAR(ps.TaxPaidYr[1], 300, 1e-9);
    EXPECT_EQ(box(Box::txtEndBal), "$10,900.00");
    EXPECT_EQ(box(Box::txtTrueWorth), "$10,573.00");
}

// DepYr holds what goes in per month, DepAmtYr the single deposit. Weekly deposits of 100 make 100
// * 52 / 12 = 433.33 a month, and twelve such months give back the 5200 of the year.
TEST_F(Savings, WeeklyDepositsAreGatheredIntoMonths) {
    enter({{Box::txtDep, "100"}, {Box::txtYrs, "1"}});
    screen.select(Combo::comFreq, "52");
    ComputeSavings(ps, screen);
    EXPECT_DOUBLE_EQ(ps.DepYr[1], 433.3333333333333);
    EXPECT_DOUBLE_EQ(ps.DepAmtYr[1], 100);
    EXPECT_NEAR(ps.TotDep, 5200, 1e-9);
    EXPECT_DOUBLE_EQ(ps.DepInterval, 0.25);
}

TEST_F(Savings, WorkedPlanWithGrowingDeposits) {
    enterWorkedPlan();
    ComputeSavings(ps, screen);
    EXPECT_TRUE(ps.Prompt.empty());
    EXPECT_DOUBLE_EQ(ps.DepAmtYr[2], 208);
    EXPECT_EQ(box(Box::txtEndBal), "$293,723.81");
    EXPECT_EQ(box(Box::txtTrueWorth), "$159,725.34");
    EXPECT_DOUBLE_EQ(ps.EndBal, ps.BalYr[20]);
    EXPECT_DOUBLE_EQ(ps.StartBal, 10000);
    EXPECT_DOUBLE_EQ(ps.SavBal, 0);
    // The true-worth factor is a running product of (1 - rate).
    EXPECT_DOUBLE_EQ(ps.InfYr[2], 0.97 * 0.97);
    // 0.97 to the 20th power is about 0.5438, which turns 293,723.81 into 159,725.34.
    EXPECT_DOUBLE_EQ(ps.TrueWorth, ps.EndBal * std::pow(0.97, 20));
    EXPECT_TRUE(ps.RecalcNeeded) << "the savings projection alone never clears the flag";
}

// Deposit months by frequency, seen through the total deposited in a year.
struct FrequencyCase {
    std::string freq;
    // Months from one deposit to the next; below 1, several deposits fall into one month.
    double interval;
    double deposits; // deposit months in the year
};

// Names the case in test output instead of a dump of its bytes.
void PrintTo(const FrequencyCase& c, std::ostream* os) {
    *os << "frequency " << c.freq;
}
class SavingsFrequency : public EngineTest, public ::testing::WithParamInterface<FrequencyCase> {};

// Checks the yearly total first, then rebuilds the end balance month by month without the engine,
// so a deposit placed in the wrong month shows even when the total is right.
TEST_P(SavingsFrequency, DepositsFallInTheirMonths) {
    enter({{Box::txtDep, "100"}, {Box::txtYrs, "1"}, {Box::txtInt, "12"}});
    screen.select(Combo::comFreq, GetParam().freq);
    ComputeSavings(ps, screen);
    EXPECT_DOUBLE_EQ(ps.DepInterval, GetParam().interval);
    EXPECT_NEAR(ps.TotDep, 100 * GetParam().deposits, 1e-9);

    // An independent run of the months: interest accrues from the month a deposit is made.
    const double g = std::pow(1.12, 1.0 / 12) - 1;
    double b = 0;
    for (int m = 1; m <= 12; ++m) {
        // Month 1 has a deposit at every frequency, as m + 11 is then 12, which 3, 6 and 12 all
        // divide. An interval of 3 gives months 1, 4, 7 and 10, an interval of 6 gives 1 and 7.
        // Shorter intervals deposit every month.
        const bool deposit = GetParam().interval < 3 || std::fmod(m + 11, GetParam().interval) == 0;
        // Several deposits in one month are paid in together as a twelfth of the year's sum, 100 *
        // 26 / 12 = 216.67 for fortnightly ones. They go in before the interest is added, so they
        // earn in the same month.
        if (deposit) b += GetParam().interval < 1 ? 100 * GetParam().deposits / 12 : 100;
        b *= 1 + g;
    }
    EXPECT_NEAR(ps.EndBal, b, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Frequencies, SavingsFrequency,
                         ::testing::Values(FrequencyCase{"1", 12, 1}, FrequencyCase{"2", 6, 2},
                                           FrequencyCase{"4", 3, 4}, FrequencyCase{"12", 1, 12},
                                           FrequencyCase{"26", 0.5, 26},
                                           FrequencyCase{"52", 0.25, 52}));

// Year 1: 1000 + 100 - 50 = 1050. Year 2: 10 % of 1050 is 105, the tax 52.50, so 1102.50 remains
// and the tax adds up to 102.50. Tax taken month by month would lower the balance during the year,
// and the interest would fall short of 100.
TEST_F(Savings, TaxIsTakenOnceAfterTheTwelfthMonth) {
    screen.select(Combo::comType, kFullyTaxed);
    enter({{Box::txtBal, "1000"}, {Box::txtYrs, "2"}, {Box::txtInt, "10"}, {Box::txtTax, "50"}});
    ComputeSavings(ps, screen);
    // Year 1 earns the full 10 %; its tax comes off after month 12, before year 2 starts.
    EXPECT_NEAR(ps.IntEarnYr[1], 100, 1e-9);
    EXPECT_NEAR(ps.BalYr[1], 1050, 1e-9);
    EXPECT_NEAR(ps.IntEarnYr[2], 105, 1e-9);
    EXPECT_NEAR(ps.EndBal, 1102.5, 1e-9);
    EXPECT_NEAR(ps.TotTax, 102.5, 1e-9);
}

// With txtYrs empty no month runs, so neither the deposit nor the inflation entry touches the
// 5000.
TEST_F(Savings, NoYearsOfSavingGiveTheBalanceItself) {
    enter({{Box::txtBal, "5000"}, {Box::txtInf, "3"}, {Box::txtDep, "100"}});
    ComputeSavings(ps, screen);
    EXPECT_EQ(box(Box::txtEndBal), "$5,000.00");
    EXPECT_EQ(box(Box::txtTrueWorth), "$5,000.00");
}

TEST_F(Savings, EmptyInflationKeepsTodaysMoney) {
    enter({{Box::txtBal, "1000"}, {Box::txtYrs, "3"}, {Box::txtInt, "5"}});
    ComputeSavings(ps, screen);
    for (int y = 1; y <= 3; ++y)
        EXPECT_DOUBLE_EQ(ps.WorthYr[y], ps.BalYr[y]);
    EXPECT_DOUBLE_EQ(ps.TrueWorth, ps.EndBal);
}

// "abc" would be refused if it were read, so an empty prompt shows that ComputeSavings returned
// before checking the entries.
TEST_F(Savings, RecalcNotNeededDoesNothing) {
    enterWorkedPlan();
    computeAll();
    ASSERT_FALSE(ps.RecalcNeeded);
    const double endBal = ps.EndBal;
    screen.setText(Box::txtYrs, "abc");
    // setText has just raised the flag, so it must be lowered after the edit and not before it.
    ps.RecalcNeeded = false; // as if nothing had changed since the last run
    screen.clearRecord();
    ComputeSavings(ps, screen);
    EXPECT_TRUE(ps.Prompt.empty());
    EXPECT_EQ(screen.promptCount(), 0);
    EXPECT_DOUBLE_EQ(ps.EndBal, endBal);
}

// The first year takes the deposit as entered, so year 99 has seen 98 increases. This is also the
// longest span accepted, as 100 years are refused.
TEST_F(Savings, NinetyNineYearsWithIncreaseComplete) {
    enter({{Box::txtDep, "10"}, {Box::txtYDI, "1"}, {Box::txtYrs, "99"}, {Box::txtInt, "5"}});
    ComputeSavings(ps, screen);
    EXPECT_TRUE(ps.Prompt.empty());
    EXPECT_DOUBLE_EQ(ps.DepAmtYr[99], 10 * std::pow(1.01, 98));
}

// Each year's rate raises the deposit of the following year: 100, then 110, then 165. The third
// step changes no deposit here, but the schedule has to cover all three years to be accepted.
TEST_F(Savings, VariedIncreaseDrivesTheGrowthOfAFixedDeposit) {
    setSchedule(ps.YdiVarList, {{"10", 1}, {"50", 1}, {"0", 1}});
    enter({{Box::txtDep, "100"}, {Box::txtYDI, "Varied"}, {Box::txtYrs, "3"}});
    ComputeSavings(ps, screen);
    ASSERT_TRUE(ps.Prompt.empty()) << ps.Prompt;
    EXPECT_DOUBLE_EQ(ps.DepAmtYr[1], 100);
    EXPECT_DOUBLE_EQ(ps.DepAmtYr[2], 100 * 1.1);
    EXPECT_DOUBLE_EQ(ps.DepAmtYr[3], 100 * 1.1 * 1.5);
}

// Varied deposits pass only with an empty increase. Monthly deposits of 100 for two years and
// 250.50 for one add up to 12 * 450.50 = 5406.
TEST_F(Savings, VariedDepositsWithEmptyIncreasePass) {
    setSchedule(ps.DepVarList, {{"100", 2}, {"250.50", 1}});
    enter({{Box::txtDep, "Varied"}, {Box::txtYrs, "3"}});
    ComputeSavings(ps, screen);
    ASSERT_TRUE(ps.Prompt.empty()) << ps.Prompt;
    EXPECT_DOUBLE_EQ(ps.DepAmtYr[2], 100);
    EXPECT_DOUBLE_EQ(ps.DepAmtYr[3], 250.5);
    EXPECT_NEAR(ps.TotDep, 12 * (200 + 250.5), 1e-9);
}

// Every check of the savings projection, in the order of its steps: the message and where the
// focus goes. Each row starts from valid entries and spoils one thing.
class SavingsChecks : public EngineTest, public ::testing::WithParamInterface<CheckCase> {};

// Each schedule covers 3 years, matching txtYrs, but comes into play only when a row puts "Varied"
// into its box. The row's entries go in last, so they overwrite the valid ones.
TEST_P(SavingsChecks, ReportFirstFailureAndFocusTheEntry) {
    enter({{Box::txtBal, "1000"},
           {Box::txtDep, "100"},
           {Box::txtYDI, "2"},
           {Box::txtYrs, "3"},
           {Box::txtInt, "6"},
           {Box::txtTax, "20"},
           {Box::txtInf, "3"}});
    setSchedule(ps.DepVarList, {{"100", 3}});
    setSchedule(ps.YdiVarList, {{"2", 3}});
    setSchedule(ps.IntVarList, {{"5", 2}, {"7", 1}});
    setSchedule(ps.TaxVarList, {{"20", 3}});
    setSchedule(ps.InfVarList, {{"3", 3}});
    enter(GetParam().entries);
    const double endBal = ps.EndBal;
    ComputeSavings(ps, screen);
    expectStoppedAt(GetParam().message, GetParam().focus);
    EXPECT_DOUBLE_EQ(ps.EndBal, endBal) << "a failed run keeps the last results";
    EXPECT_TRUE(ps.RecalcNeeded);
}

const std::string kNumeric(msg::kNotNumeric);
const std::string kPercent(msg::kInvalidPercent);

// With 3-year schedules, 2 years of saving make a list too long and the focus goes to the
// schedule's box; 4 or 5 years make it too short and the focus goes to txtYrs. The two length rows
// for deposits empty the increase, because even "0" there counts as an increase and would stop the
// run first. Where a row spoils two entries, the expected focus shows which check runs earlier.
INSTANTIATE_TEST_SUITE_P(
    Steps, SavingsChecks,
    ::testing::Values(
        CheckCase{"VariedDepositsWithIncrease",
                  {{Box::txtDep, "Varied"}, {Box::txtYDI, "0"}},
                  std::string(msg::kVariedDepositsAndIncrease),
                  Box::txtYDI},
        // The conflict is found before any entry is parsed.
        CheckCase{"ConflictBeforeBalance",
                  {{Box::txtBal, "x"}, {Box::txtDep, "Varied"}, {Box::txtYDI, "4"}},
                  std::string(msg::kVariedDepositsAndIncrease),
                  Box::txtYDI},
        CheckCase{"Balance",
                  {{Box::txtBal, "1,000.505"}},
                  std::string(msg::kPeriodPlacement),
                  Box::txtBal},
        CheckCase{
            "BalanceBeforeYears", {{Box::txtBal, "-1"}, {Box::txtYrs, "x"}}, kNumeric, Box::txtBal},
        CheckCase{"Years", {{Box::txtYrs, "2.5"}}, std::string(msg::kFullYearsOnly), Box::txtYrs},
        CheckCase{
            "YearsRange", {{Box::txtYrs, "100"}}, std::string(msg::kInvalidYears), Box::txtYrs},
        CheckCase{"Deposit", {{Box::txtDep, "1 00"}}, kNumeric, Box::txtDep},
        CheckCase{"DepositBeforeIncrease",
                  {{Box::txtDep, "varied"}, {Box::txtYDI, "x"}},
                  kNumeric,
                  Box::txtDep},
        CheckCase{"DepositListTooLong",
                  {{Box::txtDep, "Varied"}, {Box::txtYDI, ""}, {Box::txtYrs, "2"}},
                  "Total Year mismatch between main screen and Deposit Variance.",
                  Box::txtDep},
        CheckCase{"DepositListTooShort",
                  {{Box::txtDep, "Varied"}, {Box::txtYDI, ""}, {Box::txtYrs, "4"}},
                  "Deposit variance years greater than total years of saving.",
                  Box::txtYrs},
        CheckCase{
            "Increase", {{Box::txtYDI, ".5"}}, std::string(msg::kPercentBelowOne), Box::txtYDI},
        CheckCase{"IncreaseListTooLong",
                  {{Box::txtYDI, "Varied"}, {Box::txtYrs, "2"}},
                  "Total Year mismatch between main screen and Deposit Increase Variance.",
                  Box::txtYDI},
        CheckCase{"IncreaseListTooShort",
                  {{Box::txtYDI, "Varied"}, {Box::txtYrs, "5"}},
                  "Deposit Increase variance years greater than total years of saving.",
                  Box::txtYrs},
        CheckCase{"Interest", {{Box::txtInt, "8%"}}, kPercent, Box::txtInt},
        CheckCase{"InterestList",
                  {{Box::txtInt, "Varied"}, {Box::txtYrs, "2"}},
                  "Total Year mismatch between main screen and Interest Variance.",
                  Box::txtInt},
        CheckCase{"InterestListShort",
                  {{Box::txtInt, "Varied"}, {Box::txtYrs, "4"}, {Box::txtYDI, ""}},
                  "Interest variance years greater than total years of saving.",
                  Box::txtYrs},
        CheckCase{"InterestBeforeTax",
                  {{Box::txtInt, "100"}, {Box::txtTax, "100"}},
                  kPercent,
                  Box::txtInt},
        CheckCase{"Tax", {{Box::txtTax, "abc"}}, kPercent, Box::txtTax},
        CheckCase{"TaxList",
                  {{Box::txtTax, "Varied"}, {Box::txtYrs, "2"}},
                  "Total Year mismatch between main screen and Tax Variance.",
                  Box::txtTax},
        CheckCase{"TaxListShort",
                  {{Box::txtTax, "Varied"}, {Box::txtYrs, "4"}, {Box::txtYDI, ""}},
                  "Tax variance years greater than total years of saving.",
                  Box::txtYrs},
        CheckCase{"Inflation", {{Box::txtInf, "-3"}}, kPercent, Box::txtInf},
        CheckCase{"InflationList",
                  {{Box::txtInf, "Varied"}, {Box::txtYrs, "2"}},
                  "Total Year mismatch between main screen and Inflation Variance.",
                  Box::txtInf},
        CheckCase{"InflationListShort",
                  {{Box::txtInf, "Varied"}, {Box::txtYrs, "4"}, {Box::txtYDI, ""}},
                  "Inflation variance years greater than total years of saving.",
                  Box::txtYrs}),
    [](const auto& info) { return std::string(info.param.name); });

// Expanding schedules against the years of saving.
TEST(ExpandVarianceList, CoversExactlyOrReportsWhichWay) {
    VarianceList list{};
    YearTable table{};
    setSchedule(list, {{"5", 2}, {"7.5", 3}});
    // The steps cover 2 + 3 = 5 years. Year 2 is the last of the first step and year 3 the first
    // of the second, so an error of one year at the seam would show. Percentages are stored as
    // fractions, and index 0 stays 0 because years count from 1.
    EXPECT_EQ(ExpandVarianceList(list, Schedule::Interest, 5, table), CoverResult::Exact);
    EXPECT_DOUBLE_EQ(table[2], 0.05);
    EXPECT_DOUBLE_EQ(table[3], 0.075);
    EXPECT_DOUBLE_EQ(table[0], 0);

    EXPECT_EQ(ExpandVarianceList(list, Schedule::Interest, 6, table), CoverResult::TooShort);
    // Clears the result of the earlier runs, so that the value found in year 4 must come from the
    // next one. The second step spans years 3 to 5, and only year 5 does not fit.
    table = {};
    EXPECT_EQ(ExpandVarianceList(list, Schedule::Interest, 4, table), CoverResult::TooLong);
    EXPECT_DOUBLE_EQ(table[4], 0.075) << "years filled before the misfit stay filled";

    // Zero years of saving: an empty list fits, any step with years does not.
    VarianceList empty{};
    EXPECT_EQ(ExpandVarianceList(empty, Schedule::Tax, 0, table), CoverResult::Exact);
    EXPECT_EQ(ExpandVarianceList(list, Schedule::Tax, 0, table), CoverResult::TooLong);
}

TEST(ExpandVarianceList, ReadsItemsAsStored) {
    VarianceList list{};
    YearTable table{};
    list[1] = "            7.5  3"; // the worked item: 7.5 for 3 years
    // The item does not end the list either: reading goes on to the third one, which fills year 4.
    list[2] = "                 0"; // a step of 0 years fills nothing
    list[3] = "             10  1";
    EXPECT_EQ(ExpandVarianceList(list, Schedule::Inflation, 4, table), CoverResult::Exact);
    // Inflation is stored as the part of its value that money keeps over a year, 0.925 for 7.5 %,
    // where an interest table would hold 0.075.
    EXPECT_DOUBLE_EQ(table[3], 1 - 7.5 / 100);
    EXPECT_DOUBLE_EQ(table[4], 1 - 10.0 / 100);
}

TEST(ExpandVarianceList, NinetyNineOneYearStepsOverNinetyNineYears) {
    VarianceList list{};
    YearTable table{};
    // One step per year in each slot from 1 to 99. The values cycle through c % 10 + 1, so year 99
    // gets 10, and one year less of saving already leaves the last step over.
    for (int c = 1; c <= 99; ++c)
        list[c] = "            " + std::to_string(c % 10 + 1) + "  1";
    EXPECT_EQ(ExpandVarianceList(list, Schedule::Deposit, 99, table), CoverResult::Exact);
    EXPECT_DOUBLE_EQ(table[99], 99 % 10 + 1);
    EXPECT_EQ(ExpandVarianceList(list, Schedule::Deposit, 98, table), CoverResult::TooLong);
}

TEST_F(Savings, NinetyNineStepSchedulesRunThrough) {
    for (int c = 1; c <= 99; ++c) {
        ps.IntVarList[c] = "              " + std::to_string(c % 9 + 1) + "  1";
        ps.InfVarList[c] = "              3  1";
    }
    enter({{Box::txtBal, "100"},
           {Box::txtYrs, "99"},
           {Box::txtInt, "Varied"},
           {Box::txtInf, "Varied"}});
    ComputeSavings(ps, screen);
    EXPECT_TRUE(ps.Prompt.empty()) << ps.Prompt;
    EXPECT_DOUBLE_EQ(ps.IntYr[99], (99 % 9 + 1) / 100.0);
    // InfYr is multiplied up over 99 yearly factors, where rounding can differ slightly from a
    // single call of pow, so a tiny difference is allowed.
    EXPECT_NEAR(ps.InfYr[99], std::pow(0.97, 99), 1e-15);
}

} // namespace
} // namespace nestwise::test
