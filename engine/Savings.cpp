// SPDX-License-Identifier: GPL-3.0-or-later
// The savings projection and the expansion of schedules into per-year tables.
#include "Format.h"
#include "Messages.h"
#include "Parsers.h"
#include "Projections.h"
#include "VarianceStep.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace nestwise {

namespace {

struct ScheduleInfo {
    Box box;
    std::string_view mismatch;  // a step reaches past the years of saving
    std::string_view shortfall; // the steps end before the years of saving do
};

const ScheduleInfo& infoFor(Schedule s) {
    static const ScheduleInfo kInfo[] = {
        {Box::txtDep, "Total Year mismatch between main screen and Deposit Variance.",
         "Deposit variance years greater than total years of saving."},
        {Box::txtYDI, "Total Year mismatch between main screen and Deposit Increase Variance.",
         "Deposit Increase variance years greater than total years of saving."},
        {Box::txtInt, "Total Year mismatch between main screen and Interest Variance.",
         "Interest variance years greater than total years of saving."},
        {Box::txtTax, "Total Year mismatch between main screen and Tax Variance.",
         "Tax variance years greater than total years of saving."},
        {Box::txtInf, "Total Year mismatch between main screen and Inflation Variance.",
         "Inflation variance years greater than total years of saving."},
    };
    return kInfo[static_cast<int>(s)];
}

double convertStep(Schedule s, double value) {
    switch (s) {
    case Schedule::Deposit:
        return value;
    case Schedule::Inflation:
        return 1 - value / 100;
    default:
        return value / 100;
    }
}

// The monthly growth exponent: the double nearest 1/12.
constexpr double kTwelfth = 0.08333333333333333;

bool allFinite(std::initializer_list<const YearTable*> tables, int years) {
    for (const YearTable* table : tables)
        for (int y = 1; y <= years; ++y)
            if (!std::isfinite((*table)[static_cast<std::size_t>(y)])) return false;
    return true;
}

// Whether the months are watched: the loop is compiled once for each, so that a plain run
// pays nothing for the watcher.
struct Unwatched {
    void month(const ProjectedMonth&) const {}
    static constexpr bool kOn = false;
};
struct Watched {
    MonthObserver* months;
    void month(const ProjectedMonth& m) const { months->savingMonth(m); }
    static constexpr bool kOn = true;
};

// The monthly growth that compounds to a yearly rate.
double monthlyGrowth(double yearlyRate) {
    return std::pow(1 + yearlyRate, kTwelfth) - 1;
}

// One year of saving, compiled once watched and once not: deposits on the deposit months,
// growth each month at the monthly rate, and the year's tax on its interest after the twelfth
// month. Deposits are counted one by one into totalDeposits, so that the running total adds up
// in the same order as the months.
template <class Watch>
inline SavingYear savingYear(double& balance, double deposit, const bool (&depositMonth)[13],
                             double growth, double taxRate, double& totalDeposits, Watch watch,
                             int y) {
    double yearInt = 0;
    double lastInterest = 0;
    for (int m = 1; m <= 12; ++m) {
        if (depositMonth[m]) {
            balance = balance + deposit;
            totalDeposits = totalDeposits + deposit;
        }
        const double interest = balance * growth;
        balance = balance * (1 + growth);
        yearInt = yearInt + interest;
        if constexpr (Watch::kOn) {
            if (m < 12)
                watch.month({y, m, depositMonth[m] ? deposit : 0, interest, 0, 0, balance});
            else
                lastInterest = interest;
        }
    }
    // The year's tax on interest is taken once, after the twelfth month.
    const double tax = yearInt * taxRate;
    balance = balance - tax;
    watch.month({y, 12, depositMonth[12] ? deposit : 0, lastInterest, tax, 0, balance});
    return {yearInt, tax};
}

// The years of saving, month by month, into the saving-side tables and totals.
// Kept out of line: inlined into ComputeSavings, the balance was kept in memory across the
// month loop, and every month waited on a store and a load.
template <class Watch>
[[gnu::noinline]] void savingYears(PlanState& ps, int years, const bool (&depositMonth)[13],
                                   Watch watch) {
    // The balance and the totals live in locals for the month loop, and go back into the plan
    // state once at the end: the loop's speed is that of its arithmetic alone.
    double balance = ps.SavBal;
    double totDep = 0;
    double totInt = 0;
    double totTax = 0;
    // The monthly rate of a year whose interest rate is the year before's is the same
    // number, so it is worked out again only when the rate changes.
    double rate = 0;
    double growth = 0;
    for (int y = 1; y <= years; ++y) {
        const auto c = static_cast<std::size_t>(y);
        if (y == 1 || ps.IntYr[c] != rate) {
            rate = ps.IntYr[c];
            growth = monthlyGrowth(rate);
        }
        const SavingYear year =
            savingYear(balance, ps.DepYr[c], depositMonth, growth, ps.TaxYr[c], totDep, watch, y);
        totInt = totInt + year.interest;
        totTax = totTax + year.tax;

        ps.CumDepYr[c] = totDep;
        ps.BalYr[c] = balance;
        ps.WorthYr[c] = balance * ps.InfYr[c];
        ps.IntEarnYr[c] = year.interest;
        ps.TaxPaidYr[c] = year.tax;
    }
    ps.SavBal = balance;
    ps.TotDep = totDep;
    ps.TotInt = totInt;
    ps.TotTax = totTax;
}

} // namespace

