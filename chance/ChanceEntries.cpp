// SPDX-License-Identifier: GPL-3.0-or-later
#include "ChanceEntries.h"

#include "Parsers.h"

#include <charconv>

namespace nestwise::chance {

namespace {
std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}
// A percentage from `low` to `high`, either end left out when `open`; "%" after it is allowed.
bool readShare(std::string_view text, double low, double high, bool lowOpen, bool highOpen,
               double& fraction) {
    text = trimmed(text);
    if (!text.empty() && text.back() == '%') text = trimmed(text.substr(0, text.size() - 1));
    double v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return false;
    // A NaN fails both comparisons and is refused with the rest.
    if (!(lowOpen ? v > low : v >= low) || !(highOpen ? v < high : v <= high)) return false;
    fraction = v / 100;
    return true;
}
} // namespace

std::string ReadTrials(std::string_view text, int& trials) {
    std::string digits;
    for (char c : trimmed(text))
        if (c != ',') digits.push_back(c); // 10,000 reads as typed
    long long v = 0;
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
    if (!readShare(text, 0, 100, false, false, fraction))
        return "The share of stocks in the mix must be a percentage from 0 to 100.";
    return {};
}

std::string ReadIncome(std::string_view text, double& monthly) {
    text = trimmed(text);
    // An empty box is no income, as 0 is: most plans have none to give.
    if (text.empty()) {
        monthly = 0;
        return {};
    }
    const Parsed p = readAmount(text);
    if (!p.ok()) return "The other monthly income must be an amount of 0 or more.";
    monthly = p.value;
    return {};
}

std::string ReadIncomeFrom(std::string_view text, int retirementYears, int& year) {
    text = trimmed(text);
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || v < 1 ||
        v > retirementYears)
        return retirementYears == 1
                   ? std::string("The income must start in retirement year 1, the plan's only "
                                 "year of retirement.")
                   : "The income must start in a retirement year from 1 to " +
                         std::to_string(retirementYears) + ".";
    year = static_cast<int>(v);
    return {};
}

std::string ReadGuardrailBand(std::string_view text, double& fraction) {
    if (!readShare(text, 0, 100, true, false, fraction))
        return "The guardrail band must be a percentage above 0 and up to 100.";
    return {};
}

std::string ReadGuardrailStep(std::string_view text, double& fraction) {
    if (!readShare(text, 0, 100, true, true, fraction))
        return "The size of a cut or raise must be a percentage above 0 and below 100.";
    return {};
}

std::string ReadSpendingFloor(std::string_view text, double& fraction) {
    if (!readShare(text, 0, 100, false, false, fraction))
        return "The spending floor must be a percentage from 0 to 100.";
    return {};
}

} // namespace nestwise::chance
