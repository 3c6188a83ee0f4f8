// SPDX-License-Identifier: GPL-3.0-or-later
// Formatting by display pattern, independent of the locale.
#include "Format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <clocale>
#include <limits>
#include <ostream>
#include <random>
#include <string>

namespace nestwise {
namespace {

struct FormatCase {
    double value;
    std::string pattern;
    std::string shown;
};

// Names the case in test output instead of a dump of its bytes.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.value << " as " << c.pattern;
}

class FormatNumberTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatNumberTest, ShowsValueAsPersonReadsIt) {
    EXPECT_EQ(formatNumber(GetParam().value, GetParam().pattern), GetParam().shown)
        << GetParam().value << " by " << GetParam().pattern;
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatNumberTest,
    ::testing::Values(
        FormatCase{1234567.891, "$###,###,##0.00", "$1,234,567.89"},
        FormatCase{0, "$###,###,##0.00", "$0.00"}, FormatCase{0.5, "$#,###,##0.00", "$0.50"},
        FormatCase{999.995, "$#,###,##0.00", "$1,000.00"},
        FormatCase{1.005, "$#,###,##0.00", "$1.01"}, FormatCase{2.675, "$##,###,##0.00", "$2.68"},
        FormatCase{0.125, "$###,##0.00", "$0.13"}, FormatCase{-200, "$##,###,##0.00", "-$200.00"},
        FormatCase{-500, "###,##0.00", "-500.00"}, FormatCase{1500, "###,##0.00", "1,500.00"},
        FormatCase{-0.001, "$###,###,##0.00", "$0.00"},
        FormatCase{-0.005, "$###,###,##0.00", "-$0.01"},
        FormatCase{1234567890123.0, "$###,###,##0.00", "$1,234,567,890,123.00"},
        FormatCase{99.5, "##", "100"}, FormatCase{7, "##", "7"}, FormatCase{0, "##", ""},
        FormatCase{0.4, "##", ""}, FormatCase{123, "##", "123"}, FormatCase{1e-300, "##", ""},
        FormatCase{5e20, "###,##0.00", "500,000,000,000,000,000,000.00"}));

// Under a locale whose decimal mark is a comma, the patterns still write a period. Without such
// a locale the test would compare C with C, so it is skipped, and says why.
TEST(FormatNumber, IgnoresTheLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "the de_DE.UTF-8 locale is not installed (tools/setup generates it)";
    const std::string money = formatNumber(1234.5, "$#,###,##0.00");
    const std::string plain = formatNumber(-0.25, kPlainAmount);
    std::setlocale(LC_ALL, saved.c_str());
    EXPECT_EQ(money, "$1,234.50");
    EXPECT_EQ(plain, "-0.25");
}

// The rounding as a person reads it, done the slow and obvious way: the exact 15-digit form,
// then half away from zero at the cents, as a decimal string.
std::string referenceCents(double value) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    std::string digits;
    std::size_t i = 0;
    for (; sci[i] != 'e'; ++i)
        if (sci[i] != '.') digits += sci[i];
    const int exponent = std::stoi(sci.substr(i + 1));
    // Digits as a long integer in units of 10^-16 relative place, then cut at the cents.
    std::string integer = "0";
    int point = exponent + 1; // digits before the point
    std::string all = digits;
    if (point <= 0) {
        all = std::string(static_cast<std::size_t>(-point), '0') + all;
        point = 0;
    }
    while (static_cast<int>(all.size()) < point + 3)
        all += '0';
    std::string cents = all.substr(0, static_cast<std::size_t>(point + 2));
    const bool up = all[static_cast<std::size_t>(point + 2)] >= '5';
    long long n = std::stoll(cents.empty() ? "0" : cents) + (up ? 1 : 0);
    const std::string whole = std::to_string(n / 100);
    std::string grouped;
    for (std::size_t k = 0; k < whole.size(); ++k) {
        if (k > 0 && (whole.size() - k) % 3 == 0) grouped += ',';
        grouped += whole[k];
    }
    const std::string frac = std::to_string(100 + n % 100).substr(1);
    return (value < 0 && n != 0 ? "-$" : "$") + grouped + "." + frac;
}

TEST(FormatNumber, QuickPathAgreesWithTheExactFifteenDigitRounding) {
    std::mt19937_64 random(20261220);
    std::uniform_real_distribution<double> magnitude(-2, 12);
    std::uniform_int_distribution<long long> cents(0, 99999999999LL);
    for (int k = 0; k < 400000; ++k) {
        // Arbitrary doubles, and values on or next to a half cent, where the rounding is decided.
        double v = std::pow(10.0, magnitude(random));
        if (k % 2 == 1) {
            v = (static_cast<double>(cents(random)) + 0.5) / 100;
            if (k % 4 == 3) v = std::nextafter(v, k % 8 == 3 ? 0.0 : 1e300);
        }
        if (k % 3 == 0) v = -v;
        ASSERT_EQ(formatNumber(v, "$###,###,##0.00"), referenceCents(v)) << std::hexfloat << v;
    }
}

// Any pattern is safe, however many decimals it asks for; every finite value shows in full.
TEST(FormatNumber, ManyDecimalsAndTheLargestValues) {
    const std::string zeros400(400, '0');
    EXPECT_EQ(formatNumber(1.5, "0." + zeros400), "1.5" + std::string(399, '0'));
    EXPECT_EQ(formatNumber(-2.5e-300, "$#." + std::string(500, '#') + "%"),
              "-$." + std::string(299, '0') + "25" + std::string(199, '0') + "%");
    EXPECT_EQ(formatNumber(1e-300, "##." + std::string(300, '0')),
              "." + std::string(299, '0') + "1");

    const std::string big = formatNumber(1e308, "$#,##0." + std::string(91, '0'));
    EXPECT_EQ(
        big, "$100" +
                 [] {
                     std::string groups;
                     for (int k = 0; k < 102; ++k)
                         groups += ",000";
                     return groups;
                 }() +
                 "." + std::string(91, '0'));

    const std::string largest = formatNumber(std::numeric_limits<double>::max(), "$###,###,##0.00");
    EXPECT_EQ(largest.substr(0, 20), "$179,769,313,486,232");
    EXPECT_EQ(largest.size(), 1 + 309 + 102 + 3);
}

// Below the smallest normal double a value's shortest form can be shorter than its 15
// significant digits; the 15 digits are still what is shown.
TEST(FormatNumber, SubnormalValuesShowFifteenDigits) {
    EXPECT_EQ(formatNumber(0x0.0000031p-1022, "." + std::string(330, '0')),
              "." + std::string(314, '0') + "406163256864447" + std::string(1, '0'));
    EXPECT_EQ(formatNumber(-0x0.0000000000001p-1022, "0." + std::string(340, '#')),
              "-0." + std::string(323, '0') + "494065645841247" + std::string(2, '0'));
}

TEST(FormatNumber, NonFiniteValuesAreNamed) {
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity(), "$##,###,##0.00"), "$Infinity");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity(), "$##,###,##0.00"),
              "-$Infinity");
}

} // namespace
} // namespace nestwise
