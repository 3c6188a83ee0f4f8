// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExplanationTemplate.h"

#include "DataFiles.h"
#include "FileReading.h"

#include <QFileInfo>

namespace nestwise {

QStringList explanationTemplatePaths() {
    return dataFilePaths(QString::fromLatin1(kExplanationTemplate));
}

TemplateLookup findExplanationTemplate(const QStringList& paths) {
    // The first path that is a regular file wins, and a folder of that name is passed over. If the
    // winner then cannot be read, later paths are not tried.
    for (const QString& path : paths)
        if (QFileInfo(path).isFile()) return {path, {}};
    return {{},
            QStringLiteral("The explanation template ") +
                QString::fromLatin1(kExplanationTemplate) +
                QStringLiteral(" could not be found, so no explanation can be shown.")};
}

LoadedTemplate loadExplanationTemplate(const QStringList& paths) {
    const TemplateLookup found = findExplanationTemplate(paths);
    if (!found.message.isEmpty()) return {{}, {}, found.message};
    QByteArray source;
    // The path stays set on a read error but is empty when no file was found, so failure shows in
    // the message, not in the path.
    if (const auto error = readWholeFile(found.path, kMaxTemplateBytes, source))
        return {found.path,
                {},
                QStringLiteral("The explanation template ") + found.path +
                    QStringLiteral(" could not be read, so no explanation can be shown.\n\r") +
                    errorReport(*error)};
    return {found.path, source, {}};
}

// Loading does not check the content for RTF, so a damaged file loads with an empty message; this
// text is for code that parses the source.
QString damagedTemplateMessage(const QString& path) {
    return QStringLiteral("The explanation template ") + path +
           QStringLiteral(" is not a complete RTF document, so no explanation can be shown.");
}

} // namespace nestwise
