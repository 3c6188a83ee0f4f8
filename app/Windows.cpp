// SPDX-License-Identifier: GPL-3.0-or-later
#include "Windows.h"

#include "BudgetWindow.h"
#include "GraphCommands.h"
#include "ReportCommands.h"
#include "VarianceForms.h"

namespace nestwise {

void installWindows(frmMain& main) {
    installVarianceForms(main);
    installReports(main);
    installBudgets(main);
    installGraphs(main);
}

} // namespace nestwise
