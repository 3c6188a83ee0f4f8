// SPDX-License-Identifier: GPL-3.0-or-later
// The plan state's start values, the flag lifecycle, and the clearing of the estimates.
#include "EngineFixture.h"

#include <ostream>

namespace nestwise::test {
namespace {

using PlanStateFlags = EngineTest;

TEST_F(PlanStateFlags, StartValues) {
    ps.Prompt = "x";
    ps.DepVarList[5] = "             10  1";
    ps.EndBal = 7;
    InitPlanState(ps);
    EXPECT_FALSE(ps.EstChanged);
    EXPECT_TRUE(ps.RecalcNeeded);
    EXPECT_TRUE(ps.Prompt.empty());
    EXPECT_TRUE(ps.DepVarList[5].empty());
    EXPECT_EQ(ps.EndBal, 0);
    EXPECT_EQ(screen.selectedText(Combo::comType), kTaxDeferred);
    EXPECT_EQ(screen.selectedText(Combo::comFreq), "12");
}

// Each event with the flags it leaves, starting from EstChanged "no" and RecalcNeeded "no".
struct FlagCase {
    const char* name;
    void (*event)(PlanState&, InMemoryScreen&);
    bool estChanged;
    bool recalcNeeded;
};

// Names the case in test output instead of a dump of its bytes.
void PrintTo(const FlagCase& c, std::ostream* os) {
    *os << c.name;
}

class FlagLifecycle : public EngineTest, public ::testing::WithParamInterface<FlagCase> {};

TEST_P(FlagLifecycle, EventSetsFlags) {
    enterWorkedPlan();
    computeAll();
    ps.EstChanged = false;
    ASSERT_FALSE(ps.RecalcNeeded);
    GetParam().event(ps, screen);
    EXPECT_EQ(ps.EstChanged, GetParam().estChanged);
    EXPECT_EQ(ps.RecalcNeeded, GetParam().recalcNeeded);
}

INSTANTIATE_TEST_SUITE_P(
    Events, FlagLifecycle,
    ::testing::Values(
        FlagCase{"EntryTyped", [](PlanState&, InMemoryScreen& s) { s.setText(Box::txtBal, "1"); },
                 true, true},
        FlagCase{"BuyingPowerTyped",
                 [](PlanState&, InMemoryScreen& s) { s.setText(Box::txtTrueWdr, "5"); }, true,
                 true},
        FlagCase{"SameTextAgain",
                 [](PlanState&, InMemoryScreen& s) { s.setText(Box::txtBal, "10000"); }, false,
                 false},
        FlagCase{"ResultBoxWritten",
                 [](PlanState&, InMemoryScreen& s) { s.setText(Box::txtEndBal, "$1.00"); }, false,
                 false},
        FlagCase{"FrequencyChosen",
                 [](PlanState&, InMemoryScreen& s) { s.select(Combo::comFreq, "4"); }, true, true},
        FlagCase{"PlanTypeChosen",
                 [](PlanState&, InMemoryScreen& s) { s.select(Combo::comType, kNotTaxed); }, true,
                 true},
        FlagCase{"BudgetValue", [](PlanState& p, InMemoryScreen&) { OnBudgetChanged(p); }, true,
                 false},
        FlagCase{"EngineEdit",
                 [](PlanState& p, InMemoryScreen& s) {
                     SetTextKeepingEstChanged(p, s, Box::txtDep, "100");
                 },
                 false, true},
        FlagCase{"ClearEstimates", [](PlanState& p, InMemoryScreen& s) { ClearEstimates(p, s); },
                 false, true},
        FlagCase{"ComputeAgain",
                 [](PlanState& p, InMemoryScreen& s) {
                     p.RecalcNeeded = true;
                     ComputeSavings(p, s);
                     ComputeWithdrawals(p, s);
                 },
                 false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanStateFlags, SecondComputeChangesNothing) {
    enterWorkedPlan();
    computeAll();
    screen.setText(Box::txtEndBal, "stale");
    screen.clearRecord();
    computeAll();
    EXPECT_EQ(box(Box::txtEndBal), "stale") << "the cached run is kept";
    EXPECT_EQ(screen.promptCount(), 0);

    screen.select(Combo::comFreq, "1");
    computeAll();
    EXPECT_NE(box(Box::txtEndBal), "stale") << "a new frequency makes the next run compute";
}

TEST_F(PlanStateFlags, MarkerInOtherCaseIsAValue) {
    enter({{Box::txtYrs, "1"}, {Box::txtInt, "varied"}});
    ComputeSavings(ps, screen);
    EXPECT_EQ(ps.Prompt, "Invalid Percentage Value");
}

TEST_F(PlanStateFlags, ClearEstimatesEmptiesEntriesAndKeepsTheRest) {
    enterWorkedPlan();
    computeAll();
    ps.CurFile = "/home/a/plan.rpe";
    ps.FileName = "/home/a/plan.rpe";
    ps.SavedTax = "25";
    ps.DepVarList[1] = "            100  1";
    ps.InfVarList[99] = "              3  1";
    ps.CurBudget[38] = -500;
    ps.RetBudget[1] = 2000;
    ps.VarFormExit = "use";
    screen.select(Combo::comFreq, "4");
    const double bal20 = ps.BalYr[20];

    ClearEstimates(ps, screen);
    for (Box b : {Box::txtBal, Box::txtDep, Box::txtYDI, Box::txtYrs, Box::txtInt, Box::txtTax,
                  Box::txtInf, Box::txtRInt, Box::txtRTax, Box::txtRYrs, Box::txtTrueWdr,
                  Box::txtEndBal, Box::txtTrueWorth, Box::txtFxdWdr, Box::txtVarWdr})
        EXPECT_EQ(box(b), "") << boxName(b);
    EXPECT_TRUE(ps.DepVarList[1].empty());
    EXPECT_TRUE(ps.InfVarList[99].empty());
    EXPECT_EQ(ps.CurBudget[38], 0);
    EXPECT_EQ(ps.RetBudget[1], 0);
    EXPECT_TRUE(ps.VarFormExit.empty());
    EXPECT_TRUE(ps.FileName.empty());
    EXPECT_EQ(ps.CurFile, "/home/a/plan.rpe");
    EXPECT_EQ(ps.SavedTax, "25");
    EXPECT_EQ(ps.BalYr[20], bal20);
    EXPECT_EQ(screen.selectedText(Combo::comFreq), "4");
    EXPECT_FALSE(ps.EstChanged);
    EXPECT_TRUE(ps.RecalcNeeded);
}

TEST(DepIntervalFor, FrequencyTable) {
    EXPECT_EQ(DepIntervalFor("52"), 0.25);
    EXPECT_EQ(DepIntervalFor("26"), 0.5);
    EXPECT_EQ(DepIntervalFor("12"), 1);
    EXPECT_EQ(DepIntervalFor("4"), 3);
    EXPECT_EQ(DepIntervalFor("2"), 6);
    EXPECT_EQ(DepIntervalFor("1"), 12);
}

} // namespace
} // namespace nestwise::test
