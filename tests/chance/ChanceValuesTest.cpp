// SPDX-License-Identifier: GPL-3.0-or-later
// The chance values as CSV and as a workbook: the chance to one decimal that never claims all
// or none falsely, amounts of any size whole, the same bytes under a German locale, the header
// of a history run, and number cells in the workbook; and the buying power by the main
// screen's own rule.
#include "ChanceWorkbook.h"

#include "EngineFixture.h"
#include "WorkedPlan.h"

#include <clocale>
#include <sstream>
#include <string>

namespace nestwise::test {
namespace {

using namespace nestwise::chance;

// One row of the table below: lasted of trials, and the exact text ChancePercentText must give for
// them.
struct PercentCase {
    int lasted, trials;
    const char* text;
};

// Between the ends the text is rounded half up: 4155 of 10,000 is 41.55 and gives 41.6, while 4154
// gives 41.5. Near the ends rounding gives way: 999,999 of 1,000,000 would round to 100.0 but must
// read 99.9, and 1 of 1,000,000 would round to 0.0 but must read 0.1. Only equal counts read
// 100.0, and no trials at all read 0.0.
TEST(ChanceValues, PercentToOneDecimalNeverAllOrNoneFalsely) {
    const PercentCase cases[] = {
        {4150, 10000, "41.5"},
        {4155, 10000, "41.6"},
        {4154, 10000, "41.5"},
        {10000, 10000, "100.0"},
        {9999, 10000, "99.9"},
        {999999, 1000000, "99.9"},
        {0, 10000, "0.0"},
        {1, 10000, "0.1"},
        {1, 1000000, "0.1"},
        {9994, 10000, "99.9"},
        {9995, 10000, "99.9"},
        {5, 1000, "0.5"},
        {1, 3, "33.3"},
        {2, 3, "66.7"},
        {0, 0, "0.0"},
        {100, 100, "100.0"},
        {999995, 1000000, "99.9"},
        {5, 1000000, "0.1"},
    };
    // The pair is added to the message because a failure would otherwise not say which row of the
    // table broke.
    for (const PercentCase& c : cases)
        EXPECT_EQ(ChancePercentText(c.lasted, c.trials), c.text) << c.lasted << " of " << c.trials;
}

// A small result made by hand: one saving year and one retirement year.
ChanceResult handResult(double amount) {
    // 199 of 200 is 99.5 %, a chance with a real decimal. Only the first sustainable figure is
    // set; the CSV test expects 0.00 for the other three.
    ChanceResult r;
    r.trials = 200;
    r.lasted = 199;
    r.sustainable[0] = 1234.5;
    r.worst = 99.99;
    // Three bands for two years: year 0, the start, then one for each year of onePlusOne().
    r.bands.resize(3);
    for (auto& band : r.bands)
        for (int i = 0; i < 5; ++i) {
            band.future[i] = amount;
            // Today's figures differ from the future ones in size and sign, so swapped columns or
            // a lost minus show up in the rows.
            band.today[i] = -amount / 4;
        }
    return r;
}

// Goes with handResult(): one saving and one retirement year need its three bands, so a change
// here needs a change there.
ChancePlan onePlusOne() {
    ChancePlan plan;
    plan.savingYears = 1;
    plan.retirementYears = 1;
    return plan;
}

// A blank line inside the text comes back as an empty string, but the line break at the very end
// adds none. So back() is the last row written.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// The seed is the largest 64-bit unsigned value, which a trip through a double or a signed number
// would change. Spreads are held as fractions and written in points: 0.125 becomes 12.5. The 8 and
// the 1 are the defaults of the options.
TEST(ChanceValues, CsvOfSimulatedTrials) {
    ChanceOptions o;
    o.seed = 18446744073709551615ULL;
    o.sdSaving = 0.125;
    const std::vector<std::string> csv = lines(ChanceCsv(handResult(1234567.891), onePlusOne(), o));
    const std::vector<std::string> head = {"Chance of lasting (%),99.5",
                                           "Trials that lasted,199",
                                           "Trials,200",
                                           "Seed,18446744073709551615",
                                           "SD of interest before retirement (points),12.5",
                                           "SD of interest during retirement (points),8",
                                           "SD of inflation (points),1",
                                           "Sustainable withdrawal at 50 %,1234.50",
                                           "Sustainable withdrawal at 75 %,0.00",
                                           "Sustainable withdrawal at 90 %,0.00",
                                           "Sustainable withdrawal at 95 %,0.00",
                                           "Sustainable withdrawal in every trial,99.99",
                                           ""};
    // After the 13 head lines come the table's headings and the years 0, 1 and 2, four lines. This
    // is an ASSERT because the checks below index into the lines.
    ASSERT_EQ(csv.size(), head.size() + 4);
    for (std::size_t i = 0; i < head.size(); ++i)
        EXPECT_EQ(csv[i], head[i]);
    // Two lines past the head is year 1, after the headings and year 0. The amount 1234567.891 is
    // cut to cents, and a quarter of it, 308641.97275, to 308641.97.
    EXPECT_EQ(csv[head.size() + 2], "1,Saving,1234567.89,1234567.89,1234567.89,1234567.89,"
                                    "1234567.89,-308641.97,-308641.97,-308641.97,-308641.97,"
                                    "-308641.97");
}

// Amounts beyond what a fixed buffer holds are written whole, as the reports write them.
TEST(ChanceValues, AmountsOfAnySizeAreWrittenWhole) {
    const std::vector<std::string> csv =
        lines(ChanceCsv(handResult(1e300), onePlusOne(), ChanceOptions{}));
    // The double nearest 1e300 is not exactly that power of ten, so printing its exact binary
    // value would give other digits after the first 16 or so. The expected text has the short
    // decimal digits padded with zeros.
    const std::string whole = "1" + std::string(300, '0') + ".00";
    const std::string quarter = "-25" + std::string(298, '0') + ".00";
    std::string row = "2,Retirement";
    for (int i = 0; i < 5; ++i)
        row += "," + whole;
    for (int i = 0; i < 5; ++i)
        row += "," + quarter;
    EXPECT_EQ(csv.back(), row);
}

TEST(ChanceValues, CsvOfEveryStartingYearNamesTheFileAndTheFailedYears) {
    History h;
    h.name = "/home/me/returns, \"real\".csv";
    ChanceOptions o;
    o.source = Source::EveryStart;
    // The options hold only a pointer, so the history must outlive every use of them.
    o.history = &h;
    ChanceResult r = handResult(10);
    r.failedStarts = {1929, 1930.5};
    r.worstStart = 1929;
    const std::vector<std::string> csv = lines(ChanceCsv(r, onePlusOne(), o));
    // With every starting year there is no seed line: the file's name follows the trials at once.
    // The name holds a comma and quotes, so it is quoted and its own quotes are doubled.
    EXPECT_EQ(csv[2], "Trials,200");
    EXPECT_EQ(csv[3], "History file,\"/home/me/returns, \"\"real\"\".csv\"");
    EXPECT_EQ(csv[4], "Years from the file,every starting year");
    EXPECT_EQ(csv[9], "Sustainable withdrawal in every trial,99.99");
    EXPECT_EQ(csv[10], "Worst starting year,1929");
    EXPECT_EQ(csv[11], "Failed starting years,1929,1930.5");
    // The result still carries its failed and worst starts, yet a drawn run lists neither: the
    // source decides, not what the result holds. The seed line returns and moves the later lines
    // down by one.
    o.source = Source::Bootstrap;
    const std::vector<std::string> drawn = lines(ChanceCsv(r, onePlusOne(), o));
    EXPECT_EQ(drawn[3], "Seed,1");
    EXPECT_EQ(drawn[5], "Years from the file,drawn at random");
    EXPECT_EQ(drawn[10], "Sustainable withdrawal in every trial,99.99");
    EXPECT_EQ(drawn[11], "");
}

// The C library's numbers follow LC_NUMERIC once a Qt application has set the locale from the
// environment; the values do not.
TEST(ChanceValues, CsvIgnoresTheLocale) {
    ChanceOptions o;
    o.sdSaving = 0.125;
    const std::string c = ChanceCsv(handResult(1234.5), onePlusOne(), o);
    // Copied into a string at once, because the next setlocale call may overwrite the text the C
    // library returned.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // On failure setlocale returns null and leaves the locale as it was, so the skip has nothing
    // to restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (tools/setup generates it)";
    const std::string german = ChanceCsv(handResult(1234.5), onePlusOne(), o);
    // The locale belongs to the whole process, so it goes back before anything else runs.
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(german, c);
}

TEST(ChanceValues, WorkbookHasNumberCells) {
    History h;
    h.name = "returns.csv";
    ChanceOptions o;
    o.source = Source::EveryStart;
    o.history = &h;
    ChanceResult r = handResult(2500.25);
    r.failedStarts = {1966};
    const WorkbookSheet sheet = ChanceWorkbookSheet(r, onePlusOne(), o);
    const std::vector<std::string> csv = lines(ChanceCsv(r, onePlusOne(), o));
    // The sheet has one row for each CSV line, so the row numbers below are those of the CSV for
    // every starting year.
    ASSERT_EQ(sheet.rows.size(), csv.size());
    using Kind = WorkbookCell::Kind;
    // The chance is a Whole cell although its value is 99.5; the kind does not mean that the
    // number has no decimals.
    EXPECT_EQ(sheet.rows[0][1].kind, Kind::Whole);
    EXPECT_EQ(sheet.rows[0][1].value, 99.5);
    EXPECT_EQ(sheet.rows[1][1].kind, Kind::Whole);
    EXPECT_EQ(sheet.rows[3][1].text, "returns.csv");
    EXPECT_EQ(sheet.rows[5][1].kind, Kind::Money);
    EXPECT_EQ(sheet.rows[5][1].value, 1234.5);
    EXPECT_EQ(sheet.rows[11][1].value, 1966);
    const auto& year2 = sheet.rows.back();
    // Year, period, five future amounts and five of today.
    ASSERT_EQ(year2.size(), 12u);
    EXPECT_EQ(year2[0].kind, Kind::Whole);
    EXPECT_EQ(year2[0].value, 2);
    EXPECT_EQ(year2[1].text, "Retirement");
    for (std::size_t c = 2; c < 12; ++c)
        EXPECT_EQ(year2[c].kind, Kind::Money) << c;
    EXPECT_EQ(year2[2].value, 2500.25);
}

// The chance curve: always in the workbook, in the CSV only when asked for, after the table;
// each point's chance to one decimal by the same rule as the chance itself.
TEST(ChanceValues, TheCurveIsInTheWorkbookAndInTheCsvWhenAsked) {
    ChanceOptions o;
    ChanceResult r = handResult(2500.25);
    // Chances on the curve are percentages, not fractions: 99.5 and 0.5 here.
    r.curve = {{1000, 100.0 * 199 / 200}, {1500.5, 100.0 * 1 / 200}};
    const std::vector<std::string> plain = lines(ChanceCsv(r, onePlusOne(), o));
    o.curve = true;
    const std::vector<std::string> withCurve = lines(ChanceCsv(r, onePlusOne(), o));
    // Four lines more: a blank one, the headings and the two points.
    ASSERT_EQ(withCurve.size(), plain.size() + 4);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), withCurve.begin()));
    EXPECT_EQ(withCurve[plain.size()], "");
    EXPECT_EQ(
        withCurve[plain.size() + 1],
        "Chance curve: first-year monthly withdrawal,Chance of lasting (%),Buying power today");
    // Only the first two columns are compared; the buying power after them is tested on its own
    // below.
    EXPECT_EQ(withCurve[plain.size() + 2].substr(0, 13), "1000.00,99.5,");
    EXPECT_EQ(withCurve[plain.size() + 3].substr(0, 12), "1500.50,0.5,");
    // Switched off again to show that the workbook has the curve's rows without being asked.
    o.curve = false;
    const WorkbookSheet sheet = ChanceWorkbookSheet(r, onePlusOne(), o);
    ASSERT_EQ(sheet.rows.size(), withCurve.size());
    EXPECT_EQ(sheet.rows.back()[0].kind, WorkbookCell::Kind::Money);
    EXPECT_EQ(sheet.rows.back()[0].value, 1500.5);
    EXPECT_EQ(sheet.rows.back()[1].kind, WorkbookCell::Kind::Whole);
}

