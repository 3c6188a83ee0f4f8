// SPDX-License-Identifier: GPL-3.0-or-later
#include "FileNames.h"

namespace nestwise {

QString chosenFileName(const QString& path, const QString& extension) {
    const qsizetype slash =
        std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    const QString folder = path.left(slash + 1);
    QString name = path.mid(slash + 1);
    const qsizetype period = name.indexOf(QLatin1Char('.'));
    if (period >= 0) name.truncate(period);
    return folder + name + extension;
}

} // namespace nestwise
