// SPDX-License-Identifier: GPL-3.0-or-later
// Values for a spreadsheet, saved as the person chooses: a CSV file or an Excel workbook. The
// save dialog offers both; the kind is the one a typed ".csv" or ".xlsx" names, otherwise the
// filter chosen in the dialog. A workbook is saved like every other file of the program: it is
// made completely in a private folder (beside the target where it can be), checked to be
// whole, then replaces the target in one step, so a failed save leaves the previous file as it
// was and reports the program's file error.
#pragma once

#include "FileErrors.h"
#include "Workbook.h"

#include <optional>

namespace nestwise {

class CommonDialog;

enum class SheetFormat { Csv, Workbook };

// The save dialog's filter: CSV first, the workbook second.
inline const QString kSheetFilter = QStringLiteral("CSV files|*.csv|Excel workbooks|*.xlsx");

SheetFormat chosenSheetFormat(const CommonDialog& dialog);
QString sheetExtension(SheetFormat format); // ".csv" or ".xlsx"

// A workbook that could not be made whole is error 61 and replaces nothing. `other` says what
// becomes of a name that is no regular file, as for saveFileAtomically.
std::optional<FileError> saveWorkbookAtomically(const QString& path, const WorkbookSheet& sheet,
                                                NotAFile other = NotAFile::Refuse);

} // namespace nestwise
