// SPDX-License-Identifier: GPL-3.0-or-later
#include "WorkbookFile.h"

#include "FileReading.h"
#include "Services.h"
#include "WorkbookCheck.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>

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

namespace {

// A private folder for the library's files: beside the target where one can be made, so that
// a full temporary folder does not stop a save that the target's disk has room for; otherwise
// (a device's folder, a folder that takes no files) among the system's temporary files.
std::unique_ptr<QTemporaryDir> workingFolder(const QString& path) {
    const QFileInfo target(path);
    if (!target.exists() || target.isFile()) {
        auto beside = std::make_unique<QTemporaryDir>(target.absolutePath() +
                                                      QStringLiteral("/.nestwise-XXXXXX"));
        if (beside->isValid()) return beside;
    }
    return std::make_unique<QTemporaryDir>();
}

} // namespace

std::optional<FileError> saveWorkbookAtomically(const QString& path, const WorkbookSheet& sheet,
                                                NotAFile other) {
    // The library writes to a path; the bytes it made then go through the one atomic save,
    // which reports the target's errors by their classic numbers.
    const std::unique_ptr<QTemporaryDir> folder = workingFolder(path);
    if (!folder->isValid()) return fileError(75);
    const QString made = folder->filePath(QStringLiteral("values.xlsx"));
    // A workbook that ran out of room is a full disk, whether the library noticed (and
    // said why) or not.
    const FileError notWhole =
        fileError(61, QStringLiteral("Disk full: the workbook could not be written whole"));
    int systemError = 0;
    const std::string failed =
        writeWorkbook(made.toStdString(), sheet, folder->path().toStdString(), &systemError);
    if (!failed.empty()) {
        if (fileErrorFromErrno(systemError, made).number == 61) return notWhole;
        // The reason in words: the classic number alone would hide a writer module that could
        // not be loaded, or the library's own account of what failed.
        return fileError(
            57, QStringLiteral("Device I/O error: %1").arg(QString::fromStdString(failed)));
    }
    // The workbook was made here a moment ago; the bound is only the reader's rule.
    constexpr qint64 kLargestWorkbook = qint64{1} << 30;
    QByteArray bytes;
    if (auto error = readWholeFile(made, kLargestWorkbook, bytes)) return error;
    // The library misses short writes of its own working files, so the workbook is judged
    // from its bytes before it may replace anything. Such a write runs short on a full disk or
    // past a file-size limit.
    if (!workbookFault(bytes).isEmpty()) return notWhole;
    return saveFileAtomically(path, bytes, other);
}

} // namespace nestwise
