// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a main-screen entry box as the person leaves it: which parser judges which box,
// which boxes take the marker "Varied" instead of a value, and the rule that deposits vary by
// the deposit schedule or by the yearly increase, never by both.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"

#include <optional>

namespace nestwise {

// Checks the text of the box that was left. On a refusal Prompt holds the message and the
// result is the box the focus goes back to (the other deposit box for a conflict found when
// txtDep is left); Prompt is "" and the result empty when the text passes. Nothing is shown:
// the window shows the message. Boxes without a check always pass.
std::optional<Box> CheckBoxLeft(PlanState& ps, const MainScreenFields& screen, Box box);

// The boxes that are checked when they are left.
inline constexpr Box kCheckedWhenLeft[] = {Box::txtBal,  Box::txtTrueWdr, Box::txtYrs, Box::txtRYrs,
                                           Box::txtRInt, Box::txtRTax,    Box::txtInf, Box::txtInt,
                                           Box::txtTax,  Box::txtDep,     Box::txtYDI};

} // namespace nestwise
