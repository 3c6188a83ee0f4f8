// SPDX-License-Identifier: GPL-3.0-or-later
// The graph windows' series against the engine's tables, the year checks before a drawing,
// and the texts made from a drawing. No window and no Qt: the plan runs on the in-memory
// main screen.
#include "GraphSeries.h"
#include "EngineFixture.h"
#include "GraphFixture.h"

#include <gtest/gtest.h>

#include <tuple>

#include <ostream>
#include <set>

namespace nestwise::test {
namespace {

// Values and year tables are indexed by std::size_t while the loops count years in int. The cast
// happens here once, and a negative year would wrap to a huge index, so callers pass 0 or more.
std::size_t at(int year) {
    return static_cast<std::size_t>(year);
}

// Ties the engine fixture's plan state and in-memory screen to the graph functions: a test enters
// a plan, computes it, then compares the series with the tables left in ps.
class GraphSeriesTest : public EngineTest {
protected:
    // The worked plan, 20 years of saving and 25 of withdrawing, with a retirement tax.
    void workedPlan() {
        enterWorkedPlan();
        computeAll();
        // An empty prompt means the engine raised no complaint about the entries. ASSERT_EQ needs
        // a void function and returns from this helper alone, not from the test that called it.
        ASSERT_EQ(ps.Prompt, "");
    }
    // Ticks every box, so the index into the result is also the row of the window's series table.
    // With a box left unticked, the later series move up.
    std::vector<GraphSeries> all(GraphWindow w, GraphCommand c = GraphCommand::Show) {
        return graphSeries(w, ps, SeriesTicks{true, true, true, true}, c);
    }
};

TEST_F(GraphSeriesTest, SavingsCumulativeFollowsTheSavingsTables) {
    workedPlan();
    const auto series = all(GraphWindow::SavCum);
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series[0].legend, "Balance");
    EXPECT_EQ(series[1].legend, "True Worth");
    EXPECT_EQ(series[2].legend, "Total Deposits");
    // Twenty saving years give 21 values: point 0 is the start of the plan and point y is the end
    // of year y.
    for (const auto& s : series)
        ASSERT_EQ(s.values.size(), 21u);
    // At the start, balance and true worth are the same amount. The opening 10000 does not count
    // as a deposit, so that series begins at 0.
    EXPECT_EQ(series[0].values[0], 10000);
    EXPECT_EQ(series[1].values[0], 10000);
    EXPECT_EQ(series[2].values[0], 0);
    for (int y = 1; y <= 20; ++y) {
        EXPECT_EQ(series[0].values[at(y)], ps.BalYr[at(y)]) << y;
        EXPECT_EQ(series[1].values[at(y)], ps.WorthYr[at(y)]) << y;
        EXPECT_EQ(series[2].values[at(y)], ps.CumDepYr[at(y)]) << y;
    }
    EXPECT_EQ(series[0].values[20], ps.EndBal);
    EXPECT_EQ(series[1].values[20], ps.TrueWorth);
    // Compared to within a few units in the last place, while the two lines above ask for exact
    // equality. This leaves room for rounding between the running sum and the separate total.
    EXPECT_DOUBLE_EQ(series[2].values[20], ps.TotDep);
}

TEST_F(GraphSeriesTest, RetirementWindowsStartFromTheEndOfSaving) {
    workedPlan();
    const auto cum = all(GraphWindow::WdrCum);
    ASSERT_EQ(cum.size(), 3u);
    EXPECT_EQ(cum[0].values[0], ps.EndBal);
    EXPECT_EQ(cum[1].values[0], ps.TrueWorth);
    EXPECT_EQ(cum[2].values[0], 0);
    EXPECT_EQ(cum[2].legend, "Withdrawals");
    for (int r = 1; r <= 25; ++r) {
        EXPECT_EQ(cum[0].values[at(r)], ps.RBalYr[at(r)]);
        EXPECT_EQ(cum[1].values[at(r)], ps.RWorthYr[at(r)]);
        EXPECT_EQ(cum[2].values[at(r)], ps.CumWdrYr[at(r)]);
    }
    EXPECT_NEAR(cum[0].values[25], 0, 0.01); // the fixed withdrawal empties the balance

    // The yearly window begins level: its start repeats the first year.
    const auto yearly = all(GraphWindow::WdrYr);
    ASSERT_EQ(yearly.size(), 3u);
    // The order must follow the order of the window's series, because index i pairs each series
    // with its table. Pointers avoid copying the tables.
    const YearTable* tables[] = {&ps.WdrYr, &ps.RIntEarnYr, &ps.RTaxYr};
    for (std::size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(yearly[i].values.size(), 26u);
        EXPECT_EQ(yearly[i].values[0], (*tables[i])[1]);
        EXPECT_EQ(yearly[i].values[25], (*tables[i])[25]);
    }
    // Without this, the tax comparisons above would also hold for a table full of zeros.
    EXPECT_GT(yearly[2].values[1], 0); // the retirement tax is drawn
}

TEST_F(GraphSeriesTest, BothPeriodCumulativeJoinsTheTwoPeriods) {
    workedPlan();
    // The two periods share one point: 20 + 25 years give 46 values, not 47. Point 20 is both the
    // end of saving and the start of retirement, and retirement year r sits at point 20 + r.
    const auto s = all(GraphWindow::SavAndWdrCum);
    ASSERT_EQ(s.size(), 4u);
    for (const auto& series : s)
        ASSERT_EQ(series.values.size(), 46u);
    // The balance runs through the saving tables into the retirement tables.
    EXPECT_EQ(s[0].values[20], ps.EndBal);
    EXPECT_EQ(s[0].values[21], ps.RBalYr[1]);
    EXPECT_EQ(s[1].values[21], ps.RWorthYr[1]);
    // The deposits stay level at their final total, the withdrawals are 0 while saving.
    for (int y = 0; y <= 20; ++y)
        EXPECT_EQ(s[3].values[at(y)], 0) << y;
    // Starts at 20 rather than 21, so the shared point is checked from both sides: deposits
    // already at their total, withdrawals still 0.
    for (int p = 20; p <= 45; ++p)
        EXPECT_EQ(s[2].values[at(p)], ps.CumDepYr[20]) << p;
    for (int r = 1; r <= 25; ++r)
        EXPECT_EQ(s[3].values[at(20 + r)], ps.CumWdrYr[at(r)]) << r;
    EXPECT_EQ(s[2].legend, "Deposits");
}

TEST_F(GraphSeriesTest, BothPeriodYearlyHandsOverFromDepositsToWithdrawals) {
    workedPlan();
    const auto s = all(GraphWindow::SavAndWdrYr);
    ASSERT_EQ(s.size(), 4u);
    // No year has passed at point 0, so the yearly deposits are 0 here. The retirement-only yearly
    // window differs, as it repeats its first year at that point.
    EXPECT_EQ(s[0].values[0], 0);
    EXPECT_GT(s[0].values[20], 0);
    EXPECT_EQ(s[0].values[21], 0); // deposits drop to 0 at the first retirement year
    EXPECT_EQ(s[1].values[20], 0);
    EXPECT_EQ(s[1].values[21], ps.WdrYr[1]); // withdrawals rise from 0 there
    // Interest is earned in both periods, so this series changes tables between points 20 and 21
    // instead of dropping to 0.
    EXPECT_EQ(s[2].values[20], ps.IntEarnYr[20]);
    EXPECT_EQ(s[2].values[21], ps.RIntEarnYr[1]);
    EXPECT_EQ(s[3].values[21], ps.RTaxYr[1]);
    EXPECT_EQ(s[3].values[45], ps.RTaxYr[25]);
}

TEST_F(GraphSeriesTest, OneSavingYearGivesTwoPoints) {
    enterWorkedPlan();
    // Replaces the saving years and leaves the rest of the worked plan as entered. One year is the
    // shortest saving period that can be drawn, with points 0 and 1.
    enter({{Box::txtYrs, "1"}});
    computeAll();
    ASSERT_EQ(ps.Prompt, "");
    for (GraphWindow w : {GraphWindow::SavCum, GraphWindow::SavYr}) {
        const GraphDrawing d = graphDrawing(w, ps, GraphOptions{});
        EXPECT_EQ(d.pointCount, 2);
        for (const auto& s : d.series)
            EXPECT_EQ(s.values.size(), 2u);
    }
    // One saving year, 25 retirement years and the starting point: 1 + 25 + 1 = 27.
    EXPECT_EQ(graphDrawing(GraphWindow::SavAndWdrCum, ps, GraphOptions{}).pointCount, 27);
}

// The look of the series follows the count of ticked boxes, not the boxes themselves.
TEST_F(GraphSeriesTest, SeriesNumbersCountTheTickedBoxes) {
    workedPlan();
    // The legend belongs to the ticked box, but colour and pattern belong to the position among
    // the drawn series. The third box ticked alone therefore gets the look of a first series.
    const auto third = graphSeries(GraphWindow::SavCum, ps, {false, false, true, false});
    ASSERT_EQ(third.size(), 1u);
    EXPECT_EQ(third[0].legend, "Total Deposits");
    EXPECT_EQ(third[0].colourIndex, 1);
    EXPECT_EQ(third[0].patternIndex, 3);

    // The second and fourth boxes are drawn as series one and two, so Taxes takes colour 2 and
    // pattern 2 rather than the 5 and 4 it has when all four are ticked.
    const auto some = graphSeries(GraphWindow::SavAndWdrYr, ps, {false, true, false, true});
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some[0].legend, "Withdrawals");
    EXPECT_EQ(some[1].legend, "Taxes");
    EXPECT_EQ(some[1].colourIndex, 2);
    EXPECT_EQ(some[1].patternIndex, 2);

