// SPDX-License-Identifier: GPL-3.0-or-later
// Qt's file and print dialogs behind a window's common-dialog object.
#include "QtCommonDialog.h"

#include "DialogOutcome.h"
#include "QtPrintSurface.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPrintDialog>
#include <QRegularExpression>

#include <algorithm>

namespace nestwise {

// Reads the parts in pairs, description then patterns. An empty filter gives an empty result, and
// a trailing '|' as in "CSV|*.csv|" leaves an empty unpaired part that adds no filter.
QString qtNameFilters(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        if (i + 1 >= parts.size()) {
            // A description without patterns: Qt shows it and matches every file.
            if (!description.isEmpty()) filters << description;
            break;
        }
        const QStringList patterns =
            parts[i + 1].split(QRegularExpression(QStringLiteral("[;\\s]+")), Qt::SkipEmptyParts);
        const QString list = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // The comparison uses the rebuilt list, so "CSV (*.csv)|*.csv" matches "(*.csv)" and stays
        // as it is, while "CSV|*.csv" gets the list appended.
        if (description.endsWith(list))
            filters << description;
        else if (description.isEmpty())
            filters << list;
        else
            filters << description + QLatin1Char(' ') + list;
    }
    return filters.join(QStringLiteral(";;"));
}

void setUpFileDialog(QFileDialog& dialog, const CommonDialog& settings, bool save) {
    dialog.setWindowTitle(settings.DialogTitle);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    const QString filters = qtNameFilters(settings.Filter);
    if (!filters.isEmpty()) {
        const QStringList list = filters.split(QStringLiteral(";;"));
        dialog.setNameFilters(list);
        // FilterIndex counts from 1 and the list from 0, so 2 selects list[1]. An index of 1 or
        // one out of range leaves the dialog on its first filter.
        if (settings.FilterIndex > 1 && settings.FilterIndex <= list.size())
            dialog.selectNameFilter(list[settings.FilterIndex - 1]);
    }
    // The dialog opens where the last chosen file lives.
    if (!settings.FileName.isEmpty()) dialog.selectFile(settings.FileName);
}

void takeChosenFilter(const QFileDialog& dialog, CommonDialog& settings) {
    // indexOf() gives -1 when the selected filter is not in the list, for instance when no filters
    // were set; FilterIndex then keeps its value.
    const qsizetype filter = dialog.nameFilters().indexOf(dialog.selectedNameFilter());
    if (filter >= 0) settings.FilterIndex = static_cast<int>(filter) + 1;
}

void applyPrintFlags(QPrintDialog& dialog, int flags) {
    // Qt offers no selection unless asked, so the option is on only when it is also chosen.
    const bool chooseSelection =
        (flags & PrintFlag::kSelectionChosen) != 0 && (flags & PrintFlag::kNoSelection) == 0;
    dialog.setOption(QAbstractPrintDialog::PrintSelection, chooseSelection);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange,
                     (flags & PrintFlag::kNoPageNumbers) == 0);
    // When both selection bits are set (flags 5), kNoSelection wins and the range is left alone.
    if (chooseSelection) dialog.setPrintRange(QAbstractPrintDialog::Selection);
}

QtCommonDialog::QtCommonDialog(QWidget* owner, HelpHandler help)
    : m_owner(owner), m_help(std::move(help)) {}

// Both file dialogs run through here, with this object as their settings. A cancel leaves the
// chosen name empty and FilterIndex untouched, and finishFileDialog() turns the name into the
// result.
DialogResult QtCommonDialog::showFileDialog(bool save) {
    QFileDialog dialog(m_owner);
    setUpFileDialog(dialog, *this, save);
    QString chosen;
    if (dialog.exec() == QDialog::Accepted) {
        // value(0) yields an empty string for an empty list, where indexing would be out of
        // bounds.
        chosen = dialog.selectedFiles().value(0);
        takeChosenFilter(dialog, *this);
    }
    return finishFileDialog(*this, chosen);
}

DialogResult QtCommonDialog::ShowSave() {
    return showFileDialog(true);
}

DialogResult QtCommonDialog::ShowOpen() {
    return showFileDialog(false);
}

DialogResult QtCommonDialog::ShowPrinter(PrintSurface& surface) {
    auto* qtSurface = dynamic_cast<QtPrintSurface*>(&surface);
    if (!qtSurface) return DialogResult::Cancelled;
    QPrinter& printer = qtSurface->printer();
    printer.setCopyCount(std::max(Copies, 1));
    // The printer is shared by every window. Printing to a file offers a name of this window's
    // own, in the folder last chosen: the file another window printed to is never offered, so
    // printing here cannot overwrite it unasked.
    const QString title = m_owner ? m_owner->window()->windowTitle().simplified() : QString();
    if (!title.isEmpty() && printer.docName() != title) {
        if (!printer.docName().isEmpty() && !printer.outputFileName().isEmpty()) {
            QString name = title;
            name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9 ._-]")));
            name = name.simplified();
            if (name.isEmpty()) name = QStringLiteral("Nestwise");
            printer.setOutputFileName(
                QFileInfo(printer.outputFileName()).dir().filePath(name + QStringLiteral(".pdf")));
        }
        printer.setDocName(title);
    }
    // The print dialog keeps Qt's own title: DialogTitle belongs to the file dialogs, and a
    // save's "Select folder and name…" over a print dialog would mislead.
    QPrintDialog dialog(&printer, m_owner);
    applyPrintFlags(dialog, Flags);
    if (dialog.exec() != QDialog::Accepted) return DialogResult::Cancelled;
    Copies = printer.copyCount();
    return DialogResult::Accepted;
}

void QtCommonDialog::ShowHelp() {
    if (m_help) m_help(HelpFile, HelpCommand, HelpContext);
}

std::function<std::unique_ptr<CommonDialog>(QWidget* owner)> qtDialogFactory(HelpHandler help) {
    // The factory keeps its own copy of the handler and gives a copy to each dialog object, so
    // setHelpHandler() on one window's object does not affect the others.
    return [help = std::move(help)](QWidget* owner) -> std::unique_ptr<CommonDialog> {
        return std::make_unique<QtCommonDialog>(owner, help);
    };
}

} // namespace nestwise
