// SPDX-License-Identifier: GPL-3.0-or-later
// Readings of numbers from entry texts, and the three entry parsers that decide whether a
// typed text is acceptable. A parser never shows anything: a refusal is a message that the
// caller shows, with the focus moved where the caller's check says.
#pragma once

#include <string>
#include <string_view>

namespace nestwise {

// The value of the number the text begins with. Blanks, tabs and line feeds are ignored
// wherever they stand; reading stops at the first character that cannot continue a decimal
// number (sign, digits with one decimal point, exponent E or D). No leading digits reads as 0.
double LeadingNumber(std::string_view text);

// True when the whole text, surrounding blanks ignored, is one plain decimal number.
bool IsNumberText(std::string_view text);

// A parser's answer: the value, or a refusal with its message (the value is then 0).
struct Parsed {
    double value = 0;
    std::string_view message; // empty when accepted
    bool ok() const { return message.empty(); }
};

// The pure parsers: they read a box's text and give a verdict, touching nothing.
Parsed readYears(std::string_view text);
Parsed readPercent(std::string_view text);
Parsed readAmount(std::string_view text);

// The parsers as the checks call them, with their effect on Prompt: ParseYears sets Prompt only
// on a refusal and never clears it; ParsePercent and ParseAmount clear it first.
double ParseYears(std::string_view text, std::string& prompt);
double ParsePercent(std::string_view text, std::string& prompt);
double ParseAmount(std::string_view text, std::string& prompt);

// Characters counted as a person sees them (code points of UTF-8 text), for the rules that
// look at positions within a text.
std::size_t charCount(std::string_view text);
std::string_view firstChars(std::string_view text, std::size_t count);
std::string_view lastChars(std::string_view text, std::size_t count);

} // namespace nestwise
