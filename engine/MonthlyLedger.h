// SPDX-License-Identifier: GPL-3.0-or-later
// The monthly ledger: every month of saving and then of retirement as the projections ran it,
// and its CSV file. The months are watched on the projections' own loops (MonthObserver), so
// the ledger can never tell a different story from the results and the per-year tables.
//
// The file (RFC 4180): a header line, then one row per month, then four rows per period that
// reconcile it: the opening balance; the totals of the month columns with the balance they
// give (opening + deposits + interest - tax taken from the balance - withdrawals); the
// closing balance the projection reached; and what is left between the closing balance and
// that sum. Lines end in CR LF. Numbers are plain decimals with a period and no grouping.
//
// Amounts are written to the cent by the program's money rule, so the ledger reads as money.
// The totals are the sums of the cents as written, and the last row, "rounding", shows by how
// many cents the rounded months fall short of or beyond the closing balance. The exact ledger
// writes the shortest digits that read back to the same doubles instead, so a spreadsheet sums
// exactly what the projection added; its last row, "residual", is the rounding of the
// month-by-month arithmetic itself.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"

#include <string>
#include <vector>

namespace nestwise {

class MonthlyLedger : public MonthObserver {
public:
    void savingMonth(const ProjectedMonth& month) override;
    void retirementMonth(const ProjectedMonth& month, bool taxFromBalance) override;

    const std::vector<ProjectedMonth>& saving() const { return m_saving; }
    const std::vector<ProjectedMonth>& retirement() const { return m_retirement; }

    double savingOpening = 0;     // the current balance
    double retirementOpening = 0; // the balance available for retirement
    // Whether retirement's taxes came off the balance (a plan that taxes the interest) or were
    // owed on each withdrawal and paid out of it.
    bool retirementTaxFromBalance = false;

private:
    std::vector<ProjectedMonth> m_saving;
    std::vector<ProjectedMonth> m_retirement;
};

// Runs both projections on a copy of the plan state over an in-memory copy of the screen's
// entries, watching every month. The plan state and the screen given are left untouched.
// False when a check failed; `prompt` then holds its message.
bool RecordMonthlyLedger(const PlanState& ps, const MainScreenFields& screen, MonthlyLedger& ledger,
                         std::string& prompt);

// Amounts to the cent, or every digit the projection computed.
enum class LedgerPrecision { Cents, Exact };

// One row of the ledger as it is written, after the header: a month, or one of a period's four
// reconciliation rows. The CSV file and the workbook are both written from these rows.
struct LedgerRow {
    enum class Kind { Month, Opening, Total, Closing, Rest };
    Kind kind = Kind::Month;
    std::string_view period; // "saving" or "retirement"
    int year = 0;            // month rows
    int month = 0;
    // Deposit, interest, tax, withdrawal and balance, as written (to the cent unless exact).
    // Opening, closing and rest rows hold the balance alone.
    double values[5] = {};
    // Total rows: the period's month rows, as indexes into the rows (first, one past the last);
    // whether the tax comes off the balance in the sum; and where the opening row is.
    std::size_t monthsFrom = 0;
    std::size_t monthsTo = 0;
    bool taxFromBalance = true;
    std::size_t openingRow = 0;
};

// The label of a reconciliation row ("opening", "total", "closing", and "rounding" or, exact,
// "residual"); empty for a month.
std::string_view ledgerRowLabel(LedgerRow::Kind kind, LedgerPrecision precision);

// The ledger's column headings.
inline constexpr std::string_view kLedgerHeadings[] = {"period",   "year", "month",      "deposit",
                                                       "interest", "tax",  "withdrawal", "balance"};

std::vector<LedgerRow> MonthlyLedgerRows(const MonthlyLedger& ledger, LedgerPrecision precision);

// The ledger's CSV file.
std::string MonthlyLedgerCsv(const MonthlyLedger& ledger,
                             LedgerPrecision precision = LedgerPrecision::Cents);

// An amount rounded to the cent by the money rule, as plain digits with a period: "-12.50",
// "0.00".
std::string ledgerCents(double value);

// A number as the ledger writes it: plain decimal, the shortest digits that read back, "0" for
// either zero.
std::string ledgerNumber(double value);

// Puts the screen's entries, selections and results, and which boxes are switched off, into an
// in-memory screen, so that the projections can run on a copy of the plan.
void copyScreen(const MainScreenFields& from, InMemoryScreen& to);

} // namespace nestwise
