// SPDX-License-Identifier: GPL-3.0-or-later
// The savings and withdrawal reports as plain lines of fixed-pitch text, built from the plan
// state and the few main-screen texts they quote. Every column lines up by counting characters,
// so the lines only read well in a fixed-pitch font. A blank line is a single blank, never the
// empty text: the report window takes the first empty line as the end of a report.
//
// Amounts go through the program's format patterns. A negative amount shows its minus sign in
// front of the dollar sign (-$12.34, a last balance a hair below zero), and one that rounds to
// zero shows none. An amount wider than its column is written whole, one blank after the figure
// before it, and pushes the rest of its row to the right: a shifted row is easier to forgive
// than a figure with digits missing, and two figures never run together.
//
// The builders run no projection and touch no window: the report command runs both projections
// first and then hands the lines to the report window.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nestwise {

struct PlanState;
class MainScreenFields;

using ReportLines = std::vector<std::string>;

// The main-screen texts the savings report reads.
struct SavingsReportTexts {
    std::string txtBal; // parsed for the beginning balance
    std::string txtDep; // tested for "Varied"; its amount is quoted when no year is saved
    std::string txtYDI; // empty, a percentage, or "Varied"
    std::string txtInt; // the rates are quoted as typed; "Varied" lists the schedule
    std::string txtTax;
    std::string txtInf;
};
SavingsReportTexts savingsReportTexts(const MainScreenFields& screen);

// The main-screen texts the withdrawal report reads.
struct WithdrawalReportTexts {
    std::string comType; // "Fully Taxed" takes the taxes from the interest, anything else
                         // from each withdrawal
    std::string txtRInt;
    std::string txtRTax;
    std::string txtInf;
    std::string txtFxdWdr; // the result boxes, quoted as they stand
    std::string txtTrueWdr;
};
WithdrawalReportTexts withdrawalReportTexts(const MainScreenFields& screen);

// The pre-retirement savings report: the estimates restated, a row per year of saving from the
// savings tables, and the three totals.
ReportLines BuildSavingsReport(const PlanState& ps, const SavingsReportTexts& texts);

// The retirement withdrawal report: the retirement estimates and results restated, a row per
// year of withdrawing for the variable withdrawal (worked out here from the results and rates),
// and the three totals.
ReportLines BuildWithdrawalReport(const PlanState& ps, const WithdrawalReportTexts& texts);

// The pieces the reports are made of, for the tests.
namespace report {

// The text after (width - its length) blanks. A text wider than its field is kept whole and
// gets no blanks: a row with an oversized figure shifts to the right rather than lose digits.
std::string rightAligned(std::string_view text, int width);

// One line of a listed rate schedule from a variance list item: the item's characters 2 to 15
// (the value field without its first character), "%", one blank and the item's last three
// characters (the years).
std::string rateLine(std::string_view item);

} // namespace report

} // namespace nestwise
