// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileErrors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <variant>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

FileError notAFileError(unsigned mode) {
    const char* what = "something other than a file";
    if (S_ISDIR(mode))
        what = "a folder";
    else if (S_ISCHR(mode) || S_ISBLK(mode))
        what = "a device";
    else if (S_ISFIFO(mode))
        what = "a pipe";
    else if (S_ISSOCK(mode))
        what = "a socket";
    return fileError(75, QStringLiteral("Path/File access error: the name is %1, not a file")
                             .arg(QLatin1String(what)));
}

namespace {

enum class Target { Replaceable, WriteInto };

// What a save finds under path, looked at before anything is written: nothing yet or a regular
// file (a link to one included), which it may replace; a device or pipe to write straight into,
// where the caller wants that; otherwise the error that refuses the name. A name that cannot be
// looked at is left to the save itself, which reports it by its classic error.
std::variant<Target, FileError> targetOf(const QString& path, NotAFile other) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        if (errno == ELOOP)
            return fileError(75, QStringLiteral("Path/File access error: the name is a loop of "
                                                "links, not a file"));
        return Target::Replaceable;
    }
    if (S_ISREG(st.st_mode)) return Target::Replaceable;
    if (S_ISDIR(st.st_mode)) return fileError(75);
    if (other == NotAFile::WriteInto && (S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode)))
        return Target::WriteInto;
    return notAFileError(st.st_mode);
}

// Writes every byte into a character device or a pipe, as `>` would; nothing is made or
// replaced. Opening a FIFO waits for its reader, as a shell's redirection does.
std::optional<FileError> writeInto(const QString& path, const QByteArray& bytes) {
    // Without O_CREAT: a name gone in the meantime is an error, not a new file.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return fileErrorFromErrno(errno, path);
    struct stat st {};
    // What was opened is looked at again, in case the name was changed in between.
    if (::fstat(fd, &st) != 0 || !(S_ISCHR(st.st_mode) || S_ISFIFO(st.st_mode))) {
        ::close(fd);
        return fileError(75);
    }
    const char* at = bytes.constData();
    auto left = static_cast<std::size_t>(bytes.size());
    while (left > 0) {
        const ssize_t wrote = ::write(fd, at, left);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) {
            const int err = wrote < 0 ? errno : EIO;
            ::close(fd);
            return fileErrorFromErrno(err, path);
        }
        at += wrote;
        left -= static_cast<std::size_t>(wrote);
    }
    if (::close(fd) != 0 && errno != EINTR) return fileErrorFromErrno(errno, path);
    return std::nullopt;
}

} // namespace

std::optional<FileError> saveFileAtomically(const QString& path, const QByteArray& bytes,
                                            NotAFile other) {
    const auto target = targetOf(path, other);
    if (const FileError* refused = std::get_if<FileError>(&target)) return *refused;
    if (std::get<Target>(target) == Target::WriteInto) return writeInto(path, bytes);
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

std::optional<FileError> appendToFile(const QString& path, const QByteArray& bytes,
                                      NotAFile other) {
    const auto target = targetOf(path, other);
    if (const FileError* refused = std::get_if<FileError>(&target)) return *refused;
    if (std::get<Target>(target) == Target::WriteInto) return writeInto(path, bytes);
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
