// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanState.h"

namespace nestwise {

double DepIntervalFor(std::string_view frequencyText) {
    if (frequencyText == "52") return 0.25;
    if (frequencyText == "26") return 0.5;
    if (frequencyText == "4") return 3;
    if (frequencyText == "2") return 6;
    if (frequencyText == "1") return 12;
    return 1;
}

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
    ps.EstChanged = true;
}

} // namespace nestwise
