// SPDX-License-Identifier: GPL-3.0-or-later
// File > "Export Monthly Ledger…": both projections run first, as for the reports (a failed
// check shows its message and nothing is written); then the months of the plan, recorded on
// the projections' own loops, are written as a CSV file under the name the person chooses,
// cut before its first period and ended in ".csv". The file replaces an old one only once it is
// completely written; a failure shows the program's error report.
#pragma once

namespace nestwise {

class frmMain;

void exportMonthlyLedger(frmMain& main);

} // namespace nestwise
