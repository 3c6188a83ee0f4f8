// SPDX-License-Identifier: GPL-3.0-or-later
// The check of a main-screen box as it is left, without a window: which parser judges which
// box, where "Varied" stands for a value, and the deposit conflict that sends the focus to the
// other deposit box.
#include "LeaveCheck.h"
#include "EngineFixture.h"
#include "Messages.h"

#include <optional>
#include <ostream>

namespace nestwise::test {
namespace {

// Drives CheckBoxLeft with a table of screens, one row per test, on the in-memory screen that
// EngineTest sets up. Each row types its entries, names the box being left, and gives the message
// and focus expected from the check. The verdict comes back by two routes that must agree: the
// text in ps.Prompt, and an optional box that is empty when the entry passes and otherwise names
// where the focus goes.
struct LeaveCase {
    const char* name;
    std::vector<std::pair<Box, std::string>> entries;
    Box left;
    std::string_view message; // "" when the text passes
    Box focus;                // where a refusal sends the focus
};

void PrintTo(const LeaveCase& c, std::ostream* os) {
    *os << c.name;
}

// EngineTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LeaveChecks : public EngineTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(LeaveChecks, JudgeTheBoxLeft) {
    const LeaveCase& c = GetParam();
    enter(c.entries);
    // Stale text put in on purpose: a row that passes expects an empty Prompt, so the check has to
    // clear it and not merely leave it alone.
    ps.Prompt = "left over";
    const std::optional<Box> fault = CheckBoxLeft(ps, screen, c.left);
    EXPECT_EQ(ps.Prompt, c.message);
    if (c.message.empty()) {
        EXPECT_FALSE(fault.has_value());
    } else {
        // An ASSERT, because the next line dereferences the optional.
        ASSERT_TRUE(fault.has_value());
        EXPECT_EQ(boxName(*fault), boxName(c.focus));
    }
    EXPECT_EQ(screen.promptCount(), 0) << "the window shows the message, not the check";
}

// A row that passes never has its focus read. The conflict rows hold the same two entries,
// "Varied" in txtDep and 4 in txtYDI, and differ in the box left: both send the focus to txtYDI,
// so leaving txtDep moves it and leaving txtYDI keeps it there. With txtYDI empty, varied deposits
// pass. The names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Boxes, LeaveChecks,
    ::testing::Values(
        LeaveCase{"BalanceAmount", {{Box::txtBal, "1,000.50"}}, Box::txtBal, "", Box::txtBal},
        LeaveCase{"BalanceNotNumeric",
                  {{Box::txtBal, "12a"}},
                  Box::txtBal,
                  msg::kNotNumeric,
                  Box::txtBal},
        LeaveCase{"BalanceNeverVaried",
                  {{Box::txtBal, "Varied"}},
                  Box::txtBal,
                  msg::kNotNumeric,
                  Box::txtBal},
        LeaveCase{"BuyingPowerNotNumeric",
                  {{Box::txtTrueWdr, "x"}},
                  Box::txtTrueWdr,
                  msg::kNotNumeric,
                  Box::txtTrueWdr},
        LeaveCase{"YearsWhole", {{Box::txtYrs, "20"}}, Box::txtYrs, "", Box::txtYrs},
        LeaveCase{
            "YearsPart", {{Box::txtRYrs, "2.5"}}, Box::txtRYrs, msg::kFullYearsOnly, Box::txtRYrs},
        LeaveCase{"RetirementRateBelowOne",
                  {{Box::txtRInt, "0.5"}},
                  Box::txtRInt,
                  msg::kPercentBelowOne,
                  Box::txtRInt},
        LeaveCase{"RetirementTaxNeverVaried",
                  {{Box::txtRTax, "Varied"}},
                  Box::txtRTax,
                  msg::kInvalidPercent,
                  Box::txtRTax},
        LeaveCase{"InterestVaried", {{Box::txtInt, "Varied"}}, Box::txtInt, "", Box::txtInt},
        LeaveCase{"InflationBelowOne",
                  {{Box::txtInf, ".5"}},
                  Box::txtInf,
                  msg::kPercentBelowOne,
                  Box::txtInf},
        LeaveCase{"DepositVariedAlone", {{Box::txtDep, "Varied"}}, Box::txtDep, "", Box::txtDep},
        LeaveCase{"DepositVariedWithIncrease",
                  {{Box::txtYDI, "4"}, {Box::txtDep, "Varied"}},
                  Box::txtDep,
                  msg::kDepositConflict,
                  Box::txtYDI},
        LeaveCase{"IncreaseWithVariedDeposits",
                  {{Box::txtDep, "Varied"}, {Box::txtYDI, "4"}},
                  Box::txtYDI,
                  msg::kDepositConflict,
                  Box::txtYDI},
        LeaveCase{"IncreaseEmptyWithVariedDeposits",
                  {{Box::txtDep, "Varied"}},
                  Box::txtYDI,
                  "",
                  Box::txtYDI},
        LeaveCase{
            "ResultBoxUnchecked", {{Box::txtEndBal, "junk"}}, Box::txtEndBal, "", Box::txtEndBal}),
    [](const ::testing::TestParamInfo<LeaveCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace nestwise::test
