// SPDX-License-Identifier: GPL-3.0-or-later
// The fill of the explanation template: every placeholder word of the RTF source is replaced
// by the matching figure of the plan, taken from the main screen's texts and the plan state
// that the projections just left. The placeholders are processed one after another in a fixed
// order, each replaced at every place it stands.
//
// Two rules keep any value from harming the document. The search for a placeholder goes on
// after the value just put in, so a value that holds its own placeholder cannot make the fill
// run for ever. And a value goes in escaped as RTF text: a backslash or a brace in a box can
// never break the document, and a character beyond ASCII is written as an RTF character code.
//
// The fill runs no projection and touches no window: the explanation command runs both
// projections first and then hands the filled source to the RTF reader.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace nestwise {

struct PlanState;
class MainScreenFields;

// The placeholder words in the order they are processed. None is contained in another with
// the same letter case, so the order changes nothing as long as no value holds a placeholder.
inline constexpr std::array<std::string_view, 27> kPlaceholders = {
    "xtypeofplan", "xbal",        "xdep",       "xperiod",   "xfreq",      "xydi",
    "xinterest",   "xtax",        "xinflation", "xyears",    "xendbal",    "xworth",
    "xtotdep",     "xtotint",     "xtottax",    "xlastdep",  "xRinterest", "xRtax",
    "xtypeoftax",  "xRinflation", "xRyears",    "xfixedwdr", "xintwdr",    "xvarwdr",
    "xwdrworth",   "xtotvarwdr",  "xlastwdr"};

// Shown when the template names the plan type and the list holds none of its three types.
inline constexpr std::string_view kIncorrectPlanType = "Program error - incorrect plan type";

// The main-screen texts the explanation quotes.
struct ExplanationTexts {
    std::string comType;
    std::string txtDep; // for the first deposit of a plan with no year of saving
    std::string txtYDI; // the rates are quoted as typed, "0" for an empty box
    std::string txtInt;
    std::string txtTax;
    std::string txtInf;
    std::string txtYrs; // the years are quoted as typed, even when empty
    std::string txtRInt;
    std::string txtRTax;
    std::string txtRYrs;
    std::string txtEndBal; // the result boxes, quoted as they stand
    std::string txtTrueWorth;
    std::string txtFxdWdr;
    std::string txtVarWdr;
    std::string txtTrueWdr;
};
ExplanationTexts explanationTexts(const MainScreenFields& screen);

// The value of every placeholder, as plain text, in the order of kPlaceholders. With a plan
// type that is none of the three, the message is kIncorrectPlanType and the plan type's value
// is empty.
struct PlaceholderValues {
    std::array<std::string, kPlaceholders.size()> values;
    std::string message;
};
PlaceholderValues placeholderValues(const PlanState& ps, const ExplanationTexts& texts);

// A text (UTF-8) as it is written into RTF source to show as itself: "\", "{" and "}" are
// escaped, and every character beyond ASCII becomes a Unicode character code with a stand-in
// for readers without Unicode.
std::string rtfEscaped(std::string_view text);

// Replaces each placeholder of the source at every place it stands by its value, escaped, in
// the order of kPlaceholders; the search for a placeholder goes on after each value put in.
std::string replacePlaceholders(std::string_view source, const PlaceholderValues& values);

// The filled document. When the source names the plan type and the plan type is none of the
// three, nothing is replaced: rtf is the source as it was and message says why.
struct FilledExplanation {
    std::string rtf;
    std::string message;
};
FilledExplanation fillExplanation(std::string_view source, const PlanState& ps,
                                  const ExplanationTexts& texts);

} // namespace nestwise
