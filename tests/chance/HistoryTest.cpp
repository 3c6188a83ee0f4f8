// SPDX-License-Identifier: GPL-3.0-or-later
// The history file reader: good files in their usual shapes, and one message naming the file
// and the line for each way a file can be refused.
#include "History.h"

#include <gtest/gtest.h>

#include <ostream>

namespace nestwise::chance {
namespace {

// Hands short texts straight to ReadHistory, so no test needs a file on disk; the second argument
// is the name that the messages quote. Accepted texts are checked first for ok() and the number of
// years, with ASSERT, so that a failed read stops the test before an index goes past the end.
// Refused texts are rows of a table run through one parameterized test. The last test passes
// histories already read on to HistoryTooShort, which sets their length against the plan's.
TEST(HistoryFile, ReadsYearsWithOrWithoutAHeading) {
    // One text mixes CRLF and LF ends, a blank line, spaces around cells, a plus sign and a last
    // line without an end; none of these may cost a row.
    const History h = ReadHistory("Year, Interest %, Inflation %\r\n1990,7.5,3\r\n\r\n"
                                  " 1991 , -12 , +0.5 \n1992,0,-1",
                                  "rates.csv");
    ASSERT_TRUE(h.ok()) << h.error;
    // The heading and the blank line add no entry, so five lines give three years.
    ASSERT_EQ(h.years.size(), 3u);
    EXPECT_EQ(h.years[0].year, 1990);
    // Percentages are stored as fractions: 7.5 becomes 0.075.
    EXPECT_DOUBLE_EQ(h.years[0].interest, 0.075);
    EXPECT_DOUBLE_EQ(h.years[1].interest, -0.12);
    EXPECT_DOUBLE_EQ(h.years[1].inflation, 0.005);
    EXPECT_DOUBLE_EQ(h.years[2].inflation, -0.01);
    // A first line that starts with a year is data, not a heading.
    EXPECT_TRUE(ReadHistory("1990,7,3\n", "r.csv").ok());
}

// Four columns are stocks and bonds, each line as the first; three keep their one return.
TEST(HistoryFile, ReadsStocksAndBondsFromFourColumns) {
    const History h =
        ReadHistory("\xEF\xBB\xBFYear,Stocks %,Bonds %,Inflation %\n1990,-3.1,8.9,6.1\n"
                    "1991,30.5,16,3.1\n",
                    "mix.csv");
    ASSERT_TRUE(h.ok()) << h.error;
    EXPECT_TRUE(h.fourColumns);
    ASSERT_EQ(h.years.size(), 2u);
    // With four columns the stock return goes into interest, and bonds have a field of their own.
    EXPECT_DOUBLE_EQ(h.years[0].interest, -0.031);
    EXPECT_DOUBLE_EQ(h.years[0].bonds, 0.089);
    EXPECT_DOUBLE_EQ(h.years[0].inflation, 0.061);
    EXPECT_EQ(h.years[1].year, 1991);
    EXPECT_FALSE(ReadHistory("1990,7,3\n", "r.csv").fourColumns);
}

// Spreadsheets may put a UTF-8 byte-order mark in front: it is no part of the first line,
// whether that is a heading or a year. A hundredfold year is the most that is taken.
TEST(HistoryFile, SkipsAByteOrderMarkAndTakesTheLargestRate) {
    // The second text is split after the mark because a hex escape takes in every hex digit that
    // follows: joined, \xBF and 1990 would be read as one escape too large for a char.
    for (const char* text : {"\xEF\xBB\xBFYear,Interest,Inflation\n1990,7.5,3\n1991,10000,10000\n",
                             "\xEF\xBB\xBF"
                             "1990,7.5,3\n1991,10000,10000\n"}) {
        const History h = ReadHistory(text, "rates.csv");
        ASSERT_TRUE(h.ok()) << h.error;
        ASSERT_EQ(h.years.size(), 2u);
        EXPECT_EQ(h.years[0].year, 1990);
        EXPECT_DOUBLE_EQ(h.years[0].interest, 0.075);
        // The limit itself is accepted: 10000 % is exactly 100 as a fraction, while the table
        // below has 10000.5 refused.
        EXPECT_EQ(h.years[1].interest, 100);
        EXPECT_EQ(h.name, "rates.csv");
    }
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct Refusal {
    const char* name;
    const char* text;
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in Refusal's namespace;
// without it a failure would show the struct's raw bytes.
void PrintTo(const Refusal& r, std::ostream* os) {
    *os << r.name;
}

class HistoryRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(HistoryRefused, WithOneMessageNamingTheLine) {
    const History h = ReadHistory(GetParam().text, "rates.csv");
    EXPECT_EQ(h.error, GetParam().message);
    // Good rows ahead of the bad line are dropped too: NonNumericCell has a valid 1990, yet no
    // year is left.
    EXPECT_TRUE(h.years.empty());
}

INSTANTIATE_TEST_SUITE_P(
    , HistoryRefused,
    ::testing::Values(
        Refusal{"NonNumericCell", "1990,7,3\n1991,seven,3\n",
                "The history file \"rates.csv\", line 2: \"seven\" is not a number."},
        Refusal{"EmptyCell", "1990,7,3\n1991,7,\n",
                "The history file \"rates.csv\", line 2: \"\" is not a number."},
        Refusal{"NotANumberWord", "1990,nan,3\n",
                "The history file \"rates.csv\", line 1: \"nan\" is not a number."},
        Refusal{"HeadingLaterOn", "1990,7,3\nYear,Interest,Inflation\n",
                "The history file \"rates.csv\", line 2: \"Year\" is not a number."},
        Refusal{"TwoColumns", "1990,7,3\n\n1991,7\n",
                "The history file \"rates.csv\", line 3: each line needs three values: year, "
                "interest percent, inflation percent."},
        Refusal{"LosesEverything", "1990,7,3\n1991,-100,3\n",
                "The history file \"rates.csv\", line 2: an interest rate of -100 % or less "
                "loses more than everything."},
        Refusal{"InflationAtMinus100", "1990,7,-100\n",
                "The history file \"rates.csv\", line 1: an inflation rate of -100 % or less "
                "cannot be used."},
        Refusal{"LongCellIsCut", "1990,7,xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\n",
                "The history file \"rates.csv\", line 1: "
                "\"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx...\" is not a number."},
        Refusal{"InterestTooLargeToCompute", "1990,7,3\n1991,1e300,3\n",
                "The history file \"rates.csv\", line 2: an interest rate above 10,000 % is too "
                "large to compute with."},
        Refusal{"InflationTooLargeToCompute", "1990,7,10000.5\n",
                "The history file \"rates.csv\", line 1: an inflation rate above 10,000 % is too "
                "large to compute with."},
        Refusal{"ByteOrderMarkOnly", "\xEF\xBB\xBF\n",
                "The history file \"rates.csv\" holds no years."},
        Refusal{"Empty", "\n\n", "The history file \"rates.csv\" holds no years."},
        Refusal{"ThreeAfterFour", "1990,7,5,3\n1991,7,3\n",
                "The history file \"rates.csv\", line 2: each line needs four values: year, "
                "stocks percent, bonds percent, inflation percent."},
        Refusal{"FourAfterThree", "1990,7,3\n1991,7,5,3\n",
                "The history file \"rates.csv\", line 2: each line needs three values: year, "
                "interest percent, inflation percent."},
        Refusal{"FiveColumns", "1990,7,5,3,1\n",
                "The history file \"rates.csv\", line 1: each line needs three values: year, "
                "interest percent, inflation percent."},
        Refusal{"StocksLoseEverything", "1990,-100,5,3\n",
                "The history file \"rates.csv\", line 1: a stock return of -100 % or less "
                "loses more than everything."},
        Refusal{"BondsTooLargeToCompute", "1990,7,1e300,3\n",
                "The history file \"rates.csv\", line 1: a bond return above 10,000 % is too "
                "large to compute with."},
        Refusal{"FourColumnInflationAtMinus100", "1990,7,5,-100\n",
                "The history file \"rates.csv\", line 1: an inflation rate of -100 % or less "
                "cannot be used."}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST(HistoryFile, UnreadableAndTooShort) {
    const History h = ReadHistory("1990,7,3\n1991,7,3\n", "rates.csv");
    EXPECT_EQ(HistoryTooShort(h, "rates.csv", 3),
              "The history file \"rates.csv\" holds 2 years; the plan runs 3.");
    // As many years as the plan runs are enough, and the message is then empty.
    EXPECT_EQ(HistoryTooShort(h, "rates.csv", 2), "");
    EXPECT_EQ(HistoryTooShort(ReadHistory("1990,7,3\n", "one.csv"), "one.csv", 2),
              "The history file \"one.csv\" holds 1 year; the plan runs 2.");
}

} // namespace
} // namespace nestwise::chance
