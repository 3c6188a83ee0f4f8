// SPDX-License-Identifier: GPL-3.0-or-later
#include "WhatIfTable.h"

#include "Format.h"
#include "MonthlyLedger.h"
#include "Parsers.h"
#include "Projections.h"
#include "VarianceStep.h"

#include <cstdio>
#include <memory>

namespace nestwise {

namespace {

enum class Kind { None, Percent, Years, Deposit };

struct Change {
    const char* label;
    Kind kind;
    Box box;
    double amount; // points, years, or the deposit's factor
};

constexpr Change kChanges[] = {
    {"The plan as it is", Kind::None, Box::txtBal, 0},
    {"Pre-retirement interest -2 points", Kind::Percent, Box::txtInt, -2},
    {"Pre-retirement interest -1 point", Kind::Percent, Box::txtInt, -1},
    {"Pre-retirement interest +1 point", Kind::Percent, Box::txtInt, 1},
    {"Pre-retirement interest +2 points", Kind::Percent, Box::txtInt, 2},
    {"Retirement interest -2 points", Kind::Percent, Box::txtRInt, -2},
    {"Retirement interest -1 point", Kind::Percent, Box::txtRInt, -1},
    {"Retirement interest +1 point", Kind::Percent, Box::txtRInt, 1},
    {"Retirement interest +2 points", Kind::Percent, Box::txtRInt, 2},
    {"Inflation -1 point", Kind::Percent, Box::txtInf, -1},
    {"Inflation +1 point", Kind::Percent, Box::txtInf, 1},
    {"Years of saving -5", Kind::Years, Box::txtYrs, -5},
    {"Years of saving -2", Kind::Years, Box::txtYrs, -2},
    {"Years of saving +2", Kind::Years, Box::txtYrs, 2},
    {"Years of saving +5", Kind::Years, Box::txtYrs, 5},
    {"Years of withdrawing -5", Kind::Years, Box::txtRYrs, -5},
    {"Years of withdrawing -2", Kind::Years, Box::txtRYrs, -2},
    {"Years of withdrawing +2", Kind::Years, Box::txtRYrs, 2},
    {"Years of withdrawing +5", Kind::Years, Box::txtRYrs, 5},
    {"Deposit -20 %", Kind::Deposit, Box::txtDep, 0.8},
    {"Deposit -10 %", Kind::Deposit, Box::txtDep, 0.9},
    {"Deposit +10 %", Kind::Deposit, Box::txtDep, 1.1},
    {"Deposit +20 %", Kind::Deposit, Box::txtDep, 1.2},
};

// A changed value as a person would type it: up to twelve significant digits, so that 8.3 - 2
// reads 6.3 and not 6.300000000000001.
std::string typed(double value) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.12g", value);
    return buf;
}

// The schedule behind a box that reads "Varied".
VarianceList* scheduleOf(PlanState& ps, Box box) {
    switch (box) {
    case Box::txtDep:
        return &ps.DepVarList;
    case Box::txtInt:
        return &ps.IntVarList;
    case Box::txtInf:
        return &ps.InfVarList;
    default:
        return nullptr;
    }
}

// Every step of a schedule changed by the same rule; its years stay as typed.
template <class Rule> void changeSteps(VarianceList& list, Rule rule) {
    for (int cell = 1; cell <= kMaxYears; ++cell) {
        std::string& step = list[static_cast<std::size_t>(cell)];
        if (step.empty()) break;
        const std::string years =
            step.size() > kStepValueField + 2 ? step.substr(kStepValueField + 2) : std::string();
        if (auto changed = VarianceItem(typed(rule(stepValue(step))), years)) step = *changed;
    }
}

// Changes the copy's entry; an entry that does not read is left as it is, so that its own
// check speaks for the row.
void apply(const Change& change, PlanState& ps, InMemoryScreen& screen) {
    const std::string text = screen.text(change.box);
    VarianceList* schedule = scheduleOf(ps, change.box);
    switch (change.kind) {
    case Kind::None:
        return;
    case Kind::Percent: {
        if (text == kVaried && schedule) {
            changeSteps(*schedule, [&](double v) { return v + change.amount; });
            return;
        }
        const Parsed p = readPercent(text);
        if (p.ok()) screen.setText(change.box, typed(p.value + change.amount));
        return;
    }
    case Kind::Years: {
        const Parsed p = readYears(text);
        if (p.ok()) screen.setText(change.box, typed(p.value + change.amount));
        return;
    }
    case Kind::Deposit: {
        if (text == kVaried) {
            changeSteps(ps.DepVarList, [&](double v) { return v * change.amount; });
            return;
        }
        if (text.empty()) return; // no deposits stay no deposits
        const Parsed p = readAmount(text);
        if (p.ok()) screen.setText(change.box, typed(p.value * change.amount));
        return;
    }
    }
}

} // namespace

const std::vector<std::string>& whatIfHeadings() {
    static const std::vector<std::string> kHeadings = {
        "What changes", "Balance at retirement", "Fixed monthly withdrawal",
        "Variable monthly withdrawal", "Monthly buying power"};
    return kHeadings;
}

std::vector<WhatIfRow> BuildWhatIfTable(const PlanState& ps, const MainScreenFields& screen) {
    std::vector<WhatIfRow> rows;
    rows.reserve(std::size(kChanges));
    auto copy = std::make_unique<PlanState>();
    for (const Change& change : kChanges) {
        *copy = ps;
        InMemoryScreen memory(*copy);
        copyScreen(screen, memory);
        apply(change, *copy, memory);
        copy->RecalcNeeded = true;
        WhatIfRow row;
        row.change = change.label;
        if (ComputeResults(*copy, memory)) {
            row.endBal = copy->EndBal;
            row.fxdWdr = copy->FxdWdr;
            row.varWdr = copy->VarWdr;
            row.trueWdr = copy->TrueWdr;
        } else {
            row.prompt = copy->Prompt;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

std::vector<std::string> whatIfCells(const WhatIfRow& row) {
    if (!row.prompt.empty()) return {row.change, row.prompt};
    return {row.change, formatResult(Box::txtEndBal, row.endBal),
            formatResult(Box::txtFxdWdr, row.fxdWdr), formatResult(Box::txtVarWdr, row.varWdr),
            formatResult(Box::txtTrueWdr, row.trueWdr)};
}

} // namespace nestwise
