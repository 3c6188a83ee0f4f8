// SPDX-License-Identifier: GPL-3.0-or-later
#include "LeaveCheck.h"

#include "Messages.h"
#include "Parsers.h"

namespace nestwise {

// Clears Prompt, lets the parser for the box write any refusal into it, and takes an empty Prompt
// as a pass; the parsed numbers themselves are dropped. A box that holds "Varied" skips its parser
// where the switch tests for it, and the two deposit boxes also check each other.
std::optional<Box> CheckBoxLeft(PlanState& ps, const MainScreenFields& screen, Box box) {
    const std::string text = screen.text(box);
    const bool varied = text == kVaried;
    ps.Prompt.clear();
    Box target = box;
    switch (box) {
    case Box::txtBal:
    case Box::txtTrueWdr:
        ParseAmount(text, ps.Prompt);
        break;
    case Box::txtYrs:
    case Box::txtRYrs:
        ParseYears(text, ps.Prompt);
        break;
    case Box::txtRInt:
    case Box::txtRTax:
        ParsePercent(text, ps.Prompt);
        break;
    case Box::txtInf:
    case Box::txtInt:
    case Box::txtTax:
        if (!varied) ParsePercent(text, ps.Prompt);
        break;
    case Box::txtDep:
        if (!varied) {
            ParseAmount(text, ps.Prompt);
        } else if (!screen.text(Box::txtYDI).empty()) {
            ps.Prompt.assign(msg::kDepositConflict);
            target = Box::txtYDI;
        }
        break;
    case Box::txtYDI:
        // Here the box that was left is itself the one to return to, so target stays as it is.
        if (!text.empty() && screen.text(Box::txtDep) == kVaried) {
            ps.Prompt.assign(msg::kDepositConflict);
        } else if (!varied) {
            ParsePercent(text, ps.Prompt);
        }
        break;
    default:
        return std::nullopt;
    }
    if (ps.Prompt.empty()) return std::nullopt;
    return target;
}

} // namespace nestwise
