// SPDX-License-Identifier: GPL-3.0-or-later
// The name a command writes its own kind of file under: the folder the person chose stays, the
// file name itself is cut before its first period, and the command's extension is appended.
// A period in a folder name changes nothing.
#pragma once

#include <QString>

namespace nestwise {

// chosenFileName("/home/a/my.plan.txt", ".rpe") is "/home/a/my.rpe";
// chosenFileName("/home/a.b/plan", ".txt") is "/home/a.b/plan.txt".
QString chosenFileName(const QString& path, const QString& extension);

} // namespace nestwise
