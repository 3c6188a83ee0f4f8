// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbookFile.h"

#include "FileReading.h"
#include "Services.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace nestwise {

SheetFormat chosenSheetFormat(const CommonDialog& dialog) {
    const QString suffix = QFileInfo(dialog.FileName).suffix();
    if (suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        return SheetFormat::Workbook;
    if (suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0) return SheetFormat::Csv;
    return dialog.FilterIndex == 2 ? SheetFormat::Workbook : SheetFormat::Csv;
}

QString sheetExtension(SheetFormat format) {
    return format == SheetFormat::Workbook ? QStringLiteral(".xlsx") : QStringLiteral(".csv");
}

std::optional<FileError> saveWorkbookAtomically(const QString& path, const WorkbookSheet& sheet) {
    // The library writes to a path; it writes into a private folder, and the bytes then go
    // through the one atomic save, which reports the target's errors by their classic numbers.
    QTemporaryDir folder;
    if (!folder.isValid()) return fileError(75);
    const QString made = folder.filePath(QStringLiteral("values.xlsx"));
    const std::string failed =
        writeWorkbook(made.toStdString(), sheet, folder.path().toStdString());
    if (!failed.empty()) return fileError(57);
    // The workbook was made here a moment ago; the bound is only the reader's rule.
    constexpr qint64 kLargestWorkbook = qint64{1} << 30;
    QByteArray bytes;
    if (auto error = readWholeFile(made, kLargestWorkbook, bytes)) return error;
    return saveFileAtomically(path, bytes);
}

} // namespace nestwise
