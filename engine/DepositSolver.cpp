// SPDX-License-Identifier: GPL-3.0-or-later
// The deposit solver: the buying power is linear in the current balance and in the deposit,
// so one run with the balance alone and one with deposits of 100 alone give the deposit.
#include "Format.h"
#include "Messages.h"
#include "Parsers.h"
#include "Projections.h"

#include <cmath>

namespace nestwise {

void ComputeDepositAmount(PlanState& ps, MainScreenFields& screen) {
    ps.Prompt.clear();

    auto stop = [&](Box focus) { FailCheck(ps, screen, focus); };
    auto stopWith = [&](std::string_view message, Box focus) {
        ps.Prompt.assign(message);
        stop(focus);
    };
    auto setKept = [&](Box box, std::string_view text) {
        SetTextKeepingEstChanged(ps, screen, box, text);
    };

    const double goal = ParseAmount(screen.text(Box::txtTrueWdr), ps.Prompt);
    if (!ps.Prompt.empty()) return stop(Box::txtTrueWdr);
    if (goal == 0) return stopWith(msg::kGoalNeeded, Box::txtTrueWdr);

    const double savingYears = ParseYears(screen.text(Box::txtYrs), ps.Prompt);
    if (!ps.Prompt.empty()) return stop(Box::txtYrs);
    if (savingYears == 0) return stopWith(msg::kSavingYearsRequired, Box::txtYrs);

    const double retirementYears = ParseYears(screen.text(Box::txtRYrs), ps.Prompt);
    if (!ps.Prompt.empty()) return stop(Box::txtRYrs);
    if (retirementYears == 0) return stopWith(msg::kRetirementYearsRequired, Box::txtRYrs);

    std::string keptBal;
    double base = 0;
    const std::string keptDep = screen.text(Box::txtDep);

    // The buying power that the current balance alone gives.
    const std::string balText = screen.text(Box::txtBal);
    if (readAmount(balText).value != 0) {
        keptBal = balText;
        setKept(Box::txtDep, "0");
        ps.RecalcNeeded = true;
        ComputeSavings(ps, screen);
        if (!ps.Prompt.empty()) return;
        ComputeWithdrawals(ps, screen);
        if (!ps.Prompt.empty()) return;
        base = ps.TrueWdr;
    }

    // The buying power that deposits of 100 alone give.
    setKept(Box::txtDep, "100");
    setKept(Box::txtBal, "0");
    ps.RecalcNeeded = true;
    ComputeSavings(ps, screen);
    if (!ps.Prompt.empty()) return;
    ComputeWithdrawals(ps, screen);
    if (!ps.Prompt.empty()) return;
    const double unit = ps.TrueWdr;

    const double deposit = (goal - base) / unit * 100;
    // A deposit too large for a double would show as Infinity: the buying power asked for is
    // refused, and the entries go back to what they held.
    if (!std::isfinite(deposit)) {
        setKept(Box::txtDep, keptDep);
        setKept(Box::txtBal, keptBal.empty() ? balText : keptBal);
        return stopWith(msg::kFiguresTooLarge, Box::txtTrueWdr);
    }
    setKept(Box::txtDep, formatNumber(deposit, kDepositMoney));
    setKept(Box::txtBal, keptBal);
    ps.RecalcNeeded = true;

    ComputeSavings(ps, screen);
    if (ps.Prompt.empty()) ComputeWithdrawals(ps, screen);
}

} // namespace nestwise
