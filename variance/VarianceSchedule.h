// SPDX-License-Identifier: GPL-3.0-or-later
// The schedules behind the four variance forms, as texts and numbers: what each form is (its
// names, words and places), the one format of a schedule step, the checks of the value and
// years boxes, and the passage of steps between a form's list and the plan state. The forms
// bind these to their widgets; nothing here needs a window.
#pragma once

#include "MainScreenFields.h"
#include "Messages.h"
#include "PlanState.h"
#include "Twips.h"
#include "VarianceStep.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nestwise {

// The four estimates that may vary year by year, one form each.
enum class VarianceKind { Deposit, DepositIncrease, Interest, Tax };
inline constexpr VarianceKind kVarianceKinds[] = {VarianceKind::Deposit,
                                                  VarianceKind::DepositIncrease,
                                                  VarianceKind::Interest, VarianceKind::Tax};

struct VarianceLabel {
    std::string_view text;
    TwipsRect place;
};

// Everything that tells one form from the others.
struct VarianceConfig {
    VarianceKind kind;
    std::string_view formName; // frmDep, frmYDI, frmInt, frmTax
    std::string_view caption;
    std::string_view menuItem; // the "&Variable Entries" item that opens it
    VarianceList PlanState::*planList;
    Box mainBox; // the main-screen box that reads "Varied" while the schedule is in use
    bool amount; // the value box takes dollars (the amount check), else percent
    std::string_view valueBoxName;
    std::string_view tooLarge;
    std::string_view yearsMissing;
    std::string_view listName;
    std::string_view useName, useCaption;
    std::string_view saveName, saveCaption;
    std::size_t loadLength; // loading takes cells longer than this
    TwipsRect form, valueBox, yearsBox, editButtons, listBox, useButton, saveButton;
    int editButtonStep;                // twips between the tops of two edit buttons
    std::vector<VarianceLabel> labels; // top to bottom; the "$" or "%" beside the value box last
    int helpBase; // help context of the form; its boxes and exit buttons follow it
};

const VarianceConfig& varianceConfig(VarianceKind kind);

// The most steps a plan-state list holds. (A step's format is in VarianceStep.h.)
inline constexpr int kMaxSteps = kMaxYears;

// The program's words on the variance forms, beside those they share with the main screen's
// checks (msg::, in the engine).
namespace varmsg {
inline constexpr std::string_view kAmountTooLarge = "Deposit amount is too large";
inline constexpr std::string_view kPercentNotNumeric = "Percentage is not numeric.";
inline constexpr std::string_view kBelowOnePercent =
    "Caution: you are entering less than 1%.  Be sure to use correct format. (eg.  5% is entered "
    "as 5)";
inline constexpr std::string_view kNoInsertPlace =
    "No selection made to determine where to insert.";
inline constexpr std::string_view kNoReplaceItem = "No item selected to replace";
inline constexpr std::string_view kNoDeleteItem = "No items selected";
inline constexpr std::string_view kNothingToUse =
    "No list items to Use.  Exit by clicking on upper right X.";
inline constexpr std::string_view kNothingToSave =
    "No list items to save.  Exit by clicking on upper right X.";
inline constexpr std::string_view kExitByButtons =
    "Exit screen by clicking on one of the two commands at bottom of the screen.";
inline constexpr std::string_view kScheduleFull = "A schedule holds at most 99 steps.";
} // namespace varmsg

// The check of a box as it is left: a refusal's message, or none.
struct BoxCheck {
    std::string_view message; // empty when the text passes
    std::string valueText;    // what a step takes from the value box when it passes
    bool caution = false;     // passes, but below 1 %: a warning worth showing
    bool ok() const { return message.empty(); }
};

// frmDep's value box: "$" first if at all, commas skipped, a period only before exactly two
// characters or at the very end (where it is dropped), at most 11 characters in all.
BoxCheck checkVarianceAmount(std::string_view text);
// The percentage forms' value box: digits and periods only, at most 9 characters; below 1 %
// passes with a caution.
BoxCheck checkVariancePercent(std::string_view text, std::string_view tooLarge);
// The value box of the form.
BoxCheck checkVarianceValue(const VarianceConfig& config, std::string_view text);
// Every form's years box: whole years 0 to 99, as a schedule step will read them back.
BoxCheck checkVarianceYears(std::string_view text);
// The edit commands' own test: no step is made for no years.
bool varianceYearsMissing(std::string_view text);

// A form's list as the plan state holds it: cells 1.. for as long as they are longer than the
// form's load length, at most 99.
std::vector<std::string> loadVarianceItems(const VarianceList& list, std::size_t loadLength);
// Empties all 99 cells, then writes the steps into cells 1, 2, … (at most 99 are kept).
void storeVarianceItems(VarianceList& list, const std::vector<std::string>& items);

// The refusal of a form's Use, or "" when the schedule may be put to use: deposits vary by the
// deposit schedule or by the yearly increase, never by both, and a tax schedule needs a plan
// with a pre-retirement tax (the plan type may have changed while the form was open).
std::string_view varianceUseRefusal(const VarianceConfig& config, const MainScreenFields& screen);

// How a form leaves the main screen as it closes: after Use ("use") the form's main-screen box
// reads "Varied"; after Save ("save") or the close box ("") it no longer does. The result is
// the main-screen box that takes the focus, if any.
std::optional<Box> varianceClosed(const VarianceConfig& config, MainScreenFields& screen,
                                  std::string_view mode);

} // namespace nestwise
