// SPDX-License-Identifier: GPL-3.0-or-later
// The plan-type switch of the main screen: a plan type uses both tax boxes, only the
// retirement one, or neither. A box the type does not use is emptied and switched off; what
// was typed into it is kept in SavedTax or SavedRTax, and switching back brings it back.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"

#include <optional>

namespace nestwise {

// Which of the two tax boxes the selected plan type uses.
struct TaxBoxes {
    bool tax = false;  // txtTax, the pre-retirement tax rate
    bool rtax = false; // txtRTax, the retirement tax rate
    friend bool operator==(const TaxBoxes&, const TaxBoxes&) = default;
};

// Runs the switch for the plan type selected now: empties or restores the boxes' texts through
// the screen and keeps SavedTax and SavedRTax. The screen then switches the boxes on or off as
// the result says. Nothing changes, and the result is empty, while no plan type is selected
// (the window then asks for one: msg::kSelectPlanType).
std::optional<TaxBoxes> PlanTypeSwitch(PlanState& ps, MainScreenFields& screen);

} // namespace nestwise
