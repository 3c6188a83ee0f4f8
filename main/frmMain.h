// SPDX-License-Identifier: GPL-3.0-or-later
// frmMain: the program's main window, created first and alive for the whole run.
//
// How input flows through it:
//  - Typing into an entry box, or any part of the program setting its text, runs the engine's
//    change reaction (EstChanged and RecalcNeeded become "yes"); so does choosing a plan type
//    or a deposit frequency. Nothing is checked while typing.
//  - Leaving a box for another control of this window (Tab, Shift+Tab or a click) checks the
//    box's text with the entry parsers. A refused text keeps its characters; its message is
//    shown and the focus goes back. A message box, a menu or another window taking the
//    activation runs no check, so one message never leads to another.
//  - Choosing a plan type switches the two tax boxes on or off, keeping what was typed in
//    SavedTax and SavedRTax so that switching back restores it.
//  - F2 and F3 run the engine over this window's boxes through screen(), the engine's field
//    interface; the engine shows its own messages and moves the focus itself. Every other
//    part of the program reaches the boxes through screen() too.
#pragma once

#include "MainScreenFields.h"
#include "MainSite.h"
#include "PlanState.h"
#include "Services.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace nestwise {

class LeaveChecks;
class MainCommands;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(PlanState& ps, Services& services, QWidget* parent = nullptr);
    ~frmMain() override;

    static QString caption();
    // The About box's text: the version line and the notice lines, each ended by LF CR.
    static QString aboutText();

    // The engine's field interface over this window's boxes and lists.
    MainScreenFields& screen() { return m_screen; }
    const MainScreenFields& screen() const { return m_screen; }

    QLineEdit* box(Box box) const { return m_boxes[static_cast<int>(box)]; }
    QComboBox* combo(Combo which) const;
    CommonDialog& fileDialog() { return *m_fileDialog; }
    PlanState& planState() { return m_ps; }
    const PlanState& planState() const { return m_ps; }
    Services& services() { return m_services; }

    // What the windows of the program are installed on.
    MainSite site() { return {m_ps, m_services, m_screen, *this, *m_commands}; }
    // What the main screen's own commands work on.
    MainFileSite fileSite();

    // A menu item by its name, for instance "mnuSavingsReport".
    QAction* action(const QString& name) const;
    // Runs the savings and then the withdrawal projection, as every command that shows
    // results does first; false when a check failed (its message has been shown).
    bool computeResults();

    // A plain message box over the main screen (never one inside another: see Services).
    void message(const QString& text);
    // A Yes/No/Cancel question over the main screen.
    Answer question(const QString& text);

    // Ends the whole program at once, whatever other windows are open. Tests put their own
    // ending in place.
    void endProgram();
    void setEndProgram(std::function<void()> end) { m_endProgram = std::move(end); }

public Q_SLOTS:
    void computeBothProjections(); // F2
    void computeDepositAmount();   // F3

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // The field interface, as a member rather than a base class so that the window's own
    // names (setFocus, for one) keep their Qt meaning.
    class Fields : public MainScreenFields {
    public:
        explicit Fields(frmMain& window) : m_window(window) {}
        std::string text(Box which) const override;
        void setText(Box which, std::string_view text) override;
        std::string selectedText(Combo which) const override;
        void select(Combo which, std::string_view text) override;
        bool isEnabled(Box which) const override;
        void setFocus(Box which) override;
        void showPrompt(const std::string& text) override;

    private:
        frmMain& m_window;
    };

    void buildControls();
    void buildMenus();
    void setTabOrderChain();
    void connectChangeReaction();
    void planTypeSwitch();
    void assignHelpContexts();

    PlanState& m_ps;
    Services& m_services;
    Fields m_screen{*this};
    std::unique_ptr<CommonDialog> m_fileDialog;
    std::array<QLineEdit*, kBoxCount> m_boxes{};
    QComboBox* m_comType = nullptr;
    QComboBox* m_comFreq = nullptr;
    LeaveChecks* m_leaveChecks = nullptr;
    MainCommands* m_commands = nullptr;
    std::function<void()> m_endProgram;
};

} // namespace nestwise
