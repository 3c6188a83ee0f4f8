// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileCommands.h"

#include "EngineText.h"
#include "EstimatesFile.h"
#include "FileErrors.h"
#include "FileNames.h"
#include "MainScreenFields.h"
#include "MainSite.h"
#include "PlanState.h"
#include "Projections.h"
#include "SaveChosenFile.h"
#include "Services.h"

#include <QFileInfo>
#include <QLineEdit>

#include <optional>
#include <variant>

namespace nestwise {

namespace {

const QString kSaveTitle =
    QStringLiteral("Select folder and name for your retirement planning estimates");
const QString kOpenTitle = QStringLiteral("Select folder and file name to be retrieved");
const QString kFilter = QStringLiteral("Retirement Planning Estimates|*.rpe");
const QString kGiveUpQuestion =
    QStringLiteral("All current entries will be destroyed.\n\rDo you want to save them to a file?");
const QString kExitQuestion = QStringLiteral("Do you want to save your estimates to a file?");
const QString kOverwriteQuestion =
    QStringLiteral("File already exists.  Do you want to overwrite it?");
constexpr const char* kCancelled = "Cancel was selected";

enum class Picked { Name, NoName, Cancelled };

// The save dialog; with a name, FileName holds it after the file-name rule.
Picked askSaveName(const MainFileSite& main) {
    CommonDialog& dialog = main.fileDialog;
    dialog.DialogTitle = kSaveTitle;
    dialog.Filter = kFilter;
    if (dialog.ShowSave() == DialogResult::Cancelled) {
        main.ps.Prompt = kCancelled;
        return Picked::Cancelled;
    }
    if (dialog.FileName.isEmpty()) return Picked::NoName;
    main.ps.FileName = chosenFileName(dialog.FileName, QStringLiteral(".rpe")).toStdString();
    return Picked::Name;
}

// Whether a name chosen in the save dialog may replace an existing file without a word.
enum class Replacing { Silently, AfterAsking };

// Asks for a name and writes the file: true when it was written. AfterAsking puts the
// overwrite question before an existing file is replaced: No shows the dialog again, Cancel
// writes nothing.
bool saveUnderNewName(const MainFileSite& main, Replacing replacing) {
    // The dialog starts on the plan's own file (on no name for a plan that has none): the
    // dialog object is shared with the main screen's other saves, and the name an export
    // left in it is no name for the estimates. Asked again after No, it keeps the name typed.
    main.fileDialog.FileName = QString::fromStdString(main.ps.CurFile);
    for (;;) {
        switch (askSaveName(main)) {
        case Picked::Cancelled:
            return false;
        case Picked::NoName:
            main.message(QString::fromLatin1(kNoFileName));
            return false;
        case Picked::Name:
            break;
        }
        if (replacing == Replacing::Silently ||
            !QFileInfo::exists(QString::fromStdString(main.ps.FileName)))
            break;
        const Answer answer = main.question(kOverwriteQuestion);
        if (answer == Answer::Cancel) return false;
        if (answer == Answer::Yes) break;
    }
    WriteEstimatesFile(main);
    return main.ps.Prompt.empty();
}

void reportFileError(const MainFileSite& main, const FileError& error) {
    reportFileError(main.ps, main.messages, &main.window, error);
}

// Before estimates are given up: false when the person cancels or a wanted save fails. An
// answer No runs onNo first.
template <class OnNo> bool offerToSave(const MainFileSite& main, OnNo onNo) {
    if (!main.ps.EstChanged) return true;
    switch (main.question(kGiveUpQuestion)) {
    case Answer::Cancel:
        return false;
    case Answer::No:
        onNo();
        return true;
    case Answer::Yes:
        // Giving up the estimates must never cost another file: an existing one is replaced
        // only after the same question as Save as.
        return saveUnderNewName(main, Replacing::AfterAsking);
    }
    return false;
}

bool offerToSave(const MainFileSite& main) {
    return offerToSave(main, [] {});
}

} // namespace

void WriteEstimatesFile(const MainFileSite& main) {
    PlanState& ps = main.ps;
    ps.Prompt.clear();
    const QString path = QString::fromStdString(ps.FileName);
    auto bytes = writeEstimates(captureEstimates(ps, main.screen));
    std::optional<FileError> error;
    if (const FileError* refused = std::get_if<FileError>(&bytes))
        error = *refused;
    else
        error = saveFileAtomically(path, std::get<QByteArray>(bytes));
    if (error) {
        reportFileError(main, *error);
        return;
    }
    ps.CurFile = ps.FileName;
}

void fileSave(const MainFileSite& main) {
    PlanState& ps = main.ps;
    if (!ps.CurFile.empty()) {
        ps.FileName = ps.CurFile;
        WriteEstimatesFile(main);
        if (ps.Prompt.empty()) {
            ps.EstChanged = false;
            return;
        }
    }
    if (saveUnderNewName(main, Replacing::Silently)) ps.EstChanged = false;
}

void fileSaveAs(const MainFileSite& main) {
    main.fileDialog.CancelError = true;
    if (saveUnderNewName(main, Replacing::AfterAsking)) main.ps.EstChanged = false;
}

void fileNew(const MainFileSite& main) {
    PlanState& ps = main.ps;
    if (!offerToSave(main)) return;
    ClearEstimates(ps, main.screen);
    // A switched-off tax box stays empty.
    MainScreenFields& screen = main.screen;
    for (const DefaultEntry& entry : kDefaultEntryTexts)
        if (screen.isEnabled(entry.box)) screen.setText(entry.box, entry.text);
    ps.EstChanged = false;
    ps.CurFile.clear();
}

void fileOpen(const MainFileSite& main) {
    PlanState& ps = main.ps;
    // Answered No, the estimates on the screen are given up: a later Save must not write them
    // over the file they came from.
    if (!offerToSave(main, [&ps] { ps.CurFile.clear(); })) return;
    ps.Prompt.clear();
    CommonDialog& dialog = main.fileDialog;
    dialog.DialogTitle = kOpenTitle;
    dialog.Filter = kFilter;
    // The dialog starts on the file the estimates belong to, under its real name: the name
    // typed into an earlier save dialog may lack the extension, and is no file to open.
    dialog.FileName = QString::fromStdString(ps.CurFile);
    if (dialog.ShowOpen() == DialogResult::Cancelled) {
        ps.Prompt = kCancelled;
        return;
    }
    if (dialog.FileName.isEmpty()) return;
    openEstimatesFile(main, dialog.FileName);
}

void openEstimatesFile(const MainFileSite& main, const QString& path) {
    PlanState& ps = main.ps;
    ps.Prompt.clear();
    ps.FileName = path.toStdString();

    // The whole file is read and checked before anything on the screen changes, so a damaged
    // or short file never leaves half of one plan mixed into another.
    auto read = readEstimatesFile(path);
    if (const FileError* error = std::get_if<FileError>(&read))
        return reportFileError(main, *error);
    applyEstimates(ps, main.screen, std::get<Estimates>(read));
}

void fileExit(const MainFileSite& main) {
    PlanState& ps = main.ps;
    if (!ps.EstChanged) return main.endProgram();
    switch (main.question(kExitQuestion)) {
    case Answer::Cancel:
        return;
    case Answer::No:
        return main.endProgram();
    case Answer::Yes:
        if (saveUnderNewName(main, Replacing::AfterAsking)) main.endProgram();
        return;
    }
}

bool fileCloseRequested(const MainFileSite& main) {
    return offerToSave(main);
}

} // namespace nestwise
