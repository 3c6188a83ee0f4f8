// SPDX-License-Identifier: GPL-3.0-or-later
// A plan state with the main screen in memory, and the worked plan that many tests start from.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"
#include "VarianceStep.h"
#include "WorkedPlan.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace nestwise::test {

class EngineTest : public ::testing::Test {
protected:
    EngineTest() : screen(ps) { InitPlanState(ps); }

    // Types a set of entry texts as a user would.
    void enter(const std::vector<std::pair<Box, std::string>>& entries) {
        for (const auto& [box, text] : entries)
            screen.setText(box, text);
    }

    // The worked plan, with no pre-retirement tax.
    void enterWorkedPlan() { test::enter(screen, kWorkedPlanEntries); }

    void computeAll() {
        ComputeSavings(ps, screen);
        if (ps.Prompt.empty()) ComputeWithdrawals(ps, screen);
    }

    std::string box(Box b) const { return screen.text(b); }

    // A check stopped the run: its message is in Prompt and was shown once, and the focus went
    // to the entry at fault.
    void expectStoppedAt(const std::string& message, Box focus) {
        EXPECT_EQ(ps.Prompt, message);
        EXPECT_EQ(screen.lastPrompt(), message);
        EXPECT_EQ(screen.promptCount(), 1);
        ASSERT_TRUE(screen.hasFocus());
        EXPECT_EQ(boxName(screen.focus()), boxName(focus));
    }

    PlanState ps;
    InMemoryScreen screen;
};

// A row of a check table: entries that spoil one thing, the message the check gives and the
// entry the focus goes to.
struct CheckCase {
    const char* name;
    std::vector<std::pair<Box, std::string>> entries;
    std::string message;
    Box focus;
};

// Names the case in test output instead of a dump of its bytes.
inline void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.name;
}

// Fills a schedule with steps as the variance forms write them.
inline void setSchedule(VarianceList& list, const std::vector<std::pair<std::string, int>>& steps) {
    for (auto& cell : list)
        cell.clear();
    int cell = 1;
    for (const auto& [value, years] : steps) {
        list[static_cast<std::size_t>(cell++)] = *VarianceItem(value, std::to_string(years));
    }
}

} // namespace nestwise::test