    EXPECT_TRUE(graphSeries(GraphWindow::WdrCum, ps, {false, false, false, false}).empty());
    // A window with three boxes ignores a fourth tick.
    EXPECT_EQ(all(GraphWindow::SavYr).size(), 3u);

    const auto four = all(GraphWindow::SavAndWdrCum);
    // Colour and pattern for the first to the fourth drawn series. The colours skip 3 and the
    // patterns run 3, 2, 1, 4, so neither can be worked out from the index.
    const int looks[4][2] = {{1, 3}, {2, 2}, {4, 1}, {5, 4}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(four[i].colourIndex, looks[i][0]);
        EXPECT_EQ(four[i].patternIndex, looks[i][1]);
    }
}

class SaveLookTest : public GraphSeriesTest, public ::testing::WithParamInterface<GraphWindow> {};

// Save draws as Show does, except the fourth series of the cumulative both-period window.
TEST_P(SaveLookTest, SaveDiffersOnlyInOneWindow) {
    workedPlan();
    const auto shown = all(GetParam(), GraphCommand::Show);
    const auto saved = all(GetParam(), GraphCommand::Save);
    // The loop indexes both vectors by the same i, so a difference in size has to end the test
    // first.
    ASSERT_EQ(shown.size(), saved.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // Here Show gives pattern 4 and Save gives 5. The yearly both-period window also has a
        // fourth series, but it keeps its pattern, so the window must be tested as well as the
        // index.
        const bool different = GetParam() == GraphWindow::SavAndWdrCum && i == 3;
        EXPECT_EQ(saved[i].patternIndex, different ? 5 : shown[i].patternIndex) << i;
        EXPECT_EQ(saved[i].colourIndex, shown[i].colourIndex);
        EXPECT_EQ(saved[i].values, shown[i].values);
    }
}
INSTANTIATE_TEST_SUITE_P(AllWindows, SaveLookTest, ::testing::ValuesIn(kGraphWindows),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and needs them unique, so a space in a window's table name
                             // would break the suite.
                             return std::string(graphWindowTable(info.param).name);
                         });

