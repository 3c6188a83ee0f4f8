// SPDX-License-Identifier: GPL-3.0-or-later
// The monthly ledger: every month of saving and then of retirement as the projections ran it,
// and its CSV file. The months are watched on the projections' own loops (MonthObserver), so
// the ledger can never tell a different story from the results and the per-year tables.
//
// The file (RFC 4180): a header line, then one row per month, then four rows per period that
// reconcile it: the opening balance; the totals of the month columns with the balance they
// give (opening + deposits + interest - tax taken from the balance - withdrawals); the
// closing balance the projection reached; and what is left. Lines end in CR LF. Numbers are
// plain decimals with a period and no grouping.
//
// To the cent, every row adds up: each amount and each balance is rounded once, to whole
// cents, and a month's interest is what the change of the rounded balance leaves once the
// other rounded amounts are counted, so the interest takes up the fraction of a cent that the
// rounding leaves (in a month that earns no interest, the deposit or else the withdrawal does).
// The totals are sums of whole cents and their balance is the closing balance; the last row,
// "rounding", shows for each column how far the rounded total is from the exact one.
// The exact ledger writes the shortest digits that read back to the same doubles instead, so a
// spreadsheet sums exactly what the projection added; its last row, "residual", is the
// rounding of the month-by-month arithmetic itself.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"

#include <cstdint>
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

// Amounts to the cent, or every digit the projection computed.
enum class LedgerPrecision { Cents, Exact };

// Runs both projections on a copy of the plan state over an in-memory copy of the screen's
// entries, watching every month. The plan state and the screen given are left untouched.
// False when a check failed; `prompt` then holds its message. A ledger to the cent is also
// refused when its sums of cents would not fit the whole numbers they are counted in (figures
// of thousands of trillions of dollars).
bool RecordMonthlyLedger(const PlanState& ps, const MainScreenFields& screen, MonthlyLedger& ledger,
                         std::string& prompt, LedgerPrecision precision = LedgerPrecision::Cents);

// One row of the ledger as it is written, after the header: a month, or one of a period's four
// reconciliation rows. The CSV file and the workbook are both written from these rows.
struct LedgerRow {
    enum class Kind { Month, Opening, Total, Closing, Rest };
    Kind kind = Kind::Month;
    std::string_view period; // "saving" or "retirement"
    int year = 0;            // month rows
    int month = 0;
    // Deposit, interest, tax, withdrawal and balance, as written: in whole cents in a ledger to
    // the cent, as computed in the exact one. Opening and closing rows hold the balance alone,
    // and so does the exact ledger's residual.
    std::int64_t cents[5] = {};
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

// An amount rounded once to the nearest cent, half a cent away from zero, as a whole number of
// cents. Exact for every amount below 2^56 dollars; the cents of larger ones stop there.
std::int64_t wholeCents(double value);

// Whole cents as plain digits with a period: "-12.50", "0.00".
void appendCents(std::string& out, std::int64_t cents);

// An amount rounded once to the cent, as plain digits with a period: "-12.50", "0.00". An
// amount too large for whole cents is a whole number already and is written with ".00".
std::string ledgerCents(double value);

// A number as the ledger writes it: plain decimal, the shortest digits that read back, "0" for
// either zero.
std::string ledgerNumber(double value);

// Puts the screen's entries, selections and results, and which boxes are switched off, into an
// in-memory screen, so that the projections can run on a copy of the plan.
void copyScreen(const MainScreenFields& from, InMemoryScreen& to);

} // namespace nestwise