void DepositMonths(double depInterval, bool (&months)[13]) {
    months[0] = false;
    for (int m = 1; m <= 12; ++m)
        months[m] = depInterval < 3 || std::fmod(m + 11, depInterval) == 0;
}

SavingYear StepSavingYear(double& balance, double deposit, const bool (&depositMonth)[13],
                          double yearlyRate, double taxRate) {
    return StepSavingYearAtGrowth(balance, deposit, depositMonth, monthlyGrowth(yearlyRate),
                                  taxRate);
}

SavingYear StepSavingYearAtGrowth(double& balance, double deposit, const bool (&depositMonth)[13],
                                  double growth, double taxRate) {
    double deposits = 0; // a trial keeps no running total of its own
    return savingYear(balance, deposit, depositMonth, growth, taxRate, deposits, Unwatched{}, 0);
}

Box AmountBehindOverflow(const PlanState& ps) {
    double largestDeposit = 0;
    for (int y = 1; y <= static_cast<int>(ps.SavYrs); ++y)
        largestDeposit =
            std::max(largestDeposit, std::fabs(ps.DepAmtYr[static_cast<std::size_t>(y)]));
    return std::fabs(ps.StartBal) >= largestDeposit ? Box::txtBal : Box::txtDep;
}

CoverResult ExpandVarianceList(const VarianceList& list, Schedule schedule, int years,
                               YearTable& table) {
    int next = 1; // the year to fill next
    for (int cell = 1; cell <= kMaxYears; ++cell) {
        const std::string& item = list[static_cast<std::size_t>(cell)];
        if (item.empty()) break;
        const double value = convertStep(schedule, stepValue(item));
        const double stepLength = stepYears(item);
        for (double k = 1; k <= stepLength; ++k) {
            if (next > years) return CoverResult::TooLong;
            table[static_cast<std::size_t>(next)] = value;
            ++next;
        }
    }
    return next - 1 == years ? CoverResult::Exact : CoverResult::TooShort;
}

