// SPDX-License-Identifier: GPL-3.0-or-later
// File errors as the program reports them, and the thin layer that touches the disk for every
// command that writes a file of its own. A write replaces its target only once the
// whole file is written, so a failed save never destroys the previous file; an append never
// damages what the file already holds; a name that is no regular file (a device, a pipe, a
// socket, a loop of links) is never replaced by a file.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QFileDevice;

namespace nestwise {

// What a save shows when its dialog was closed with no name.
inline constexpr char kNoFileName[] = "No file name entered";

// A classic file-error number with its description in words: 6 Overflow, 13 Type mismatch,
// 52 Bad file name or number, 53 File not found, 57 Device I/O error, 61 Disk full,
// 62 Input past end of file, 70 Permission denied, 75 Path/File access error,
// 76 Path not found.
struct FileError {
    int number = 0;
    QString description;
};

FileError fileError(int number);
// The same with a description that says more than the classic words (for example which line).
FileError fileError(int number, const QString& description);

// The operating system's error of a failed file operation on path, as a classic error.
FileError fileErrorFromErrno(int err, const QString& path);

// The error behind a failed operation on file, at path, as a classic error.
FileError lastError(const QFileDevice& file, const QString& path);

// "Error number  53 was encountered." LF CR "Error Message:" LF CR "File not found": the
// number with the blank a positive number is shown with, so two blanks stand before it.
QString errorReport(const FileError& error);

// Error 75 with what a name that is no regular file really names (a folder, a device, a pipe,
// a socket), from the st_mode of its stat.
FileError notAFileError(unsigned mode);

// What a save does with a name that exists and is no regular file once links are followed.
// Such a name is never replaced by a file of the program's own.
enum class NotAFile {
    // Refused with error 75 and what the name is: the windows, where a person picks a file.
    Refuse,
    // A character device or a pipe (a FIFO, or standard output through /dev/stdout) is written
    // straight into, as a shell's redirection writes; anything else is refused. The command
    // line, where a person naming a device means it.
    WriteInto,
};

// Writes the whole file to a temporary file beside the target, then puts it in the target's
// place. On failure the target is left byte for byte as it was.
std::optional<FileError> saveFileAtomically(const QString& path, const QByteArray& bytes,
                                            NotAFile other = NotAFile::Refuse);

// Adds bytes after the file's present content; a missing file is created. A failed append
// puts the file back as it was: cut to its earlier length, or gone when the append made it.
std::optional<FileError> appendToFile(const QString& path, const QByteArray& bytes,
                                      NotAFile other = NotAFile::Refuse);

// Reading a file in: FileReading.h.

} // namespace nestwise
