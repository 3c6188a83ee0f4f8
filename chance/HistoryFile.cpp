// SPDX-License-Identifier: GPL-3.0-or-later
#include "HistoryFile.h"

#include "FileErrors.h"
#include "FileReading.h"

namespace nestwise::chance {

namespace {

// A century of years is a few kilobytes; this leaves room for any comments and spacing.
constexpr qint64 kLargestHistoryFile = qint64{4} << 20;

} // namespace

History readHistoryFile(const QString& path) {
    QByteArray bytes;
    const std::string name = path.toStdString();
    if (const auto error = readWholeFile(path, kLargestHistoryFile, bytes)) {
        History h;
        h.error = "The history file \"" + name +
                  "\" cannot be read: " + error->description.toStdString() + ".";
        return h;
    }
    return ReadHistory(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                       name);
}

} // namespace nestwise::chance