struct DepositCase {
    const char* name;
    // The text to select in the frequency box, which is the number of deposits per year.
    const char* frequency;
    double yearly; // for deposits of 100 each
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DepositCase.
void PrintTo(const DepositCase& c, std::ostream* os) {
    *os << c.name;
}

class YearlyDeposits : public GraphSeriesTest, public ::testing::WithParamInterface<DepositCase> {};

// A year's deposits are one deposit times the deposits per year, whatever the frequency.
TEST_P(YearlyDeposits, AreOneDepositTimesTheFrequency) {
    enter({{Box::txtBal, "0"},
           {Box::txtDep, "100"},
           {Box::txtYrs, "5"},
           {Box::txtInt, "5"},
           {Box::txtRYrs, "3"},
           {Box::txtRInt, "5"}});
    screen.select(Combo::comFreq, GetParam().frequency);
    computeAll();
    ASSERT_EQ(ps.Prompt, "");
    for (GraphWindow w : {GraphWindow::SavYr, GraphWindow::SavAndWdrYr}) {
        // Deposits are the first box in both windows, so one tick leaves them at index 0.
        const auto s = graphSeries(w, ps, {true, false, false, false});
        ASSERT_EQ(s.size(), 1u);
        // Counted in years' worth of deposits: 0 at the start, 1 for each of the 5 saving years,
        // then 0 for the 3 retirement years where the window shows them. Scaled by the case, a
        // weekly 100 gives 1 * 5200 in a saving year.
        const std::vector<double> expected = w == GraphWindow::SavYr
                                                 ? std::vector<double>{0, 1, 1, 1, 1, 1}
                                                 : std::vector<double>{0, 1, 1, 1, 1, 1, 0, 0, 0};
        ASSERT_EQ(s[0].values.size(), expected.size());
        for (std::size_t p = 0; p < expected.size(); ++p)
            EXPECT_DOUBLE_EQ(s[0].values[p], expected[p] * GetParam().yearly) << p;
    }
}
INSTANTIATE_TEST_SUITE_P(
    Frequencies, YearlyDeposits,
    ::testing::Values(DepositCase{"Monthly", "12", 1200}, DepositCase{"Weekly", "52", 5200},
                      DepositCase{"BiWeekly", "26", 2600}, DepositCase{"Quarterly", "4", 400},
                      DepositCase{"HalfYearly", "2", 200}, DepositCase{"Yearly", "1", 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GraphGrid, HorizontalIsOneVerticalIsTwo) {
    // The first argument adds 1 and the second adds 2, so the sum tells the four combinations
    // apart.
    EXPECT_EQ(graphGrid(false, false), 0);
    EXPECT_EQ(graphGrid(true, false), 1);
    EXPECT_EQ(graphGrid(false, true), 2);
    EXPECT_EQ(graphGrid(true, true), 3);
}

TEST_F(GraphSeriesTest, DrawingCarriesTheStripSettings) {
    workedPlan();
    GraphOptions options;
    options.patterned = true;
    // Horizontal lines are on by default, which is why setting vertical alone gives grid 3 below
    // and untouched options give 1.
    options.vertical = true;
    const GraphDrawing both = graphDrawing(GraphWindow::SavAndWdrYr, ps, options);
    EXPECT_TRUE(both.patterned);
    EXPECT_EQ(both.grid, 3);
    EXPECT_EQ(both.pointCount, 46);
    // The index of the point where retirement begins. It equals the saving years when both periods
    // are drawn, and 0 in a window that holds retirement alone.
    EXPECT_EQ(both.retirementStart, 20);
    const GraphDrawing start = graphDrawing(GraphWindow::WdrYr, ps, GraphOptions{});
    EXPECT_FALSE(start.patterned);
    EXPECT_EQ(start.grid, 1);
    EXPECT_EQ(start.pointCount, 26);
    EXPECT_EQ(start.retirementStart, 0);
}

struct CheckCase {
    const char* name;
    GraphKind kind;
    const char* savingYears;
    const char* retirementYears;
    const char* message; // "" when the graph is drawn
    // Compared only when a message is expected; in the drawn cases the value has no effect.
    Box focus;
};
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

class GraphChecks : public GraphSeriesTest, public ::testing::WithParamInterface<CheckCase> {};

// The plan is entered but not computed, so projectForGraph has to run the projection itself before
// it decides between drawing and closing.
TEST_P(GraphChecks, StopAtAMissingPeriod) {
    const CheckCase& c = GetParam();
    enterWorkedPlan();
    enter({{Box::txtYrs, c.savingYears}, {Box::txtRYrs, c.retirementYears}});
    // Drops what the screen recorded during entry, so the prompt count below covers
    // projectForGraph alone.
    screen.clearRecord();
    const GraphCheck check = projectForGraph(c.kind, ps, screen);
    // Tests the first character: an empty message starts with the terminating zero and means the
    // graph is drawn.
    EXPECT_EQ(check, *c.message ? GraphCheck::Close : GraphCheck::Draw);
    EXPECT_EQ(screen.lastPrompt(), c.message);
    EXPECT_EQ(screen.promptCount(), *c.message ? 1 : 0);
    if (*c.message) {
        EXPECT_EQ(screen.focus(), c.focus);
    }
}

// A period matters only to the kinds that draw it, so a retirement graph is drawn with 0 saving
// years. With both periods at 0, the saving years are checked first and that one message ends the
// check. Messages are compared exactly, including the order of \n and \r.
const CheckCase kChecks[] = {
    {"SavingsDrawn", GraphKind::Savings, "20", "25", "", Box::txtBal},
    {"SavingsWithoutRetirementDrawn", GraphKind::Savings, "20", "0", "", Box::txtBal},
    {"SavingsWithoutSavingYears", GraphKind::Savings, "0", "25",
     "No savings years entered\n\rNo savings data to graph", Box::txtYrs},
    {"RetirementWithoutSavingYearsDrawn", GraphKind::Retirement, "0", "25", "", Box::txtBal},
    {"RetirementWithoutRetirementYears", GraphKind::Retirement, "20", "0",
     "No withdrawal years entered\n\rNo data to graph", Box::txtRYrs},
    {"BothWithoutSavingYears", GraphKind::BothPeriods, "0", "0",
     "No savings years entered\n\rNo savings data to graph", Box::txtYrs},
    {"BothWithoutRetirementYears", GraphKind::BothPeriods, "20", "0",
     "No withdrawal years entered\n\rNo data to graph", Box::txtRYrs},
    {"BothDrawn", GraphKind::BothPeriods, "20", "25", "", Box::txtBal},
};
INSTANTIATE_TEST_SUITE_P(Kinds, GraphChecks, ::testing::ValuesIn(kChecks),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GraphSeriesTest, FailedProjectionClosesAfterItsOwnMessage) {
    enterWorkedPlan();
    // Text that is not a number makes the projection itself fail. A count of one prompt then shows
    // that no "no data" message follows the engine's own, and the focus stays on the bad entry.
    enter({{Box::txtInt, "abc"}});
    screen.clearRecord();
    EXPECT_EQ(projectForGraph(GraphKind::Retirement, ps, screen), GraphCheck::Close);
    EXPECT_EQ(screen.promptCount(), 1);
    EXPECT_EQ(screen.lastPrompt(), ps.Prompt);
    EXPECT_EQ(screen.focus(), Box::txtInt);
}

// The plan has already been computed and nothing is entered afterwards, so the stored tables are
// still current. EndBal alone could not show this, since a second run would give the same total;
// the planted -1 can.
TEST_F(GraphSeriesTest, UnchangedPlanOnlyRedraws) {
    workedPlan();
    const double endBal = ps.EndBal;
    ps.BalYr[3] = -1; // would be overwritten by a projection that ran again
    EXPECT_EQ(projectForGraph(GraphKind::BothPeriods, ps, screen), GraphCheck::Draw);
    EXPECT_EQ(ps.BalYr[3], -1);
    EXPECT_EQ(ps.EndBal, endBal);
}

GraphDrawing smallDrawing() {
    GraphDrawing d;
    d.pointCount = 3;
    // Values picked for their edges: -0.004 rounds to zero and must not print a minus sign, and
    // 11234.5 needs a second decimal. The other series has quotes and a comma in its legend and a
    // third decimal to round away.
    d.series = {{"Balance", 1, 3, {10000, 11234.5, -0.004}},
                {"Say \"hi\", then", 2, 2, {0, 1234567.891, 2}}};
    return d;
}

TEST(GraphTexts, ValuesTableForASpreadsheet) {
    // Tabs separate the columns, so the legend's quotes and comma pass through unchanged. Amounts
    // carry no thousands separators.
    EXPECT_EQ(graphValuesTabbed(smallDrawing()), "Year\tBalance\tSay \"hi\", then\n"
                                                 "0\t10000.00\t0.00\n"
                                                 "1\t11234.50\t1234567.89\n"
                                                 "2\t0.00\t2.00\n");
    // The comma and quotes force the legend into quotes, with each inner quote doubled, and lines
    // end in \r\n instead of \n.
    EXPECT_EQ(graphValuesCsv(smallDrawing()), "Year,Balance,\"Say \"\"hi\"\", then\"\r\n"
                                              "0,10000.00,0.00\r\n"
                                              "1,11234.50,1234567.89\r\n"
                                              "2,0.00,2.00\r\n");
    // The sign is dropped only when the amount rounds to zero; a real negative keeps it.
    GraphDrawing negative;
    negative.pointCount = 1;
    negative.series = {{"Balance", 1, 3, {-1234.5}}};
    EXPECT_EQ(graphValuesCsv(negative), "Year,Balance\r\n0,-1234.50\r\n");
}

// The workbook holds the CSV file's table: texts as texts, years as whole numbers, amounts as
// money to the cent (a tiny negative as zero), and an empty cell past a short series.
TEST(GraphTexts, ValuesWorkbookHoldsTheSameTable) {
    GraphDrawing d = smallDrawing();
    // Leaves two values against a pointCount of 3, so the last year still gets a row but has no
    // amount in this column.
    d.series[1].values.pop_back();
    const WorkbookSheet sheet = graphValuesWorkbook(d);
    ASSERT_EQ(sheet.rows.size(), 4u);
    using K = WorkbookCell::Kind;
    // Row, column, kind, text and value. Row 0 holds the headings, so year n is in row n + 1. The
    // amounts are stored already rounded: 1234567.891 becomes 1234567.89.
    const std::vector<std::tuple<std::size_t, std::size_t, K, std::string, double>> cells = {
        {0, 0, K::Text, "Year", 0},    {0, 2, K::Text, "Say \"hi\", then", 0},
        {1, 0, K::Whole, "", 0},       {2, 0, K::Whole, "", 1},
        {2, 1, K::Money, "", 11234.5}, {2, 2, K::Money, "", 1234567.89},
        {3, 1, K::Money, "", 0},       {3, 2, K::Empty, "", 0}};
    for (const auto& [row, column, kind, text, value] : cells) {
        SCOPED_TRACE(cellName(row, column));
        ASSERT_EQ(sheet.rows[row].size(), 3u);
        const WorkbookCell& cell = sheet.rows[row][column];
        EXPECT_EQ(cell.kind, kind);
        EXPECT_EQ(cell.text, text);
        EXPECT_EQ(cell.value, value);
    }
    // Row and column count from 0, and the row is passed first though the letters are printed
    // first. Column letters have no zero digit: 25 is Z, 26 is AA, and the two-letter names end at
    // 26 + 676 - 1 = 701, so 702 is AAA.
    EXPECT_EQ(cellName(0, 0), "A1");
    EXPECT_EQ(cellName(308, 7), "H309");
    EXPECT_EQ(cellName(1, 26), "AA2");
    EXPECT_EQ(cellName(0, 701), "ZZ1");
    EXPECT_EQ(cellName(0, 702), "AAA1");
}

TEST(GraphTexts, DescriptionNamesFirstAndLastValues) {
    EXPECT_EQ(graphDescription(smallDrawing()),
              "Balance from $10,000.00 at year 0 to $0.00 at year 2; Say \"hi\", then from "
              "$0.00 at year 0 to $2.00 at year 2.");
    // A default drawing has no series, so there is no first or last value to name.
    EXPECT_EQ(graphDescription(GraphDrawing{}), "No data drawn.");
    EXPECT_EQ(pointToolTip("Balance", 12, 123456.775), "Balance, year 12: $123,456.78");
}

// The tables hold what the windows need to be built: unique control names and places inside
// the window, targets that are other windows.
TEST(GraphWindowTables, EveryWindowIsComplete) {
    std::set<std::string_view> names;
    for (GraphWindow w : kGraphWindows) {
        const GraphWindowTable& t = graphWindowTable(w);
        // Catches a lookup that returns another window's table, for instance after a change of
        // order.
        EXPECT_EQ(t.window, w);
        names.insert(t.name);
        EXPECT_EQ(t.series.size(), t.kind == GraphKind::BothPeriods ? 4u : 3u) << t.name;
        // Sets drop duplicates, so the sizes checked below come out right only if no name or
        // target is repeated.
        std::set<std::string_view> controls;
        std::set<GraphWindow> targets;
        for (const auto& row : t.series) {
            controls.insert(row.box);
            // A series has a saving source unless the window is retirement-only, and a retirement
            // source unless it is savings-only. A both-period row needs both.
            EXPECT_EQ(row.saving != nullptr, t.kind != GraphKind::Retirement) << row.box;
            EXPECT_EQ(row.retirement != nullptr, t.kind != GraphKind::Savings) << row.box;
        }
        for (const auto& b : t.navigation) {
            controls.insert(b.name);
            targets.insert(b.opens);
            EXPECT_EQ(b.place.height, 255);
            EXPECT_LE(b.place.left + b.place.width, t.windowPlace.width) << b.caption;
        }
        // The series boxes and the five navigation buttons share one set of names, so a button may
        // not reuse a box's name either.
        EXPECT_EQ(controls.size(), t.series.size() + 5) << t.name;
        EXPECT_EQ(targets.size(), 5u) << t.name;
        // Five different targets, none of them this window, out of six windows: each window leads
        // to all the others.
        EXPECT_EQ(targets.count(w), 0u) << t.name;
    }
    EXPECT_EQ(names.size(), 6u);
}

} // namespace
} // namespace nestwise::test
