// SPDX-License-Identifier: GPL-3.0-or-later
// The one way the program takes a file in. Only a regular file is opened: a device (which may
// never end), a pipe (which may never deliver) or a folder is refused before it is read, and
// opening never waits. Nothing is read beyond what the reader can use: a whole file only up to
// a size, a file of lines one line at a time, each line only up to a length. So no file, however
// large or strange, can take the program's memory or stop its window.
#pragma once

#include "FileErrors.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

class QIODevice;

namespace nestwise {

// Opens path for reading when it names a regular file (a link to one included), without ever
// waiting on it. Anything else gives error 75 with what the name really is; a missing, locked
// or unreadable file gives its classic error.
std::optional<FileError> openForReading(const QString& path, QFile& file);

// Reads a whole regular file of at most maxBytes; a larger one is refused with error 6 and
// nothing read beyond the limit.
std::optional<FileError> readWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes);

// One line read from a device a line at a time.
struct BoundedLine {
    enum class Status { Read, TooLong, End, Failed };
    Status status = Status::End;
    QByteArray text;   // without its line end (a line feed, and a carriage return before it)
    FileError error{}; // why reading failed
};

// Reads a device a line at a time through one buffer kept for the whole device, so that a file
// of many lines costs one buffer of the longest line allowed rather than one for every line.
class BoundedLineReader {
public:
    explicit BoundedLineReader(QIODevice& device) : m_device(device) {}

    // The next line, at most maxBytes without its line end. A longer line is TooLong, and only
    // just over maxBytes of it are read. End when the device holds nothing more; Failed, with
    // the classic error, when reading fails.
    BoundedLine next(qint64 maxBytes);

private:
    QIODevice& m_device;
    QByteArray m_buffer;
};

// One line of device, as BoundedLineReader::next reads it.
BoundedLine readBoundedLine(QIODevice& device, qint64 maxBytes);

} // namespace nestwise
