// SPDX-License-Identifier: GPL-3.0-or-later
// The deposit solver: worked figures, its checks, and what it leaves in the entries.
#include "EngineFixture.h"
#include "Messages.h"

#include <ostream>

namespace nestwise::test {
namespace {

using DepositSolver = EngineTest;

// Gives ComputeDepositAmount a goal in txtTrueWdr and reads back the deposit it finds, along with
// the prompt, focus and flags. The solver puts trial values in the deposit and balance boxes and
// runs the ordinary projection on them: once with no deposit, to see what the balance gives, and
// once with a deposit of 100 and no balance. It scales the second to cover what the first leaves
// short, then projects with the answer. Its work goes through the entries themselves, so much of
// the checking is about which texts it puts back and which it leaves.
TEST_F(DepositSolver, WorkedFigures) {
    enterWorkedPlan();
    enter({{Box::txtDep, ""}, {Box::txtTrueWdr, "601.52"}});
    // Entering values sets this flag, so it is cleared after the entries and before the solver,
    // and again further down.
    ps.EstChanged = false;

    // The two trials, seen through the projections they run.
    enter({{Box::txtDep, "0"}});
    // The balance of 10000 stays in place here, so $165.11 is what it gives by itself.
    computeAll();
    EXPECT_EQ(box(Box::txtTrueWdr), "$165.11");
    // Emptying the balance leaves the effect of a deposit of 100 alone, $218.21.
    enter({{Box::txtDep, "100"}, {Box::txtBal, "0"}});
    computeAll();
    EXPECT_EQ(box(Box::txtTrueWdr), "$218.21");

    // The two projections overwrote the goal and the entries, so they are set again for the
    // solver.
    enter({{Box::txtDep, ""}, {Box::txtBal, "10000"}, {Box::txtTrueWdr, "601.52"}});
    ps.EstChanged = false;
    ComputeDepositAmount(ps, screen);
    EXPECT_TRUE(ps.Prompt.empty()) << ps.Prompt;
    EXPECT_EQ(screen.promptCount(), 0);
    // The goal less the first trial is 601.52 - 165.11 = 436.41. Divided by 218.21 and multiplied
    // by 100 that is 199.995, which rounds to $200.00.
    EXPECT_EQ(box(Box::txtDep), "$200.00");
    // The balance comes back as the text that was typed, not as a formatted amount.
    EXPECT_EQ(box(Box::txtBal), "10000");
    EXPECT_EQ(box(Box::txtEndBal), "$293,723.81");
    EXPECT_EQ(box(Box::txtTrueWdr), "$601.52");
    EXPECT_FALSE(ps.EstChanged) << "the solver's own edits are not changes of the estimates";
    EXPECT_FALSE(ps.RecalcNeeded);
}

TEST_F(DepositSolver, KeepsEstChangedWhenItWasSet) {
    enterWorkedPlan();
    enter({{Box::txtTrueWdr, "601.52"}});
    // Makes sure the flag was set by the entries, or the check after the solver would prove
    // nothing.
    ASSERT_TRUE(ps.EstChanged);
    ComputeDepositAmount(ps, screen);
    EXPECT_TRUE(ps.EstChanged);
}

TEST_F(DepositSolver, WithoutBalanceOnlyTheUnitTrialRunsAndBalanceEndsEmpty) {
    // A lone currency sign and a word are treated as no balance, the same as an empty box or 0,
    // and aren't refused.
    for (const char* bal : {"", "0", "$", "abc"}) {
        // Each round starts from a fresh state, because the solver leaves its results in the
        // entries.
        InitPlanState(ps);
        enterWorkedPlan();
        // The goal is exactly what a deposit of 100 gives without a balance, so the answer must be
        // $100.00.
        enter({{Box::txtBal, bal}, {Box::txtTrueWdr, "218.21"}});
        screen.clearRecord();
        ComputeDepositAmount(ps, screen);
        EXPECT_TRUE(ps.Prompt.empty()) << bal << ": " << ps.Prompt;
        EXPECT_EQ(box(Box::txtBal), "") << bal;
        EXPECT_EQ(box(Box::txtDep), "$100.00") << bal;
    }
}

TEST_F(DepositSolver, GoalBelowWhatTheBalanceGivesStopsAtTheNegativeDeposit) {
    enterWorkedPlan();
    // The balance alone gives 165.11, so the scaled deposit is (100 - 165.11) / 218.21 × 100,
    // about -29.84. That text goes into the deposit box, and the check of the entry then refuses
    // it.
    enter({{Box::txtTrueWdr, "100"}});
    ComputeDepositAmount(ps, screen);
    EXPECT_EQ(box(Box::txtDep).substr(0, 2), "-$");
    EXPECT_EQ(ps.Prompt, msg::kNotNumeric);
    EXPECT_EQ(screen.focus(), Box::txtDep);
}

TEST_F(DepositSolver, NeverTouchesSelectionsOrSchedules) {
    enterWorkedPlan();
    setSchedule(ps.DepVarList, {{"300", 20}});
    enter({{Box::txtDep, "Varied"}, {Box::txtYDI, ""}, {Box::txtTrueWdr, "601.52"}});
    screen.select(Combo::comFreq, "26");
    screen.select(Combo::comType, kFullyTaxed);
    // This is a copy taken before the solver runs, so a change to the schedule would show in the
    // comparison.
    const VarianceList before = ps.DepVarList;
    ComputeDepositAmount(ps, screen);
    EXPECT_TRUE(ps.Prompt.empty()) << ps.Prompt;
    EXPECT_EQ(screen.selectedText(Combo::comFreq), "26");
    EXPECT_EQ(screen.selectedText(Combo::comType), kFullyTaxed);
    EXPECT_EQ(ps.DepVarList, before);
    EXPECT_NE(box(Box::txtDep), "Varied");
}

TEST_F(DepositSolver, TrialStoppedByACheckKeepsTheTrialTexts) {
    enterWorkedPlan();
    // The bad interest rate is found only by the projection inside the first trial, when the
    // deposit box already holds that trial's 0. The solver doesn't put the old text back.
    enter({{Box::txtTrueWdr, "601.52"}, {Box::txtInt, "x"}});
    ComputeDepositAmount(ps, screen);
    EXPECT_EQ(ps.Prompt, msg::kInvalidPercent);
    EXPECT_EQ(screen.focus(), Box::txtInt);
    EXPECT_EQ(box(Box::txtDep), "0");

    // The interest rate is still bad, but without a balance the trial that stops is the one with a
    // deposit of 100 and a balance of 0.
    enter({{Box::txtBal, ""}, {Box::txtDep, "200"}});
    ComputeDepositAmount(ps, screen);
    EXPECT_EQ(box(Box::txtDep), "100");
    EXPECT_EQ(box(Box::txtBal), "0");
}

// A buying power so large that the deposit for it is no longer a finite figure: the goal is
// refused and the deposit and balance keep what they held.
TEST_F(DepositSolver, DepositTooLargeRefusesTheGoal) {
    enterWorkedPlan();
    // The goal is 1 followed by 305 zeros, still below a double's limit of about 1.8e308, so it
    // reads as a number. Inflation of 50 % shrinks what a deposit of 100 buys, and scaling it up
    // to the goal passes that limit.
    enter({{Box::txtInf, "50"}, {Box::txtTrueWdr, "1" + std::string(305, '0')}});
    ComputeDepositAmount(ps, screen);
    EXPECT_EQ(ps.Prompt, msg::kFiguresTooLarge);
    EXPECT_EQ(screen.promptCount(), 1);
    EXPECT_EQ(screen.focus(), Box::txtTrueWdr);
    // Both trials have run by now, so these texts show that the trial values were replaced by the
    // original entries.
    EXPECT_EQ(box(Box::txtDep), "200");
    EXPECT_EQ(box(Box::txtBal), "10000");
}

class DepositSolverChecks : public EngineTest, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DepositSolverChecks, ReportFirstFailureAndFocusTheEntry) {
    enterWorkedPlan();
    enter({{Box::txtTrueWdr, "601.52"}});
    // The case's entries go in last so that they override the valid plan and goal.
    enter(GetParam().entries);
    ComputeDepositAmount(ps, screen);
    expectStoppedAt(GetParam().message, GetParam().focus);
}

// The cases follow the order of the checks: goal, years of saving, years of retirement, then those
// of the projection. Several also spoil a later entry, such as GoalRefused, which empties the
// years of saving, to show that the earlier failure is the one reported. A zero goal or zero years
// of saving gets the same message as an empty box.
INSTANTIATE_TEST_SUITE_P(Steps, DepositSolverChecks,
                         ::testing::Values(CheckCase{"GoalRefused",
                                                     {{Box::txtTrueWdr, "$601.523"},
                                                      {Box::txtYrs, ""}},
                                                     std::string(msg::kPeriodPlacement),
                                                     Box::txtTrueWdr},
                                           CheckCase{"GoalEmpty",
                                                     {{Box::txtTrueWdr, ""}, {Box::txtYrs, ""}},
                                                     std::string(msg::kGoalNeeded),
                                                     Box::txtTrueWdr},
                                           CheckCase{"GoalZero",
                                                     {{Box::txtTrueWdr, "$0.00"}},
                                                     std::string(msg::kGoalNeeded),
                                                     Box::txtTrueWdr},
                                           CheckCase{"SavingYearsRefused",
                                                     {{Box::txtYrs, "x"}, {Box::txtRYrs, ""}},
                                                     std::string(msg::kInvalidYears),
                                                     Box::txtYrs},
                                           CheckCase{"SavingYearsEmpty",
                                                     {{Box::txtYrs, ""}, {Box::txtRYrs, ""}},
                                                     std::string(msg::kSavingYearsRequired),
                                                     Box::txtYrs},
                                           CheckCase{"SavingYearsZero",
                                                     {{Box::txtYrs, "0"}},
                                                     std::string(msg::kSavingYearsRequired),
                                                     Box::txtYrs},
                                           CheckCase{"RetirementYearsRefused",
                                                     {{Box::txtRYrs, "1.5"}},
                                                     std::string(msg::kFullYearsOnly),
                                                     Box::txtRYrs},
                                           CheckCase{"RetirementYearsEmpty",
                                                     {{Box::txtRYrs, ""}},
                                                     std::string(msg::kRetirementYearsRequired),
                                                     Box::txtRYrs},
                                           CheckCase{"ProjectionCheck",
                                                     {{Box::txtRInt, "abc"}},
                                                     std::string(msg::kInvalidPercent),
                                                     Box::txtRInt}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace nestwise::test
