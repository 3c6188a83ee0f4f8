// SPDX-License-Identifier: GPL-3.0-or-later
// The number readings and the three entry parsers: each text with its value or its message.
#include "Parsers.h"
#include "Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

namespace nestwise {
namespace {

// Checks how typed text becomes numbers, from the lenient LeadingNumber and the strict
// IsNumberText up to the parsers for years, percentages and amounts, and the character counting of
// firstChars and lastChars. Tables of texts feed the parameterized suites, while single tests
// cover overflow and what carries over between calls. A parser returns the value and reports
// through the prompt string passed to it; a refused text gives 0 and a message, so 0 alone does
// not tell a refusal from an entry of zero.
struct ReadCase {
    std::string text;
    double value;
};

// Names the case in test output instead of a dump of its bytes.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class LeadingNumberTest : public ::testing::TestWithParam<ReadCase> {};

// The comparison allows a few units in the last place, so the rows fix the value read and not its
// last bit.
TEST_P(LeadingNumberTest, ReadsTheNumberTheTextBeginsWith) {
    EXPECT_DOUBLE_EQ(LeadingNumber(GetParam().text), GetParam().value) << GetParam().text;
}

// Reading stops at the first character that cannot continue the number, so "1,234" gives 1 and
// "$5" gives 0. Spaces, tabs and line feeds are skipped even between digits, which makes " 1
// 2\t3\n4" read as 1234. The letter d marks an exponent as e does, and an exponent without digits
// is dropped: "5e+" is 5.
INSTANTIATE_TEST_SUITE_P(
    Texts, LeadingNumberTest,
    ::testing::Values(ReadCase{"12abc", 12}, ReadCase{"1,234", 1}, ReadCase{"$5", 0},
                      ReadCase{".5", 0.5}, ReadCase{"", 0}, ReadCase{"abc", 0},
                      ReadCase{" 1 2\t3\n4", 1234}, ReadCase{"-7.25", -7.25}, ReadCase{"+3", 3},
                      ReadCase{"1.2.3", 1.2}, ReadCase{"2E3", 2000}, ReadCase{"2d-2", 0.02},
                      ReadCase{"5e", 5}, ReadCase{"5e+", 5}, ReadCase{"      7.5  3", 7.53},
                      ReadCase{"-", 0}, ReadCase{".", 0}, ReadCase{"1e-400", 0}));

// The range can be exceeded by the exponent or by the sheer number of digits; both must end as
// infinity and not as 0 or an error.
TEST(LeadingNumber, OverflowReadsAsInfinity) {
    EXPECT_TRUE(std::isinf(LeadingNumber("1e400")));
    EXPECT_TRUE(std::isinf(LeadingNumber(std::string(400, '9'))));
}

// Whether a number too large or too small for a double reads as infinity or as 0 depends on
// its true size: the digits of the mantissa and the exponent together, however long either is.
TEST(LeadingNumber, LongMantissaAndExponentDecideTogether) {
    // The powers add up: big with e-1000010 is 10^-800010, which reads as 0, and with e-199990 it
    // is 10^10, an ordinary number. Likewise tiny with e200003 is 10^2, but with e199000 it is
    // 10^-1001 and reads as 0. Judging by the mantissa or the exponent alone would get some of
    // these wrong.
    const std::string big = "1" + std::string(200000, '0');         // 10^200000
    const std::string tiny = "0." + std::string(200000, '0') + "1"; // 10^-200001
    EXPECT_EQ(LeadingNumber(big + "e-1000010"), 0.0);
    EXPECT_EQ(LeadingNumber("-" + big + "e-1000010"), 0.0);
    EXPECT_TRUE(std::isinf(LeadingNumber(tiny + "e1000010")));
    EXPECT_EQ(LeadingNumber(big + "e-199990"), 1e10);
    EXPECT_EQ(LeadingNumber(tiny + "e200003"), 100.0);
    EXPECT_TRUE(std::isinf(LeadingNumber(big + "e-199000")));
    EXPECT_EQ(LeadingNumber(tiny + "e199000"), 0.0);
}

struct NumberTextCase {
    std::string text;
    bool isNumber;
};

// Names the case in test output instead of a dump of its bytes.
void PrintTo(const NumberTextCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

class IsNumberTextTest : public ::testing::TestWithParam<NumberTextCase> {};

// Unlike LeadingNumber, which takes what it can from the front, this judges the text as a whole.
TEST_P(IsNumberTextTest, AcceptsOnlyOneWholeNumber) {
    EXPECT_EQ(IsNumberText(GetParam().text), GetParam().isNumber) << '"' << GetParam().text << '"';
}

// Blanks are allowed around the number but not inside it, so "1 2" fails here although
// LeadingNumber skips such blanks. A point needs a digit on at least one side, and an exponent
// mark needs digits after it.
INSTANTIATE_TEST_SUITE_P(
    Texts, IsNumberTextTest,
    ::testing::Values(NumberTextCase{"5", true}, NumberTextCase{" 5 ", true},
                      NumberTextCase{"-5", true}, NumberTextCase{"7.5", true},
                      NumberTextCase{".5", true}, NumberTextCase{"5.", true},
                      NumberTextCase{"1e3", true}, NumberTextCase{"1D+3", true},
                      NumberTextCase{"", false}, NumberTextCase{"   ", false},
                      NumberTextCase{"8%", false}, NumberTextCase{"1 2", false},
                      NumberTextCase{"abc", false}, NumberTextCase{".", false},
                      NumberTextCase{"1e", false}, NumberTextCase{"1.2.3", false}));

// A parser's verdict on a text: the value it gives, or the message of its refusal.
struct ParseCase {
    std::string text;
    // Stays 0 in the rows that expect a refusal.
    double value;
    // Empty when the text is accepted.
    std::string message;
};

// Names the case in test output instead of a dump of its bytes.
void PrintTo(const ParseCase& c, std::ostream* os) {
    *os << '"' << c.text << '"';
}

// Test names may hold only letters, digits and underscores, so other bytes turn into underscores.
// That can make two texts alike: "1,2,3" and "1.2.3" both give 1_2_3, and the index in front keeps
// them apart as n7_1_2_3 and n10_1_2_3.
std::string caseName(const ::testing::TestParamInfo<ParseCase>& info) {
    std::string name;
    for (char c : info.param.text)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return "n" + std::to_string(info.index) + "_" + name;
}

// Each parser has a fixture class of its own, so that each gets its own table although the rows
// share one type.
class ParseYearsTest : public ::testing::TestWithParam<ParseCase> {};
class ParsePercentTest : public ::testing::TestWithParam<ParseCase> {};
class ParseAmountTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseYearsTest, GivesValueOrMessage) {
    // Starts empty because ParseYears does not clear an earlier message; leftover text would fail
    // every accepted row.
    std::string prompt;
    const double v = ParseYears(GetParam().text, prompt);
    EXPECT_EQ(prompt, GetParam().message);
    EXPECT_DOUBLE_EQ(v, GetParam().value);
}

TEST_P(ParsePercentTest, GivesValueOrMessage) {
    // The leftover text shows that ParsePercent itself empties the prompt when it accepts a text.
    std::string prompt = "left over from an earlier check";
    const double v = ParsePercent(GetParam().text, prompt);
    EXPECT_EQ(prompt, GetParam().message);
    EXPECT_DOUBLE_EQ(v, GetParam().value);
}

TEST_P(ParseAmountTest, GivesValueOrMessage) {
    std::string prompt = "left over from an earlier check";
    const double v = ParseAmount(GetParam().text, prompt);
    EXPECT_EQ(prompt, GetParam().message);
    EXPECT_DOUBLE_EQ(v, GetParam().value);
}

const std::string kWhole(msg::kFullYearsOnly);
const std::string kYears(msg::kInvalidYears);
const std::string kBelowOne(msg::kPercentBelowOne);
const std::string kPercent(msg::kInvalidPercent);
const std::string kPeriod(msg::kPeriodPlacement);
const std::string kNumeric(msg::kNotNumeric);

// 99 is the highest value accepted. "5.0" passes because its value is whole. A fraction is
// reported ahead of trailing letters, so "2.5x" gets the whole-years message while "3x" gets the
// general one.
INSTANTIATE_TEST_SUITE_P(Texts, ParseYearsTest,
                         ::testing::Values(ParseCase{"", 0, ""}, ParseCase{"30", 30, ""},
                                           ParseCase{" 5", 5, ""}, ParseCase{"99", 99, ""},
                                           ParseCase{"0", 0, ""}, ParseCase{"5.0", 5, ""},
                                           ParseCase{"5.5", 0, kWhole},
                                           ParseCase{"2.5x", 0, kWhole},
                                           ParseCase{"100", 0, kYears}, ParseCase{"-1", 0, kYears},
                                           ParseCase{"abc", 0, kYears}, ParseCase{"3x", 0, kYears},
                                           ParseCase{"Varied", 0, kYears}),
                         caseName);

// Empty and 0 both mean no rate, and 1 to 99 is accepted. Values between 0 and 1 have their own
// message, and 99.5 is already too high. The word "varied" is refused here; a caller that allows
// it must look for it before parsing.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParsePercentTest,
    ::testing::Values(ParseCase{"", 0, ""}, ParseCase{"0", 0, ""}, ParseCase{"8", 8, ""},
                      ParseCase{"7.5", 7.5, ""}, ParseCase{"99", 99, ""}, ParseCase{"1", 1, ""},
                      ParseCase{".08", 0, kBelowOne}, ParseCase{"0.5", 0, kBelowOne},
                      ParseCase{"100", 0, kPercent}, ParseCase{"99.5", 0, kPercent},
                      ParseCase{"8%", 0, kPercent}, ParseCase{"-5", 0, kPercent},
                      ParseCase{"abc", 0, kPercent}, ParseCase{"varied", 0, kPercent}),
    caseName);

// One leading dollar sign and commas anywhere are ignored, and at most two characters may follow a
// period. "12.3." passes with two after its first period, while "1.2.3" has three and is refused.
// "1.5é" has two characters but three bytes after the period, so it gets the not-numeric message;
// counting bytes would give the period message. 400 nines are refused, not returned as infinity.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseAmountTest,
    ::testing::Values(ParseCase{"", 0, ""}, ParseCase{"$1,234.56", 1234.56, ""},
                      ParseCase{"1234.56", 1234.56, ""}, ParseCase{"1234.5", 1234.5, ""},
                      ParseCase{"1234.", 1234, ""}, ParseCase{"$", 0, ""},
                      ParseCase{"12.3.", 12.3, ""}, ParseCase{"1,2,3", 123, ""},
                      ParseCase{"..", 0, ""}, ParseCase{"12.345", 0, kPeriod},
                      ParseCase{"1.2.3", 0, kPeriod}, ParseCase{"-5", 0, kNumeric},
                      ParseCase{"1 000", 0, kNumeric}, ParseCase{"ab", 0, kNumeric},
                      ParseCase{"$$5", 0, kNumeric}, ParseCase{"-$200.00", 0, kNumeric},
                      // The first fault met decides the message.
                      ParseCase{"1.234x", 0, kPeriod}, ParseCase{"x1.234", 0, kNumeric},
                      // A period's place counts characters as a person sees them.
                      ParseCase{"5.\xC3\xA9", 0, kNumeric}, ParseCase{"1.5\xC3\xA9", 0, kNumeric},
                      // A stray byte of a broken character is a character, not nothing.
                      ParseCase{"12\x80", 0, kNumeric},
                      ParseCase{"\xA9"
                                "5",
                                0, kNumeric},
                      ParseCase{std::string(400, '9'), 0, kNumeric}),
    caseName);

