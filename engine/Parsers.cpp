// SPDX-License-Identifier: GPL-3.0-or-later
#include "Parsers.h"

#include "Messages.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace nestwise {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isIgnoredBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}
bool isContinuationByte(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Reads a decimal number in the canonical form that from_chars takes; handles the numbers
// too large or too small for a double the way a person expects (infinity, zero).
double toDouble(const std::string& number, bool negative, long significantBeforePoint,
                long exponent) {
    if (number.empty()) return 0;
    double value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    (void)ptr;
    if (ec == std::errc::result_out_of_range) {
        value =
            significantBeforePoint + exponent > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    } else if (ec != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

} // namespace

static double leadingNumberInFull(std::string_view text) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isIgnoredBlank(text[i]))
            ++i;
    };

    std::string number; // digits, point and exponent, without the sign
    bool negative = false;
    skipBlanks();
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }

    bool anyDigit = false;
    bool seenPoint = false;
    long significantBeforePoint = 0; // digits before the point, leading zeros left out
    long zerosAfterPoint = 0;        // zeros right after the point before any other digit
    bool nonZeroSeen = false;
    for (;;) {
        skipBlanks();
        if (i >= n) break;
        const char c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            if (c != '0') nonZeroSeen = true;
            if (!seenPoint && nonZeroSeen) ++significantBeforePoint;
            if (seenPoint && !nonZeroSeen) ++zerosAfterPoint;
            number.push_back(c);
            ++i;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            if (number.empty()) number.push_back('0');
            number.push_back('.');
            ++i;
        } else {
            break;
        }
    }
    if (!anyDigit) return 0;

    long exponent = 0;
    skipBlanks();
    if (i < n && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        std::size_t j = i + 1;
        auto skipAt = [&] {
            while (j < n && isIgnoredBlank(text[j]))
                ++j;
        };
        skipAt();
        bool expNegative = false;
        if (j < n && (text[j] == '+' || text[j] == '-')) {
            expNegative = text[j] == '-';
            ++j;
        }
        std::string digits;
        for (;;) {
            skipAt();
            if (j >= n || !isDigit(text[j])) break;
            digits.push_back(text[j]);
            ++j;
        }
        if (!digits.empty()) {
            number.push_back('e');
            if (expNegative) number.push_back('-');
            number += digits;
            // Only the size of the exponent matters for deciding overflow against underflow.
            // Reading stops once it exceeds every count of digits the text could hold, so the
            // sign of the true magnitude (digits before the point plus exponent) still shows.
            const long cap = static_cast<long>(n) + 1000;
            for (char d : digits) {
                exponent = exponent * 10 + (d - '0');
                if (exponent > cap) break;
            }
            if (expNegative) exponent = -exponent;
        }
    }
    const long magnitude = significantBeforePoint > 0 ? significantBeforePoint : -zerosAfterPoint;
    return toDouble(number, negative, magnitude, exponent);
}

