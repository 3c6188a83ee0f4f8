// SPDX-License-Identifier: GPL-3.0-or-later
// The monthly ledger: every month of saving and then of retirement as the projections ran it,
// and its CSV file. The months are watched on the projections' own loops (MonthObserver), so
// the ledger can never tell a different story from the results and the per-year tables.
//
// The file (RFC 4180): a header line, then one row per month, then four rows per period that
// reconcile it: the opening balance; the totals of the month columns with the balance they
// give (opening + deposits + interest - tax taken from the balance - withdrawals); the
// closing balance the projection reached; and the residual (closing minus that sum), which is
// the rounding of the month-by-month arithmetic. Lines end in CR LF. Numbers are plain
// decimals with a period, no grouping, and the shortest digits that read back to the same
// double, so a spreadsheet sums exactly what the projection added.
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

// The ledger's CSV file.
std::string MonthlyLedgerCsv(const MonthlyLedger& ledger);

// A number as the ledger writes it: plain decimal, the shortest digits that read back, "0" for
// either zero.
std::string ledgerNumber(double value);

// Puts the screen's entries, selections and results, and which boxes are switched off, into an
// in-memory screen, so that the projections can run on a copy of the plan.
void copyScreen(const MainScreenFields& from, InMemoryScreen& to);

} // namespace nestwise
