// SPDX-License-Identifier: GPL-3.0-or-later
// Number formatting by display pattern ("$###,###,##0.00", "###,##0.00", "##", ...), the same
// on every machine: a period is the decimal point and commas group the digits, whatever the
// user's locale.
#pragma once

#include "MainScreenFields.h"

#include <string>
#include <string_view>

namespace nestwise {

// The money patterns of the program, each written once.
// Balances and totals, as the result boxes, the reports and the explanation show them.
inline constexpr std::string_view kMoney = "$###,###,##0.00";
// One deposit or one withdrawal in the reports' narrower columns.
inline constexpr std::string_view kSmallMoney = "$###,##0.00";
// The monthly withdrawals and the buying power in their result boxes.
inline constexpr std::string_view kWithdrawalMoney = "$#,###,##0.00";
// The deposit the solver writes into the deposit box.
inline constexpr std::string_view kDepositMoney = "$##,###,##0.00";
// Whole dollars, for graph axes whose steps are a dollar or more.
inline constexpr std::string_view kWholeMoney = "$###,###,##0";
// An amount to the cent with no dollar sign and no grouping, for values handed to other
// programs (the graph and chance values as CSV): one field, whatever its size.
inline constexpr std::string_view kPlainAmount = "#########0.00";

// Formats a value by a pattern made of a literal prefix (such as "$"), digit placeholders
// ("#" shows a digit only when there is one, "0" always shows one), an optional comma (group
// the whole number by thousands), an optional decimal part, and a literal suffix.
//
// The value is first taken to 15 significant digits, as a person reads it, and then rounded
// half away from zero: 1.005 shows as 1.01 and 2.675 as 2.68. A negative value shows with a
// leading minus before the prefix (-$200.00); one that rounds to zero shows no sign.
std::string formatNumber(double value, std::string_view pattern);

// A figure as its result box shows it (txtEndBal, txtTrueWorth, txtFxdWdr, txtVarWdr,
// txtTrueWdr): the one rule for the main screen and every table that repeats those boxes.
std::string formatResult(Box box, double value);

// A short amount for a chart's bar or tick, where a whole amount takes too much room: $950,
// $12k, $1.0M, $2.5B, $1.0T. The unit is the largest one the amount reaches once rounded, so
// that 999,999 shows as $1.0M, never as $1000k. Given the step between neighbouring labels,
// it shows as many decimal places (up to three) as it takes to tell them apart: $1.25M beside
// $1.50M.
std::string formatShortMoney(double value, double step = 0);

} // namespace nestwise
