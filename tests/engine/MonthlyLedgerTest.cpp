// SPDX-License-Identifier: GPL-3.0-or-later
// The monthly ledger against the projections' per-year tables: every year's months add up to
// that year's cells exactly (the same additions in the same order), for every plan type, every
// deposit frequency, with fixed and with varied schedules; the CSV file it writes, exact and to
// the cent; and, over many random plans, that the cents reconcile with a rounding of at most
// half a cent per amount written.
#include "MonthlyLedger.h"
#include "Format.h"
#include "VarianceStep.h"

#include "WorkedPlan.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <tuple>

namespace nestwise::test {
namespace {

struct Plan {
    PlanState ps;
    InMemoryScreen screen{ps};
    Plan() { InitPlanState(ps); }
};

void enterPlan(Plan& plan, std::string_view type, std::string_view frequency, bool varied) {
    test::enterPlanOfEveryKind(plan.ps, plan.screen, type, frequency, varied);
}

using Case = std::tuple<std::string_view, std::string_view, bool>;

class LedgerMonths : public ::testing::TestWithParam<Case> {};

TEST_P(LedgerMonths, AddUpToEachYearsTableCellsExactly) {
    const auto [type, frequency, varied] = GetParam();
    Plan plan;
    enterPlan(plan, type, frequency, varied);
    MonthlyLedger ledger;
    std::string prompt;
    ASSERT_TRUE(RecordMonthlyLedger(plan.ps, plan.screen, ledger, prompt)) << prompt;
    // The ledger ran on a copy: the plan itself has not been computed.
    EXPECT_TRUE(plan.ps.RecalcNeeded);
    EXPECT_EQ(plan.screen.text(Box::txtEndBal), "");
    ASSERT_TRUE(ComputeResults(plan.ps, plan.screen)) << plan.ps.Prompt;
    const PlanState& ps = plan.ps;

    ASSERT_EQ(ledger.saving().size(), 12u * 12);
    ASSERT_EQ(ledger.retirement().size(), 9u * 12);
    EXPECT_EQ(ledger.savingOpening, ps.StartBal);
    EXPECT_EQ(ledger.retirementOpening, ps.EndBal);

    const double interval = ps.DepInterval;
    double deposits = 0;
    for (int y = 1; y <= 12; ++y) {
        const auto c = static_cast<std::size_t>(y);
        double interest = 0, tax = 0;
        for (int m = 1; m <= 12; ++m) {
            const ProjectedMonth& month =
                ledger.saving()[c * 12 - 13 + static_cast<std::size_t>(m)];
            ASSERT_EQ(month.year, y);
            ASSERT_EQ(month.month, m);
            const bool depositMonth = interval < 3 || (m + 11) % static_cast<int>(interval) == 0;
            EXPECT_EQ(month.deposit, depositMonth ? ps.DepYr[c] : 0) << y << "/" << m;
            EXPECT_EQ(month.withdrawal, 0);
            if (m < 12) {
                EXPECT_EQ(month.tax, 0);
            }
            deposits = deposits + month.deposit;
            interest = interest + month.interest;
            tax = tax + month.tax;
        }
        EXPECT_EQ(deposits, ps.CumDepYr[c]) << "year " << y;
        EXPECT_EQ(interest, ps.IntEarnYr[c]) << "year " << y;
        EXPECT_EQ(tax, ps.TaxPaidYr[c]) << "year " << y;
        EXPECT_EQ(ledger.saving()[c * 12 - 1].balance, ps.BalYr[c]) << "year " << y;
    }
    for (int g = 1; g <= 9; ++g) {
        const auto c = static_cast<std::size_t>(g);
        double interest = 0, tax = 0, withdrawn = 0;
        for (int m = 1; m <= 12; ++m) {
            const ProjectedMonth& month =
                ledger.retirement()[c * 12 - 13 + static_cast<std::size_t>(m)];
            ASSERT_EQ(month.year, g);
            EXPECT_EQ(month.deposit, 0);
            interest = interest + month.interest;
            tax = tax + month.tax;
            withdrawn = withdrawn + month.withdrawal;
        }
        EXPECT_EQ(interest, ps.RIntEarnYr[c]) << "year " << g;
        EXPECT_EQ(tax, ps.RTaxYr[c]) << "year " << g;
        EXPECT_EQ(withdrawn, ps.WdrYr[c]) << "year " << g;
        EXPECT_EQ(ledger.retirement()[c * 12 - 1].balance, ps.RBalYr[c]) << "year " << g;
    }
}

INSTANTIATE_TEST_SUITE_P(EveryTypeAndFrequency, LedgerMonths,
                         ::testing::Combine(::testing::ValuesIn(kPlanTypes),
                                            ::testing::ValuesIn(frequencyTexts()),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             std::string name(std::get<0>(info.param).substr(0, 5));
                             name += "_every" + std::string(std::get<1>(info.param));
                             name += std::get<2>(info.param) ? "_varied" : "_fixed";
                             for (char& ch : name)
                                 if (ch == ' ') ch = '_';
                             return name;
                         });

// Splits the file at its CR LF line ends; a line end of any other kind fails the test.
std::vector<std::string> lines(const std::string& csv) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = csv.find("\r\n", from)) != std::string::npos; from = at + 2)
        out.push_back(csv.substr(from, at - from));
    EXPECT_EQ(from, csv.size()) << "the file does not end with CR LF";
    for (const std::string& line : out)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    return out;
}

