// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own words for the engine's checks, exactly as a person reads them.
#pragma once

#include <string_view>

namespace nestwise::msg {

inline constexpr std::string_view kFullYearsOnly = "Invalid Entry.  Only full years can be input.";
inline constexpr std::string_view kInvalidYears = "Invalid Number of Years";
inline constexpr std::string_view kPercentBelowOne =
    "Cannot enter less than 1%  Enter without leading decimal (Example: 8% is entered as 8, Not "
    ".08)";
inline constexpr std::string_view kInvalidPercent = "Invalid Percentage Value";
inline constexpr std::string_view kPeriodPlacement = "Invalid placement of period";
inline constexpr std::string_view kNotNumeric = "Amount is not numeric.";

inline constexpr std::string_view kDepositConflict =
    "You cannot alter deposit amounts using both deposit increases and deposit variances.";
inline constexpr std::string_view kNoPreRetirementTax =
    "No pre-retirement taxes are assessed on this type of savings";
inline constexpr std::string_view kSelectPlanType =
    "press the down arrow at the right to select a value.";

inline constexpr std::string_view kVariedDepositsAndIncrease =
    "You cannot vary deposits by both the yearly increase field and by deposit variances.";

inline constexpr std::string_view kGoalNeeded =
    "True worth withdrawal amount needed to compute deposit";
inline constexpr std::string_view kSavingYearsRequired = "Years of saving required";
inline constexpr std::string_view kRetirementYearsRequired = "Years of retirement required";

// A projection or a budget total that has grown past the largest figure a double holds: the
// amount at fault is refused rather than shown as NaN or Infinity.
inline constexpr std::string_view kFiguresTooLarge =
    "This amount makes the figures too large to compute.  Enter a smaller amount.";

} // namespace nestwise::msg