// The first or last characters of a text, counted as a person sees them.
struct CharsCase {
    std::string text;
    // May exceed the length of the text; the whole text is then expected from both ends.
    std::size_t count;
    std::string first, last;
};

// Names the case by its text, with bytes outside ASCII as hex escapes, and the count.
void PrintTo(const CharsCase& c, std::ostream* os) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    *os << '"';
    // Read as unsigned, since a plain char may be negative: the test against 0x80 would then miss
    // it, and the shift would give a bad index. Byte 0xC3 gives digits 12 and 3, printed as C3.
    for (const unsigned char ch : c.text) {
        if (ch < 0x80)
            *os << ch;
        else
            *os << "\\x" << kHex[ch >> 4] << kHex[ch & 15];
    }
    *os << "\" count " << c.count;
}

class CharactersTest : public ::testing::TestWithParam<CharsCase> {};

TEST_P(CharactersTest, CountCharactersFromEitherEnd) {
    EXPECT_EQ(firstChars(GetParam().text, GetParam().count), GetParam().first);
    EXPECT_EQ(lastChars(GetParam().text, GetParam().count), GetParam().last);
}

// The accented text is three characters in five bytes. Asking for two must give three bytes from
// either end, never half a character.
INSTANTIATE_TEST_SUITE_P(
    Texts, CharactersTest,
    ::testing::Values(CharsCase{"abc", 0, "", ""}, CharsCase{"", 0, "", ""},
                      CharsCase{"abc", 2, "ab", "bc"}, CharsCase{"abc", 5, "abc", "abc"},
                      CharsCase{"\xC3\xA9t\xC3\xA9", 0, "", ""},
                      CharsCase{"\xC3\xA9t\xC3\xA9", 1, "\xC3\xA9", "\xC3\xA9"},
                      CharsCase{"\xC3\xA9t\xC3\xA9", 2, "\xC3\xA9t", "t\xC3\xA9"}));

// A caller that wants to tell whether this text passed has to empty the prompt first.
TEST(ParseYears, LeavesAnEarlierMessageInPlace) {
    std::string prompt = "earlier";
    EXPECT_DOUBLE_EQ(ParseYears("12", prompt), 12);
    EXPECT_EQ(prompt, "earlier");
}

// The same faulty text goes in twice with the same prompt string; the second call must find the
// fault again and leave the message once, not appended to the first.
TEST(Parsers, RememberNothingBetweenCalls) {
    std::string prompt;
    for (int i = 0; i < 2; ++i) {
        ParseAmount("12.345", prompt);
        EXPECT_EQ(prompt, kPeriod);
    }
}

} // namespace
} // namespace nestwise
