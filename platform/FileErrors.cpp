// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace nestwise {

FileError fileError(int number) {
    switch (number) {
    case 6:
        return {6, QStringLiteral("Overflow")};
    case 13:
        return {13, QStringLiteral("Type mismatch")};
    case 52:
        return {52, QStringLiteral("Bad file name or number")};
    case 53:
        return {53, QStringLiteral("File not found")};
    case 57:
        return {57, QStringLiteral("Device I/O error")};
    case 61:
        return {61, QStringLiteral("Disk full")};
    case 62:
        return {62, QStringLiteral("Input past end of file")};
    case 70:
        return {70, QStringLiteral("Permission denied")};
    case 75:
        return {75, QStringLiteral("Path/File access error")};
    case 76:
        return {76, QStringLiteral("Path not found")};
    }
    // Every number the program raises is in the table; one that is not is a slip of the
    // program's own, reported as the general access error rather than with a wrong name.
    Q_ASSERT_X(false, "fileError", "an error number without a description");
    return {75, QStringLiteral("Path/File access error")};
}

FileError fileError(int number, const QString& description) {
    return {number, description};
}

FileError fileErrorFromErrno(int err, const QString& path) {
    switch (err) {
    case ENOENT: {
        const QFileInfo info(path);
        return fileError(info.absoluteDir().exists() ? 53 : 76);
    }
    case ENOTDIR:
        return fileError(76);
    case EACCES:
    case EPERM:
    case EROFS:
        return fileError(70);
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
        return fileError(61);
    case EIO:
        return fileError(57);
    case ENAMETOOLONG:
    case EINVAL:
        return fileError(52);
    default:
        return fileError(75);
    }
}

QString errorReport(const FileError& error) {
    const QString number = error.number >= 0 ? QLatin1Char(' ') + QString::number(error.number)
                                             : QString::number(error.number);
    return QStringLiteral("Error number ") + number + QStringLiteral(" was encountered.") +
           QStringLiteral("\n\rError Message:\n\r") + error.description;
}

// The operating system's error behind a failed file operation. Qt keeps the system's words in
// the device's error string even where errno has been overwritten since, so the words are
// matched back to their number.
FileError lastError(const QFileDevice& file, const QString& path) {
    const int err = errno;
    const QString words = file.errorString();
    for (int candidate :
         {ENOSPC, EFBIG, EDQUOT, EIO, EACCES, EPERM, EROFS, ENOENT, ENOTDIR, EISDIR, ENAMETOOLONG})
        if (words == QString::fromLocal8Bit(std::strerror(candidate)))
            return fileErrorFromErrno(candidate, path);
    if (err != 0) return fileErrorFromErrno(err, path);
    return fileError(75);
}

std::optional<FileError> saveFileAtomically(const QString& path, const QByteArray& bytes) {
    if (QFileInfo(path).isDir()) return fileError(75);
    QSaveFile file(path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly)) return lastError(file, path);
    errno = 0;
    // A short write (a full disk, a size limit) must never be committed: Qt would still put
    // the cut file in the target's place, so every step is checked before the commit.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.size() != bytes.size()) {
        const FileError error = lastError(file, path);
        file.cancelWriting();
        return error;
    }
    errno = 0;
    if (!file.commit()) return lastError(file, path);
    return std::nullopt;
}

std::optional<FileError> appendToFile(const QString& path, const QByteArray& bytes) {
    const bool existed = QFileInfo::exists(path);
    QFile file(path);
    errno = 0;
    // Unbuffered, so that after a failed write no held-back bytes are still on their way to the
    // file while it is cut back.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return lastError(file, path);
    const qint64 before = file.size();
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.size() != before + bytes.size()) {
        const FileError error = lastError(file, path);
        // Take back the part that did go in, so the file is byte for byte as it was; a file
        // this append made goes again.
        file.resize(before);
        file.close();
        if (!existed) QFile::remove(path);
        return error;
    }
    file.close();
    return std::nullopt;
}

} // namespace nestwise
