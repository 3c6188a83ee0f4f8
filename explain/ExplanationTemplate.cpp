// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExplanationTemplate.h"

#include "FileReading.h"
#include <QCoreApplication>

#include <QDir>
#include <QFileInfo>

namespace nestwise {

QStringList explanationTemplatePaths() {
    const QString name = QString::fromLatin1(kExplanationTemplate);
    QStringList paths{QDir::current().absoluteFilePath(name)};
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty())
        paths << QDir::cleanPath(
            QDir(appDir).absoluteFilePath(QStringLiteral("../share/nestwise/") + name));
    paths << QStringLiteral(NESTWISE_BUILD_DATA_DIR "/") + name;
    return paths;
}

TemplateLookup findExplanationTemplate(const QStringList& paths) {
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
    if (const auto error = readWholeFile(found.path, kMaxTemplateBytes, source))
        return {found.path,
                {},
                QStringLiteral("The explanation template ") + found.path +
                    QStringLiteral(" could not be read, so no explanation can be shown.\n\r") +
                    errorReport(*error)};
    return {found.path, source, {}};
}

QString damagedTemplateMessage(const QString& path) {
    return QStringLiteral("The explanation template ") + path +
           QStringLiteral(" is not a complete RTF document, so no explanation can be shown.");
}

} // namespace nestwise
