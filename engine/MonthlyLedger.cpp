// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonthlyLedger.h"

#include "Format.h"

#include <charconv>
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

// The caller's plan and screen are only read. On failure the message goes to prompt and the
// ledger's opening balances and tax rule are left unset, so its contents must not be used.
bool RecordMonthlyLedger(const PlanState& ps, const MainScreenFields& screen, MonthlyLedger& ledger,
                         std::string& prompt) {
    // The plan state is large; the copy lives on the heap.
    auto copy = std::make_unique<PlanState>(ps);
    InMemoryScreen memory(*copy);
    copyScreen(screen, memory);
    // Set after the copying, so that the run does not depend on what the copied plan had marked as
    // computed.
    copy->RecalcNeeded = true;

    const bool ok = ComputeResults(*copy, memory, &ledger);
    prompt = copy->Prompt;
    if (!ok) return false;
    // Read from the copy after the run, because the caller's plan does not receive this run's
    // balances.
    ledger.savingOpening = copy->StartBal;
    ledger.retirementOpening = copy->EndBal;
    ledger.retirementTaxFromBalance = memory.selectedText(Combo::comType) == kFullyTaxed;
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

std::string ledgerCents(double value) {
    return formatNumber(value, "0.00");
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

// The amount as written: to the cent by the money rule, or as it is. The digits are read back
// without the locale, which may have a decimal comma.
double written(double value, LedgerPrecision precision) {
    if (precision == LedgerPrecision::Exact) return value;
    // The text must hold no grouping commas: from_chars would stop at one and read 1,234.50 as 1.
    const std::string text = ledgerCents(value);
    double cents = 0;
    std::from_chars(text.data(), text.data() + text.size(), cents);
    return cents;
}

void addMonths(std::vector<LedgerRow>& rows, std::string_view period,
               const std::vector<ProjectedMonth>& list, LedgerPrecision precision) {
    for (const ProjectedMonth& m : list) {
        LedgerRow row;
        row.period = period;
        row.year = m.year;
        row.month = m.month;
        // This order fixes the indexes that reconcile and the CSV use, with the balance last at 4.
        const double values[5] = {m.deposit, m.interest, m.tax, m.withdrawal, m.balance};
        for (int i = 0; i < 5; ++i)
            row.values[i] = written(values[i], precision);
        rows.push_back(row);
    }
}

void balanceRow(std::vector<LedgerRow>& rows, std::string_view period, LedgerRow::Kind kind,
                double balance) {
    LedgerRow row;
    row.kind = kind;
    row.period = period;
    row.values[4] = balance;
    rows.push_back(row);
}

// The four rows that reconcile a period. In cents the sums are of the written cents; each is
// taken to the cent again, which only clears the binary fractions that adding cents leaves.
void reconcile(std::vector<LedgerRow>& rows, std::string_view period, double opening,
               std::size_t monthsFrom, std::size_t monthsTo,
               const std::vector<ProjectedMonth>& list, bool taxFromBalance,
               LedgerPrecision precision) {
    double deposits = 0, interest = 0, tax = 0, withdrawals = 0;
    for (std::size_t r = monthsFrom; r < monthsTo; ++r) {
        deposits = deposits + rows[r].values[0];
        interest = interest + rows[r].values[1];
        tax = tax + rows[r].values[2];
        withdrawals = withdrawals + rows[r].values[3];
    }
    const double open = written(opening, precision);
    // A period without months closes at its opening balance.
    const double closing = written(list.empty() ? opening : list.back().balance, precision);
    LedgerRow total;
    total.kind = LedgerRow::Kind::Total;
    total.period = period;
    total.values[0] = written(deposits, precision);
    total.values[1] = written(interest, precision);
    total.values[2] = written(tax, precision);
    total.values[3] = written(withdrawals, precision);
    // The balance the totals lead to. Opening 1000, deposits 100, interest 8, tax 2 and
    // withdrawals 50 give 1056 when tax comes off the balance, and 1058 when it does not.
    total.values[4] = written(open + total.values[0] + total.values[1] -
                                  (taxFromBalance ? total.values[2] : 0) - total.values[3],
                              precision);
    total.monthsFrom = monthsFrom;
    total.monthsTo = monthsTo;
    total.taxFromBalance = taxFromBalance;
    // Must be read just before the opening row is added, while the size is still that row's index.
    total.openingRow = rows.size();
    balanceRow(rows, period, LedgerRow::Kind::Opening, open);
    rows.push_back(total);
    balanceRow(rows, period, LedgerRow::Kind::Closing, closing);
    // What the totals leave unexplained: a closing balance of 1056.01 against a total of 1056.00
    // leaves 0.01.
    balanceRow(rows, period, LedgerRow::Kind::Rest, written(closing - total.values[4], precision));
}

} // namespace

std::vector<LedgerRow> MonthlyLedgerRows(const MonthlyLedger& ledger, LedgerPrecision precision) {
    std::vector<LedgerRow> rows;
    // The 8 is four summary rows for each of the two periods.
    rows.reserve(ledger.saving().size() + ledger.retirement().size() + 8);
    addMonths(rows, "saving", ledger.saving(), precision);
    // Both blocks of months go in before any summary row, so the index ranges given to reconcile
    // cover months only.
    const std::size_t retirementFrom = rows.size();
    addMonths(rows, "retirement", ledger.retirement(), precision);
    // Saving's tax is on the interest and always comes off the balance.
    reconcile(rows, "saving", ledger.savingOpening, 0, retirementFrom, ledger.saving(), true,
              precision);
    reconcile(rows, "retirement", ledger.retirementOpening, retirementFrom,
              retirementFrom + ledger.retirement().size(), ledger.retirement(),
              ledger.retirementTaxFromBalance, precision);
    return rows;
}

std::string MonthlyLedgerCsv(const MonthlyLedger& ledger, LedgerPrecision precision) {
    const std::vector<LedgerRow> rows = MonthlyLedgerRows(ledger, precision);
    auto number = [precision](double value) {
        if (precision == LedgerPrecision::Exact) return ledgerNumber(value);
        // The rows hold whole cents already; two decimals give their digits back.
        if (value == 0) return std::string("0.00");
        char buf[400];
        const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 2);
        return std::string(buf, res.ptr);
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
            out += std::to_string(row.year) + ',' + std::to_string(row.month);
            for (double v : row.values)
                out += ',' + number(v);
            break;
        case LedgerRow::Kind::Total:
            // The month field stays empty, which keeps the amounts in the same columns as in the
            // month rows.
            out += "total,";
            for (double v : row.values)
                out += ',' + number(v);
            break;
        default:
            out += ledgerRowLabel(row.kind, precision);
            // Six commas pass over the month and the four amounts, so the balance lands in the
            // eighth and last column.
            out += ",,,,,," + number(row.values[4]);
            break;
        }
        out += "\r\n";
    }
    return out;
}

} // namespace nestwise
