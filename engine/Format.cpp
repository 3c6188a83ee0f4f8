// SPDX-License-Identifier: GPL-3.0-or-later
#include "Format.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>

namespace nestwise {

namespace {

struct Pattern {
    std::string_view prefix;
    std::string_view suffix;
    bool grouping = false;
    bool integerZero = false; // a "0" placeholder before the point: show at least one digit
    int decimals = 0;
};

bool isPlaceholder(char c) {
    return c == '#' || c == '0' || c == ',' || c == '.';
}

Pattern readPattern(std::string_view p) {
    Pattern out;
    std::size_t b = 0;
    while (b < p.size() && !isPlaceholder(p[b]))
        ++b;
    std::size_t e = b;
    while (e < p.size() && isPlaceholder(p[e]))
        ++e;
    out.prefix = p.substr(0, b);
    out.suffix = p.substr(e);
    bool afterPoint = false;
    for (std::size_t i = b; i < e; ++i) {
        const char c = p[i];
        if (c == '.') {
            afterPoint = true;
        } else if (afterPoint) {
            if (c == '0' || c == '#') ++out.decimals;
        } else if (c == ',') {
            out.grouping = true;
        } else if (c == '0') {
            out.integerZero = true;
        }
    }
    return out;
}

// The value's 15 significant digits (fewer when it has fewer) and its decimal exponent. The
// shortest representation that reads back to the value is found quickly; when it has 15
// digits or fewer it is the 15-digit form itself, because doubles are spaced far more closely
// than 15-digit decimals. Longer ones are rounded at the 15th digit from it unless their tail
// lies so near the half-way point that the value's last binary place could decide it; only
// then is the exact 15-digit conversion made.
int significantDigits(double magnitude, char* digits, int& exponent) {
    auto split = [&](const char* first, const char* last) {
        int have = 0;
        const char* p = first;
        for (; p < last && *p != 'e'; ++p)
            if (*p != '.') digits[have++] = *p;
        exponent = 0;
        const bool negativeExponent = p + 1 < last && p[1] == '-';
        for (const char* q = p + 2; q < last; ++q)
            exponent = exponent * 10 + (*q - '0');
        if (negativeExponent) exponent = -exponent;
        return have;
    };
    char sci[40];
    auto res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific);
    int have = split(sci, res.ptr);
    // Below the smallest normal double the spacing grows coarser than 15 digits, so there the
    // shortest form may be short and still not the 15-digit one: those take the exact way.
    const bool normal = magnitude >= std::numeric_limits<double>::min();
    if (normal && have <= 15) return have;
    const int tail = !normal ? 50 : (digits[15] - '0') * 10 + (have > 16 ? digits[16] - '0' : 0);
    if (tail < 50 - 12 || tail > 50 + 12) {
        if (tail >= 50) {
            int j = 14;
            while (j >= 0 && digits[j] == '9')
                digits[j--] = '0';
            if (j < 0) {
                digits[0] = '1';
                ++exponent;
            } else {
                ++digits[j];
            }
        }
        return 15;
    }
    res = std::to_chars(sci, sci + sizeof sci, magnitude, std::chars_format::scientific, 14);
    return split(sci, res.ptr);
}

// The value scaled by 10^decimals and rounded half away from zero, as decimal digits taken
// from its 15-significant-digit form, without leading zeros beyond the first. As many digits as
// the pattern asks for: a value near the largest double with many decimals is long, not lost.
std::string roundedDigits(double magnitude, int decimals) {
    char digits[20];
    int exponent = 0;
    int have = 1;
    if (magnitude == 0)
        digits[0] = '0';
    else
        have = significantDigits(magnitude, digits, exponent);

    const long keep = static_cast<long>(exponent) + 1 + decimals; // digits that survive
    if (keep <= 0) return std::string(1, (keep == 0 && digits[0] >= '5') ? '1' : '0');
    // One spare place in front for a carry that adds a digit.
    std::string out(static_cast<std::size_t>(keep) + 1, '0');
    for (long k = 0; k < keep && k < have; ++k)
        out[static_cast<std::size_t>(k) + 1] = digits[k];
    if (keep < have && digits[keep] >= '5') {
        std::size_t j = out.size() - 1;
        while (out[j] == '9')
            out[j--] = '0';
        ++out[j];
    }
    if (out[0] == '0') out.erase(0, 1);
    return out;
}

} // namespace

