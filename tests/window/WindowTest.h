// SPDX-License-Identifier: GPL-3.0-or-later
// The one base class of the window tests: a main window over scripted services, built afresh
// for every test function and checked after it. cleanup() always verifies that every scripted
// answer was used, that no dialog or question came unexpected, and that no message box opened
// inside another, so no window test can forget to.
//
//     class BudgetWindowTest : public WindowTest {
//         Q_OBJECT
//         void install(frmMain& main) override { installBudgets(main.site()); }
//     private Q_SLOTS:
//         void someBehaviour() { ... main->action(...)->trigger(); ... }
//     };
//
// A test class does not declare init() or cleanup() itself; it overrides the hooks below.
#pragma once

#include "EngineText.h"
#include "PlanState.h"
#include "RecordingPrintSurface.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "frmMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QObject>
#include <QtTest>

#include <memory>

namespace nestwise::test {

class WindowTest : public QObject {
    Q_OBJECT

protected:
    // Installs the windows of the subsystem under test on a main window just made.
    virtual void install(frmMain&) {}
    // Runs at the start of init(), before the main window is made.
    virtual void beforeEach() {}
    // Runs at the end of cleanup(), after the checks and after the main window is gone.
    virtual void afterEach() {}
    // The print surface init() gives the services; the recording one unless overridden.
    virtual PrintSurface& printSurface() { return printer; }

    // Makes the main window again over new services: over the given print surface and dialog
    // objects (the scripted ones by default), with install() run, shown and active. The plan
    // state and the scripts stay as they are.
    void startMain(PrintSurface* surface = nullptr, DialogFactory makeDialog = {});

    QLineEdit* box(Box b) const { return main->box(b); }
    QComboBox* combo(Combo c) const { return main->combo(c); }
    void set(Box b, const QString& text) { box(b)->setText(text); }
    void choose(Combo c, const QString& text) {
        combo(c)->setCurrentIndex(combo(c)->findText(text));
    }
    void trigger(const char* action) { main->action(QString::fromLatin1(action))->trigger(); }
    // Puts the focus on target, a control of window or the window itself with nothing inside
    // it focused, and presses F1 there, as a person asking for help on it does.
    static void pressF1On(QWidget* window, QWidget* target);
    // A widget's place in a window: the object names (or class and index) from the window down,
    // so that two runs can compare the same control.
    static QString pathOf(const QWidget* w, const QWidget* window);
    // What the widget paints now, as one number to compare.
    static QString pixelsOf(QWidget* w);
    // A Fully Taxed plan of every kind of year, the one the desktop-wide checks walk the windows
    // with (every schedule form and graph has figures to show).
    void enterFullyTaxedPlan();

    PlanState ps;
    ScriptedMessageBoxes messages;
    RecordingPrintSurface printer;
    ScriptedDialogs dialogs;
    std::unique_ptr<Services> services;
    std::unique_ptr<frmMain> main;
    // How often the main window ended the program (tests put their own ending in place).
    int programEnds = 0;

private Q_SLOTS:
    void init();
    void cleanup();
};

} // namespace nestwise::test