double field(const std::string& line, int index) {
    std::size_t from = 0;
    for (int i = 0; i < index; ++i)
        from = line.find(',', from) + 1;
    return std::stod(line.substr(from, line.find(',', from) - from));
}

TEST(LedgerFile, HeaderMonthsAndReconciliation) {
    for (std::string_view type : kPlanTypes) {
        SCOPED_TRACE(type);
        Plan plan;
        enterPlan(plan, type, "52", false);
        MonthlyLedger ledger;
        std::string prompt;
        ASSERT_TRUE(RecordMonthlyLedger(plan.ps, plan.screen, ledger, prompt)) << prompt;
        const std::vector<std::string> rows =
            lines(MonthlyLedgerCsv(ledger, LedgerPrecision::Exact));
        ASSERT_EQ(rows.size(), 1u + 12 * 12 + 9 * 12 + 8);
        EXPECT_EQ(rows[0], "period,year,month,deposit,interest,tax,withdrawal,balance");
        // The first month deposits 200 a week gathered into the month, and earns on it.
        EXPECT_EQ(rows[1].substr(0, 14), "saving,1,1,866");
        EXPECT_EQ(rows[145].substr(0, 17), "retirement,1,1,0,");
        const std::size_t r = 1 + 12 * 12 + 9 * 12;
        EXPECT_EQ(rows[r], "saving,opening,,,,,,10000");
        EXPECT_EQ(rows[r + 1].substr(0, 13), "saving,total,");
        EXPECT_EQ(rows[r + 2].substr(0, 15), "saving,closing,");
        EXPECT_EQ(rows[r + 3].substr(0, 16), "saving,residual,");
        EXPECT_EQ(rows[r + 4].substr(0, 19), "retirement,opening,");
        for (std::size_t period : {r, r + 4}) {
            const double opening = field(rows[period], 7);
            const double sum = field(rows[period + 1], 7);
            const double closing = field(rows[period + 2], 7);
            const double residual = field(rows[period + 3], 7);
            EXPECT_EQ(residual, closing - sum);
            EXPECT_NEAR(residual, 0, 1e-6 * (1 + opening));
            // Every row has the eight columns.
            for (std::size_t k = period; k < period + 4; ++k)
                EXPECT_EQ(std::count(rows[k].begin(), rows[k].end(), ','), 7) << rows[k];
        }
        // Where the tax falls on the withdrawals, it is counted but paid out of them.
        const double tax = field(rows[r + 5], 5);
        if (type == kTaxDeferred) {
            EXPECT_GT(tax, 0);
        } else if (type == kNotTaxed) {
            EXPECT_EQ(tax, 0);
        }
    }
}

TEST(LedgerFile, NoYearsLeavesOnlyTheReconciliation) {
    Plan plan;
    plan.screen.setText(Box::txtBal, "2500.5");
    MonthlyLedger ledger;
    std::string prompt;
    ASSERT_TRUE(RecordMonthlyLedger(plan.ps, plan.screen, ledger, prompt)) << prompt;
    EXPECT_EQ(MonthlyLedgerCsv(ledger),
              "period,year,month,deposit,interest,tax,withdrawal,balance\r\n"
              "saving,opening,,,,,,2500.50\r\n"
              "saving,total,,0.00,0.00,0.00,0.00,2500.50\r\n"
              "saving,closing,,,,,,2500.50\r\n"
              "saving,rounding,,,,,,0.00\r\n"
              "retirement,opening,,,,,,2500.50\r\n"
              "retirement,total,,0.00,0.00,0.00,0.00,2500.50\r\n"
              "retirement,closing,,,,,,2500.50\r\n"
              "retirement,rounding,,,,,,0.00\r\n");
    EXPECT_EQ(MonthlyLedgerCsv(ledger, LedgerPrecision::Exact),
              "period,year,month,deposit,interest,tax,withdrawal,balance\r\n"
              "saving,opening,,,,,,2500.5\r\n"
              "saving,total,,0,0,0,0,2500.5\r\n"
              "saving,closing,,,,,,2500.5\r\n"
              "saving,residual,,,,,,0\r\n"
              "retirement,opening,,,,,,2500.5\r\n"
              "retirement,total,,0,0,0,0,2500.5\r\n"
              "retirement,closing,,,,,,2500.5\r\n"
              "retirement,residual,,,,,,0\r\n");
}

