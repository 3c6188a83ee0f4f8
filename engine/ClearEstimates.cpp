// SPDX-License-Identifier: GPL-3.0-or-later
// Clearing the estimates for a new plan.
#include "Projections.h"

namespace nestwise {

void ClearEstimates(PlanState& ps, MainScreenFields& screen) {
    for (Box box : kEntryBoxes)
        screen.setText(box, "");
    for (VarianceList* list :
         {&ps.DepVarList, &ps.YdiVarList, &ps.IntVarList, &ps.TaxVarList, &ps.InfVarList})
        for (int cell = 1; cell <= kMaxYears; ++cell)
            (*list)[static_cast<std::size_t>(cell)].clear();
    ps.CurBudget.fill(0);
    ps.RetBudget.fill(0);
    ps.VarFormExit.clear();
    ps.Prompt.clear();
    ps.FileName.clear();
    for (Box box : kResultBoxes)
        screen.setText(box, "");
    // Last, since emptying the boxes has set both flags.
    MarkEstimatesFresh(ps);
}

} // namespace nestwise
