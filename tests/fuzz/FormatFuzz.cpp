// SPDX-License-Identifier: GPL-3.0-or-later
// Number formatting against a decimal reference: the exact 15-significant-digit form from the C
// library, then rounding half away from zero and grouping done on decimal strings. The six
// patterns the program shows money and years with come first; any other pattern must be safe
// and follow the same rules, however many decimals it asks for. The short form of chart labels
// stays in the unit the rounded amount reaches.
#include "Format.h"
#include "FuzzSupport.h"

#include <cmath>
#include <cstdio>
#include <string>

using namespace nestwise;

namespace {

constexpr std::string_view kPatterns[] = {"$###,###,##0.00", "$###,##0.00", "$##,###,##0.00",
                                          "$#,###,##0.00",   "###,##0.00",  "##"};

bool isPlaceholder(char c) {
    return c == '#' || c == '0' || c == ',' || c == '.';
}

std::string reference(double value, std::string_view pattern) {
    // The pattern: literal prefix, a run of placeholders, literal suffix.
    std::size_t b = 0;
    while (b < pattern.size() && !isPlaceholder(pattern[b]))
        ++b;
    std::size_t e = b;
    while (e < pattern.size() && isPlaceholder(pattern[e]))
        ++e;
    const std::string_view run = pattern.substr(b, e - b);
    const std::size_t point = run.find('.');
    const std::string_view whole = run.substr(0, point);
    long decimals = 0;
    if (point != std::string_view::npos)
        for (char c : run.substr(point + 1))
            decimals += c == '#' || c == '0';
    const bool grouping = whole.find(',') != std::string_view::npos;
    const bool leadingZero = whole.find('0') != std::string_view::npos;
    const std::string prefix(pattern.substr(0, b)), suffix(pattern.substr(e));

    if (std::isnan(value)) return prefix + "NaN" + suffix;
    if (std::isinf(value)) return (value < 0 ? "-" : "") + prefix + "Infinity" + suffix;

    // 15 significant digits, exactly as the C library rounds the binary value.
    char sci[64];
    std::snprintf(sci, sizeof sci, "%.14e", std::fabs(value));
    std::string digits;
    const char* p = sci;
    for (; *p != 'e'; ++p)
        if (*p != '.') digits.push_back(*p);
    const long exponent = std::strtol(p + 1, nullptr, 10);
    if (value == 0) digits = "0";

    // The value times 10^decimals is digits times 10^shift; rounded half away from zero.
    const long shift = exponent - 14 + decimals;
    std::string integer;
    if (value == 0) {
        integer = "0";
    } else if (shift >= 0) {
        integer = digits + std::string(static_cast<std::size_t>(shift), '0');
    } else {
        const auto cut = static_cast<std::size_t>(-shift);
        std::string padded = std::string(cut + 1, '0') + digits; // room for the cut and a carry
        const std::size_t keep = padded.size() - cut;
        const bool up = padded[keep] >= '5';
        integer = padded.substr(0, keep);
        if (up) {
            std::size_t j = integer.size();
            while (j > 0 && integer[j - 1] == '9')
                integer[--j] = '0';
            if (j == 0)
                integer.insert(0, "1");
            else
                ++integer[j - 1];
        }
    }
    if (integer.size() < static_cast<std::size_t>(decimals) + 1)
        integer.insert(0, static_cast<std::size_t>(decimals) + 1 - integer.size(), '0');
    std::string units = integer.substr(0, integer.size() - static_cast<std::size_t>(decimals));
    const std::string fraction = integer.substr(units.size());
    units.erase(0, units.find_first_not_of('0') == std::string::npos
                       ? units.size()
                       : units.find_first_not_of('0'));
    const bool zero = units.empty() && fraction.find_first_not_of('0') == std::string::npos;
    if (units.empty() && leadingZero) units = "0";

    std::string out = value < 0 && !zero ? "-" : "";
    out += prefix;
    for (std::size_t k = 0; k < units.size(); ++k) {
        if (grouping && k > 0 && (units.size() - k) % 3 == 0) out.push_back(',');
        out.push_back(units[k]);
    }
    if (decimals > 0) out += "." + fraction;
    return out + suffix;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput in(data, size);
    const unsigned mode = in.below(4);
    double value = 0;
    if (mode == 1) {
        // On or next to a half cent, where the rounding is decided.
        const double cents = static_cast<double>(in.below(65536)) * 65536 + in.below(65536);
        value = (cents + 0.5) / 100;
        for (unsigned k = in.below(3); k > 0; --k)
            value = std::nextafter(value, in.flag() ? 0.0 : 1e300);
        if (in.flag()) value = -value;
    } else {
        value = in.anyDouble();
    }
    std::string pattern;
    if (mode < 3) {
        pattern = kPatterns[in.below(6)];
    } else {
        // Any pattern: literal text and placeholders, with long runs of decimals.
        static constexpr char kAlphabet[] = "#0,.$% x";
        for (unsigned k = in.below(24); k > 0; --k) {
            const char c = kAlphabet[in.below(sizeof kAlphabet - 1)];
            pattern.append(c == '0' ? in.below(700) + 1 : 1, c);
        }
    }
    const std::string got = formatNumber(value, pattern);
    const std::string want = reference(value, pattern);
    char v[40];
    std::snprintf(v, sizeof v, "%a", value);
    FUZZ_CHECK(got == want, std::string(v) + " by " + fuzz::shown(pattern) + "\n got " +
                                fuzz::shown(got) + "\nwant " + fuzz::shown(want));

    // The short form of a chart label keeps under four whole digits in its unit, except in
    // the largest unit, which has no larger one to move to.
    const std::string brief = formatShortMoney(value);
    const std::size_t first = brief.find('$') + 1;
    std::size_t whole = 0;
    while (first + whole < brief.size() && brief[first + whole] >= '0' &&
           brief[first + whole] <= '9')
        ++whole;
    FUZZ_CHECK(whole < 4 || brief.back() == 'T', std::string(v) + " short " + fuzz::shown(brief));
    return 0;
}
