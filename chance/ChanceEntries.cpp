// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChanceEntries.h"

#include "Parsers.h"

#include <algorithm>
#include <charconv>

namespace nestwise::chance {

namespace {
// Strips only spaces and tabs, and returns a view into the caller's text, so that text must
// outlive the result. The readers need this because std::from_chars skips no leading blanks and
// would refuse " 20".
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}
// A whole cell as a percentage within [lo, hi], or open at either end where asked.
bool percent(std::string_view text, double lo, double hi, bool open, double& fraction) {
    text = trimmed(text);
    // One percent sign may follow the number, and the second trim removes the blank before it: "20
    // %" becomes "20". A lone "%" becomes empty and is refused below.
    if (!text.empty() && text.back() == '%') text = trimmed(text.substr(0, text.size() - 1));
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The number must use up the whole text, so "20x" or "20%%" is refused, not read as 20.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    // The comparisons are negated so that "nan", which std::from_chars accepts, fails them and is
    // refused.
    if (open ? !(v > lo && v < hi) : !(v >= lo && v <= hi)) return false;
    fraction = v / 100;
    return true;
}
} // namespace

std::string ReadTrials(std::string_view text, int& trials) {
    std::string digits;
    // Commas are dropped wherever they stand, before the digits are parsed.
    for (char c : trimmed(text))
        if (c != ',') digits.push_back(c); // 10,000 reads as typed
    long long v = 0;
    // Reading into a long long lets the range be checked before the value is narrowed to int; a
    // number too long even for that comes back as an error in ec.
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size() ||
        v < kFewestTrials || v > kMostTrials)
        return "The number of trials must be a whole number from 100 to 1,000,000.";
    trials = static_cast<int>(v);
    return {};
}

std::string ReadSpread(std::string_view text, double& fraction) {
    text = trimmed(text);
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // A percent sign is not stripped here, so "10%" is refused while "10" gives 0.1. Writing !(v
    // >= 0) refuses "nan" as well as negatives.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !(v >= 0) ||
        v > kMostSpread)
        return "The ups and downs must be a number of percentage points from 0 to 50.";
    fraction = v / 100;
    return {};
}

std::string ReadSeed(std::string_view text, std::uint64_t& seed) {
    text = trimmed(text);
    std::uint64_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // For an unsigned type std::from_chars takes no minus sign, so "-1" is refused, not wrapped
    // round; a seed beyond 64 bits sets ec.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return "The seed must be a whole number from 0 to 18446744073709551615.";
    seed = v;
    return {};
}

std::string ReadWithdrawal(std::string_view text, double& monthly) {
    text = trimmed(text);
    // The engine's reader takes an empty box as 0; an empty withdrawal box is no amount here.
    const Parsed p = readAmount(text);
    if (text.empty() || !p.ok()) return "The monthly withdrawal must be an amount of 0 or more.";
    monthly = p.value;
    return {};
}

std::string ReadStocks(std::string_view text, double& fraction) {
    if (percent(text, 0, 100, false, fraction)) return {};
    return "The share of stocks must be a percentage from 0 to 100.";
}

std::string ReadIncome(std::string_view text, double& monthly) {
    text = trimmed(text);
    const Parsed p = readAmount(text);
    // Amounts above 1e15 are refused too, with the same message.
    if (text.empty() || !p.ok() || !(p.value >= 0) || p.value > 1e15)
        return "The other monthly income must be an amount of 0 or more.";
    monthly = p.value;
    return {};
}

std::string ReadIncomeFrom(std::string_view text, int retirementYears, int& year) {
    text = trimmed(text);
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The upper limit is at least 1, so a plan with 0 retirement years still accepts year 1; with
    // 30 years, 31 is refused.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1 ||
        v > std::max(1, retirementYears))
        return "The first year of the other income must be a retirement year from 1 to " +
               std::to_string(std::max(1, retirementYears)) + ".";
    year = v;
    return {};
}

std::string ReadGuardrailBand(std::string_view text, double& fraction) {
    // The open range refuses both 0 and 100; "20" gives 0.2.
    if (percent(text, 0, 100, true, fraction)) return {};
    return "The guardrail band must be a percentage above 0 and below 100.";
}

std::string ReadGuardrailStep(std::string_view text, double& fraction) {
    if (percent(text, 0, 100, true, fraction)) return {};
    return "The guardrail step must be a percentage above 0 and below 100.";
}

std::string ReadSpendingFloor(std::string_view text, double& fraction) {
    // Both ends are allowed here, so a floor of 0 or of 100 % is read.
    if (percent(text, 0, 100, false, fraction)) return {};
    return "The spending floor must be a percentage from 0 to 100.";
}

} // namespace nestwise::chance
