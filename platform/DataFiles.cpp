// SPDX-License-Identifier: GPL-3.0-or-later
#include "DataFiles.h"

#include <QCoreApplication>
#include <QDir>

namespace nestwise {

QStringList dataFilePaths(const QString& name) {
    QStringList paths{QDir::current().absoluteFilePath(name)};
    // Before the application object exists the program's folder is unknown.
    const QString appDir = QCoreApplication::applicationDirPath();
    if (!appDir.isEmpty())
        paths << QDir::cleanPath(appDir + QStringLiteral("/../share/nestwise/") + name);
    return paths;
}

} // namespace nestwise
