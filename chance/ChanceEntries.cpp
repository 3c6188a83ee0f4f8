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

} // namespace nestwise::chance
