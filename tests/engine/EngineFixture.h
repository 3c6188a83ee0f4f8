// SPDX-License-Identifier: GPL-3.0-or-later
// A plan state with the main screen in memory, and the worked plan that many tests start from.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"
#include "Projections.h"
#include "VarianceStep.h"

#include <gtest/gtest.h>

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

    // Balance 10000, deposit 200 monthly growing 4 % a year for 20 years at 11 %, no tax,
    // inflation 3; then 25 years of withdrawing at 7 % with a retirement tax of 30.
    void enterWorkedPlan() {
        enter({{Box::txtBal, "10000"},
               {Box::txtDep, "200"},
               {Box::txtYDI, "4"},
               {Box::txtYrs, "20"},
               {Box::txtInt, "11"},
               {Box::txtInf, "3"},
               {Box::txtRYrs, "25"},
               {Box::txtRInt, "7"},
               {Box::txtRTax, "30"}});
    }

    void computeAll() {
        ComputeSavings(ps, screen);
        if (ps.Prompt.empty()) ComputeWithdrawals(ps, screen);
    }

    std::string box(Box b) const { return screen.text(b); }

    PlanState ps;
    InMemoryScreen screen;
};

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
