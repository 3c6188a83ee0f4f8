// Formatting by display pattern, independent of the locale.
#include "Format.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace nestwise {
namespace {

struct FormatCase {
    double value;
    std::string pattern;
    std::string shown;
};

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

TEST(FormatNumber, IgnoresTheLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    const std::string saved = old ? old : "C";
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "C");
    EXPECT_EQ(formatNumber(1234.5, "$#,###,##0.00"), "$1,234.50");
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(FormatNumber, NonFiniteValuesAreNamed) {
    EXPECT_EQ(formatNumber(std::numeric_limits<double>::infinity(), "$##,###,##0.00"), "$Infinity");
    EXPECT_EQ(formatNumber(-std::numeric_limits<double>::infinity(), "$##,###,##0.00"),
              "-$Infinity");
}

} // namespace
} // namespace nestwise
