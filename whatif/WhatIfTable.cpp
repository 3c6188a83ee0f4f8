// SPDX-License-Identifier: GPL-3.0-or-later
#include "WhatIfTable.h"

#include "Format.h"
#include "MonthlyLedger.h"
#include "Parsers.h"
#include "Projections.h"
#include "VarianceStep.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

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

// A number with `decimals` places by the program's money rule (15 significant digits, then
// half away from zero), as a person would type it: no exponent, no trailing zeros.
std::string typed(double value, int decimals) {
    std::string pattern = "0";
    if (decimals > 0) pattern += "." + std::string(static_cast<std::size_t>(decimals), '0');
    std::string text = formatNumber(value, pattern);
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') text.pop_back();
    }
    return text;
}

// A changed deposit, rounded to the cent before it becomes a box text or a step: 353.57 less
// 20 % is 282.86, which the deposit's check accepts, not 282.856, which it refuses.
std::string amountText(double value) {
    return typed(value, 2);
}

// The places that hold a value's 15 significant digits: 8.3 - 2 gives 6.3, not
// 6.300000000000001.
int significantPlaces(double value) {
    const double magnitude = std::fabs(value);
    if (magnitude == 0 || !std::isfinite(magnitude)) return 0;
    return std::max(0, 14 - static_cast<int>(std::floor(std::log10(magnitude))));
}

// A changed rate or number of years at its 15 significant digits, or at as many as fit in
// `room` characters; none when not even its whole part fits.
std::optional<std::string> valueText(double value, std::size_t room = std::string::npos) {
    for (int places = significantPlaces(value); places >= 0; --places) {
        std::string text = typed(value, places);
        if (charCount(text) <= room) return text;
    }
    return std::nullopt;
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

// Every step of a schedule changed by the same rule, written by `text` into the step's value
// field; its years stay as typed. The refusal of a changed value too long for the field, or
// none.
template <class Rule, class Text>
std::string_view changeSteps(VarianceList& list, Rule rule, Text text) {
    for (int cell = 1; cell <= kMaxYears; ++cell) {
        std::string& step = list[static_cast<std::size_t>(cell)];
        if (step.empty()) break;
        const std::optional<std::string> value = text(rule(stepValue(step)));
        std::optional<std::string> changed = value ? withStepValue(step, *value) : std::nullopt;
        if (!changed) return whatifmsg::kStepTooLong;
        step = std::move(*changed);
    }
    return {};
}

// Changes the copy's entry; an entry that does not read is left as it is, so that its own
// check speaks for the row. The refusal of a change that cannot be written, or none.
std::string_view apply(const Change& change, PlanState& ps, InMemoryScreen& screen) {
    const std::string text = screen.text(change.box);
    VarianceList* schedule = scheduleOf(ps, change.box);
    const auto stepRate = [](double v) { return valueText(v, kStepValueField); };
    const auto stepAmount = [](double v) {
        std::string cents = amountText(v);
        return charCount(cents) <= kStepValueField ? std::optional(std::move(cents)) : std::nullopt;
    };
    switch (change.kind) {
    case Kind::None:
        return {};
    case Kind::Percent: {
        if (text == kVaried && schedule)
            return changeSteps(
                *schedule, [&](double v) { return v + change.amount; }, stepRate);
        const Parsed p = readPercent(text);
        if (p.ok()) screen.setText(change.box, *valueText(p.value + change.amount));
        return {};
    }
    case Kind::Years: {
        const Parsed p = readYears(text);
        if (p.ok()) screen.setText(change.box, *valueText(p.value + change.amount));
        return {};
    }
    case Kind::Deposit: {
        if (text == kVaried)
            return changeSteps(
                ps.DepVarList, [&](double v) { return v * change.amount; }, stepAmount);
        if (text.empty()) return {}; // no deposits stay no deposits
        const Parsed p = readAmount(text);
        if (p.ok()) screen.setText(change.box, amountText(p.value * change.amount));
        return {};
    }
    }
    return {};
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
        const std::string_view refusal = apply(change, *copy, memory);
        copy->RecalcNeeded = true;
        WhatIfRow row;
        row.change = change.label;
        if (!refusal.empty()) {
            row.prompt = refusal;
        } else if (ComputeResults(*copy, memory)) {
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
