// SPDX-License-Identifier: GPL-3.0-or-later
// Drawings of the worked plan for the chart and metafile tests, and the Qt application they run
// in.
#pragma once

#include "GraphSeries.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"
#include "WorkedPlan.h"

#include <ostream>
#include <string>

namespace nestwise {
// Names the window in ctest's case list rather than a byte dump.
inline void PrintTo(GraphWindow w, std::ostream* os) {
    *os << graphWindowTable(w).name;
}
} // namespace nestwise

namespace nestwise::test {

// The worked plan, with `savingYears` and `retirementYears` in place of its own.
inline GraphDrawing workedDrawing(GraphWindow window, const GraphOptions& options = {},
                                  GraphCommand command = GraphCommand::Show, int savingYears = 20,
                                  int retirementYears = 25) {
    PlanState ps;
    InitPlanState(ps);
    InMemoryScreen screen(ps);
    enter(screen, kWorkedPlanEntries);
    screen.setText(Box::txtYrs, std::to_string(savingYears));
    screen.setText(Box::txtRYrs, std::to_string(retirementYears));
    ComputeSavings(ps, screen);
    ComputeWithdrawals(ps, screen);
    return graphDrawing(window, ps, options, command);
}

inline GraphOptions patternedOptions() {
    GraphOptions o;
    o.patterned = true;
    return o;
}

} // namespace nestwise::test
