// SPDX-License-Identifier: GPL-3.0-or-later
// The worked plan the tests and benchmarks compute, written once: a balance of 10000 and a
// deposit of 200 monthly growing 4 % a year, for 20 years at 11 % with inflation at 3, then 25
// years of withdrawing at 7 % with a retirement tax of 30. No Qt here, so that the engine's
// tests and the benchmarks type it too.
#pragma once

#include "MainScreenFields.h"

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

} // namespace nestwise::test
