// SPDX-License-Identifier: GPL-3.0-or-later
// A main window over scripted services, for the tests of the commands that live on it.
#pragma once

#include "EngineText.h"
#include "PlanState.h"
#include "RecordingPrintSurface.h"
#include "ScriptedDialogs.h"
#include "ScriptedMessageBoxes.h"
#include "frmMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <memory>

namespace nestwise::test {

// Opens a real main window on scripted messages, dialogs and a recorded printer, then acts on its
// controls by name. Call open() first: the helpers below it go through the window pointer, which
// is null before open() and after close().
struct MainWindowFixture {
    PlanState ps;
    ScriptedMessageBoxes messages;
    RecordingPrintSurface recorder;
    ScriptedDialogs dialogs;
    std::unique_ptr<Services> services;
    // Declared after what it is built from, so destruction removes the window first.
    std::unique_ptr<frmMain> window;
    int programEnds = 0;

    void open(PrintSurface* printer = nullptr) {
        messages.clear();
        dialogs.clear();
        programEnds = 0;
        // Without a printer of the test's own, printing goes to the recorder.
        services.reset(new Services{messages, printer ? *printer : recorder, dialogs.factory()});
        window = std::make_unique<frmMain>(ps, *services);
        window->setEndProgram([this] { ++programEnds; });
        window->show();
    }
    void close() { window.reset(); }

    QLineEdit* box(Box b) const { return window->box(b); }
    QComboBox* combo(Combo c) const { return window->combo(c); }
    void set(Box b, const QString& text) { box(b)->setText(text); }
    void choose(Combo c, const QString& text) {
        // A text not in the list gives -1, which leaves nothing selected.
        combo(c)->setCurrentIndex(combo(c)->findText(text));
    }
    void trigger(const char* action) { window->action(QString::fromLatin1(action))->trigger(); }
};

} // namespace nestwise::test
