// SPDX-License-Identifier: GPL-3.0-or-later
// The monthly ledger against the projections' per-year tables: every year's months add up to
// that year's cells exactly (the same additions in the same order), for every plan type, every
// deposit frequency, with fixed and with varied schedules; the CSV file it writes, exact and to
// the cent; that every row to the cent adds up in whole cents, for the worked plan, a long
// weekly plan and many random ones, each amount within its rounding of the exact one; and the
// rounding of single amounts to the cent.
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
              "saving,rounding,,0.00,0.00,0.00,0.00,0.00\r\n"
              "retirement,opening,,,,,,2500.50\r\n"
              "retirement,total,,0.00,0.00,0.00,0.00,2500.50\r\n"
              "retirement,closing,,,,,,2500.50\r\n"
              "retirement,rounding,,0.00,0.00,0.00,0.00,0.00\r\n");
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

// Every row of a ledger to the cent adds up in whole cents: each month's balance is the one
// before it (the opening balance for the first) plus the month's deposit and interest, less
// the tax where it comes off the balance and the withdrawal; each total is the sum of its
// column, and the totals' balance is the closing balance.
void expectEveryRowAddsUp(const std::vector<std::string>& rows, bool retirementTaxOff) {
    ASSERT_GE(rows.size(), 9u);
    const std::size_t months = rows.size() - 1 - 8;
    std::size_t first = 1;
    for (const std::string period : {"saving", "retirement"}) {
        SCOPED_TRACE(period);
        const std::size_t r = 1 + months + (period == "saving" ? 0 : 4);
        ASSERT_EQ(fields(rows[r])[1], "opening");
        const bool taxOff = period == "saving" || retirementTaxOff;
        long long balance = cents(fields(rows[r])[7]);
        long long sums[4] = {};
        std::size_t m = first;
        for (; m <= months && fields(rows[m])[0] == period; ++m) {
            const std::vector<std::string> f = fields(rows[m]);
            long long v[5];
            for (std::size_t c = 0; c < 5; ++c)
                v[c] = cents(f[3 + c]);
            EXPECT_EQ(balance + v[0] + v[1] - (taxOff ? v[2] : 0) - v[3], v[4])
                << "after " << balance << ": " << rows[m];
            balance = v[4];
            for (std::size_t c = 0; c < 4; ++c)
                sums[c] += v[c];
        }
        first = m;
        const std::vector<std::string> total = fields(rows[r + 1]);
        ASSERT_EQ(total[1], "total");
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_EQ(cents(total[3 + c]), sums[c]) << rows[r + 1];
        EXPECT_EQ(cents(total[7]), balance) << rows[r + 1];
        EXPECT_EQ(cents(fields(rows[r + 2])[7]), balance) << rows[r + 2];
    }
    EXPECT_EQ(first, months + 1) << "the months are not saving's, then retirement's";
}

// The ledger of a plan as CSV lines, to the cent and exact.
struct LedgerLines {
    std::vector<std::string> cents, exact;
    bool retirementTaxOff = false;
    std::size_t savingMonths = 0;
};

LedgerLines ledgerLines(Plan& plan) {
    MonthlyLedger ledger;
    std::string prompt;
    LedgerLines out;
    EXPECT_TRUE(RecordMonthlyLedger(plan.ps, plan.screen, ledger, prompt)) << prompt;
    out.cents = lines(MonthlyLedgerCsv(ledger));
    out.exact = lines(MonthlyLedgerCsv(ledger, LedgerPrecision::Exact));
    out.retirementTaxOff = ledger.retirementTaxFromBalance;
    out.savingMonths = ledger.saving().size();
    EXPECT_EQ(out.cents.size(), 1 + ledger.saving().size() + ledger.retirement().size() + 8);
    EXPECT_EQ(out.cents.size(), out.exact.size());
    return out;
}

struct LongPlan {
    const char* name;
    std::string_view type;
    std::string_view frequency;
    const char* years;
};

void PrintTo(const LongPlan& p, std::ostream* os) {
    *os << p.name;
}

class LedgerRowsAddUp : public ::testing::TestWithParam<LongPlan> {};

