// SPDX-License-Identifier: GPL-3.0-or-later
// Independent readings of the number rules, written from their descriptions and not from the
// program's code: characters decoded as a UTF-8 decoder sees them, numbers converted by the C
// library. The fuzz targets hold the program to these.
#pragma once

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nestwise::model {

// The characters of a text: a lead byte with the continuation bytes it announces is one
// character; any other byte (a stray continuation byte, a cut-off sequence) is one of its own.
// Returns each character's bytes, and whether the text was valid UTF-8.
inline std::vector<std::string_view> characters(std::string_view text, bool* valid = nullptr) {
    std::vector<std::string_view> out;
    bool ok = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t length = 1;
        if (c >= 0xC2 && c <= 0xDF)
            length = 2;
        else if (c >= 0xE0 && c <= 0xEF)
            length = 3;
        else if (c >= 0xF0 && c <= 0xF4)
            length = 4;
        else if (c >= 0x80)
            ok = false;
        std::size_t have = 1;
        while (have < length && i + have < text.size() &&
               (static_cast<unsigned char>(text[i + have]) & 0xC0) == 0x80)
            ++have;
        if (have < length) {
            ok = false;
            length = 1;
        }
        out.push_back(text.substr(i, length));
        i += length;
    }
    // Overlong forms and surrogates are of no interest here: a text with them is treated as
    // valid, and both readings count its characters the same way.
    if (valid) *valid = ok;
    return out;
}

inline bool isAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

inline bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
inline bool isExponentMark(char c) {
    return c == 'E' || c == 'e' || c == 'D' || c == 'd';
}

// The number a text begins with: blanks, tabs and line feeds are first taken out wherever they
// stand; then an optional sign, digits with at most one point, an optional exponent (E or D, an
// optional sign, at least one digit). No digit before the exponent reads as 0.
inline double leadingNumber(std::string_view text) {
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\n') t.push_back(c);
    std::size_t i = 0;
    std::string number;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) number.push_back(t[i++]);
    bool point = false;
    bool digit = false;
    for (; i < t.size(); ++i) {
        if (isDigit(t[i])) {
            digit = true;
            number.push_back(t[i]);
        } else if (t[i] == '.' && !point) {
            point = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    if (!digit) return 0;
    if (i < t.size() && isExponentMark(t[i])) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) exponent.push_back(t[j++]);
        const std::size_t first = j;
        while (j < t.size() && isDigit(t[j]))
            exponent.push_back(t[j++]);
        if (j > first) number += exponent;
    }
    // strtod rounds correctly and gives infinity or zero out of range, in the C locale.
    return std::strtod(number.c_str(), nullptr);
}

// The whole text, blanks and tabs around it ignored, is one decimal number.
inline bool isNumberText(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && (text[b] == ' ' || text[b] == '\t'))
        ++b;
    while (e > b && (text[e - 1] == ' ' || text[e - 1] == '\t'))
        --e;
    const std::string_view t = text.substr(b, e - b);
    // States: 0 start, 1 sign, 2 digits, 3 point after digits, 4 point first, 5 fraction,
    // 6 exponent mark, 7 exponent sign, 8 exponent digits; -1 refused.
    int state = 0;
    for (char c : t) {
        const bool d = isDigit(c);
        const bool sign = c == '+' || c == '-';
        const bool mark = isExponentMark(c);
        switch (state) {
        case 0:
            state = sign ? 1 : d ? 2 : c == '.' ? 4 : -1;
            break;
        case 1:
            state = d ? 2 : c == '.' ? 4 : -1;
            break;
        case 2:
            state = d ? 2 : c == '.' ? 3 : mark ? 6 : -1;
            break;
        case 3:
            state = d ? 5 : mark ? 6 : -1;
            break;
        case 4:
            state = d ? 5 : -1;
            break;
        case 5:
            state = d ? 5 : mark ? 6 : -1;
            break;
        case 6:
            state = sign ? 7 : d ? 8 : -1;
            break;
        case 7:
            state = d ? 8 : -1;
            break;
        case 8:
            state = d ? 8 : -1;
            break;
        default:
            break;
        }
        if (state < 0) return false;
    }
    return state == 2 || state == 3 || state == 5 || state == 8;
}

// A parser's verdict: the value, or the message of its refusal (the value is then 0).
struct Verdict {
    double value = 0;
    std::string message;
};

inline const std::string kFullYears = "Invalid Entry.  Only full years can be input.";
inline const std::string kYears = "Invalid Number of Years";
inline const std::string kBelowOne = "Cannot enter less than 1%  Enter without leading decimal "
                                     "(Example: 8% is entered as 8, Not .08)";
inline const std::string kPercent = "Invalid Percentage Value";
inline const std::string kPeriod = "Invalid placement of period";
inline const std::string kNotNumeric = "Amount is not numeric.";

inline Verdict years(std::string_view text) {
    if (text.empty()) return {};
    const double v = leadingNumber(text);
    if (v != std::floor(v)) return {0, kFullYears}; // infinity is whole
    if (v >= 0 && v <= 99 && isNumberText(text)) return {v, ""};
    return {0, kYears};
}

inline Verdict percent(std::string_view text) {
    if (text.empty()) return {};
    const double v = leadingNumber(text);
    if (v > 0 && v < 1) return {0, kBelowOne};
    if (v >= 0 && v <= 99 && isNumberText(text)) return {v, ""};
    return {0, kPercent};
}

// The amount rule, walking characters; the program also refuses an amount too large for a
// double, which would turn every result into infinity.
inline Verdict amount(std::string_view text) {
    if (text.empty()) return {};
    if (text.front() == '$') text.remove_prefix(1);
    const std::vector<std::string_view> chars = characters(text);
    const std::size_t n = chars.size();
    std::string kept;
    for (std::size_t k = 0; k < n; ++k) {
        const std::size_t position = k + 1;
        const std::string_view c = chars[k];
        if (c == ",") continue;
        if (c.size() == 1 && isDigit(c[0])) {
            kept += c;
        } else if (c == ".") {
            if (n - position > 2) return {0, kPeriod};
            kept += c;
        } else {
            return {0, kNotNumeric};
        }
    }
    const double v = leadingNumber(kept);
    if (!std::isfinite(v)) return {0, kNotNumeric};
    return {v, ""};
}

inline std::string firstChars(std::string_view text, std::size_t count) {
    std::string out;
    const auto chars = characters(text);
    for (std::size_t k = 0; k < chars.size() && k < count; ++k)
        out += chars[k];
    return out;
}

inline std::string lastChars(std::string_view text, std::size_t count) {
    const auto chars = characters(text);
    std::string out;
    const std::size_t from = chars.size() > count ? chars.size() - count : 0;
    for (std::size_t k = from; k < chars.size(); ++k)
        out += chars[k];
    return out;
}

} // namespace nestwise::model
