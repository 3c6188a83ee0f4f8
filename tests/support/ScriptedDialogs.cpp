// SPDX-License-Identifier: GPL-3.0-or-later
// The scripted common dialogs of window tests.
#include "ScriptedDialogs.h"

#include "DialogOutcome.h"

#include <QtDebug>

namespace nestwise::test {

namespace {

// Words a queued answer for the messages of take() and unused(). The order of the tests matters:
// cancelled, printer and keepsItsName answers are queued with an empty path, so they must return
// before the last line appends it.
QString describePlanned(const ScriptedDialogs::Planned& planned) {
    const QString kind = dialogKindName(planned.kind);
    if (!planned.accepted) return kind + QStringLiteral(" dialog is cancelled");
    if (planned.kind == DialogKind::Printer) return kind + QStringLiteral(" dialog is accepted");
    if (planned.keepsItsName) return kind + QStringLiteral(" dialog is accepted on its name");
    return kind + QStringLiteral(" dialog returns ") + planned.path;
}

} // namespace

QString dialogKindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::Save:
        return QStringLiteral("save");
    case DialogKind::Open:
        return QStringLiteral("open");
    case DialogKind::Printer:
        return QStringLiteral("print");
    }
    return {};
}

// All kinds share one queue and are used up in the order queued. A filterIndex of 0 or less leaves
// the dialog's own FilterIndex as the window set it.
void ScriptedDialogs::nextSaveReturns(const QString& path, int filterIndex) {
    m_queue.push_back({DialogKind::Save, true, path, filterIndex});
}

void ScriptedDialogs::nextOpenReturns(const QString& path) {
    m_queue.push_back({DialogKind::Open, true, path});
}

// The path stays empty; the last field makes showFile() answer with the FileName the window has
// already put in the dialog.
void ScriptedDialogs::nextSaveAcceptsItsName() {
    m_queue.push_back({DialogKind::Save, true, {}, 0, true});
}

void ScriptedDialogs::nextSaveCancelled() {
    m_queue.push_back({DialogKind::Save, false, {}});
}

void ScriptedDialogs::nextOpenCancelled() {
    m_queue.push_back({DialogKind::Open, false, {}});
}

void ScriptedDialogs::nextPrintCancelled() {
    m_queue.push_back({DialogKind::Printer, false, {}});
}

void ScriptedDialogs::nextPrintAccepted() {
    m_queue.push_back({DialogKind::Printer, true, {}});
}

QStringList ScriptedDialogs::unused() const {
    QStringList list;
    for (const Planned& planned : m_queue)
        list << QStringLiteral("unused answer: next ") + describePlanned(planned);
    return list;
}

// Empty when each dialog shown met its answer and no answer is left over, so a test can compare it
// with an empty string.
QString ScriptedDialogs::report() const {
    return (m_unexpected + unused()).join(QLatin1Char('\n'));
}

void ScriptedDialogs::clear() {
    m_queue.clear();
    m_shown.clear();
    m_help.clear();
    m_unexpected.clear();
}

// The lambda keeps this, so the script must outlive every call of the returned function.
std::function<std::unique_ptr<CommonDialog>(QWidget* owner)> ScriptedDialogs::factory() {
    return [this](QWidget* owner) -> std::unique_ptr<CommonDialog> {
        return std::make_unique<ScriptedCommonDialog>(*this, owner);
    };
}

// Records the dialog before matching, so unexpected ones are listed as shown too. Only the front
// answer is compared, and a mismatch leaves it queued: with save then open queued, an open dialog
// fails, and both answers still wait.
std::optional<ScriptedDialogs::Planned> ScriptedDialogs::take(const ShownDialog& dialog) {
    m_shown.append(dialog);
    if (!m_queue.empty() && m_queue.front().kind == dialog.kind) {
        Planned planned = m_queue.front();
        m_queue.pop_front();
        return planned;
    }
    QString failure = QStringLiteral("unexpected %1 dialog \"%2\"")
                          .arg(dialogKindName(dialog.kind), dialog.title);
    failure += m_queue.empty() ? QStringLiteral(" (no answer queued)")
                               : QStringLiteral(" (next answer: ") +
                                     describePlanned(m_queue.front()) + QLatin1Char(')');
    qWarning().noquote() << failure;
    m_unexpected << failure;
    return std::nullopt;
}

ScriptedCommonDialog::ScriptedCommonDialog(ScriptedDialogs& script, QWidget* owner)
    : m_script(script), m_owner(owner) {}

// Copies the properties as they stand when the dialog is shown, before an answer changes
// FilterIndex or FileName.
ShownDialog ScriptedCommonDialog::describe(DialogKind kind) const {
    ShownDialog shown;
    shown.kind = kind;
    shown.title = DialogTitle;
    shown.filter = Filter;
    shown.filterIndex = FilterIndex;
    shown.flags = Flags;
    shown.copies = Copies;
    shown.cancelError = CancelError;
    shown.fileName = FileName;
    if (m_owner) shown.ownerName = m_owner->objectName();
    return shown;
}

// The filter is set before finishFileDialog() receives the dialog, so it already sees the chosen
// one.
DialogResult ScriptedCommonDialog::showFile(DialogKind kind) {
    const auto planned = m_script.take(describe(kind));
    // An unexpected dialog ends as the user closing it would.
    if (planned && planned->filterIndex > 0) FilterIndex = planned->filterIndex;
    const QString chosen = planned && planned->keepsItsName ? FileName
                           : planned                        ? planned->path
                                                            : QString();
    // A cancelled answer and a missing one both pass a null string here.
    return finishFileDialog(*this, planned && planned->accepted ? chosen : QString());
}

DialogResult ScriptedCommonDialog::ShowSave() {
    return showFile(DialogKind::Save);
}

DialogResult ScriptedCommonDialog::ShowOpen() {
    return showFile(DialogKind::Open);
}

DialogResult ScriptedCommonDialog::ShowPrinter(PrintSurface&) {
    const auto planned = m_script.take(describe(DialogKind::Printer));
    return planned && planned->accepted ? DialogResult::Accepted : DialogResult::Cancelled;
}

// Help needs no queued answer, so it is recorded and can't count as unexpected.
void ScriptedCommonDialog::ShowHelp() {
    m_script.recordHelp({HelpFile, HelpCommand, HelpContext});
}

} // namespace nestwise::test
