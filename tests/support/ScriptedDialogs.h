// SPDX-License-Identifier: GPL-3.0-or-later
// Scripted common dialogs for window tests. A test queues the answers of the dialogs it
// expects ("the next save dialog returns /tmp/x/plan", "the next print dialog is cancelled");
// every dialog object the windows make pops the next answer and records how it was set up. A
// dialog that nothing expected is a failure, which the test sees through verifyAllUsed() in its
// cleanup (NESTWISE_VERIFY_SCRIPT).
#pragma once

#include "Services.h"
#include "VerifyScript.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace nestwise::test {

enum class DialogKind { Save, Open, Printer };

QString dialogKindName(DialogKind kind);

// A dialog as it was shown: its kind and the settings the program had given it.
struct ShownDialog {
    DialogKind kind = DialogKind::Save;
    QString title;
    QString filter;
    int filterIndex = 1; // the filter offered first
    int flags = 0;
    int copies = 1;
    bool cancelError = false;
    QString fileName;  // the name a save or open dialog starts on
    QString ownerName; // objectName of the owner window, empty without one
};

struct HelpRequest {
    QString helpFile;
    int command = 0;
    int context = 0;
    friend bool operator==(const HelpRequest&, const HelpRequest&) = default;
};

// Shared by all the dialog objects of a test; it must outlive the windows that use it.
class ScriptedDialogs {
public:
    // filterIndex: the filter the person picks (from 1); 0 leaves the one offered.
    void nextSaveReturns(const QString& path, int filterIndex = 0);
    void nextOpenReturns(const QString& path);
    // The next save dialog is accepted on the name it starts on, as Enter does.
    void nextSaveAcceptsItsName();
    void nextSaveCancelled();
    void nextOpenCancelled();
    void nextPrintCancelled();
    void nextPrintAccepted();

    // Every save, open and print dialog shown, in order, expected or not.
    const QList<ShownDialog>& shown() const { return m_shown; }
    const QList<HelpRequest>& helpRequests() const { return m_help; }
    // One line per dialog that appeared with no answer of its kind next in the queue.
    const QStringList& unexpected() const { return m_unexpected; }
    // The answers still queued, described.
    QStringList unused() const;
    bool verifyAllUsed() const { return m_unexpected.isEmpty() && m_queue.empty(); }
    QString report() const;
    void clear();

    // The Services::makeDialog of a test: every window's dialog object answers from here.
    std::function<std::unique_ptr<CommonDialog>(QWidget* owner)> factory();

    // For the scripted dialog objects: records the dialog, then takes the next answer if it is
    // of this kind. Nothing (a failure is recorded) when the queue is empty or holds another
    // kind next; the queue is left as it was.
    struct Planned {
        DialogKind kind;
        bool accepted;
        QString path;
        int filterIndex = 0;
        bool keepsItsName = false; // accepted on the name the dialog starts on
    };
    std::optional<Planned> take(const ShownDialog& dialog);
    void recordHelp(const HelpRequest& request) { m_help.append(request); }

private:
    std::deque<Planned> m_queue;
    QList<ShownDialog> m_shown;
    QList<HelpRequest> m_help;
    QStringList m_unexpected;
};

// One window's dialog object, answering from the shared script. Save and open follow the
// program's rule for a cancelled dialog (the name is cleared; Cancelled only with CancelError);
// a cancelled print dialog is always Cancelled.
class ScriptedCommonDialog : public CommonDialog {
public:
    ScriptedCommonDialog(ScriptedDialogs& script, QWidget* owner);

    DialogResult ShowSave() override;
    DialogResult ShowOpen() override;
    DialogResult ShowPrinter(PrintSurface& surface) override;
    void ShowHelp() override;

private:
    ShownDialog describe(DialogKind kind) const;
    DialogResult showFile(DialogKind kind);

    ScriptedDialogs& m_script;
    QPointer<QWidget> m_owner;
};

} // namespace nestwise::test
