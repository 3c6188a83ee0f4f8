// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveChosenFile.h"

#include "FileNames.h"
#include "PlanState.h"
#include "Services.h"
#include "WorkbookFile.h"

#include <optional>

namespace nestwise {

namespace {

using Writer = std::function<std::optional<FileError>(const QString& path)>;

// The steps every save shares; extension is asked once the dialog has closed, since a sheet's
// kind is the one the person picked there.
bool saveChosen(const SaveSite& site, const SaveRequest& request,
                const std::function<QString()>& extension, const Writer& write) {
    CommonDialog& dialog = site.dialog;
    // The settings are written before each showing because the dialog object belongs to the window
    // and may still hold those of another command.
    dialog.CancelError = request.cancelIsError;
    dialog.DialogTitle = request.title;
    dialog.Filter = request.filter;
    if (dialog.ShowSave() == DialogResult::Cancelled && request.cancelIsError) return false;
    // Recorded before the checks below, so a command stopped by an empty or reserved name still
    // leaves the dialog's name here.
    if (request.recordFileName) site.ps.FileName = dialog.FileName.toStdString();
    if (dialog.FileName.isEmpty()) {
        site.messages.message(site.parent, QString::fromLatin1(kNoFileName));
        return false;
    }
    const QString path = chosenFileName(dialog.FileName, extension());
    // An empty reservedName must be skipped, since every path ends with the empty string. Only the
    // ending is compared: a reserved "a.txt" would also refuse "data.txt".
    if (!request.reservedName.isEmpty() &&
        path.endsWith(request.reservedName, Qt::CaseInsensitive)) {
        site.messages.message(site.parent, request.reservedMessage);
        return false;
    }
    if (request.recordFileName) site.ps.FileName = path.toStdString();
    site.ps.Prompt.clear();
    const std::optional<FileError> error = write(path);
    if (request.offerWrittenName) dialog.FileName = error ? QString() : path;
    // Comes after FileName was set to the path, because the report empties it again.
    if (error) reportFileError(site.ps, site.messages, site.parent, *error);
    return !error;
}

// Copies the text with its explicit length, so zero bytes inside it are kept.
QByteArray bytesOf(std::string_view text) {
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void reportFileError(PlanState& ps, MessageBoxes& messages, QWidget* parent,
                     const FileError& error) {
    // FileName is emptied below even for a command that did not ask to record it.
    ps.Prompt = errorReport(error).toStdString();
    messages.message(parent, QString::fromStdString(ps.Prompt));
    ps.FileName.clear();
}

bool saveChosenFile(const SaveSite& site, const SaveRequest& request,
                    const std::function<QByteArray()>& bytes) {
    return saveChosen(
        site, request, [&] { return request.extension; },
        [&](const QString& path) {
            // bytes() is called only here, inside the writer, so a cancel or a refusal never makes
            // them.
            return request.append ? appendToFile(path, bytes()) : saveFileAtomically(path, bytes());
        });
}

bool saveChosenFile(const SaveSite& site, const SaveRequest& request, const QByteArray& bytes) {
    // The explicit std::function selects the overload above. Capturing by reference is enough, as
    // the save finishes before this returns.
    return saveChosenFile(site, request, std::function<QByteArray()>([&] { return bytes; }));
}

bool saveChosenFile(const SaveSite& site, const SaveRequest& request, std::string_view bytes) {
    return saveChosenFile(site, request, bytesOf(bytes));
}

bool saveChosenSheet(const SaveSite& site, SaveRequest request,
                     const std::function<std::string()>& csv,
                     const std::function<WorkbookSheet()>& workbook) {
    // The request is taken by value, so the caller's own filter stays as it was.
    request.filter = kSheetFilter;
    return saveChosen(
        site, request, [&] { return sheetExtension(chosenSheetFormat(site.dialog)); },
        [&](const QString& path) {
            // Reads the same dialog as the extension did, with no showing in between, so the
            // contents match the name's ending.
            if (chosenSheetFormat(site.dialog) == SheetFormat::Workbook)
                return saveWorkbookAtomically(path, workbook());
            return saveFileAtomically(path, bytesOf(csv()));
        });
}

} // namespace nestwise
