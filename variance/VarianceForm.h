// SPDX-License-Identifier: GPL-3.0-or-later
// A variance form: frmDep, frmYDI, frmInt or frmTax, one design in four configurations.
//
// How a schedule flows through it:
//  - Opening loads the list box from the form's plan-state list; the list box is the working
//    copy, and the value and years boxes hold only what is being typed.
//  - Leaving the value or years box for another control of the form checks it; a refused text
//    keeps its characters, its message is shown and the focus goes back. A button click whose
//    focus change was refused does not run its command.
//  - Add, Insert, Replace, Delete and Clear change only the list box (the estimates count as
//    changed); no step is ever made from an unchecked box.
//  - Use and Save copy the list box into the plan state and close the form; closing puts the
//    marker "Varied" into the main-screen box (Use) or takes it out (Save, or the close box).
//    The close box refuses while the list box still holds steps.
#pragma once

#include "Captions.h"
#include "LeaveChecks.h"
#include "VarianceSchedule.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace nestwise {

class CommonDialog;
struct Services;

class VarianceForm : public QWidget {
    Q_OBJECT
public:
    // A modeless window owned by the main window (a dialog-type window, so the window manager
    // keeps it above the main screen), destroyed when it closes; the list box is
    // loaded from the plan state, and the form reaches the main screen's boxes through screen.
    VarianceForm(PlanState& ps, Services& services, MainScreenFields& screen, QWidget* mainWindow,
                 VarianceKind kind);
    ~VarianceForm() override;

    const VarianceConfig& config() const { return m_config; }
    QLineEdit* valueBox() const { return m_value; }
    QLineEdit* yearsBox() const { return m_years; }
    QListWidget* listBox() const { return m_list; }
    QPushButton* useButton() const { return m_use; }
    QPushButton* saveButton() const { return m_save; }

    // The steps in the list box, top to bottom.
    std::vector<std::string> items() const;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    QPushButton* makeButton(const char* name, const QString& caption, const TwipsRect& where,
                            bool wrapping, int helpContext, void (VarianceForm::*command)());
    CaptionRoom captionRoom(QPushButton* button, bool wrapping) const;
    // The check of the value or years box as it is left.
    std::optional<Refusal> checkLeft(QWidget* box);
    void message(std::string_view text);

    // The commands of the buttons.
    void add();
    void insert();
    void replace();
    void remove();
    void clear();
    void use();
    void save();
    // The step the entry boxes make, or none (its message shown, the focus moved).
    std::optional<std::string> stepFromBoxes();
    int selectedRow() const;
    void leave(std::string_view mode);

    QWidget* m_mainWindow;
    MainScreenFields& m_screen;
    PlanState& m_ps;
    Services& m_services;
    const VarianceConfig& m_config;
    std::unique_ptr<CommonDialog> m_dialog;

    QLineEdit* m_value = nullptr;
    QLineEdit* m_years = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_use = nullptr;
    QPushButton* m_save = nullptr;
    std::vector<QPushButton*> m_buttons;

    // Checks the value and years boxes as they are left; a button click that a refusal
    // answered does not run.
    LeaveChecks* m_leaveChecks = nullptr;
    // Set by this form's own Use or Save just before it closes itself.
    bool m_leaving = false;
};

} // namespace nestwise
