// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonthlyLedger.h"

#include "Messages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>

namespace nestwise {

// Runs the projection on a copy of the plan, collects its months in two lists, and turns them into
// rows and CSV text that reconcile each period. RecordMonthlyLedger comes first: it hands the
// ledger to ComputeResults and then stores the opening balances and the tax rule that
// MonthlyLedgerRows needs. The month rows of both periods lead, and four summary rows for each
// period follow.
void MonthlyLedger::savingMonth(const ProjectedMonth& month) {
    m_saving.push_back(month);
}

void MonthlyLedger::retirementMonth(const ProjectedMonth& month, bool) {
    m_retirement.push_back(month);
}

// Goes through the ordinary setters, so a text or selection that differs runs OnEstimateChanged on
// the plan behind the target, never on the source's plan. The enabled flags are copied separately
// because InMemoryScreen::select does not switch boxes.
void copyScreen(const MainScreenFields& from, InMemoryScreen& to) {
    for (int c = 0; c < kComboCount; ++c)
        to.select(static_cast<Combo>(c), from.selectedText(static_cast<Combo>(c)));
    for (int b = 0; b < kBoxCount; ++b) {
        const auto box = static_cast<Box>(b);
        to.setText(box, from.text(box));
        to.setEnabled(box, from.isEnabled(box));
    }
}

namespace {

// Dollars below which an amount has exact whole cents in 64 bits: 2^56.
constexpr double kCentsLimit = 72057594037927936.0;

// Whether every sum a ledger to the cent counts (each column's total, a month's interest
// from the rounded balances, the balance of the totals) stays well inside 64-bit cents.
// The bound adds up the size of every amount, and a month's interest telescopes into the
// balances, so no partial sum can pass it; it is a quarter of what 64 bits hold, which leaves
// room for the cents that each month's rounding moves.
bool fitsInCents(double opening, const std::vector<ProjectedMonth>& months) {
    double size = std::fabs(opening), largestBalance = size;
    for (const ProjectedMonth& m : months) {
        size += std::fabs(m.deposit) + std::fabs(m.interest) + std::fabs(m.tax) +
                std::fabs(m.withdrawal);
        largestBalance = std::max(largestBalance, std::fabs(m.balance));
    }
    const double cents =
        100 * (size + 4 * largestBalance) + 4 * static_cast<double>(months.size()) + 8;
    return cents < 0x1.0p61;
}

} // namespace

bool RecordMonthlyLedger(const PlanState& ps, const MainScreenFields& screen, MonthlyLedger& ledger,
                         std::string& prompt, LedgerPrecision precision) {
    // The plan state is large; the copy lives on the heap.
    auto copy = std::make_unique<PlanState>(ps);
    InMemoryScreen memory(*copy);
    copyScreen(screen, memory);
    copy->RecalcNeeded = true;

    const bool ok = ComputeResults(*copy, memory, &ledger);
    prompt = copy->Prompt;
    if (!ok) return false;
    ledger.savingOpening = copy->StartBal;
    ledger.retirementOpening = copy->EndBal;
    ledger.retirementTaxFromBalance = memory.selectedText(Combo::comType) == kFullyTaxed;
    if (precision == LedgerPrecision::Cents &&
        !(fitsInCents(ledger.savingOpening, ledger.saving()) &&
          fitsInCents(ledger.retirementOpening, ledger.retirement()))) {
        prompt.assign(msg::kFiguresTooLarge);
        return false;
    }
    return true;
}

// Gives the shortest digits that read back to the same double, without an exponent: 1e-5 becomes
// 0.00001. Zero is handled first so that negative zero loses its sign. The buffer holds even the
// extremes, about 310 characters for the largest double and under 330 for the smallest.
std::string ledgerNumber(double value) {
    if (value == 0) return "0";
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

std::int64_t wholeCents(double value) {
    if (!(std::fabs(value) < kCentsLimit))
        return value > 0 ? INT64_MAX : value < 0 ? INT64_MIN + 1 : 0;
    // value * 100 is product + error exactly. The product's nearest whole number is the answer
    // unless the product lies on a half (then the error's sign decides) or the product is
    // whole and the error itself reaches half a cent (from 2^46 dollars up).
    const double product = value * 100;
    const double error = std::fma(value, 100, -product);
    const double nearest = std::round(product); // half away from zero
    const double fraction = product - nearest;  // exact: both are multiples of product's ulp
    auto cents = static_cast<std::int64_t>(nearest);
    if (fraction == -0.5 && error < 0) {
        --cents;
    } else if (fraction == 0.5 && error > 0) {
        ++cents;
    } else if (fraction == 0 && error != 0) {
        // The error is exact and small; a half goes away from zero, with the amount's sign.
        cents +=
            static_cast<std::int64_t>(value > 0 ? std::floor(error + 0.5) : std::ceil(error - 0.5));
    }
    return cents;
}

void appendCents(std::string& out, std::int64_t cents) {
    char buf[24];
    char* const end = buf + sizeof buf;
    char* p = end;
    std::uint64_t u =
        cents < 0 ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
    for (int i = 0; i < 2; ++i, u /= 10)
        *--p = static_cast<char>('0' + u % 10);
    *--p = '.';
    do {
        *--p = static_cast<char>('0' + u % 10);
        u /= 10;
    } while (u != 0);
    if (cents < 0) *--p = '-';
    out.append(p, end);
}

std::string ledgerCents(double value) {
    std::string out;
    if (std::fabs(value) < kCentsLimit) {
        appendCents(out, wholeCents(value));
        return out;
    }
    // A double this large is a whole number; its digits are exact.
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
    return std::string(buf, res.ptr);
}

std::string_view ledgerRowLabel(LedgerRow::Kind kind, LedgerPrecision precision) {
    switch (kind) {
    case LedgerRow::Kind::Month:
        return {};
    case LedgerRow::Kind::Opening:
        return "opening";
    case LedgerRow::Kind::Total:
        return "total";
    case LedgerRow::Kind::Closing:
        return "closing";
    case LedgerRow::Kind::Rest:
        return precision == LedgerPrecision::Cents ? "rounding" : "residual";
    }
    return {};
}

namespace {

void exactMonths(std::vector<LedgerRow>& rows, std::string_view period,
                 const std::vector<ProjectedMonth>& list) {
    for (const ProjectedMonth& m : list) {
        LedgerRow& row = rows.emplace_back();
        row.period = period;
        row.year = m.year;
        row.month = m.month;
        row.values[0] = m.deposit;
        row.values[1] = m.interest;
        row.values[2] = m.tax;
        row.values[3] = m.withdrawal;
        row.values[4] = m.balance;
    }
}

// The months in whole cents, each row adding up: the balance and the amounts are rounded
// once, and the interest is what the rounded balances leave. A month without interest leaves
// the cent to its deposit, or else its withdrawal, so that no interest shows where none was
// earned.
void centsMonths(std::vector<LedgerRow>& rows, std::string_view period, double opening,
                 const std::vector<ProjectedMonth>& list, bool taxFromBalance) {
    std::int64_t before = wholeCents(opening);
    for (const ProjectedMonth& m : list) {
        LedgerRow& row = rows.emplace_back();
        row.period = period;
        row.year = m.year;
        row.month = m.month;
        std::int64_t* c = row.cents;
        c[0] = wholeCents(m.deposit);
        c[1] = wholeCents(m.interest);
        c[2] = wholeCents(m.tax);
        c[3] = wholeCents(m.withdrawal);
        c[4] = wholeCents(m.balance);
        const std::int64_t left =
            c[4] - before - (c[0] + c[1] - (taxFromBalance ? c[2] : 0) - c[3]);
        if (m.interest == 0 && m.deposit != 0)
            c[0] += left;
        else if (m.interest == 0 && m.withdrawal != 0)
            c[3] -= left;
        else
            c[1] += left;
        before = c[4];
    }
}

void balanceRow(std::vector<LedgerRow>& rows, std::string_view period, LedgerRow::Kind kind,
                double balance, LedgerPrecision precision) {
    LedgerRow& row = rows.emplace_back();
    row.kind = kind;
    row.period = period;
    if (precision == LedgerPrecision::Cents)
        row.cents[4] = wholeCents(balance);
    else
        row.values[4] = balance;
}

// The exact totals of a period: its four columns, and the balance they give.
struct ExactTotals {
    double values[5] = {};
};

ExactTotals exactTotals(double opening, const std::vector<ProjectedMonth>& list,
                        bool taxFromBalance) {
    ExactTotals t;
    double& deposits = t.values[0];
    double& interest = t.values[1];
    double& tax = t.values[2];
    double& withdrawals = t.values[3];
    for (const ProjectedMonth& m : list) {
        deposits = deposits + m.deposit;
        interest = interest + m.interest;
        tax = tax + m.tax;
        withdrawals = withdrawals + m.withdrawal;
    }
    t.values[4] = opening + deposits + interest - (taxFromBalance ? tax : 0) - withdrawals;
    return t;
}

// The four rows that reconcile a period whose months are rows[monthsFrom, monthsTo).
void reconcile(std::vector<LedgerRow>& rows, std::string_view period, double opening,
               std::size_t monthsFrom, std::size_t monthsTo,
               const std::vector<ProjectedMonth>& list, bool taxFromBalance,
               LedgerPrecision precision) {
    const ExactTotals exact = exactTotals(opening, list, taxFromBalance);
    const double closing = list.empty() ? opening : list.back().balance;
    LedgerRow total;
    total.kind = LedgerRow::Kind::Total;
    total.period = period;
    total.monthsFrom = monthsFrom;
    total.monthsTo = monthsTo;
    total.taxFromBalance = taxFromBalance;
    total.openingRow = rows.size();
    LedgerRow rest;
    rest.kind = LedgerRow::Kind::Rest;
    rest.period = period;
    if (precision == LedgerPrecision::Exact) {
        for (int i = 0; i < 5; ++i)
            total.values[i] = exact.values[i];
        rest.values[4] = closing - exact.values[4];
    } else {
        std::int64_t* sum = total.cents;
        for (std::size_t r = monthsFrom; r < monthsTo; ++r)
            for (int i = 0; i < 4; ++i)
                sum[i] += rows[r].cents[i];
        // Every month adds up, so this is the closing balance in cents.
        sum[4] = wholeCents(opening) + sum[0] + sum[1] - (taxFromBalance ? sum[2] : 0) - sum[3];
        for (int i = 0; i < 5; ++i)
            rest.cents[i] = sum[i] - wholeCents(exact.values[i]);
    }
    balanceRow(rows, period, LedgerRow::Kind::Opening, opening, precision);
    rows.push_back(total);
    balanceRow(rows, period, LedgerRow::Kind::Closing, closing, precision);
    rows.push_back(rest);
}

} // namespace

std::vector<LedgerRow> MonthlyLedgerRows(const MonthlyLedger& ledger, LedgerPrecision precision) {
    std::vector<LedgerRow> rows;
    rows.reserve(ledger.saving().size() + ledger.retirement().size() + 8);
    // Saving's tax is on the interest and always comes off the balance.
    if (precision == LedgerPrecision::Exact) {
        exactMonths(rows, "saving", ledger.saving());
        exactMonths(rows, "retirement", ledger.retirement());
    } else {
        centsMonths(rows, "saving", ledger.savingOpening, ledger.saving(), true);
        centsMonths(rows, "retirement", ledger.retirementOpening, ledger.retirement(),
                    ledger.retirementTaxFromBalance);
    }
    const std::size_t retirementFrom = ledger.saving().size();
    reconcile(rows, "saving", ledger.savingOpening, 0, retirementFrom, ledger.saving(), true,
              precision);
    reconcile(rows, "retirement", ledger.retirementOpening, retirementFrom,
              retirementFrom + ledger.retirement().size(), ledger.retirement(),
              ledger.retirementTaxFromBalance, precision);
    return rows;
}

namespace {

void appendNumber(std::string& out, double value) {
    if (value == 0) {
        out += '0';
        return;
    }
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    out.append(buf, res.ptr);
}

void appendWhole(std::string& out, int value) {
    char buf[16];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, res.ptr);
}

} // namespace

std::string MonthlyLedgerCsv(const MonthlyLedger& ledger, LedgerPrecision precision) {
    const std::vector<LedgerRow> rows = MonthlyLedgerRows(ledger, precision);
    const bool cents = precision == LedgerPrecision::Cents;
    auto amount = [&](std::string& out, const LedgerRow& row, int i) {
        out += ',';
        if (cents)
            appendCents(out, row.cents[i]);
        else
            appendNumber(out, row.values[i]);
    };
    std::string out;
    out.reserve(96 * (rows.size() + 1));
    for (std::string_view heading : kLedgerHeadings) {
        if (heading != kLedgerHeadings[0]) out += ',';
        out += heading;
    }
    out += "\r\n";
    for (const LedgerRow& row : rows) {
        out += row.period;
        out += ',';
        switch (row.kind) {
        case LedgerRow::Kind::Month:
            appendWhole(out, row.year);
            out += ',';
            appendWhole(out, row.month);
            for (int i = 0; i < 5; ++i)
                amount(out, row, i);
            break;
        case LedgerRow::Kind::Total:
            out += "total,";
            for (int i = 0; i < 5; ++i)
                amount(out, row, i);
            break;
        case LedgerRow::Kind::Rest:
            out += ledgerRowLabel(row.kind, precision);
            out += ',';
            if (cents) {
                for (int i = 0; i < 5; ++i)
                    amount(out, row, i);
            } else {
                out += ",,,,";
                amount(out, row, 4);
            }
            break;
        default:
            out += ledgerRowLabel(row.kind, precision);
            out += ",,,,,";
            amount(out, row, 4);
            break;
        }
        out += "\r\n";
    }
    return out;
}

} // namespace nestwise