void ComputeSavings(PlanState& ps, MainScreenFields& screen, MonthObserver* months) {
    ps.Prompt.clear();
    if (!ps.RecalcNeeded) return;

    auto stop = [&](Box focus) { FailCheck(ps, screen, focus); };

    const std::string depText = screen.text(Box::txtDep);
    const std::string ydiText = screen.text(Box::txtYDI);
    if (depText == kVaried && !ydiText.empty()) {
        ps.Prompt.assign(msg::kVariedDepositsAndIncrease);
        return stop(Box::txtYDI);
    }

    ps.SavBal = ParseAmount(screen.text(Box::txtBal), ps.Prompt);
    if (!ps.Prompt.empty()) return stop(Box::txtBal);
    ps.StartBal = ps.SavBal;

    ps.SavYrs = ParseYears(screen.text(Box::txtYrs), ps.Prompt);
    if (!ps.Prompt.empty()) return stop(Box::txtYrs);
    const int years = static_cast<int>(ps.SavYrs);

    auto fill = [years](YearTable& table, double value) {
        for (int y = 1; y <= years; ++y)
            table[static_cast<std::size_t>(y)] = value;
    };
    // An entry that reads "Varied" takes its schedule; a failed fit stops the projection.
    auto expand = [&](const VarianceList& list, Schedule schedule, YearTable& table) {
        switch (ExpandVarianceList(list, schedule, years, table)) {
        case CoverResult::Exact:
            return true;
        case CoverResult::TooLong:
            ps.Prompt.assign(infoFor(schedule).mismatch);
            stop(infoFor(schedule).box);
            return false;
        case CoverResult::TooShort:
            ps.Prompt.assign(infoFor(schedule).shortfall);
            stop(Box::txtYrs);
            return false;
        }
        return false;
    };
    // A percentage entry: its schedule, nothing (no rate), or one rate for every year.
    auto percentEntry = [&](Box box, const VarianceList& list, Schedule schedule, YearTable& table,
                            const std::string& text) {
        if (text == kVaried) return expand(list, schedule, table);
        if (text.empty()) {
            fill(table, convertStep(schedule, 0));
            return true;
        }
        const double v = ParsePercent(text, ps.Prompt);
        if (!ps.Prompt.empty()) {
            stop(box);
            return false;
        }
        fill(table, convertStep(schedule, v));
        return true;
    };

    // Deposits, as the amount of one deposit.
    if (depText == kVaried) {
        if (!expand(ps.DepVarList, Schedule::Deposit, ps.DepYr)) return;
    } else if (depText.empty()) {
        fill(ps.DepYr, 0);
    } else {
        const double amount = ParseAmount(depText, ps.Prompt);
        if (!ps.Prompt.empty()) return stop(Box::txtDep);
        fill(ps.DepYr, amount);
    }

    if (!percentEntry(Box::txtYDI, ps.YdiVarList, Schedule::DepositIncrease, ps.YdiYr, ydiText))
        return;

    // Deposits grow by the increase of the year before; the last year's increase is unused.
    if (!ydiText.empty()) {
        for (int y = 2; y <= years; ++y) {
            const auto c = static_cast<std::size_t>(y);
            ps.DepYr[c] = ps.DepYr[c - 1] * (1 + ps.YdiYr[c - 1]);
        }
    }

    // Frequency: weekly and fortnightly deposits are gathered into one amount per month.
    ps.DepFrequency = frequencyForText(screen.selectedText(Combo::comFreq));
    const DepositFrequency& frequency = kDepositFrequencies[ps.DepFrequency];
    ps.DepInterval = frequency.interval;
    const double factor = frequency.monthFactor;
    for (int y = 1; y <= years; ++y) {
        const auto c = static_cast<std::size_t>(y);
        ps.DepAmtYr[c] = ps.DepYr[c];
        ps.DepYr[c] = factor * ps.DepYr[c];
    }

    if (!percentEntry(Box::txtInt, ps.IntVarList, Schedule::Interest, ps.IntYr,
                      screen.text(Box::txtInt)))
        return;
    if (!percentEntry(Box::txtTax, ps.TaxVarList, Schedule::Tax, ps.TaxYr,
                      screen.text(Box::txtTax)))
        return;
    if (!percentEntry(Box::txtInf, ps.InfVarList, Schedule::Inflation, ps.InfYr,
                      screen.text(Box::txtInf)))
        return;

    // InfYr becomes the factor that turns money at the end of year y into today's money.
    double p = 1;
    for (int y = 1; y <= years; ++y) {
        const auto c = static_cast<std::size_t>(y);
        p = ps.InfYr[c] * p;
        ps.InfYr[c] = p;
    }

    bool depositMonth[13] = {};
    DepositMonths(ps.DepInterval, depositMonth);

    if (months)
        savingYears(ps, years, depositMonth, Watched{months});
    else
        savingYears(ps, years, depositMonth, Unwatched{});

    // A result too large for a double would show as NaN or Infinity: the amount is refused,
    // and the results of the last run stay.
    const bool finite = std::isfinite(ps.SavBal) && std::isfinite(ps.TotDep) &&
                        std::isfinite(ps.TotInt) && std::isfinite(ps.TotTax) &&
                        allFinite({&ps.DepYr, &ps.DepAmtYr, &ps.CumDepYr, &ps.BalYr, &ps.WorthYr,
                                   &ps.IntEarnYr, &ps.TaxPaidYr},
                                  years);
    if (!finite) {
        ps.SavBal = 0;
        ps.Prompt.assign(msg::kFiguresTooLarge);
        return stop(AmountBehindOverflow(ps));
    }

    ps.EndBal = ps.SavBal;
    const double worthFactor = ps.InfYr[static_cast<std::size_t>(years)];
    ps.TrueWorth = (years == 0 || worthFactor == 0) ? ps.EndBal : ps.EndBal * worthFactor;
    ps.SavBal = 0;

    screen.setText(Box::txtEndBal, formatResult(Box::txtEndBal, ps.EndBal));
    screen.setText(Box::txtTrueWorth, formatResult(Box::txtTrueWorth, ps.TrueWorth));
}

double FirstYearDeposit(const PlanState& ps, std::string_view txtDep) {
    return ps.SavYrs >= 1 ? ps.DepAmtYr[1] : readAmount(txtDep).value;
}

} // namespace nestwise