// The buying power of the plan's own withdrawal is the main screen's, for every plan type.
class BuyingPowerOf : public EngineTest, public ::testing::WithParamInterface<std::string_view> {};

// PlanFromResults reads what ComputeResults left in ps, so the computation must succeed first. The
// tolerance is relative, a billionth of the expected figure, and needs TrueWdr above 0. Twice the
// withdrawal buys twice as much, and a plan whose todayRatio is 0 gives 0.
TEST_P(BuyingPowerOf, ThePlansWithdrawalIsTheMainScreens) {
    enterWorkedPlan();
    screen.select(Combo::comType, GetParam());
    screen.setText(Box::txtRTax, "15");
    ASSERT_TRUE(ComputeResults(ps, screen)) << ps.Prompt;
    const ChancePlan plan = PlanFromResults(ps, screen);
    ASSERT_GT(ps.TrueWdr, 0);
    EXPECT_NEAR(BuyingPower(plan, ps.VarWdr), ps.TrueWdr, 1e-9 * ps.TrueWdr);
    EXPECT_NEAR(BuyingPower(plan, 2 * ps.VarWdr), 2 * ps.TrueWdr, 1e-9 * ps.TrueWdr);
    ChancePlan empty = plan;
    empty.todayRatio = 0;
    EXPECT_EQ(BuyingPower(empty, ps.VarWdr), 0);
}

INSTANTIATE_TEST_SUITE_P(, BuyingPowerOf, ::testing::ValuesIn(kPlanTypes),
                         [](const ::testing::TestParamInfo<std::string_view>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the index is used rather than the plan type's own text.
                             return std::to_string(info.index);
                         });

} // namespace
} // namespace nestwise::test
