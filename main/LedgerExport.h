// SPDX-License-Identifier: GPL-3.0-or-later
// File > "Export Monthly Ledger…": both projections run first, as for the reports (a failed
// check shows its message and nothing is written); then the months of the plan, recorded on
// the projections' own loops, are written under the name the person chooses, cut before its
// first period, as a CSV file (".csv") or an Excel workbook (".xlsx"), whichever the person
// picks in the dialog. The file replaces an old one only once it is completely written; a
// failure shows the program's error report.
#pragma once

#include "MonthlyLedger.h"
#include "Workbook.h"

namespace nestwise {

struct MainFileSite;

void exportMonthlyLedger(const MainFileSite& main);

// The ledger as a workbook: the CSV file's rows and columns, the years and months as whole
// numbers and the amounts as money. Each period's totals are SUM formulas over its months and
// its balance sum a formula over the rows above, each with the value the ledger computed
// cached; the exact ledger's residual is a formula too, while the rounding of a ledger to the
// cent is against exact totals that the sheet does not hold, so it is written as numbers. The
// sheet prints landscape, as wide as the page, with the column names on every page.
WorkbookSheet ledgerWorkbook(const MonthlyLedger& ledger,
                             LedgerPrecision precision = LedgerPrecision::Cents);

} // namespace nestwise