// The worked plan, and 99 years of weekly deposits then 99 of withdrawing, of each type.
TEST_P(LedgerRowsAddUp, InWholeCents) {
    const LongPlan& p = GetParam();
    Plan plan;
    plan.screen.select(Combo::comType, p.type);
    plan.screen.select(Combo::comFreq, p.frequency);
    test::enter(plan.screen, test::kWorkedPlanEntries);
    plan.screen.setText(Box::txtYrs, p.years);
    plan.screen.setText(Box::txtRYrs, p.years);
    if (p.type == kFullyTaxed) plan.screen.setText(Box::txtTax, "25");
    if (p.type == kNotTaxed) plan.screen.setText(Box::txtRTax, "");
    const LedgerLines l = ledgerLines(plan);
    expectEveryRowAddsUp(l.cents, l.retirementTaxOff);
}

INSTANTIATE_TEST_SUITE_P(Plans, LedgerRowsAddUp,
                         ::testing::Values(LongPlan{"worked", kTaxDeferred, "12", "20"},
                                           LongPlan{"weekly_deferred", kTaxDeferred, "52", "99"},
                                           LongPlan{"weekly_roth", kNotTaxed, "52", "99"},
                                           LongPlan{"weekly_taxed", kFullyTaxed, "52", "99"}),
                         [](const ::testing::TestParamInfo<LongPlan>& info) {
                             return std::string(info.param.name);
                         });

// A month without interest shows none, even where the rounding of its deposit or withdrawal
// leaves a cent: that amount takes it. The worked plan's deposit weekly, with no interest.
TEST(LedgerCents, AMonthWithoutInterestShowsNone) {
    Plan plan;
    test::enter(plan.screen, test::kWorkedPlanEntries);
    plan.screen.select(Combo::comFreq, "52");
    plan.screen.setText(Box::txtInt, "");
    plan.screen.setText(Box::txtRInt, "");
    plan.screen.setText(Box::txtRTax, "");
    const LedgerLines l = ledgerLines(plan);
    expectEveryRowAddsUp(l.cents, l.retirementTaxOff);
    for (std::size_t r = 1; r + 8 < l.cents.size(); ++r) {
        const std::vector<std::string> f = fields(l.cents[r]), e = fields(l.exact[r]);
        ASSERT_EQ(e[4], "0") << l.exact[r];
        EXPECT_EQ(f[4], "0.00") << l.cents[r];
        // The deposit or withdrawal that took the cent is still within a cent of the exact one.
        for (std::size_t c : {3u, 6u})
            EXPECT_LE(std::fabs(static_cast<double>(cents(f[c])) - exactNumber(e[c]) * 100),
                      1 + 1e-6)
                << l.cents[r] << " against " << l.exact[r];
    }
}

// Over random plans: every row adds up; each deposit, tax, withdrawal and balance is its exact
// amount rounded to the nearest cent, and each interest, which takes up the rounding, within
// three cents of its own (or, in a month without interest, the deposit or withdrawal); and the
// rounding row is each total to the cent less the exact total to the cent.
TEST(LedgerCents, RowsAddUpAndStayByTheExactAmountsOverRandomPlans) {
    PlanDraw draw(20261221);
    long long largest = 0;
    for (int trial = 0; trial < 150; ++trial) {
        SCOPED_TRACE("plan " + std::to_string(trial));
        Plan plan;
        enterRandomPlan(plan, draw);
        const LedgerLines l = ledgerLines(plan);
        if (::testing::Test::HasFailure()) return;
        expectEveryRowAddsUp(l.cents, l.retirementTaxOff);
        const std::size_t months = l.cents.size() - 1 - 8;

        for (std::size_t r = 1; r <= months; ++r) {
            const std::vector<std::string> f = fields(l.cents[r]), e = fields(l.exact[r]);
            ASSERT_EQ(f.size(), 8u) << l.cents[r];
            const bool noInterest = e[4] == "0";
            // The column that takes up the rounding: interest, or in a month without it the
            // deposit (saving) or the withdrawal (retirement).
            std::size_t takes = 4;
            if (noInterest && e[3] != "0")
                takes = 3;
            else if (noInterest && e[6] != "0")
                takes = 6;
            for (std::size_t c = 3; c < 8; ++c) {
                const double off =
                    std::fabs(static_cast<double>(cents(f[c])) - exactNumber(e[c]) * 100);
                EXPECT_LE(off, c == takes ? 3 + 1e-6 : 0.5 + 1e-6)
                    << "column " << c << ": " << l.cents[r] << " against " << l.exact[r];
            }
        }
        for (std::size_t r : {months + 1, months + 5}) {
            const std::vector<std::string> total = fields(l.cents[r + 1]);
            const std::vector<std::string> exactTotal = fields(l.exact[r + 1]);
            const std::vector<std::string> rounding = fields(l.cents[r + 3]);
            ASSERT_EQ(rounding[1], "rounding");
            long long columns[5];
            for (std::size_t c = 3; c < 8; ++c) {
                columns[c - 3] = cents(rounding[c]);
                const double exact = std::round(exactNumber(exactTotal[c]) * 100);
                EXPECT_LE(std::fabs(static_cast<double>(cents(total[c]) - columns[c - 3]) - exact),
                          1)
                    << "column " << c << ": " << l.cents[r + 3] << " against " << l.exact[r + 1];
            }
            // The interest's rounding is what the others leave against the balance.
            const bool taxOff = r == months + 1 || l.retirementTaxOff;
            EXPECT_LE(std::llabs(columns[0] + columns[1] - (taxOff ? columns[2] : 0) - columns[3] -
                                 columns[4]),
                      2)
                << l.cents[r + 3];
            EXPECT_LE(std::llabs(columns[4]), 1) << l.cents[r + 3];
            largest = std::max(largest, std::llabs(columns[1]));
        }
    }
    RecordProperty("largest_interest_rounding_cents", static_cast<int>(largest));
}

