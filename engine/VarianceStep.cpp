// SPDX-License-Identifier: GPL-3.0-or-later
#include "VarianceStep.h"

#include "Parsers.h"

namespace nestwise {

// Writes and reads schedule steps as fixed-width text. Both writers pad the value to the same
// field width, so the readers can find value and years by position, without a separator.
std::optional<std::string> VarianceItem(std::string_view valueText, std::string_view yearsText) {
    const std::size_t length = charCount(valueText);
    // Checked before the unsigned subtraction below, which would otherwise wrap to a huge blank
    // count.
    if (length > kStepValueField) return std::nullopt;
    std::string item(kStepValueField - length, ' ');
    item += valueText;
    item += "  ";
    item += yearsText;
    return item;
}

std::optional<std::string> withStepValue(std::string_view step, std::string_view valueText) {
    const std::size_t length = charCount(valueText);
    if (length > kStepValueField) return std::nullopt;
    std::string item(kStepValueField - length, ' ');
    item += valueText;
    // The field's own size is used because substr counts bytes, and 15 characters may take more.
    item += step.substr(stepValueField(step).size());
    return item;
}

std::string_view stepValueField(std::string_view step) {
    return firstChars(step, kStepValueField);
}

double stepValue(std::string_view step) {
    return LeadingNumber(stepValueField(step));
}

double stepYears(std::string_view step) {
    // A single-digit entry such as 5 reads as " 5", taking in one separating blank.
    return LeadingNumber(lastChars(step, 2));
}

} // namespace nestwise
