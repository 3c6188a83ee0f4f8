// SPDX-License-Identifier: GPL-3.0-or-later
#include "PlanTypeSwitch.h"

namespace nestwise {

std::optional<TaxBoxes> PlanTypeSwitch(PlanState& ps, MainScreenFields& screen) {
    const std::string type = screen.selectedText(Combo::comType);
    // Read before the caller switches the boxes, these still describe the previous plan type and
    // tell a live entry from an emptied box.
    const bool taxOn = screen.isEnabled(Box::txtTax);
    const bool rtaxOn = screen.isEnabled(Box::txtRTax);
    auto restore = [&](Box box, bool on, const std::string& saved) {
        if (!on && !saved.empty()) screen.setText(box, saved);
    };
    auto keep = [&](Box box, bool on, std::string& saved) {
        // A box that is off may already be emptied, so copying it would replace the saved rate
        // with nothing.
        if (on) saved = screen.text(box);
    };
    if (type == kTaxDeferred) {
        restore(Box::txtRTax, rtaxOn, ps.SavedRTax);
        // Must run before the box is emptied: "25" in an enabled txtTax goes to SavedTax, and
        // Fully Taxed brings it back if the box is off by then.
        keep(Box::txtTax, taxOn, ps.SavedTax);
        screen.setText(Box::txtTax, "");
        return TaxBoxes{false, true};
    }
    if (type == kNotTaxed) {
        keep(Box::txtRTax, rtaxOn, ps.SavedRTax);
        keep(Box::txtTax, taxOn, ps.SavedTax);
        screen.setText(Box::txtRTax, "");
        screen.setText(Box::txtTax, "");
        return TaxBoxes{false, false};
    }
    if (type == kFullyTaxed) {
        restore(Box::txtRTax, rtaxOn, ps.SavedRTax);
        restore(Box::txtTax, taxOn, ps.SavedTax);
        return TaxBoxes{true, true};
    }
    return std::nullopt;
}

} // namespace nestwise
