// SPDX-License-Identifier: GPL-3.0-or-later
// One step of a variance schedule as the plan state keeps it in a VarianceList cell: the value
// text right-aligned in a 15-character value field, two blanks, then the years as typed, for
// example "         250.00  10". The variance forms write steps with VarianceItem; the
// projections read them with stepValue and stepYears, and the reports show them from the
// same fields. withStepValue changes a step's value and keeps its years.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace nestwise {

// The width of a step's value field, in characters.
inline constexpr std::size_t kStepValueField = 15;

// The step for a value text and a years text; none when the value text is longer than the
// value field.
std::optional<std::string> VarianceItem(std::string_view valueText, std::string_view yearsText);

// The step with its value field holding a new value text, right-aligned, and everything after
// the field (the blanks and the years) as it was; none when the text is longer than the field.
std::optional<std::string> withStepValue(std::string_view step, std::string_view valueText);

// The value field of a step: its first 15 characters.
std::string_view stepValueField(std::string_view step);
// The number at the start of the value field (blanks skipped), as typed: dollars or percent.
double stepValue(std::string_view step);
// The years of a step, read from its last two characters.
double stepYears(std::string_view step);

} // namespace nestwise
