// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanState.h"

namespace nestwise {

void InitPlanState(PlanState& ps) {
    ps = PlanState{};
    MarkEstimatesFresh(ps);
}

void MarkEstimatesFresh(PlanState& ps) {
    ps.EstChanged = false;
    ps.RecalcNeeded = true;
}

void OnEstimateChanged(PlanState& ps) {
    ps.EstChanged = true;
    ps.RecalcNeeded = true;
}

void OnBudgetChanged(PlanState& ps) {
    // RecalcNeeded is left as it stands rather than cleared, so a run still owed to an earlier
    // estimate change is not lost.
    ps.EstChanged = true;
}

} // namespace nestwise
