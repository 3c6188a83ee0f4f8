// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows.h"

#include "BudgetWindow.h"
#include "ChanceCommands.h"
#include "ExplanationCommands.h"
#include "GraphCommands.h"
#include "ReportCommands.h"
#include "VarianceForms.h"
#include "WhatIfCommands.h"
#include "frmMain.h"

namespace nestwise {

// Fetches the main screen's site once and passes that same site to seven installers in turn; a
// further window is connected by adding its installer to this list.
void installWindows(frmMain& main) {
    const MainSite site = main.site();
    installVarianceForms(site);
    installReports(site);
    installBudgets(site);
    installExplanations(site);
    installGraphs(site);
    installWhatIf(site);
    installChance(site);
}

} // namespace nestwise
