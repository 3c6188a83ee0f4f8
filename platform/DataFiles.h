// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's data files (the help file, the explanation template) are looked for. A
// file of that name in the current folder comes first, so that a person can put one of their
// own there; then the one that came with the program, in share/nestwise beside the program's
// bin/ folder. The build tree is laid out the same way, so one rule serves a program run from
// its build, an installed one and a relocated one alike, and no folder is compiled in.
#pragma once

#include <QString>
#include <QStringList>

namespace nestwise {

// The places a data file of that name is looked for, in order, as absolute paths.
QStringList dataFilePaths(const QString& name);

} // namespace nestwise
