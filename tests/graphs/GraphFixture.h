// SPDX-License-Identifier: GPL-3.0-or-later
// Drawings of the worked plan for the chart and metafile tests, and the Qt application they run
// in.
#pragma once

#include "GraphSeries.h"
#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"

#include <ostream>
#include <string>

namespace nestwise {
// Names the window in ctest's case list rather than a byte dump.
inline void PrintTo(GraphWindow w, std::ostream* os) {
    *os << graphWindowTable(w).name;
}
} // namespace nestwise

namespace nestwise::test {

// Balance 10000, deposit 200 monthly growing 4 % a year for `savingYears` at 11 %, inflation 3;
// then `retirementYears` of withdrawing at 7 % with a retirement tax of 30.
inline GraphDrawing workedDrawing(GraphWindow window, const GraphOptions& options = {},
                                  GraphCommand command = GraphCommand::Show, int savingYears = 20,
                                  int retirementYears = 25) {
    PlanState ps;
    InitPlanState(ps);
    InMemoryScreen screen(ps);
    screen.setText(Box::txtBal, "10000");
    screen.setText(Box::txtDep, "200");
    screen.setText(Box::txtYDI, "4");
    screen.setText(Box::txtYrs, std::to_string(savingYears));
    screen.setText(Box::txtInt, "11");
    screen.setText(Box::txtInf, "3");
    screen.setText(Box::txtRYrs, std::to_string(retirementYears));
    screen.setText(Box::txtRInt, "7");
    screen.setText(Box::txtRTax, "30");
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
