// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a command saves something under a name the person chooses: the save dialog is
// set up and shown, a dialog closed with no name shows "No file name entered", the name chosen
// gets the command's extension by the file-name rule, Prompt is cleared, the file is written
// (a new file replaces the old one only once it is complete; an append never damages what the
// file held) and a failure shows the program's file error. What differs between the commands
// is written at the call site as the fields of a SaveRequest.
#pragma once

#include "FileErrors.h"
#include "Workbook.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <string>
#include <string_view>

class QWidget;

namespace nestwise {

class CommonDialog;
class MessageBoxes;
struct PlanState;

// The program's report of a failed file operation: Prompt holds the error report, the report
// is shown over parent, and FileName is emptied.
void reportFileError(PlanState& ps, MessageBoxes& messages, QWidget* parent,
                     const FileError& error);

struct SaveRequest {
    QString title{};
    QString filter{};
    QString extension{}; // ".txt": what the file-name rule gives the chosen name
    // True: a cancelled dialog ends the command without a word. False: a cancel comes back as
    // an empty name, which is reported like one.
    bool cancelIsError = true;
    // FileName records the name chosen: the dialog's name as soon as it closes, then the name
    // written (a failed write empties it, as every file error does).
    bool recordFileName = false;
    // A chosen name ending so (in any case) is refused with reservedMessage; nothing is written.
    QString reservedName{};
    QString reservedMessage{};
    // The bytes go after what the file holds; a missing file is created.
    bool append = false;
    // The dialog starts the next time on the file written, under its real name (on nothing
    // after a failure).
    bool offerWrittenName = false;
};

// Where a save happens: the window's dialog object, the plan state (Prompt, FileName), the
// message boxes and the window they are shown over.
struct SaveSite {
    CommonDialog& dialog;
    PlanState& ps;
    MessageBoxes& messages;
    QWidget* parent;
};

// Each is true when the file was written; false after a cancel, a refusal or a failure (which
// has been shown).
bool saveChosenFile(const SaveSite& site, const SaveRequest& request, const QByteArray& bytes);
bool saveChosenFile(const SaveSite& site, const SaveRequest& request, std::string_view bytes);
// The bytes are made only once a name has been chosen.
bool saveChosenFile(const SaveSite& site, const SaveRequest& request,
                    const std::function<QByteArray()>& bytes);

// Values for a spreadsheet: the dialog offers the CSV file and the workbook (the request's
// filter and extension are those of the sheet kinds); only the kind chosen is made.
bool saveChosenSheet(const SaveSite& site, SaveRequest request,
                     const std::function<std::string()>& csv,
                     const std::function<WorkbookSheet()>& workbook);

} // namespace nestwise
