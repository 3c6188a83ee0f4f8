// SPDX-License-Identifier: GPL-3.0-or-later
// The chance entries as typed: each reader takes what a person types and refuses the rest with
// its message, leaving the value it was given untouched.
#include "ChanceEntries.h"

#include <gtest/gtest.h>

#include <tuple>

namespace nestwise::chance {
namespace {

const char* const kWithdrawalMessage = "The monthly withdrawal must be an amount of 0 or more.";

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

INSTANTIATE_TEST_SUITE_P(
    Texts, WithdrawalEntry,
    ::testing::Values(std::tuple{"1580.23", true, 1580.23}, std::tuple{"$1,580.23", true, 1580.23},
                      std::tuple{" 1200 ", true, 1200.0}, std::tuple{"0", true, 0.0},
                      std::tuple{"", false, 0.0}, std::tuple{"lots", false, 0.0},
                      std::tuple{"-5", false, 0.0}, std::tuple{"1.234", false, 0.0},
                      std::tuple{"1e400", false, 0.0}));

TEST(ChanceEntries, RefusalsLeaveTheValueAndAcceptancesSetIt) {
    int trials = 5;
    EXPECT_EQ(ReadTrials("10,000", trials), "");
    EXPECT_EQ(trials, 10000);
    EXPECT_NE(ReadTrials("99", trials), "");
    EXPECT_NE(ReadTrials("1000001", trials), "");
    EXPECT_EQ(trials, 10000);
    double spread = 1;
    EXPECT_EQ(ReadSpread(" 12.5 ", spread), "");
    EXPECT_DOUBLE_EQ(spread, 0.125);
    EXPECT_NE(ReadSpread("50.1", spread), "");
    EXPECT_DOUBLE_EQ(spread, 0.125);
    std::uint64_t seed = 3;
    EXPECT_EQ(ReadSeed("18446744073709551615", seed), "");
    EXPECT_EQ(seed, 18446744073709551615ULL);
    EXPECT_NE(ReadSeed("18446744073709551616", seed), "");
    EXPECT_EQ(seed, 18446744073709551615ULL);
}

} // namespace
} // namespace nestwise::chance
