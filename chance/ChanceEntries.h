// SPDX-License-Identifier: GPL-3.0-or-later
// The entries of a chance run as a person types them, in the window's boxes or on the command
// line: each is read, or refused with the message to show. The amount goes through the engine's
// own amount reader, so "$1,580.23" reads here as it does on the main screen. Links no Qt.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nestwise::chance {

inline constexpr int kFewestTrials = 100;
inline constexpr int kMostTrials = 1000000;
inline constexpr double kMostSpread = 50; // percentage points

// Each gives the empty text when read, or the refusal's message; the value is set only when read.
std::string ReadTrials(std::string_view text, int& trials);
std::string ReadSpread(std::string_view text, double& fraction); // points in, fraction out
std::string ReadSeed(std::string_view text, std::uint64_t& seed);
std::string ReadWithdrawal(std::string_view text, double& monthly); // an amount of 0 or more
// The entries of a real retirement; percentages in, fractions out.
std::string ReadStocks(std::string_view text, double& fraction); // 0 to 100 %
std::string ReadIncome(std::string_view text, double& monthly);  // an amount of 0 or more
std::string ReadIncomeFrom(std::string_view text, int retirementYears, int& year); // 1 to those
std::string ReadGuardrailBand(std::string_view text, double& fraction); // above 0, below 100 %
std::string ReadGuardrailStep(std::string_view text, double& fraction); // above 0, below 100 %
std::string ReadSpendingFloor(std::string_view text, double& fraction); // 0 to 100 %

} // namespace nestwise::chance