std::string formatNumber(double value, std::string_view patternText) {
    const Pattern pattern = readPattern(patternText);
    std::string out;

    if (!std::isfinite(value)) {
        if (value < 0) out.push_back('-');
        out += pattern.prefix;
        out += std::isnan(value) ? "NaN" : "Infinity";
        out += pattern.suffix;
        return out;
    }

    const int decimals = pattern.decimals;
    std::string scaled = roundedDigits(std::fabs(value), decimals);
    // Pad so that there is at least one digit before the decimal places.
    const auto minimum = static_cast<std::size_t>(decimals) + 1;
    if (scaled.size() < minimum) scaled.insert(0, minimum - scaled.size(), '0');
    const int len = static_cast<int>(scaled.size());
    const std::string_view all(scaled);
    std::string_view integer = all.substr(0, static_cast<std::size_t>(len - decimals));
    const std::string_view fraction = all.substr(static_cast<std::size_t>(len - decimals));

    const std::size_t firstNonZero = integer.find_first_not_of('0');
    integer =
        firstNonZero == std::string_view::npos ? std::string_view() : integer.substr(firstNonZero);
    const bool isZero =
        integer.empty() && fraction.find_first_not_of('0') == std::string_view::npos;
    if (integer.empty() && pattern.integerZero) integer = "0";
    const auto d = static_cast<std::size_t>(decimals);
    out.reserve(pattern.prefix.size() + integer.size() * 4 / 3 + d + 4);

    if (value < 0 && !isZero) out.push_back('-');
    out += pattern.prefix;
    if (pattern.grouping) {
        const std::size_t len = integer.size();
        for (std::size_t k = 0; k < len; ++k) {
            if (k > 0 && (len - k) % 3 == 0) out.push_back(',');
            out.push_back(integer[k]);
        }
    } else {
        out += integer;
    }
    if (d > 0) {
        out.push_back('.');
        out += fraction;
    }
    out += pattern.suffix;
    return out;
}

std::string formatShortMoney(double value, double step) {
    struct Unit {
        double size;
        std::string_view suffix;
        int decimals;
    };
    static constexpr Unit kUnits[] = {
        {1, "", 0}, {1e3, "k", 0}, {1e6, "M", 1}, {1e9, "B", 1}, {1e12, "T", 1}};
    constexpr std::size_t kLast = std::size(kUnits) - 1;
    for (std::size_t u = 0;; ++u) {
        const Unit& unit = kUnits[u];
        int decimals = unit.decimals;
        if (step > 0) {
            // The step in this unit, shown exactly where three places suffice.
            const double inUnit = step / unit.size;
            auto shows = [inUnit](int places) {
                const double scaled = inUnit * std::pow(10, places);
                return std::fabs(scaled - std::round(scaled)) <= 1e-9 * std::max(1.0, scaled);
            };
            while (decimals < 3 && !shows(decimals))
                ++decimals;
        }
        std::string pattern = u == kLast ? "$###,##0" : "$##0";
        if (decimals > 0) pattern += "." + std::string(static_cast<std::size_t>(decimals), '0');
        pattern += unit.suffix;
        std::string text = formatNumber(value / unit.size, pattern);
        // The rounded amount decides: a fourth whole digit moves it to the next unit.
        const std::size_t first = text.find('$') + 1;
        std::size_t digits = 0;
        while (first + digits < text.size() && text[first + digits] >= '0' &&
               text[first + digits] <= '9')
            ++digits;
        if (u == kLast || digits < 4) return text;
    }
}

std::string formatResult(Box box, double value) {
    const bool balance = box == Box::txtEndBal || box == Box::txtTrueWorth;
    return formatNumber(value, balance ? kMoney : kWithdrawalMoney);
}

} // namespace nestwise