double LeadingNumber(std::string_view text) {
    // Short plain numbers, the usual case, are read in one pass as an integer over a power of
    // ten: both are exact doubles and the division rounds correctly, as a full conversion
    // would. Longer numbers and exponents take the full reading.
    static constexpr double kPowers[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                         1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && isIgnoredBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::uint64_t digits = 0;
    int count = 0;
    int decimals = 0;
    bool afterPoint = false;
    for (; i < n; ++i) {
        const char c = text[i];
        if (isDigit(c)) {
            if (++count > 15) return leadingNumberInFull(text);
            digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
            if (afterPoint) ++decimals;
        } else if (c == '.' && !afterPoint) {
            afterPoint = true;
        } else if (!isIgnoredBlank(c)) {
            if (c == 'E' || c == 'e' || c == 'D' || c == 'd') return leadingNumberInFull(text);
            break;
        }
    }
    const double v = static_cast<double>(digits) / kPowers[decimals];
    return negative ? -v : v;
}

bool IsNumberText(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    if (b == e) return false;
    std::size_t i = b;
    if (text[i] == '+' || text[i] == '-') ++i;
    std::size_t digits = 0;
    while (i < e && isDigit(text[i]))
        ++i, ++digits;
    if (i < e && text[i] == '.') {
        ++i;
        while (i < e && isDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0) return false;
    if (i < e && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        ++i;
        if (i < e && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < e && isDigit(text[i]))
            ++i, ++expDigits;
        if (expDigits == 0) return false;
    }
    return i == e;
}

Parsed readYears(std::string_view text) {
    if (text.empty()) return {};
    const double v = LeadingNumber(text);
    if (v != std::floor(v)) return {0, msg::kFullYearsOnly};
    if (v >= 0 && v <= 99 && IsNumberText(text)) return {v, {}};
    return {0, msg::kInvalidYears};
}

Parsed readPercent(std::string_view text) {
    if (text.empty()) return {};
    const double v = LeadingNumber(text);
    if (v > 0 && v < 1) return {0, msg::kPercentBelowOne};
    if (v >= 0 && v <= 99 && IsNumberText(text)) return {v, {}};
    return {0, msg::kInvalidPercent};
}

Parsed readAmount(std::string_view text) {
    if (text.empty()) return {};
    std::string_view rest = text;
    if (rest.front() == '$') rest.remove_prefix(1);

    // Positions count characters, not bytes, so a period's place is judged as it looks.
    const std::size_t n = charCount(rest);

    std::string kept;
    std::size_t position = 0;
    for (unsigned char c : rest) {
        // Every byte of a character beyond ASCII has already been refused at its first byte,
        // so a continuation byte met here continues nothing: a broken character, not a digit.
        if (isContinuationByte(c)) return {0, msg::kNotNumeric};
        ++position;
        if (c == ',') continue;
        if (isDigit(static_cast<char>(c))) {
            kept.push_back(static_cast<char>(c));
        } else if (c == '.') {
            if (n - position > 2) return {0, msg::kPeriodPlacement};
            kept.push_back('.');
        } else {
            return {0, msg::kNotNumeric};
        }
    }
    const double v = LeadingNumber(kept);
    // A figure too long for a double would turn every result into infinity; refuse it.
    if (!std::isfinite(v)) return {0, msg::kNotNumeric};
    return {v, {}};
}

double ParseYears(std::string_view text, std::string& prompt) {
    const Parsed p = readYears(text);
    if (!p.ok()) prompt.assign(p.message);
    return p.value;
}

double ParsePercent(std::string_view text, std::string& prompt) {
    prompt.clear();
    const Parsed p = readPercent(text);
    prompt.assign(p.message);
    return p.value;
}

double ParseAmount(std::string_view text, std::string& prompt) {
    prompt.clear();
    const Parsed p = readAmount(text);
    prompt.assign(p.message);
    return p.value;
}

std::string_view firstChars(std::string_view text, std::size_t count) {
    if (text.size() <= count) return text;
    bool ascii = true;
    for (std::size_t i = 0; i < count; ++i)
        ascii = ascii && static_cast<unsigned char>(text[i]) < 0x80;
    if (ascii) return text.substr(0, count);
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (isContinuationByte(static_cast<unsigned char>(text[i]))) continue;
        if (chars == count) return text.substr(0, i);
        ++chars;
    }
    return text;
}

std::string_view lastChars(std::string_view text, std::size_t count) {
    if (count == 0) return {};
    std::size_t chars = 0;
    for (std::size_t i = text.size(); i > 0; --i) {
        if (isContinuationByte(static_cast<unsigned char>(text[i - 1]))) continue;
        if (++chars == count) return text.substr(i - 1);
    }
    return text;
}

std::size_t charCount(std::string_view text) {
    std::size_t n = 0;
    for (unsigned char c : text)
        if (!isContinuationByte(c)) ++n;
    return n;
}

} // namespace nestwise
