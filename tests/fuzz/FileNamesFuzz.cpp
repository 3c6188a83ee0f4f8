// SPDX-License-Identifier: GPL-3.0-or-later
// The chosen-file-name rule on any path: the folder stays as chosen, the file name is cut
// before its first period and takes the command's extension, and applying the rule again
// changes nothing.
#include "FileNames.h"
#include "FuzzSupport.h"

#include <QDir>

using namespace nestwise;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QString kExtensions[] = {QStringLiteral(".rpe"), QStringLiteral(".txt"),
                                          QStringLiteral(".rtf"), QStringLiteral(".wmf")};
    fuzz::FuzzInput in(data, size);
    const QString& extension = kExtensions[in.below(4)];
    const std::string bytes = in.rest();
    const QString path = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));

    // The folder ends at the last separator of the platform; "/" is one everywhere in Qt.
    qsizetype end = -1;
    for (qsizetype k = 0; k < path.size(); ++k)
        if (path[k] == QLatin1Char('/') || path[k] == QDir::separator()) end = k;
    const QString folder = path.left(end + 1);
    const QString name = path.mid(end + 1);
    const QString want = folder + name.section(QLatin1Char('.'), 0, 0) + extension;

    const QString got = chosenFileName(path, extension);
    const std::string detail = fuzz::shown(bytes) + " gives " + fuzz::shown(got.toStdString()) +
                               ", want " + fuzz::shown(want.toStdString());
    FUZZ_CHECK(got == want, detail);
    FUZZ_CHECK(got.startsWith(folder) && got.endsWith(extension), detail);
    const QString written = got.mid(folder.size());
    FUZZ_CHECK(written.count(QLatin1Char('.')) == 1, detail);
    FUZZ_CHECK(chosenFileName(got, extension) == got, detail);
    return 0;
}
