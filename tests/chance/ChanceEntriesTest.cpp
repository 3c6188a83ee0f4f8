// SPDX-License-Identifier: GPL-3.0-or-later
// The chance entries as typed: each reader takes what a person types and refuses the rest with
// its message, leaving the value it was given untouched.
#include "ChanceEntries.h"

#include <gtest/gtest.h>

#include <ostream>
#include <tuple>

namespace nestwise::chance {
namespace {

// Feeds typed texts to the readers of the chance entries and checks the two things each gives
// back: a message, empty when the text is accepted, and the value written through a reference. Two
// tables of cases drive parameterized tests, one for the withdrawal and one for the entries of a
// real retirement, where a name in the case picks both the reader and the refusal expected. Before
// each table case the value is set to -7, which no accepted case yields, so a refusal that wrote
// anything would show. Plain tests cover trials, spread, seed and a retirement of one year.
const char* const kWithdrawalMessage = "The monthly withdrawal must be an amount of 0 or more.";

// The tuple holds the text, whether it is accepted, and the amount read; the amount is not looked
// at for a refused text.
class WithdrawalEntry : public ::testing::TestWithParam<std::tuple<const char*, bool, double>> {};

TEST_P(WithdrawalEntry, ReadsAnAmountAsTheMainScreenDoes) {
    const auto [text, accepted, value] = GetParam();
    double monthly = -7;
    const std::string message = ReadWithdrawal(text, monthly);
    if (accepted) {
        EXPECT_EQ(message, "");
        EXPECT_DOUBLE_EQ(monthly, value);
    } else {
        EXPECT_EQ(message, kWithdrawalMessage);
        EXPECT_EQ(monthly, -7);
    }
}

// Dollar sign, thousands comma and outer spaces are accepted. Among the refusals, "1.234" has a
// third decimal and "1e400" is beyond the largest double, about 1.8e308.
INSTANTIATE_TEST_SUITE_P(
    Texts, WithdrawalEntry,
    ::testing::Values(std::tuple{"1580.23", true, 1580.23}, std::tuple{"$1,580.23", true, 1580.23},
                      std::tuple{" 1200 ", true, 1200.0}, std::tuple{"0", true, 0.0},
                      std::tuple{"", false, 0.0}, std::tuple{"lots", false, 0.0},
                      std::tuple{"-5", false, 0.0}, std::tuple{"1.234", false, 0.0},
                      std::tuple{"1e400", false, 0.0}));

// One variable goes through several calls, so after a refusal it must still hold the last accepted
// value, not its initial one.
TEST(ChanceEntries, RefusalsLeaveTheValueAndAcceptancesSetIt) {
    int trials = 5;
    EXPECT_EQ(ReadTrials("10,000", trials), "");
    EXPECT_EQ(trials, 10000);
    EXPECT_NE(ReadTrials("99", trials), "");
    EXPECT_NE(ReadTrials("1000001", trials), "");
    EXPECT_EQ(trials, 10000);
    double spread = 1;
    // Typed as a percentage, kept as a fraction: 12.5 becomes 0.125.
    EXPECT_EQ(ReadSpread(" 12.5 ", spread), "");
    EXPECT_DOUBLE_EQ(spread, 0.125);
    EXPECT_NE(ReadSpread("50.1", spread), "");
    EXPECT_DOUBLE_EQ(spread, 0.125);
    std::uint64_t seed = 3;
    // This is 2^64 - 1, the largest 64-bit seed. One more, below, must be refused rather than wrap
    // round to 0.
    EXPECT_EQ(ReadSeed("18446744073709551615", seed), "");
    EXPECT_EQ(seed, 18446744073709551615ULL);
    EXPECT_NE(ReadSeed("18446744073709551616", seed), "");
    EXPECT_EQ(seed, 18446744073709551615ULL);
}

// The entries of a real retirement: what each reads, and each refusal's message. A refused
// value is marked by `accepted` false; the value the reader was given must then stay.
struct ShareCase {
    // Selects the reader in readEntry and the message in refusal: stocks, income, from, band, step
    // or floor.
    const char* entry;
    const char* text;
    bool accepted;
    double value; // the fraction, amount or year read
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case, as in
// stocks "60", so it must stay in the namespace of ShareCase.
void PrintTo(const ShareCase& c, std::ostream* os) {
    *os << c.entry << " \"" << c.text << '"';
}

// Reads `text` with the reader of `entry` in a plan of 25 retirement years.
std::string readEntry(const std::string& entry, const char* text, double& value) {
    // This reader fills an int and also takes the number of years, so it cannot share the pointer
    // type below. The year starts at -7 like the caller's value: after a refusal the copy back
    // leaves -7 there, and a reader that wrote to it would still be caught.
    if (entry == "from") {
        int year = -7;
        const std::string m = ReadIncomeFrom(text, 25, year);
        value = year;
        return m;
    }
    using Reader = std::string (*)(std::string_view, double&);
    // Any name not listed goes to the floor reader, so a misspelt entry would silently test that
    // one; refusal falls through in the same way.
    const Reader reader = entry == "stocks"   ? ReadStocks
                          : entry == "income" ? ReadIncome
                          : entry == "band"   ? ReadGuardrailBand
                          : entry == "step"   ? ReadGuardrailStep
                                              : ReadSpendingFloor;
    return reader(text, value);
}

// The 25 in the message for "from" is the number of years readEntry passes; change both together.
const char* refusal(const std::string& entry) {
    if (entry == "stocks") return "The share of stocks must be a percentage from 0 to 100.";
    if (entry == "income") return "The other monthly income must be an amount of 0 or more.";
    if (entry == "from")
        return "The first year of the other income must be a retirement year from 1 to 25.";
    if (entry == "band") return "The guardrail band must be a percentage above 0 and below 100.";
    if (entry == "step") return "The guardrail step must be a percentage above 0 and below 100.";
    return "The spending floor must be a percentage from 0 to 100.";
}

class RetirementEntry : public ::testing::TestWithParam<ShareCase> {};

TEST_P(RetirementEntry, ReadsWhatIsTypedAndRefusesTheRest) {
    const ShareCase c = GetParam();
    // Outside every accepted range, so an untouched value cannot be mistaken for one that was
    // read.
    double value = -7;
    const std::string message = readEntry(c.entry, c.text, value);
    if (c.accepted) {
        EXPECT_EQ(message, "");
        // A year arrives here widened from int to double, which is exact, so one comparison serves
        // fractions, amounts and years.
        EXPECT_DOUBLE_EQ(value, c.value);
    } else {
        EXPECT_EQ(message, refusal(c.entry));
        EXPECT_EQ(value, -7);
    }
}

// The ends of the ranges differ: stocks and floor accept both 0 and 100, while band and step
// refuse both but accept 99.5 and 99.9. A first year of 1 or 25 is accepted, 0 and 26 are not, and
// "2.5" is refused rather than cut to 2. "6o" ends in a letter, so a leading digit is not enough.
INSTANTIATE_TEST_SUITE_P(
    Texts, RetirementEntry,
    ::testing::Values(ShareCase{"stocks", "60", true, 0.60},
                      ShareCase{"stocks", " 60 % ", true, 0.60},
                      ShareCase{"stocks", "0", true, 0.0}, ShareCase{"stocks", "100", true, 1.0},
                      ShareCase{"stocks", "100.5", false, 0}, ShareCase{"stocks", "-1", false, 0},
                      ShareCase{"stocks", "", false, 0}, ShareCase{"stocks", "%", false, 0},
                      ShareCase{"stocks", "nan", false, 0}, ShareCase{"stocks", "6o", false, 0},
                      ShareCase{"income", "$1,250.50", true, 1250.50},
                      ShareCase{"income", "", false, 0}, ShareCase{"income", "0", true, 0.0},
                      ShareCase{"income", "-100", false, 0},
                      ShareCase{"income", "a pension", false, 0}, ShareCase{"from", "1", true, 1},
                      ShareCase{"from", " 25 ", true, 25}, ShareCase{"from", "0", false, 0},
                      ShareCase{"from", "26", false, 0}, ShareCase{"from", "2.5", false, 0},
                      ShareCase{"from", "", false, 0}, ShareCase{"band", "20", true, 0.20},
                      ShareCase{"band", "99.5", true, 0.995}, ShareCase{"band", "0", false, 0},
                      ShareCase{"band", "100", false, 0}, ShareCase{"step", "10", true, 0.10},
                      ShareCase{"step", "99.9", true, 0.999}, ShareCase{"step", "0", false, 0},
                      ShareCase{"step", "100", false, 0}, ShareCase{"floor", "80", true, 0.80},
                      ShareCase{"floor", "0", true, 0.0}, ShareCase{"floor", "100", true, 1.0},
                      ShareCase{"floor", "eighty", false, 0}, ShareCase{"floor", "1e3", false, 0}));

// With one year the first and last allowed years are both 1, and the message must name the count
// passed in, not a fixed 25.
TEST(ChanceEntries, AnIncomeOfAOneYearRetirementStartsInItsOnlyYear) {
    int year = 0;
    EXPECT_EQ(ReadIncomeFrom("1", 1, year), "");
    EXPECT_EQ(year, 1);
    EXPECT_EQ(ReadIncomeFrom("2", 1, year),
              "The first year of the other income must be a retirement year from 1 to 1.");
}

} // namespace
} // namespace nestwise::chance
