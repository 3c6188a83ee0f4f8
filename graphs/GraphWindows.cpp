// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of the six graph windows.
#include "GraphWindows.h"

#include "PlanState.h"

#include <cstddef>

namespace nestwise {

namespace {

// Supplies what sets the six graph windows apart: the places and texts of their controls and, for
// each data box, the functions that read its values out of the plan. A lookup by window gives a
// table, and each of its series rows gives a function for year 0 and one for each period it draws.
// These functions read the plan only when called, so the projections must have filled its year
// tables first. A year number serves directly as the index, year 1 at index 1, with no range check
// here, so callers must keep to the years the plan has.
double cell(const YearTable& table, int year) {
    return table[static_cast<std::size_t>(year)];
}
// The cast makes the year count usable as an index and would drop any fraction: it does not round.
int savingYears(const PlanState& ps) {
    return static_cast<int>(ps.SavYrs);
}

// Start values.
double startBal(const PlanState& ps) {
    // In the windows that open with the saving years, both the balance and the true worth series
    // begin with this value, so the two lines share their first point.
    return ps.StartBal;
}
// The plan goes unused, but the parameter has to stay for the function to fit StartValueFn.
double zero(const PlanState&) {
    return 0;
}
// The retirement balance takes its year 0 from this field rather than from the last saving year's
// table entry, so it does not depend on SavYrs.
double endBal(const PlanState& ps) {
    return ps.EndBal;
}
// Goes with endBal: the retirement window needs a worth of its own for year 0, since by then
// balance and true worth can already differ.
double trueWorth(const PlanState& ps) {
    return ps.TrueWorth;
}
// The yearly retirement windows start level with their first year.
double firstWdr(const PlanState& ps) {
    // Year 0 repeats the value of year 1. With a first withdrawal of 12,000, the points at index 0
    // and index 1 are both 12,000 and the line begins flat instead of climbing from zero.
    return cell(ps.WdrYr, 1);
}
double firstRInt(const PlanState& ps) {
    return cell(ps.RIntEarnYr, 1);
}
double firstRTax(const PlanState& ps) {
    return cell(ps.RTaxYr, 1);
}

// Year values.
double balYr(const PlanState& ps, int y) {
    return cell(ps.BalYr, y);
}
double worthYr(const PlanState& ps, int y) {
    return cell(ps.WorthYr, y);
}
double cumDepYr(const PlanState& ps, int y) {
    return cell(ps.CumDepYr, y);
}
// The table holds the amount of one deposit, so it is multiplied up to a year's total: 200 at 12
// deposits a year is drawn as 2,400. The frequency comes from the plan as a whole, so one
// frequency applies to every year drawn.
double yearDeposits(const PlanState& ps, int y) {
    return cell(ps.DepAmtYr, y) * depositFrequency(ps).perYear;
}
double intEarnYr(const PlanState& ps, int y) {
    return cell(ps.IntEarnYr, y);
}
double taxPaidYr(const PlanState& ps, int y) {
    return cell(ps.TaxPaidYr, y);
}
// From here on the year counts from the start of retirement: r = 1 is the first retirement year,
// however many saving years came before. In a both-period window with 20 saving years, the point
// at index 21 is therefore read with r = 1.
double rBalYr(const PlanState& ps, int r) {
    return cell(ps.RBalYr, r);
}
double rWorthYr(const PlanState& ps, int r) {
    return cell(ps.RWorthYr, r);
}
double cumWdrYr(const PlanState& ps, int r) {
    return cell(ps.CumWdrYr, r);
}
double wdrYr(const PlanState& ps, int r) {
    return cell(ps.WdrYr, r);
}
double rIntEarnYr(const PlanState& ps, int r) {
    return cell(ps.RIntEarnYr, r);
}
double rTaxYr(const PlanState& ps, int r) {
    return cell(ps.RTaxYr, r);
}
// Stands for a period in which a series has no amounts. A both-period row needs a real function
// for each period, as a null one could not be called, so this gives a line at zero there.
double zeroYear(const PlanState&, int) {
    return 0;
}
// Through retirement the deposit total stays at what the saving years put in.
double finalDepositTotal(const PlanState& ps, int) {
    // The retirement year is ignored. With 20 saving years, each retirement point reads CumDepYr
    // at index 20, so the line runs on flat at its last height rather than falling to zero.
    return cell(ps.CumDepYr, savingYears(ps));
}

// Row order matters in each of these series tables: a tick in SeriesTicks belongs to the row at
// the same position, so moving a row also moves its tick. The retirement function is null here and
// must not be called. Deposits start from zero, so the opening balance is not shown as a deposit
// at year 0.
const GraphSeriesRow kSavCumSeries[] = {
    {"chbBalance", " Balance", {120, 480, 1095, 255}, "Balance", startBal, balYr, nullptr},
    {"chbTrueWorth",
     "True Worth",
     {1200, 480, 1215, 255},
     "True Worth",
     startBal,
     worthYr,
     nullptr},
    {"chbDepositTotal",
     "Deposit Total",
     {2520, 480, 1335, 255},
     "Total Deposits",
     zero,
     cumDepYr,
     nullptr},
};

// Yearly amounts have nothing to show before the first year ends, so these lines rise from zero at
// year 0 to their first year's amount at index 1.
const GraphSeriesRow kSavYrSeries[] = {
    {"chbDeposits", " Deposits", {120, 480, 1095, 255}, "Deposits", zero, yearDeposits, nullptr},
    {"chbInterest", "Interest", {1320, 480, 975, 255}, "Interest", zero, intEarnYr, nullptr},
    {"chbTaxes", "Taxes", {2400, 480, 855, 255}, "Taxes", zero, taxPaidYr, nullptr},
};

// The saving function is null in this table, so the point at index r comes from the retirement
// function alone. Balance and true worth start from two separate fields and can begin apart,
// unlike in the savings window.
const GraphSeriesRow kWdrCumSeries[] = {
    {"chbBalance", "Retirement Balance", {0, 480, 1215, 375}, "Balance", endBal, nullptr, rBalYr},
    {"chbTrueWorth",
     "True Worth of Balance",
     {1200, 480, 1215, 375},
     "True Worth",
     trueWorth,
     nullptr,
     rWorthYr},
    {"chbCumWdr",
     "Cumulative Withdrawals",
     {2520, 480, 1335, 375},
     "Withdrawals",
     zero,
     nullptr,
     cumWdrYr},
};

// Each start function must read the same table as its row's year function, or the flat first
// stretch would turn into a step between two unrelated amounts.
const GraphSeriesRow kWdrYrSeries[] = {
    {"chbWdr", "Withdrawals", {120, 480, 1215, 375}, "Withdrawals", firstWdr, nullptr, wdrYr},
    {"chbInterest", "Interest", {1440, 480, 975, 375}, "Interest", firstRInt, nullptr, rIntEarnYr},
    {"chbTaxes", "Taxes", {2400, 480, 855, 375}, "Taxes", firstRTax, nullptr, rTaxYr},
};

// Both functions are set in each row, because the line passes from one to the other after the last
// saving year. With 20 saving and 10 retirement years there are 31 points: the start, 20 from the
// saving function and 10 from the retirement function. Four rows are also the most a window may
// have, since SeriesTicks has kMaxGraphSeries places.
const GraphSeriesRow kSavAndWdrCumSeries[] = {
    {"chbBalance", " Balance", {240, 240, 1095, 255}, "Balance", startBal, balYr, rBalYr},
    {"chbTrueWorth",
     "True Worth",
     {240, 600, 1215, 255},
     "True Worth",
     startBal,
     worthYr,
     rWorthYr},
    {"chbDeposit",
     "Deposit Total",
     {1560, 240, 1335, 255},
     "Deposits",
     zero,
     cumDepYr,
     finalDepositTotal},
    {"chbWdr", "Withdrawals", {1560, 600, 1215, 255}, "Withdrawals", zero, zeroYear, cumWdrYr},
};

// Here the deposits do drop to zero once retirement begins, as they are yearly amounts and not a
// running total. Interest starts from zero rather than level with a first year, because year 0 is
// now the start of saving and not of retirement.
const GraphSeriesRow kSavAndWdrYrSeries[] = {
    {"chbDeposits", "Deposits", {360, 240, 1095, 255}, "Deposits", zero, yearDeposits, zeroYear},
    {"chbWithdrawals", "Withdrawals", {360, 600, 1215, 255}, "Withdrawals", zero, zeroYear, wdrYr},
    {"chbInterest", "Interest", {1920, 240, 855, 255}, "Interest", zero, intEarnYr, rIntEarnYr},
    {"chbTaxes", "Taxes", {1920, 600, 855, 255}, "Taxes", zero, taxPaidYr, rTaxYr},
};

// In twips, of which there are 1440 to an inch: 255 come to 17 pixels at 96 dots per inch.
constexpr int kButtonHeight = 255;
// Fills in the height the navigation buttons share: nav(6840, 360, 855) becomes {6840, 360, 855,
// 255}. Its right edge is at 7695, which leaves 105 twips before a neighbour placed at 7800.
constexpr TwipsRect nav(int left, int top, int width) {
    return {left, top, width, kButtonHeight};
}
// Serves the two line style buttons and the two grid check boxes. Its height is written out
// separately, so a change to kButtonHeight leaves these controls as they are.
constexpr TwipsRect option(int left, int top, int width) {
    return {left, top, width, 255};
}

// The entries must stand in the order of the GraphWindow enumerators, because the lookup goes by
// position and does not compare the window field. Each entry's navigation leads to the other five
// windows, but a button name has no fixed target: Command4 opens WdrCum from SavCum and
// SavAndWdrYr from SavYr, so go by the opens field. The series spans only point at the arrays
// above, which live as long as the program.
const GraphWindowTable kTables[] = {
    {
        .window = GraphWindow::SavCum,
        .name = "frmGraphSavCum",
        .caption = "Graphs for Cumulative Totals during the Savings Period (Pre-Retirement)",
        .kind = GraphKind::Savings,
        .label = "Use the box(es) below to select the data to graph.",
        .windowPlace = {45, 360, 9615, 6360},
        .show = {6840, 0, 855, 255},
        .save = {7800, 0, 855, 255},
        .print = {8760, 0, 855, 255},
        .patterned = option(4080, 120, 1455),
        .solid = option(4080, 480, 1215),
        .horizontal = option(5520, 120, 1215),
        .vertical = option(5520, 480, 1215),
        .label1 = {120, 120, 3615, 255},
        .graph = {0, 1080, 9615, 5295},
        .series = kSavCumSeries,
        .navigation = {{
            {"Command3", "Sav Yrly", nav(6840, 360, 855), GraphWindow::SavYr},
            {"Command4", "Wdr Cum.", nav(7800, 360, 855), GraphWindow::WdrCum},
            {"Command5", "Wdr Yrly", nav(8760, 360, 855), GraphWindow::WdrYr},
            {"Command6", "Sav. + Wdr. Cum.", nav(6840, 720, 1455), GraphWindow::SavAndWdrCum},
            {"Command7", "Sav + Wdr Yrly", nav(8400, 720, 1215), GraphWindow::SavAndWdrYr},
        }},
    },
    {
        .window = GraphWindow::SavYr,
        .name = "frmGraphSavYr",
        .caption = "Graphs for Individual Year Totals During the Savings Period (Pre-Retirement)",
        .kind = GraphKind::Savings,
        .label = "Use the boxes below to select the data to graph.",
        .windowPlace = {30, 315, 9525, 6390},
        .show = {6600, 0, 975, 255},
        .save = {7680, 0, 855, 255},
        .print = {8640, 0, 855, 255},
        .patterned = option(3720, 120, 1455),
        .solid = option(3720, 480, 1215),
        .horizontal = option(5280, 120, 1215),
        .vertical = option(5280, 480, 1215),
        .label1 = {0, 120, 3495, 255},
        .graph = {0, 960, 9615, 5415},
        .series = kSavYrSeries,
        .navigation = {{
            {"Command3", "Sav. Cum.", nav(6600, 360, 975), GraphWindow::SavCum},
            {"Command5", "Wdr Cum", nav(7680, 360, 855), GraphWindow::WdrCum},
            {"Command6", "Wdr Yrly", nav(8640, 360, 855), GraphWindow::WdrYr},
            {"Command7", "Sav + Wdr Cum", nav(6600, 720, 1455), GraphWindow::SavAndWdrCum},
            {"Command4", "Sav + Wdr Yrly", nav(8160, 720, 1335), GraphWindow::SavAndWdrYr},
        }},
    },
    {
        .window = GraphWindow::WdrCum,
        .name = "frmGraphWdrCum",
        .caption = "Graphs for Cumulative Totals During Retirement",
        .kind = GraphKind::Retirement,
        .label = "Use the boxes below to select the data to graph.",
        .windowPlace = {60, 315, 9495, 6375},
        .show = {6600, 0, 975, 255},
        .save = {7680, 0, 855, 255},
        .print = {8640, 0, 855, 255},
        .patterned = option(3840, 240, 1455),
        .solid = option(3840, 600, 1215),
        .horizontal = option(5280, 240, 1215),
        .vertical = option(5280, 600, 1215),
        .label1 = {0, 0, 3495, 255},
        .graph = {0, 960, 9495, 5415},
        .series = kWdrCumSeries,
        .navigation = {{
            {"Command3", "Sav. Cum.", nav(6600, 360, 975), GraphWindow::SavCum},
            {"Command5", "Sav. Yrly.", nav(7680, 360, 855), GraphWindow::SavYr},
            {"Command6", "Wdr Yrly", nav(8640, 360, 855), GraphWindow::WdrYr},
            {"Command7", "Sav + Wdr Cum", nav(6600, 720, 1455), GraphWindow::SavAndWdrCum},
            {"Command4", "Sav + Wdr Yrly", nav(8160, 720, 1335), GraphWindow::SavAndWdrYr},
        }},
    },
    {
        .window = GraphWindow::WdrYr,
        .name = "frmGraphWdrYr",
        .caption = "Graphs for Inidividual Year Totals  During Retirement",
        .kind = GraphKind::Retirement,
        .label = "Use the boxes below to specify the data to graph.",
        .windowPlace = {30, 330, 9495, 6345},
        .show = {6480, 0, 975, 255},
        .save = {7560, 0, 975, 255},
        .print = {8640, 0, 855, 255},
        .patterned = option(3720, 120, 1455),
        .solid = option(3720, 480, 1215),
        .horizontal = option(5160, 120, 1215),
        .vertical = option(5160, 480, 1215),
        .label1 = {0, 0, 3615, 255},
        .graph = {120, 960, 9375, 5415},
        .series = kWdrYrSeries,
        .navigation = {{
            {"Command3", "Sav. Cum.", nav(6480, 360, 975), GraphWindow::SavCum},
            {"Command5", "Sav Yrly", nav(7560, 360, 975), GraphWindow::SavYr},
            {"Command6", "Wdr Cum", nav(8640, 360, 855), GraphWindow::WdrCum},
            {"Command7", "Sav + Wdr Cum", nav(6480, 720, 1455), GraphWindow::SavAndWdrCum},
            {"Command4", "Sav + Wdr Yrly", nav(8040, 720, 1455), GraphWindow::SavAndWdrYr},
        }},
    },
    {
        .window = GraphWindow::SavAndWdrCum,
        .name = "frmGraphSavAndWdrCum",
        .caption = "Graphs for Cumulative Totals for both the Savings and Withdrawal Periods",
        .kind = GraphKind::BothPeriods,
        .label = "Using the boxes below, select the data to graph.",
        .windowPlace = {30, 345, 9510, 6240},
        .show = {6600, 0, 975, 255},
        .save = {7680, 0, 855, 255},
        .print = {8640, 0, 855, 255},
        .patterned = option(3480, 240, 1455),
        .solid = option(3480, 600, 1215),
        .horizontal = option(5040, 240, 1215),
        .vertical = option(5040, 600, 1215),
        .label1 = {120, 0, 3495, 255},
        .graph = {0, 960, 9495, 5295},
        .series = kSavAndWdrCumSeries,
        .navigation = {{
            {"Command3", "Sav Cum", nav(6600, 360, 975), GraphWindow::SavCum},
            {"Command4", "Sav Yrly", nav(7680, 360, 855), GraphWindow::SavYr},
            {"Command5", "Wdr Cum", nav(8640, 360, 855), GraphWindow::WdrCum},
            {"Command6", "Withdrawal Yearly", nav(6600, 720, 1455), GraphWindow::WdrYr},
            {"Command7", "Sav + Wdr yearly", nav(8160, 720, 1335), GraphWindow::SavAndWdrYr},
        }},
    },
    {
        .window = GraphWindow::SavAndWdrYr,
        .name = "frmGraphSavAndWdrYr",
        .caption = "Graphs for Totals Each Year During Both the Savings and Withdrawals Periods",
        .kind = GraphKind::BothPeriods,
        .label = "Use the box(es) below to select the data to graph.",
        .windowPlace = {75, 360, 9555, 6225},
        .show = {6480, 0, 975, 255},
        .save = {7560, 0, 975, 255},
        .print = {8640, 0, 855, 255},
        .patterned = option(3480, 240, 1455),
        .solid = option(3480, 600, 1215),
        .horizontal = option(5040, 240, 1215),
        .vertical = option(5040, 600, 1215),
        .label1 = {0, 0, 3615, 255},
        .graph = {-120, 1000, 9615, 5295},
        .series = kSavAndWdrYrSeries,
        .navigation = {{
            {"Command3", "Sav. Cum.", nav(6480, 360, 975), GraphWindow::SavCum},
            {"Command4", "Sav.Yrly.", nav(7560, 360, 975), GraphWindow::SavYr},
            {"Command5", "Wdr Cum", nav(8640, 360, 855), GraphWindow::WdrCum},
            {"Command6", "Withdrawal Yearly", nav(6480, 720, 1575), GraphWindow::WdrYr},
            {"Command7", "Sav + Wdr Cum", nav(8160, 720, 1335), GraphWindow::SavAndWdrCum},
        }},
    },
};

} // namespace

// The reference is to a constant table that lasts for the whole run, so a caller may keep it and
// need not copy it.
const GraphWindowTable& graphWindowTable(GraphWindow window) {
    // The enumerator's number is the index: SavAndWdrCum is 4 and picks the fifth entry. There is
    // no bounds check, so a new enumerator needs its table at the same position.
    return kTables[static_cast<int>(window)];
}

} // namespace nestwise
