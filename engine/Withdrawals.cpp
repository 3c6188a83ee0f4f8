// SPDX-License-Identifier: GPL-3.0-or-later
// The withdrawal projection and the variable-withdrawal solver.
#include "Format.h"
#include "Messages.h"
#include "Parsers.h"
#include "Projections.h"

#include <cmath>

namespace nestwise {

namespace {

// One year of retirement, compiled once watched and once not, so that the solver's trials and
// a plain run pay nothing for the watcher. It is inline in this file: a solver trial keeps only
// the balance, so there the compiler drops the year's totals, and the tax test, which is the
// same for every month, is taken out of the month loop.
template <bool kWatched>
inline RetirementYear retirementYear(double& balance, double withdrawal, double monthlyRate,
                                     double taxRate, bool taxesOnInterest, MonthObserver* months,
                                     int year) {
    RetirementYear total;
    double b = balance;
    for (int m = 1; m <= 12; ++m) {
        const double interest = monthlyRate * b;
        b = b + interest;
        total.interest = total.interest + interest;
        const double tax = taxesOnInterest ? taxRate * interest : taxRate * withdrawal;
        // Where the tax falls on the withdrawal, it does not touch the balance.
        if (taxesOnInterest) b = b - tax;
        total.taxes = total.taxes + tax;
        b = b - withdrawal;
        total.withdrawn = total.withdrawn + withdrawal;
        if constexpr (kWatched)
            months->retirementMonth({year, m, 0, interest, tax, withdrawal, b}, taxesOnInterest);
    }
    balance = b;
    return total;
}

} // namespace

void SolveVarWdr(PlanState& ps, bool fullyTaxed) {
    if (ps.InfRate == 0) {
        ps.VarWdr = ps.FxdWdr;
        return;
    }
    const int years = static_cast<int>(ps.WdrYrs);
    const double monthlyRate = ps.RIntRate / 12;
    const double growth = 1 + ps.InfRate;

    double lo = 0;
    double hi = ps.FxdWdr;
    double x[2] = {};
    double y[2] = {};
    for (int t = 0; t < 2; ++t) {
        x[t] = (lo + hi) / 2;
        double b = ps.EndBal;
        double w = x[t];
        for (int g = 1; g <= years; ++g) {
            retirementYear<false>(b, w, monthlyRate, ps.RTaxRate, fullyTaxed, nullptr, g);
            w = w * growth;
        }
        y[t] = b;
        if (y[t] < 0)
            hi = x[t];
        else
            lo = x[t];
    }

    if (ps.FxdWdr == 0) {
        ps.VarWdr = 0;
    } else if (y[1] == y[0]) {
        // Only reachable when the balance is too small for the two trials to differ in a
        // double; the second trial is then as good as any answer.
        ps.VarWdr = x[1];
    } else {
        // Where the straight line through the two trials reaches an end balance of 0.
        ps.VarWdr = x[1] + y[1] / (y[1] - y[0]) * (x[0] - x[1]);
    }
}

void ComputeWithdrawals(PlanState& ps, MainScreenFields& screen, MonthObserver* months) {
    ps.Prompt.clear();
    if (!ps.RecalcNeeded) return;

    auto stop = [&](Box focus) { FailCheck(ps, screen, focus); };

    ps.WdrYrs = ParseYears(screen.text(Box::txtRYrs), ps.Prompt);
    if (!ps.Prompt.empty()) return stop(Box::txtRYrs);
    ps.RIntRate = ParsePercent(screen.text(Box::txtRInt), ps.Prompt) / 100;
    if (!ps.Prompt.empty()) return stop(Box::txtRInt);
    ps.InfRate = ParsePercent(screen.text(Box::txtInf), ps.Prompt) / 100;
    if (!ps.Prompt.empty()) return stop(Box::txtInf);
    ps.RTaxRate = ParsePercent(screen.text(Box::txtRTax), ps.Prompt) / 100;
    if (!ps.Prompt.empty()) return stop(Box::txtRTax);

    const bool fullyTaxed = screen.selectedText(Combo::comType) == kFullyTaxed;
    const double c = fullyTaxed ? ps.RIntRate * (1 - ps.RTaxRate) / 12 : ps.RIntRate / 12;
    const double n = 12 * ps.WdrYrs;

    if (n == 0)
        ps.FxdWdr = 0;
    else if (c == 0)
        ps.FxdWdr = ps.EndBal / n;
    else
        ps.FxdWdr = ps.EndBal * c / (1 - std::pow(1 / (1 + c), n));

    SolveVarWdr(ps, fullyTaxed);

    // The retirement years, month by month, with the variable withdrawal.
    const int years = static_cast<int>(ps.WdrYrs);
    const double i = ps.RIntRate / 12;
    const double worthScale = ps.EndBal != 0 ? ps.TrueWorth / ps.EndBal : 1;
    double b = ps.EndBal;
    double w = ps.VarWdr;
    double cum = 0;
    for (int g = 1; g <= years; ++g) {
        const auto cell = static_cast<std::size_t>(g);
        const RetirementYear year = StepRetirementYear(b, w, i, ps.RTaxRate, fullyTaxed, months, g);
        ps.RIntEarnYr[cell] = year.interest;
        ps.RTaxYr[cell] = year.taxes;
        ps.WdrYr[cell] = year.withdrawn;
        cum = cum + year.withdrawn;
        ps.CumWdrYr[cell] = cum;
        ps.RBalYr[cell] = b;
        const double factor = std::pow(1 - ps.InfRate, g) * worthScale;
        ps.RWorthYr[cell] = factor * b;
        w = w * (1 + ps.InfRate);
    }

    if (ps.EndBal == 0)
        ps.TrueWdr = 0;
    else if (fullyTaxed)
        ps.TrueWdr = ps.VarWdr * (ps.TrueWorth / ps.EndBal);
    else
        ps.TrueWdr = ps.VarWdr * (ps.TrueWorth / ps.EndBal) * (1 - ps.RTaxRate);
    ps.TotFxdWdr = ps.FxdWdr * n;

    // A result too large for a double would show as NaN or Infinity: the amount that made the
    // balance so large is refused, and no result is shown.
    bool finite = std::isfinite(ps.FxdWdr) && std::isfinite(ps.VarWdr) &&
                  std::isfinite(ps.TrueWdr) && std::isfinite(ps.TotFxdWdr);
    for (const YearTable* table :
         {&ps.RIntEarnYr, &ps.RTaxYr, &ps.WdrYr, &ps.CumWdrYr, &ps.RBalYr, &ps.RWorthYr})
        for (int g = 1; g <= years; ++g)
            finite = finite && std::isfinite((*table)[static_cast<std::size_t>(g)]);
    if (!finite) {
        ps.Prompt.assign(msg::kFiguresTooLarge);
        return stop(AmountBehindOverflow(ps));
    }

    screen.setText(Box::txtFxdWdr, formatResult(Box::txtFxdWdr, ps.FxdWdr));
    screen.setText(Box::txtVarWdr, formatResult(Box::txtVarWdr, ps.VarWdr));
    // The buying power box is also an entry; rewriting it is not a change of the estimates.
    SetTextKeepingEstChanged(ps, screen, Box::txtTrueWdr,
                             formatResult(Box::txtTrueWdr, ps.TrueWdr));
    ps.RecalcNeeded = false;
}

RetirementYear StepRetirementYear(double& balance, double withdrawal, double monthlyRate,
                                  double taxRate, bool taxesOnInterest, MonthObserver* months,
                                  int year) {
    if (months)
        return retirementYear<true>(balance, withdrawal, monthlyRate, taxRate, taxesOnInterest,
                                    months, year);
    return retirementYear<false>(balance, withdrawal, monthlyRate, taxRate, taxesOnInterest,
                                 nullptr, year);
}

bool ComputeResults(PlanState& ps, MainScreenFields& screen, MonthObserver* months) {
    ComputeSavings(ps, screen, months);
    if (!ps.Prompt.empty()) return false;
    ComputeWithdrawals(ps, screen, months);
    return ps.Prompt.empty();
}

} // namespace nestwise
