// SPDX-License-Identifier: GPL-3.0-or-later
#include "MonthlyLedger.h"

#include <charconv>
#include <memory>

namespace nestwise {

void MonthlyLedger::savingMonth(const ProjectedMonth& month) {
    m_saving.push_back(month);
}

void MonthlyLedger::retirementMonth(const ProjectedMonth& month, bool) {
    m_retirement.push_back(month);
}

void copyScreen(const MainScreenFields& from, InMemoryScreen& to) {
    for (int c = 0; c < kComboCount; ++c)
        to.select(static_cast<Combo>(c), from.selectedText(static_cast<Combo>(c)));
    for (int b = 0; b < kBoxCount; ++b) {
        const auto box = static_cast<Box>(b);
        to.setText(box, from.text(box));
        to.setEnabled(box, from.isEnabled(box));
    }
}

bool RecordMonthlyLedger(const PlanState& ps, const MainScreenFields& screen, MonthlyLedger& ledger,
                         std::string& prompt) {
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
    return true;
}

std::string ledgerNumber(double value) {
    if (value == 0) return "0";
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, res.ptr);
}

namespace {

void row(std::string& out, std::string_view period, std::string_view year, std::string_view month,
         const double* values) {
    out += period;
    out += ',';
    out += year;
    out += ',';
    out += month;
    for (int i = 0; i < 5; ++i) {
        out += ',';
        if (values) out += ledgerNumber(values[i]);
    }
    out += "\r\n";
}

void balanceRow(std::string& out, std::string_view period, std::string_view label, double balance) {
    out += period;
    out += ',';
    out += label;
    out += ",,,,,,";
    out += ledgerNumber(balance);
    out += "\r\n";
}

void months(std::string& out, std::string_view period, const std::vector<ProjectedMonth>& list) {
    for (const ProjectedMonth& m : list) {
        const double values[5] = {m.deposit, m.interest, m.tax, m.withdrawal, m.balance};
        row(out, period, std::to_string(m.year), std::to_string(m.month), values);
    }
}

void reconcile(std::string& out, std::string_view period, double opening,
               const std::vector<ProjectedMonth>& list, bool taxFromBalance) {
    double deposits = 0, interest = 0, tax = 0, withdrawals = 0;
    for (const ProjectedMonth& m : list) {
        deposits = deposits + m.deposit;
        interest = interest + m.interest;
        tax = tax + m.tax;
        withdrawals = withdrawals + m.withdrawal;
    }
    const double closing = list.empty() ? opening : list.back().balance;
    const double sum = opening + deposits + interest - (taxFromBalance ? tax : 0) - withdrawals;
    balanceRow(out, period, "opening", opening);
    const double totals[5] = {deposits, interest, tax, withdrawals, sum};
    row(out, period, "total", "", totals);
    balanceRow(out, period, "closing", closing);
    balanceRow(out, period, "residual", closing - sum);
}

} // namespace

std::string MonthlyLedgerCsv(const MonthlyLedger& ledger) {
    std::string out;
    out.reserve(96 * (ledger.saving().size() + ledger.retirement().size() + 10));
    out += "period,year,month,deposit,interest,tax,withdrawal,balance\r\n";
    months(out, "saving", ledger.saving());
    months(out, "retirement", ledger.retirement());
    // Saving's tax is on the interest and always comes off the balance.
    reconcile(out, "saving", ledger.savingOpening, ledger.saving(), true);
    reconcile(out, "retirement", ledger.retirementOpening, ledger.retirement(),
              ledger.retirementTaxFromBalance);
    return out;
}

} // namespace nestwise
