// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileReading.h"

#include <QByteArrayView>
#include <QIODevice>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nestwise {

std::optional<FileError> openForReading(const QString& path, QFile& file) {
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    // Looked at before it is opened, so that no device is ever opened: opening some does
    // something by itself.
    if (::stat(native.constData(), &st) != 0) return fileErrorFromErrno(errno, path);
    if (!S_ISREG(st.st_mode)) return notAFileError(st.st_mode);
    // Opened without waiting, in case the name was given to a pipe in the meantime; what was
    // opened is looked at again.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return fileErrorFromErrno(errno, path);
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        const FileError error = notAFileError(st.st_mode);
        ::close(fd);
        return error;
    }
    file.setFileName(path);
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fileError(75);
    }
    return std::nullopt;
}

std::optional<FileError> readWholeFile(const QString& path, qint64 maxBytes, QByteArray& bytes) {
    QFile file;
    if (auto error = openForReading(path, file)) return error;
    errno = 0;
    // One byte more than allowed tells a file that is too large, even one that grew since.
    bytes = file.read(maxBytes + 1);
    if (file.error() != QFileDevice::NoError) return lastError(file, path);
    if (bytes.size() > maxBytes) {
        bytes.clear();
        const qint64 megabytes = (maxBytes + (1 << 20) - 1) >> 20;
        return fileError(6, QStringLiteral("Overflow: the file is larger than %1 MB, more than "
                                           "the program reads")
                                .arg(megabytes));
    }
    return std::nullopt;
}

BoundedLine BoundedLineReader::next(qint64 maxBytes) {
    BoundedLine line;
    if (m_device.atEnd()) return line;
    // Room for the line, its carriage return and line feed, and the zero that readLine adds:
    // a line that fills it without ending is too long. The buffer only ever grows.
    const qint64 room = maxBytes + 3;
    if (m_buffer.size() < room) m_buffer.resize(room);
    errno = 0;
    const qint64 got = m_device.readLine(m_buffer.data(), room);
    if (got < 0) {
        line.status = BoundedLine::Status::Failed;
        const auto* file = qobject_cast<const QFileDevice*>(&m_device);
        line.error = file ? lastError(*file, file->fileName()) : fileError(57);
        return line;
    }
    QByteArrayView text(m_buffer.constData(), got);
    const bool ended = text.endsWith('\n');
    if (ended) text.chop(1);
    if (text.endsWith('\r') && (ended || m_device.atEnd())) text.chop(1);
    if (text.size() > maxBytes || (!ended && !m_device.atEnd())) {
        line.status = BoundedLine::Status::TooLong;
        return line;
    }
    line.status = BoundedLine::Status::Read;
    line.text = text.toByteArray();
    return line;
}

BoundedLine readBoundedLine(QIODevice& device, qint64 maxBytes) {
    return BoundedLineReader(device).next(maxBytes);
}

} // namespace nestwise
