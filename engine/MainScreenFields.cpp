// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainScreenFields.h"

#include "PlanState.h"

namespace nestwise {

namespace {
// Maps boxes and lists to their control names, reports failed checks for the engine, and keeps a
// whole screen in memory. Box and Combo values serve as array indexes throughout, so these names
// must stand in the order of the enums. A changed entry text or selection in InMemoryScreen calls
// OnEstimateChanged on the PlanState it was built with, so that plan must outlive the screen.
constexpr std::array<std::string_view, kBoxCount> kBoxNames = {
    "txtBal",     "txtDep",    "txtYDI",       "txtYrs",    "txtInt",
    "txtTax",     "txtInf",    "txtRInt",      "txtRTax",   "txtRYrs",
    "txtTrueWdr", "txtEndBal", "txtTrueWorth", "txtFxdWdr", "txtVarWdr"};
constexpr std::array<std::string_view, kComboCount> kComboNames = {"comType", "comFreq"};
} // namespace

std::string_view boxName(Box box) {
    return kBoxNames[static_cast<int>(box)];
}
std::string_view comboName(Combo combo) {
    return kComboNames[static_cast<int>(combo)];
}

void ShowPrompt(const PlanState& ps, MainScreenFields& screen) {
    screen.showPrompt(ps.Prompt);
}

void FailCheck(const PlanState& ps, MainScreenFields& screen, Box focus) {
    ShowPrompt(ps, screen);
    screen.setFocus(focus);
}

void SetTextKeepingEstChanged(PlanState& ps, MainScreenFields& screen, Box box,
                              std::string_view text) {
    // setText can reach OnEstimateChanged, so the flag is saved first and put back whether it was
    // true or false. Nothing else is restored.
    const bool kept = ps.EstChanged;
    screen.setText(box, text);
    ps.EstChanged = kept;
}

InMemoryScreen::InMemoryScreen(PlanState& ps) : m_ps(ps) {
    // The start-up selections of the main window; like there, they set no flag.
    m_selections[static_cast<int>(Combo::comType)] = std::string(kTaxDeferred);
    m_selections[static_cast<int>(Combo::comFreq)] = std::string(kMonthlyFrequency);
}

std::string InMemoryScreen::text(Box box) const {
    return m_texts[static_cast<int>(box)];
}

void InMemoryScreen::setText(Box box, std::string_view text) {
    std::string& slot = m_texts[static_cast<int>(box)];
    // Writing the same text again is no change and runs no reaction. Result boxes store their text
    // without one.
    if (slot == text) return;
    slot.assign(text);
    if (isEntryBox(box)) OnEstimateChanged(m_ps);
}

std::string InMemoryScreen::selectedText(Combo combo) const {
    return m_selections[static_cast<int>(combo)];
}

bool InMemoryScreen::isEnabled(Box box) const {
    return !m_switchedOff[static_cast<int>(box)];
}

void InMemoryScreen::select(Combo combo, std::string_view text) {
    std::string& slot = m_selections[static_cast<int>(combo)];
    if (slot == text) return;
    slot.assign(text);
    OnEstimateChanged(m_ps);
}

void InMemoryScreen::setFocus(Box box) {
    m_hasFocus = true;
    m_focus = box;
}

void InMemoryScreen::showPrompt(const std::string& message) {
    m_lastPrompt = message;
    ++m_promptCount;
}

// Resets the recorded focus and prompts only; texts, selections and switched-off boxes stay.
void InMemoryScreen::clearRecord() {
    m_hasFocus = false;
    m_focus = Box::txtBal;
    m_lastPrompt.clear();
    m_promptCount = 0;
}

} // namespace nestwise