TEST(LedgerFile, AFailedCheckGivesItsMessageAndNoMonths) {
    Plan plan;
    plan.screen.setText(Box::txtYrs, "abc");
    MonthlyLedger ledger;
    std::string prompt;
    EXPECT_FALSE(RecordMonthlyLedger(plan.ps, plan.screen, ledger, prompt));
    EXPECT_FALSE(prompt.empty());
    EXPECT_TRUE(ledger.saving().empty());
    // Nothing of it reached the plan or the screen.
    EXPECT_EQ(plan.ps.Prompt, "");
    EXPECT_EQ(plan.screen.promptCount(), 0);
}

// The fields of a CSV line.
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> out;
    std::size_t from = 0;
    for (std::size_t at; (at = line.find(',', from)) != std::string::npos; from = at + 1)
        out.push_back(line.substr(from, at - from));
    out.push_back(line.substr(from));
    return out;
}

// An amount written to the cent, as a whole number of cents; fails on any other form.
long long cents(const std::string& text) {
    const std::size_t point = text.size() - 3;
    EXPECT_TRUE(text.size() >= 4 && text[point] == '.' &&
                text.find_first_not_of("-0123456789.") == std::string::npos &&
                text.find('.') == point)
        << "not an amount to the cent: \"" << text << '"';
    long long whole = 0, part = 0;
    const bool negative = text[0] == '-';
    std::from_chars(text.data() + (negative ? 1 : 0), text.data() + point, whole);
    std::from_chars(text.data() + point + 1, text.data() + text.size(), part);
    return (negative ? -1 : 1) * (whole * 100 + part);
}

