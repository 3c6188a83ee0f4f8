// SPDX-License-Identifier: GPL-3.0-or-later
#include "VarianceSchedule.h"

#include "HelpContexts.h"
#include "Parsers.h"

#include <algorithm>
#include <cmath>

namespace nestwise {

namespace {

// Supplies the rules behind the variance forms: a fixed table describing the four of them, the
// checks of what is typed, the copying of steps to and from a plan-state list, and what closing a
// form does to the main screen. A form picks its configuration by kind and passes it back in, so
// one set of functions serves amounts and percentages alike. Each check returns a BoxCheck holding
// either a message or the text a step is made from. On Use, varianceUseRefusal is asked before
// varianceClosed writes the marker, because varianceClosed does not test for conflicts itself.
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
// UTF-8 continuation bytes have the bit pattern 10xxxxxx, so the mask keeps the top two bits and
// compares them with 10. For example 0x82 gives 0x80 and matches, while a lead byte such as 0xC3
// gives 0xC0 and does not.
bool isContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// The order of the pushes is part of the contract: varianceConfig uses the numeric value of the
// kind as the index, so each entry must stand at the position of its own VarianceKind. The
// initializers are positional too, so a field added to VarianceConfig or moved there needs the
// same change in all four entries.
std::vector<VarianceConfig> makeConfigs() {
    std::vector<VarianceConfig> configs;

    // The one entry whose amount flag is true, which sends its value box to checkVarianceAmount.
    // Its load length is 15 where the percentage forms have 8. The list box ends at 3000 + 2985 =
    // 5985 twips, past the form height of 5970, and buildControls widens the window to hold it.
    // The last four labels must stay in the order value head, years head, list head, unit, because
    // buildControls finds them by counting from the end.
    VarianceConfig dep{
        VarianceKind::Deposit,
        "frmDep",
        "Deposit Variance Form",
        "VarDeps",
        &PlanState::DepVarList,
        Box::txtDep,
        true,
        "txtVarDep",
        varmsg::kAmountTooLarge,
        "You must input the number of years for the specified deposit amount.",
        "lstDepsYrs",
        "cmbUseDep",
        "Use values in the calculations.",
        "cmbOnlySaveDep",
        "Save values, but do not use them in the calculations.",
        15,
        {90, 345, 6675, 5970},
        {360, 2760, 1215, 285},
        {1680, 2760, 495, 285},
        {2400, 2760, 735, 255},
        {3360, 3000, 2655, 2985},
        {120, 5040, 1455, 735},
        {1800, 5040, 1455, 735},
        480,
        {
            {"This form is used to vary the deposit amounts for one or more years.",
             {240, 120, 6255, 255}},
            {"If this form is used to vary deposit amounts, you may NOT also input a yearly "
             "deposit increase percentage.  Deposits may be varied by using this form OR by using "
             "Yearly Deposit Increases, but not both.",
             {240, 480, 6255, 615}},
            {"Select the frequency of the deposits on the main screen.  Enter the first year's "
             "deposit amount in the turquoise fields below for the selected deposit frequency.  "
             "Enter the number of years that the deposit will stay at that amount then click on "
             "the add button.  Then enter the remaining deposit amounts and years in the same "
             "manner.  Use the Insert, replace, delete and clear buttons to correct errors.",
             {240, 1200, 6255, 975}},
            {" Deposit Amount", {360, 2520, 1215, 255}},
            {" Number of Years", {1680, 2280, 735, 495}},
            {" Deposit amounts and years entered", {3360, 2520, 2655, 255}},
            {"$", {120, 2760, 255, 255}},
        },
        helpcontext::variance::kDepositForm,
    };
    configs.push_back(dep);

    // With the amount flag false, the value is checked as a percentage, and the "too large" text
    // given here is the message for an overlong entry.
    VarianceConfig ydi{
        VarianceKind::DepositIncrease,
        "frmYDI",
        "Yearly Deposit Increase Variance Form",
        "VarYDIs",
        &PlanState::YdiVarList,
        Box::txtYDI,
        false,
        "txtVarValue",
        "Increase percentage is too large",
        "You must input the number of years for the specified increase percentage.",
        "lstVarData",
        "cmbUseAndSave",
        "Use values in the calculations",
        "cmbOnlySave",
        "Save values, but do not use them in the calculations.",
        8,
        {45, 270, 6585, 6000},
        {120, 2760, 855, 285},
        {1560, 2760, 495, 285},
        {2280, 2760, 735, 255},
        {3240, 3000, 2655, 2985},
        {0, 5160, 1455, 735},
        {1560, 5160, 1455, 735},
        480,
        {
            {"This form is used to vary the percentage that the deposit amounts will increase for "
             "one or more years.",
             {240, 120, 6255, 375}},
            {"If this form is used to vary deposit amounts or if a fixed yearly deposit increase "
             "amount is used on the main screen, you may NOT also vary the deposits using the "
             "Deposit Variance Form..  Deposits may be varied by using one method or the other, "
             "but not both.",
             {240, 600, 6255, 615}},
            {"Enter the first year's deposit increase percentage in the turquoise fields below. "
             "Enter  the number of years that the increase percentage will stay at that amount "
             "then click on the add button.  Then enter the remaining percentages and years in "
             "the same manner.  Use the Insert, Replace, Delete and Clear buttons to correct "
             "errors.",
             {240, 1320, 6255, 855}},
            {" Yearly Deposit         Increase %", {120, 2280, 1095, 375}},
            {" Number of Years", {1560, 2280, 735, 495}},
            {"Yearly deposit increase percentages and the number of years to use each  percentage",
             {3240, 2400, 3255, 495}},
            {"%", {1080, 2760, 255, 255}},
        },
        helpcontext::variance::kDepositIncreaseForm,
    };
    configs.push_back(ydi);

    // This form has two explanatory labels where the deposit forms have three. That does no harm
    // to the column heads, since they are counted back from the unit label and not forward from
    // the first.
    VarianceConfig in{
        VarianceKind::Interest,
        "frmInt",
        "Interest Variance Form",
        "VarInts",
        &PlanState::IntVarList,
        Box::txtInt,
        false,
        "txtVarValue",
        "Interest rate percentage is too large",
        "You must input the number of years for the specified interest rate.",
        "lstVarData",
        "cmbUseAndSave",
        "Use values in the calculations.",
        "cmbOnlySave",
        "Save, but do not use values in the calculations.",
        8,
        {90, 330, 6690, 5355},
        {120, 2040, 855, 285},
        {1560, 2040, 495, 285},
        {2280, 2040, 735, 255},
        {3240, 2040, 2655, 3180},
        {0, 4440, 1455, 735},
        {1560, 4440, 1455, 735},
        480,
        {
            {"This form is used to vary the Interest Rate for one or more years.",
             {120, 0, 6255, 255}},
            {"Enter the first year's interest rate in the turquoise fields below.  Enter the "
             "number of years that the interest rate will stay at that percentage then click on "
             "the add button.  Then enter the remaining percentages and years in the same "
             "manner.  Use the Insert, Replace, Delete and Clear buttons to correct errors.",
             {120, 480, 6255, 855}},
            {" Interest Rate", {0, 1680, 1095, 255}},
            {" Number of Years", {1560, 1560, 735, 495}},
            {"Annual interest rates and the number of years to use each rate",
             {3360, 1560, 2655, 495}},
            {"%", {1080, 2040, 255, 255}},
        },
        helpcontext::variance::kInterestForm,
    };
    configs.push_back(in);

    // The five edit buttons start at 1800 and step by 480, so the last one spans 3720 to 3975 and
    // stays clear of the exit buttons at 4200. A change to the step or the start has to keep that
    // gap.
    VarianceConfig tax{
        VarianceKind::Tax,
        "frmTax",
        "Income Tax Variance Form",
        "VarTaxes",
        &PlanState::TaxVarList,
        Box::txtTax,
        false,
        "txtVarValue",
        "Income tax percentage is too large",
        "You must input the number of years for the specified tax rate.",
        "lstVarData",
        "cmbUseAndSave",
        "Use values in the calculations.",
        "cmbOnlySave",
        "Save, but do not use values in the calculations.",
        8,
        {60, 300, 6465, 5040},
        {120, 1800, 855, 285},
        {1560, 1800, 495, 285},
        {2280, 1800, 735, 255},
        {3240, 1800, 2655, 3180},
        {0, 4200, 1455, 735},
        {1560, 4200, 1455, 735},
        480,
        {
            {"This form is used to vary the income tax rate for one or more years.",
             {120, 0, 6255, 255}},
            {"Enter the first year's tax rate in the turquoise fields below.  Enter the number of "
             "years that the tax rate will stay at that percentage then click on the add button. "
             " Then enter the remaining percentages and years in the same manner.  Use the "
             "Insert, Replace, Delete and Clear buttons to correct errors.",
             {120, 360, 6255, 855}},
            {" Tax Rate", {0, 1440, 1095, 255}},
            {" Number of Years", {1560, 1320, 735, 495}},
            {"Annual income tax rates and the number of years to use each rate",
             {3360, 1320, 2655, 495}},
            {" %", {960, 1800, 255, 255}},
        },
        helpcontext::variance::kTaxForm,
    };
    configs.push_back(tax);
    return configs;
}

} // namespace

const VarianceConfig& varianceConfig(VarianceKind kind) {
    // Built on the first call and never changed afterwards, so the returned reference stays valid
    // until the program ends; VarianceForm relies on this by keeping a reference, not a copy. The
    // index is not range-checked.
    static const std::vector<VarianceConfig> configs = makeConfigs();
    return configs[static_cast<std::size_t>(kind)];
}

// Turns a typed amount into plain digits with an optional period: "$1,250.50" becomes "1250.50".
// Empty text passes with an empty valueText, so a user can leave the box without typing anything.
BoxCheck checkVarianceAmount(std::string_view text) {
    BoxCheck check;
    if (text.empty()) return check;
    // The limit applies to the text as typed, so the dollar sign, commas and period use up room:
    // "$123,456.78" is exactly 11 characters and still fits. An overlong text gets this message
    // even if it also holds letters.
    if (charCount(text) > 11) {
        check.message = varmsg::kAmountTooLarge;
        return check;
    }
    std::string_view rest = text;
    if (rest.front() == '$') rest.remove_prefix(1);
    // Characters left after each position decide whether a period stands where cents begin.
    std::size_t left = charCount(rest);
    for (std::size_t i = 0; i < rest.size(); ++i) {
        const char c = rest[i];
        // A character beyond ASCII is refused at its first byte, so a continuation byte met
        // here belongs to no character: refused like any other that is not part of an amount.
        if (isContinuationByte(c)) {
            check.message = msg::kNotNumeric;
            break;
        }
        // From here on, left is the number of characters after the current one. The count drops
        // before the comma test, so commas count as positions as well.
        --left;
        if (c == ',') continue;
        if (isDigit(c)) {
            check.valueText.push_back(c);
        } else if (c == '.') {
            // In "1250.50" two characters follow the period, so it is kept. In "1250." none
            // follow, and the period is dropped without a message, leaving "1250". In "12.5" one
            // follows, and the text is refused.
            if (left == 2)
                check.valueText.push_back(c);
            else if (left != 0) {
                check.message = msg::kPeriodPlacement;
                break;
            }
        } else {
            check.message = msg::kNotNumeric;
            break;
        }
    }
    // The loop may have collected digits before it met the bad character, as "12" from "12x";
    // clearing them keeps a refused text from carrying a partial amount.
    if (!check.ok()) check.valueText.clear();
    return check;
}

// Accepts digits and periods alone, so a typed "%" or minus sign is refused, and hands the text on
// exactly as typed. The length is tested first, so more than 9 characters gives the form's own
// tooLarge message whatever they are.
BoxCheck checkVariancePercent(std::string_view text, std::string_view tooLarge) {
    BoxCheck check;
    if (text.empty()) return check;
    if (charCount(text) > 9) {
        check.message = tooLarge;
        return check;
    }
    for (char c : text) {
        if (!isDigit(c) && c != '.') {
            check.message = varmsg::kPercentNotNumeric;
            return check;
        }
    }
    check.valueText.assign(text);
    // A caution does not refuse the entry: "0.08" passes with the flag set, and checkLeft then
    // shows a warning. Empty text has already returned above, so it raises no warning.
    check.caution = LeadingNumber(text) < 1;
    return check;
}

BoxCheck checkVarianceValue(const VarianceConfig& config, std::string_view text) {
    return config.amount ? checkVarianceAmount(text) : checkVariancePercent(text, config.tooLarge);
}

BoxCheck checkVarianceYears(std::string_view text) {
    // readYears judges the text first and its message wins. The second test compares its result
    // with the last two characters: "12" gives 12 both ways and passes, while "10." leaves "0.",
    // which reads as 0 and not 10. Empty text skips that comparison.
    BoxCheck check;
    const Parsed years = readYears(text);
    if (!years.ok()) {
        check.message = years.message;
        return check;
    }
    // A step reads its years from its last two characters; a text such as "10." or "5.0"
    // would show one number of years in the list and count as another in the projection.
    if (!text.empty() && LeadingNumber(lastChars(text, 2)) != years.value) {
        check.message = msg::kInvalidYears;
        return check;
    }
    check.valueText.assign(text);
    return check;
}

// Zero years counts as missing, just like an empty box. stepFromBoxes asks this before its other
// checks, so the form's own "number of years" message comes first.
bool varianceYearsMissing(std::string_view text) {
    return text.empty() || LeadingNumber(text) == 0;
}

std::vector<std::string> loadVarianceItems(const VarianceList& list, std::size_t loadLength) {
    std::vector<std::string> items;
    // Steps occupy cells 1 to kMaxSteps; cell 0 is not read. The first cell no longer than
    // loadLength ends the schedule, so with a length of 8 a cell needs at least 9 characters to
    // load, and steps after a gap are not reached.
    for (int cell = 1; cell <= kMaxSteps; ++cell) {
        const std::string& item = list[static_cast<std::size_t>(cell)];
        if (charCount(item) <= loadLength) break;
        items.push_back(item);
    }
    return items;
}

void storeVarianceItems(VarianceList& list, const std::vector<std::string>& items) {
    // Every cell is emptied first so that a shorter schedule leaves nothing of a longer one
    // behind: storing 3 steps over 5 leaves cells 4 and 5 empty, and the next load stops at cell
    // 4. Items beyond kMaxSteps are dropped.
    for (std::string& cell : list)
        cell.clear();
    const std::size_t kept = std::min(items.size(), static_cast<std::size_t>(kMaxSteps));
    for (std::size_t k = 0; k < kept; ++k)
        list[k + 1] = items[k];
}

// An empty result means the schedule may be used. Interest has no condition here and is not
// refused.
std::string_view varianceUseRefusal(const VarianceConfig& config, const MainScreenFields& screen) {
    // The two deposit tests differ on purpose of use: varied deposits conflict with anything in
    // the yearly increase box, a fixed percentage included, whereas varied increases conflict only
    // with the "Varied" marker, since a fixed deposit can still grow each year.
    if (config.kind == VarianceKind::Deposit && !screen.text(Box::txtYDI).empty())
        return msg::kDepositConflict;
    if (config.kind == VarianceKind::DepositIncrease && screen.text(Box::txtDep) == kVaried)
        return msg::kDepositConflict;
    if (config.kind == VarianceKind::Tax && !screen.isEnabled(Box::txtTax))
        return msg::kNoPreRetirementTax;
    return {};
}

// Updates the form's main-screen box and returns the box to focus next, or none to leave the focus
// alone. Any mode other than "use" removes the marker.
std::optional<Box> varianceClosed(const VarianceConfig& config, MainScreenFields& screen,
                                  std::string_view mode) {
    if (mode == "use") {
        screen.setText(config.mainBox, kVaried);
        // After Use the focus moves on past the varied box. Interest goes to the tax box, or to
        // txtInf when the tax box is disabled and could not take the focus; the two deposit forms
        // both go to txtYrs.
        if (config.kind == VarianceKind::Interest)
            return screen.isEnabled(Box::txtTax) ? Box::txtTax : Box::txtInf;
        if (config.kind == VarianceKind::Tax) return Box::txtInf;
        return Box::txtYrs;
    }
    // Read before the text changes, so the answer reflects the box as it was when the form closed.
    const bool enabled = screen.isEnabled(config.mainBox);
    // Only the marker is cleared; a fixed value the user typed into the box stays.
    if (screen.text(config.mainBox) == kVaried) screen.setText(config.mainBox, "");
    // Save returns to the form's own box so that a fixed value can be typed there. With an empty
    // mode, as the close box gives, no box is returned.
    if (mode == "save" && enabled) return config.mainBox;
    return std::nullopt;
}

} // namespace nestwise