// Each amount is rounded once, to the nearest cent, and written from whole cents: half a cent
// away from zero, where the double itself lies on the half; above 2^46 dollars the cents still
// show, and from 2^56 up the whole dollars are written as they are.
TEST(LedgerCents, EachAmountRoundedOnceToTheNearestCent) {
    const std::pair<double, const char*> cases[] = {
        {0, "0.00"},
        {-0.0, "0.00"},
        {-0.0000000012805, "0.00"},
        {-0.004, "0.00"},
        {-0.005, "-0.01"}, // the double lies just beyond the half
        {1.005, "1.00"},   // and this one just short of it
        {-2.675, "-2.67"},
        {0.125, "0.13"}, // exactly on the half
        {-0.125, "-0.13"},
        {10289.092857000229, "10289.09"},
        {129797002064.75487, "129797002064.75"},
        {0x1.0p46 + 0x1.0p-6, "70368744177664.02"},
        {0x1.0p46 + 3 * 0x1.0p-6, "70368744177664.05"},
        {0x1.0p47 + 0.125, "140737488355328.13"}, // the half only the product's error shows
        {-(0x1.0p47 + 0.125), "-140737488355328.13"},
        {0x1.0p51 + 0.5, "2251799813685248.50"},
        {0x1.0p53, "9007199254740992.00"},
        {0x1.0p55 + 8, "36028797018963976.00"},
        {0x1.0p56, "72057594037927936.00"},
        {1e20, "100000000000000000000.00"},
        {-1e20, "-100000000000000000000.00"},
    };
    for (const auto& [value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(ledgerCents(value), text);
        if (std::fabs(value) < 0x1.0p56) {
            std::string fromWhole;
            appendCents(fromWhole, wholeCents(value));
            EXPECT_EQ(fromWhole, text);
        }
    }
}

// A plan whose cents would not fit is refused to the cent, with the engine's own message, and
// still written exactly.
TEST(LedgerCents, FiguresTooLargeForCentsAreRefused) {
    Plan plan;
    test::enter(plan.screen, test::kWorkedPlanEntries);
    plan.screen.setText(Box::txtBal, "1000000000000000");
    plan.screen.setText(Box::txtInt, "50");
    plan.screen.setText(Box::txtYrs, "40");
    MonthlyLedger ledger;
    std::string prompt;
    EXPECT_FALSE(RecordMonthlyLedger(plan.ps, plan.screen, ledger, prompt));
    EXPECT_EQ(prompt,
              "This amount makes the figures too large to compute.  Enter a smaller amount.");
    MonthlyLedger exact;
    EXPECT_TRUE(RecordMonthlyLedger(plan.ps, plan.screen, exact, prompt, LedgerPrecision::Exact));
    EXPECT_EQ(exact.saving().size(), 40u * 12);
}

TEST(LedgerNumber, PlainDecimalsThatReadBack) {
    EXPECT_EQ(ledgerNumber(0), "0");
    EXPECT_EQ(ledgerNumber(-0.0), "0");
    EXPECT_EQ(ledgerNumber(1234567.89), "1234567.89");
    EXPECT_EQ(ledgerNumber(-12.5), "-12.5");
    EXPECT_EQ(ledgerNumber(433.3333333333333), "433.3333333333333");
    EXPECT_EQ(ledgerNumber(1.5e-10), "0.00000000015");
}

} // namespace
} // namespace nestwise::test
