// SPDX-License-Identifier: GPL-3.0-or-later
// The narrow interface through which the engine reaches the main screen: it reads the entry
// texts and selections, writes the result boxes, moves the focus to the entry at fault and
// shows the message of a failed check. The main window implements it over its widgets; tests
// and benchmarks use InMemoryScreen, and so do the runs on a copy of the plan (the monthly
// ledger, the what-if table, the command line).
#pragma once

#include "DepositFrequency.h"

#include <array>
#include <string>
#include <string_view>

namespace nestwise {

struct PlanState;

// The main screen's text boxes, named after their controls.
enum class Box {
    txtBal,
    txtDep,
    txtYDI,
    txtYrs,
    txtInt,
    txtTax,
    txtInf,
    txtRInt,
    txtRTax,
    txtRYrs,
    txtTrueWdr,
    txtEndBal,
    txtTrueWorth,
    txtFxdWdr,
    txtVarWdr,
};
inline constexpr int kBoxCount = 15;

// The main screen's drop-down lists.
enum class Combo { comType, comFreq };
inline constexpr int kComboCount = 2;

// The control name of a box or list, as its widget's objectName.
std::string_view boxName(Box box);
std::string_view comboName(Combo combo);

// Entry boxes are the ones whose change counts as a change of the estimates: the eleven
// estimate entries and the buying-power box. The four locked result boxes are not.
constexpr bool isEntryBox(Box box) {
    return box != Box::txtEndBal && box != Box::txtTrueWorth && box != Box::txtFxdWdr &&
           box != Box::txtVarWdr;
}

// The eleven estimate entries and the buying-power box, in the order of the estimates file.
inline constexpr std::array<Box, 11> kEntryBoxes = {
    Box::txtBal, Box::txtDep,  Box::txtYDI,  Box::txtYrs,  Box::txtInt,    Box::txtTax,
    Box::txtInf, Box::txtRInt, Box::txtRTax, Box::txtRYrs, Box::txtTrueWdr};

// The boxes that show results, emptied whenever the estimates are replaced. The buying-power
// box is one of them although the deposit solver also reads it as an entry.
inline constexpr std::array<Box, 5> kResultBoxes = {
    Box::txtEndBal, Box::txtTrueWorth, Box::txtFxdWdr, Box::txtVarWdr, Box::txtTrueWdr};

// The entries a new plan starts with.
struct DefaultEntry {
    Box box;
    std::string_view text;
};
inline constexpr std::array<DefaultEntry, 5> kDefaultEntryTexts = {{{Box::txtInt, "11"},
                                                                    {Box::txtRInt, "7"},
                                                                    {Box::txtInf, "3"},
                                                                    {Box::txtYDI, "4"},
                                                                    {Box::txtRTax, "30"}}};
// The default entry of a box, or "" when it starts empty.
constexpr std::string_view defaultEntryText(Box box) {
    for (const DefaultEntry& entry : kDefaultEntryTexts)
        if (entry.box == box) return entry.text;
    return {};
}

// The deposit frequency a plan starts with, and the one a monthly budget sets.
inline constexpr std::string_view kMonthlyFrequency = kDepositFrequencies[kMonthlyRow].text;

class MainScreenFields {
public:
    virtual ~MainScreenFields() = default;

    virtual std::string text(Box box) const = 0;
    // Setting a text that differs from the present one runs the box's change handling.
    virtual void setText(Box box, std::string_view text) = 0;
    virtual std::string selectedText(Combo combo) const = 0;
    // Selects the item with this text, as the person would: a change of the selection runs the
    // change reaction. Choosing a plan type always runs the plan-type switch, even when that
    // type was selected already (reading an estimates file relies on this).
    virtual void select(Combo combo, std::string_view text) = 0;
    // False while the box is switched off (a tax box the plan type does not use).
    virtual bool isEnabled(Box box) const = 0;
    virtual void setFocus(Box box) = 0;
    // Shows the message in a plain message box and returns once it is closed.
    virtual void showPrompt(const std::string& message) = 0;
};

// Shows Prompt through the screen (the program's ShowPrompt).
void ShowPrompt(const PlanState& ps, MainScreenFields& screen);
// How a failed check of the engine ends: Prompt is shown and the focus goes to the entry at
// fault.
void FailCheck(const PlanState& ps, MainScreenFields& screen, Box focus);

// Sets a box's text as the engine's own edit: the box's change handling runs, but the
// estimates do not count as changed by it, so EstChanged keeps its value.
void SetTextKeepingEstChanged(PlanState& ps, MainScreenFields& screen, Box box,
                              std::string_view text);

// The main screen in memory, for tests and benchmarks: it behaves like the real window as far
// as the engine can tell, running the same change reaction, and records what it was asked to
// show and where the focus went.
class InMemoryScreen : public MainScreenFields {
public:
    explicit InMemoryScreen(PlanState& ps);

    std::string text(Box box) const override;
    void setText(Box box, std::string_view text) override;
    std::string selectedText(Combo combo) const override;
    void select(Combo combo, std::string_view text) override;
    bool isEnabled(Box box) const override;
    void setFocus(Box box) override;
    void showPrompt(const std::string& message) override;

    // Switches a box on or off, as the plan-type switch of the window does.
    void setEnabled(Box box, bool on) { m_switchedOff[static_cast<int>(box)] = !on; }

    bool hasFocus() const { return m_hasFocus; }
    Box focus() const { return m_focus; }
    const std::string& lastPrompt() const { return m_lastPrompt; }
    int promptCount() const { return m_promptCount; }
    void clearRecord();

private:
    PlanState& m_ps;
    std::array<std::string, kBoxCount> m_texts;
    std::array<std::string, kComboCount> m_selections;
    std::array<bool, kBoxCount> m_switchedOff{};
    bool m_hasFocus = false;
    Box m_focus = Box::txtBal;
    std::string m_lastPrompt;
    int m_promptCount = 0;
};

} // namespace nestwise
