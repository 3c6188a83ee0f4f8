// SPDX-License-Identifier: GPL-3.0-or-later
// The plan-type switch without a window: which tax boxes each type uses, and how typed rates
// are kept and brought back when a type switches a box off and on again.
#include "PlanTypeSwitch.h"
#include "EngineFixture.h"

#include <ostream>

namespace nestwise::test {
namespace {

struct SwitchCase {
    const char* name;
    std::string_view from, to;
    // Whether each tax box is open before the switch. This also decides if the test types a rate
    // into it, 25 for txtTax and 30 for txtRTax.
    bool taxOpenBefore, rtaxOpenBefore;
    std::string saved, savedR; // SavedTax, SavedRTax before
    // The expected answer of PlanTypeSwitch: whether the new type uses the tax box, then whether
    // it uses the retirement tax box.
    TaxBoxes on;
    std::string tax, rtax; // the boxes' texts after
    std::string savedAfter, savedRAfter;
};

void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanTypeSwitches : public EngineTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(PlanTypeSwitches, KeepAndRestoreTheRates) {
    const SwitchCase& c = GetParam();
    screen.select(Combo::comType, c.from);
    screen.setEnabled(Box::txtTax, c.taxOpenBefore);
    screen.setEnabled(Box::txtRTax, c.rtaxOpenBefore);
    enter(
        {{Box::txtTax, c.taxOpenBefore ? "25" : ""}, {Box::txtRTax, c.rtaxOpenBefore ? "30" : ""}});
    ps.SavedTax = c.saved;
    ps.SavedRTax = c.savedR;
    // PlanTypeSwitch is not told the new type as an argument, so it has to be chosen on the screen
    // before the call.
    screen.select(Combo::comType, c.to);
    const std::optional<TaxBoxes> on = PlanTypeSwitch(ps, screen);
    // Stops here on an empty answer, since the next line reads through the optional.
    ASSERT_TRUE(on.has_value());
    EXPECT_EQ(*on, c.on);
    EXPECT_EQ(box(Box::txtTax), c.tax);
    EXPECT_EQ(box(Box::txtRTax), c.rtax);
    EXPECT_EQ(ps.SavedTax, c.savedAfter);
    EXPECT_EQ(ps.SavedRTax, c.savedRAfter);
}

// When a box closes, its text moves to the saved rate and the box is emptied; when one opens, the
// saved rate is put back and also stays saved. From fully taxed to tax-deferred, "25" leaves
// txtTax for SavedTax, while txtRTax stays open with "30" and SavedRTax stays empty. With nothing
// saved, the box opens empty.
INSTANTIATE_TEST_SUITE_P(
    Types, PlanTypeSwitches,
    ::testing::Values(SwitchCase{"FullyTaxedToDeferredKeepsTheTax", kFullyTaxed, kTaxDeferred, true,
                                 true, "", "", TaxBoxes{false, true}, "", "30", "25", ""},
                      SwitchCase{"FullyTaxedToNotTaxedKeepsBoth", kFullyTaxed, kNotTaxed, true,
                                 true, "", "", TaxBoxes{false, false}, "", "", "25", "30"},
                      SwitchCase{"NotTaxedToFullyTaxedRestoresBoth", kNotTaxed, kFullyTaxed, false,
                                 false, "25", "30", TaxBoxes{true, true}, "25", "30", "25", "30"},
                      SwitchCase{"NotTaxedToDeferredRestoresTheRetirementTax", kNotTaxed,
                                 kTaxDeferred, false, false, "25", "30", TaxBoxes{false, true}, "",
                                 "30", "25", "30"},
                      SwitchCase{"DeferredToFullyTaxedWithNothingSaved", kTaxDeferred, kFullyTaxed,
                                 false, true, "", "", TaxBoxes{true, true}, "", "30", "", ""}),
    [](const ::testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

// With no type chosen there is no answer, and the typed rate is neither moved nor saved.
TEST_F(EngineTest, PlanTypeSwitchWithoutATypeChangesNothing) {
    screen.select(Combo::comType, "");
    enter({{Box::txtTax, "25"}});
    EXPECT_FALSE(PlanTypeSwitch(ps, screen).has_value());
    EXPECT_EQ(box(Box::txtTax), "25");
    EXPECT_TRUE(ps.SavedTax.empty());
}

} // namespace
} // namespace nestwise::test
