// SPDX-License-Identifier: GPL-3.0-or-later
// Files no reader of the program may take in whole, for tests of everything that reads a
// file: a device that never ends, a pipe nobody writes to, a 1 GB file (sparse, so it costs no
// disk) and 20 MB of line feeds. A reader that takes any of them in whole, or waits on one,
// fills the memory or hangs the test.
#pragma once

#include <QFile>
#include <QList>
#include <QString>

#include <sys/resource.h>
#include <sys/stat.h>

namespace nestwise::test {

struct StrangeFile {
    const char* what;
    QString path;
};

// Makes the files in folder, under names that end with extension; empty when one of them
// cannot be made.
inline QList<StrangeFile> makeStrangeFiles(const QString& folder, const QString& extension) {
    const QString pipe = folder + QStringLiteral("/pipe") + extension;
    const QString huge = folder + QStringLiteral("/huge") + extension;
    const QString feeds = folder + QStringLiteral("/feeds") + extension;
    if (::mkfifo(QFile::encodeName(pipe).constData(), 0600) != 0) return {};
    QFile big(huge);
    if (!big.open(QIODevice::WriteOnly) || !big.resize(qint64{1} << 30)) return {};
    QFile lines(feeds);
    if (!lines.open(QIODevice::WriteOnly) || lines.write(QByteArray(20 << 20, '\n')) != (20 << 20))
        return {};
    return {{"device", QStringLiteral("/dev/zero")},
            {"pipe", pipe},
            {"1 GB sparse file", huge},
            {"20 MB of line feeds", feeds}};
}

// The most memory this process has held so far, in megabytes.
inline long peakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

} // namespace nestwise::test
