// SPDX-License-Identifier: GPL-3.0-or-later
// The plan state's start values, the flag lifecycle, and the clearing of the estimates.
#include "EngineFixture.h"

#include <ostream>

namespace nestwise::test {
namespace {

using PlanStateFlags = EngineTest;

// Spoils a text, a schedule item and a number first, so the checks show that InitPlanState resets
// them and does not just find them untouched. The function gets only the plan state, so the combo
// choices checked at the end are the ones the fixture's screen holds by itself.
TEST_F(PlanStateFlags, StartValues) {
    ps.Prompt = "x";
    // A stored schedule item is 18 characters: the value right-aligned in the first 15, then the
    // years in the last 3, here 10 for 1 year.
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

// Entering the plan has raised EstChanged, so it is lowered by hand, while computeAll itself
// lowers RecalcNeeded. The assertion matters: if that flag were still up, the rows that expect
// true would pass without their event doing anything.
TEST_P(FlagLifecycle, EventSetsFlags) {
    enterWorkedPlan();
    computeAll();
    ps.EstChanged = false;
    ASSERT_FALSE(ps.RecalcNeeded);
    GetParam().event(ps, screen);
    EXPECT_EQ(ps.EstChanged, GetParam().estChanged);
    EXPECT_EQ(ps.RecalcNeeded, GetParam().recalcNeeded);
}

// txtTrueWdr counts as an entry when typed into, while txtEndBal is output and raises nothing.
// SameTextAgain relies on the worked plan holding "10000" as its balance, since only a different
// text is a change. A budget value raises EstChanged alone.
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
                     // An edit through this call must bring a new run without counting as a change
                     // of the estimates, so only RecalcNeeded goes up.
                     SetTextKeepingEstChanged(p, s, Box::txtDep, "100");
                 },
                 false, true},
        FlagCase{"ClearEstimates", [](PlanState& p, InMemoryScreen& s) { ClearEstimates(p, s); },
                 false, true},
        FlagCase{"ComputeAgain",
                 [](PlanState& p, InMemoryScreen& s) {
                     // Raised by hand, since ComputeSavings would otherwise do nothing. The
                     // withdrawals lower it again, and writing the results leaves EstChanged
                     // alone.
                     p.RecalcNeeded = true;
                     ComputeSavings(p, s);
                     ComputeWithdrawals(p, s);
                 },
                 false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlanStateFlags, SecondComputeChangesNothing) {
    enterWorkedPlan();
    computeAll();
    // Writing a result box raises neither flag, so the planted text can vanish only if a
    // computation really runs and writes the box again.
    screen.setText(Box::txtEndBal, "stale");
    screen.clearRecord();
    computeAll();
    EXPECT_EQ(box(Box::txtEndBal), "stale") << "the cached run is kept";
    EXPECT_EQ(screen.promptCount(), 0);

    screen.select(Combo::comFreq, "1");
    computeAll();
    EXPECT_NE(box(Box::txtEndBal), "stale") << "a new frequency makes the next run compute";
}

// The marker has to be exactly "Varied" to select a schedule. In lower case it is parsed as a
// percentage and refused.
TEST_F(PlanStateFlags, MarkerInOtherCaseIsAValue) {
    enter({{Box::txtYrs, "1"}, {Box::txtInt, "varied"}});
    ComputeSavings(ps, screen);
    EXPECT_EQ(ps.Prompt, "Invalid Percentage Value");
}

// Fills fields of both kinds: what ClearEstimates empties (boxes, schedules, both budgets,
// FileName, VarFormExit) and what it must leave (CurFile, SavedTax, the yearly balances, the
// chosen frequency).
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
    // Choosing the frequency above raised EstChanged, so this checks that ClearEstimates lowers
    // it. RecalcNeeded must stay up, because the last results no longer match the emptied entries.
    EXPECT_FALSE(ps.EstChanged);
    EXPECT_TRUE(ps.RecalcNeeded);
}

// Every row of the frequency table agrees with itself, and each text, file code and interval
// leads to exactly one row.
TEST(DepositFrequencies, EveryRowIsOneFrequency) {
    // The order counts: both lookups return an index into the table, and it must equal the row's
    // own position.
    const char* const listed[] = {"1", "2", "4", "12", "26", "52"};
    for (std::size_t i = 0; i < kDepositFrequencies.size(); ++i) {
        const DepositFrequency& f = kDepositFrequencies[i];
        SCOPED_TRACE(std::string(f.text));
        EXPECT_EQ(f.text, listed[i]);
        EXPECT_EQ(frequencyForText(f.text), i);
        EXPECT_EQ(frequencyForFileCode(f.fileCode), i);
        EXPECT_EQ(std::to_string(f.perYear), f.text);
        // Deposits a month apart or more: the months between them fill the year.
        if (f.perYear <= 12) {
            // For example, text "4" has an interval of 3 months, and 3 * 4 = 12. Weekly deposits
            // would give 0.25 * 52 = 13, so the rule cannot hold for them.
            EXPECT_DOUBLE_EQ(f.interval * f.perYear, 12);
        }
        // A month's deposits: one deposit, or a year's weekly or fortnightly ones over 12.
        EXPECT_DOUBLE_EQ(f.monthFactor, f.perYear > 12 ? f.perYear / 12.0 : 1);
        EXPECT_FALSE(f.period.empty());
        EXPECT_FALSE(f.adjective.empty());
    }
    EXPECT_EQ(kDepositFrequencies[kMonthlyRow].text, "12");
    // Any other text counts as monthly; any other file code as yearly.
    EXPECT_EQ(frequencyForText("3"), kMonthlyRow);
    EXPECT_EQ(frequencyForText(""), kMonthlyRow);
    for (double code : {0.0, 6.0, 7.0, 2.5, -1.0})
        EXPECT_EQ(kDepositFrequencies[frequencyForFileCode(code)].text, "1") << code;
}

} // namespace
} // namespace nestwise::test
