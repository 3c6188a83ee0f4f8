// SPDX-License-Identifier: GPL-3.0-or-later
// The report commands of the main screen: "Savings Report" (F5) and "Withdrawal Report" (F6).
// Each runs both projections, stops when a check fails (its message has been shown and the
// report window is left as it was), and otherwise fills the report window and shows it. The
// window's own report buttons run the same commands.
#pragma once

#include "MainSite.h"

namespace nestwise {

// Gives the main screen's mnuSavingsReport and mnuWithdrawalReport their commands. The report
// window is made by the first report and shown again (not made again) while it is open.
void installReports(const MainSite& site);

} // namespace nestwise