double exactNumber(const std::string& text) {
    double v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

// Random plans: a uniform draw from the generator's own bits, so the plans are the same on
// every machine.
struct PlanDraw {
    std::mt19937_64 bits;
    explicit PlanDraw(std::uint64_t seed) : bits(seed) {}
    double unit() { return static_cast<double>(bits() >> 11) * 0x1.0p-53; }
    int whole(int lo, int hi) { return lo + static_cast<int>(unit() * (hi - lo + 1)); }
    // A figure with the given decimals, from lo to hi.
    std::string figure(double lo, double hi, int decimals) {
        return formatNumber(lo + unit() * (hi - lo), decimals == 2   ? "0.00"
                                                     : decimals == 1 ? "0.0"
                                                                     : "0");
    }
    // A rate of at least 1 %, or now and then none.
    std::string rate(double hi) { return whole(0, 5) == 0 ? "" : figure(1, hi, whole(0, 2)); }
};

void enterRandomPlan(Plan& plan, PlanDraw& draw) {
    InMemoryScreen& s = plan.screen;
    const std::string_view type = kPlanTypes[static_cast<std::size_t>(draw.whole(0, 2))];
    s.select(Combo::comType, type);
    s.select(Combo::comFreq, kDepositFrequencies[static_cast<std::size_t>(draw.whole(0, 5))].text);
    s.setText(Box::txtBal, draw.figure(0, 400000, 2));
    s.setText(Box::txtDep, draw.figure(0, 1500, draw.whole(0, 2)));
    s.setText(Box::txtYDI, draw.whole(0, 1) ? draw.rate(8) : "");
    s.setText(Box::txtYrs, std::to_string(draw.whole(0, 45)));
    s.setText(Box::txtInt, draw.rate(14));
    s.setText(Box::txtTax, type == kFullyTaxed ? draw.rate(40) : "");
    s.setText(Box::txtInf, draw.rate(6));
    s.setText(Box::txtRYrs, std::to_string(draw.whole(0, 35)));
    s.setText(Box::txtRInt, draw.rate(10));
    s.setText(Box::txtRTax, type == kNotTaxed ? "" : draw.rate(35));
}

// Each amount is the exact one rounded to the cent; each total is the sum of the cents above
// it; opening + totals + rounding is the closing balance to the cent; and the rounding is at
// most half a cent for each amount written into the sum, with the opening and the closing.
TEST(LedgerCents, ReconcileOverRandomPlans) {
    PlanDraw draw(20261221);
    long long largest = 0;
    std::size_t amountsAtLargest = 0;
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE("plan " + std::to_string(trial));
        Plan plan;
        enterRandomPlan(plan, draw);
        MonthlyLedger ledger;
        std::string prompt;
        ASSERT_TRUE(RecordMonthlyLedger(plan.ps, plan.screen, ledger, prompt)) << prompt;
        const std::vector<std::string> rows = lines(MonthlyLedgerCsv(ledger));
        const std::vector<std::string> exact =
            lines(MonthlyLedgerCsv(ledger, LedgerPrecision::Exact));
        ASSERT_EQ(rows.size(), exact.size());
        const std::size_t months = ledger.saving().size() + ledger.retirement().size();
        ASSERT_EQ(rows.size(), 1 + months + 8);

        for (std::size_t r = 1; r < rows.size(); ++r) {
            const std::vector<std::string> f = fields(rows[r]), e = fields(exact[r]);
            ASSERT_EQ(f.size(), 8u) << rows[r];
            for (std::size_t c = 3; c < 8; ++c) {
                if (e[c].empty()) continue;
                const long long written = cents(f[c]);
                // Month rows and the balances are the exact figures to the nearest cent.
                if (r <= months || e[1] == "opening" || e[1] == "closing") {
                    EXPECT_LE(std::fabs(static_cast<double>(written) - exactNumber(e[c]) * 100),
                              0.5 + 1e-6)
                        << rows[r] << " against " << exact[r];
                }
            }
        }

        std::size_t first = 1;
        for (const char* period : {"saving", "retirement"}) {
            const std::size_t r = 1 + months + (period[0] == 's' ? 0 : 4);
            const std::size_t last =
                first + (period[0] == 's' ? ledger.saving().size() : ledger.retirement().size());
            long long sums[4] = {};
            std::size_t amounts = 0;
            for (std::size_t m = first; m < last; ++m) {
                const std::vector<std::string> f = fields(rows[m]);
                EXPECT_EQ(f[0], period);
                for (int c = 0; c < 4; ++c) {
                    const long long v = cents(f[3 + static_cast<std::size_t>(c)]);
                    sums[c] += v;
                    if (v != 0) ++amounts;
                }
            }
            first = last;
            const std::vector<std::string> total = fields(rows[r + 1]);
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(cents(total[3 + static_cast<std::size_t>(c)]), sums[c]) << rows[r + 1];
            const bool taxOff =
                period[0] == 's' || plan.screen.selectedText(Combo::comType) == kFullyTaxed;
            const long long opening = cents(fields(rows[r])[7]);
            const long long sum = opening + sums[0] + sums[1] - (taxOff ? sums[2] : 0) - sums[3];
            EXPECT_EQ(cents(total[7]), sum) << rows[r + 1];
            EXPECT_EQ(rows[r + 3].substr(0, rows[r + 3].find(',', std::strlen(period) + 1)),
                      std::string(period) + ",rounding");
            const long long closing = cents(fields(rows[r + 2])[7]);
            const long long rounding = cents(fields(rows[r + 3])[7]);
            EXPECT_EQ(sum + rounding, closing);
            // Every amount written is off by at most half a cent.
            EXPECT_LE(std::llabs(rounding) * 2, static_cast<long long>(amounts) + 2) << period;
            if (std::llabs(rounding) > largest) {
                largest = std::llabs(rounding);
                amountsAtLargest = amounts;
            }
        }
    }
    RecordProperty("largest_rounding_cents", static_cast<int>(largest));
    RecordProperty("amounts_in_that_period", static_cast<int>(amountsAtLargest));
}

TEST(LedgerNumber, PlainDecimalsThatReadBack) {
    EXPECT_EQ(ledgerNumber(0), "0");
    EXPECT_EQ(ledgerNumber(-0.0), "0");
    EXPECT_EQ(ledgerNumber(1234567.89), "1234567.89");
    EXPECT_EQ(ledgerNumber(-12.5), "-12.5");
    EXPECT_EQ(ledgerNumber(433.3333333333333), "433.3333333333333");
    EXPECT_EQ(ledgerNumber(1.5e-10), "0.00000000015");
    // To the cent, by the money rule: half a cent away from zero, a tiny negative as zero.
    EXPECT_EQ(ledgerCents(1.005), "1.01");
    EXPECT_EQ(ledgerCents(-2.675), "-2.68");
    EXPECT_EQ(ledgerCents(-0.0000000012805), "0.00");
    EXPECT_EQ(ledgerCents(10289.092857000229), "10289.09");
}

} // namespace
} // namespace nestwise::test
