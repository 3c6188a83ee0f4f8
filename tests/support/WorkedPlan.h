// SPDX-License-Identifier: GPL-3.0-or-later
// The worked plan the tests and benchmarks compute, written once: a balance of 10000 and a
// deposit of 200 monthly growing 4 % a year, for 20 years at 11 % with inflation at 3, then 25
// years of withdrawing at 7 % with a retirement tax of 30. No Qt here, so that the engine's
// tests and the benchmarks type it too.
#pragma once

#include "MainScreenFields.h"
#include "PlanState.h"
#include "VarianceStep.h"

#include <initializer_list>
#include <string_view>

namespace nestwise::test {

struct Entry {
    Box box;
    std::string_view text;
};

inline constexpr Entry kWorkedPlanEntries[] = {
    {Box::txtBal, "10000"}, {Box::txtDep, "200"}, {Box::txtYDI, "4"},
    {Box::txtYrs, "20"},    {Box::txtInt, "11"},  {Box::txtInf, "3"},
    {Box::txtRYrs, "25"},   {Box::txtRInt, "7"},  {Box::txtRTax, "30"}};

// Types the entries into the main screen's boxes, in their order, as a person would.
template <class Entries> void enter(MainScreenFields& screen, const Entries& entries) {
    for (const Entry& e : entries)
        screen.setText(e.box, e.text);
}

// A plan of any type and frequency, fixed or on schedules: balance 10000, deposit 200 growing
// 4 %, 12 years at 11 % taxed 25 where the plan type taxes, inflation 3; 9 years of withdrawing
// at 7 % taxed 30. Varied: the deposit increase, interest, tax and the saving years' inflation
// follow schedules of uneven steps instead (retirement needs one inflation rate, so it stays
// typed there).
inline void enterPlanOfEveryKind(PlanState& ps, MainScreenFields& screen, std::string_view type,
                                 std::string_view frequency, bool varied) {
    screen.select(Combo::comType, type);
    screen.select(Combo::comFreq, frequency);
    const bool preTax = type == kFullyTaxed;
    for (const Entry& e : {Entry{Box::txtBal, "10000"},
                           {Box::txtDep, "200"},
                           {Box::txtYDI, "4"},
                           {Box::txtYrs, "12"},
                           {Box::txtInt, "11"},
                           {Box::txtTax, preTax ? "25" : ""},
                           {Box::txtInf, "3"},
                           {Box::txtRYrs, "9"},
                           {Box::txtRInt, "7"},
                           {Box::txtRTax, type == kNotTaxed ? "" : "30"}})
        screen.setText(e.box, e.text);
    if (!varied) return;
    auto steps = [](VarianceList& list,
                    std::initializer_list<std::pair<const char*, const char*>> l) {
        int cell = 1;
        for (auto [value, years] : l)
            list[static_cast<std::size_t>(cell++)] = *VarianceItem(value, years);
    };
    steps(ps.YdiVarList, {{"5", "3"}, {"0", "4"}, {"2.5", "5"}});
    steps(ps.IntVarList, {{"8.75", "5"}, {"6.1", "7"}});
    steps(ps.InfVarList, {{"2.2", "6"}, {"4", "6"}});
    screen.setText(Box::txtYDI, "Varied");
    screen.setText(Box::txtInt, "Varied");
    if (preTax) {
        steps(ps.TaxVarList, {{"28", "2"}, {"31.5", "10"}});
        screen.setText(Box::txtTax, "Varied");
    }
}

} // namespace nestwise::test
