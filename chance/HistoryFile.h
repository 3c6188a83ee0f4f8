// SPDX-License-Identifier: GPL-3.0-or-later
// A history file as the window and the command line take it in: through the program's bounded
// reading of regular files, so that a device, a pipe or a huge file is refused, never read
// without end.
#pragma once

#include "History.h"

#include <QString>

namespace nestwise::chance {

// The file's years, or its refusal: "The history file "<path>" cannot be read." with the
// reason, or the reader's first complaint about its lines.
History readHistoryFile(const QString& path);

} // namespace nestwise::chance
