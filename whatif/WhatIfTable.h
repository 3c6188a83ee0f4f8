// SPDX-License-Identifier: GPL-3.0-or-later
// The what-if table: how the results move when one estimate changes. Each row changes one
// estimate of the plan on the main screen and runs both projections on a copy of the plan
// state over an in-memory copy of the screen, so that neither the main screen nor the flags
// change. A changed deposit is rounded to the cent, and a changed rate is taken to its 15
// significant digits, as a person would type them. A schedule that is "Varied" changes in every
// step, through the step codec. A row whose changed plan fails a check carries that check's
// message instead of figures.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"

#include <string>
#include <string_view>
#include <vector>

namespace nestwise {

namespace whatifmsg {
// A row whose change makes a schedule step's value longer than a step holds.
inline constexpr std::string_view kStepTooLong =
    "The changed value is too long for a step of the schedule (15 characters).";
} // namespace whatifmsg

struct WhatIfRow {
    std::string change; // what the row changes, "The plan as it is" first
    std::string prompt; // the message of the check the changed plan fails; empty when computed
    double endBal = 0;
    double fxdWdr = 0;
    double varWdr = 0;
    double trueWdr = 0;
};

// The column headings: the change, then the four results.
const std::vector<std::string>& whatIfHeadings();

// The rows: the plan as it is; the pre-retirement and the retirement interest -2, -1, +1 and +2
// points; inflation -1 and +1 point; the years of saving and of withdrawing -5, -2, +2 and +5;
// the deposit -20 %, -10 %, +10 % and +20 %.
std::vector<WhatIfRow> BuildWhatIfTable(const PlanState& ps, const MainScreenFields& screen);

// A row's cells as the table shows them: the change and the four results as the main screen's
// result boxes show them, or the change and the message.
std::vector<std::string> whatIfCells(const WhatIfRow& row);

} // namespace nestwise
