// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileNames.h"

#include <QDir>

namespace nestwise {

QString chosenFileName(const QString& path, const QString& extension) {
    // Qt names folders with "/" on every platform; the platform's own separator ends a folder
    // too (a backslash on Windows), and is an ordinary character of a file name elsewhere.
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QDir::separator()));
    const QString folder = path.left(slash + 1);
    QString name = path.mid(slash + 1);
    const qsizetype period = name.indexOf(QLatin1Char('.'));
    if (period >= 0) name.truncate(period);
    return folder + name + extension;
}

} // namespace nestwise
