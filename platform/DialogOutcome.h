// SPDX-License-Identifier: GPL-3.0-or-later
// How a save or open dialog ends, in one place for the Qt dialog and the scripted test dialog
// alike: the chosen path becomes the dialog's FileName, and a cancel clears it, so a name chosen
// earlier never looks like the answer to a dialog the user cancelled.
#pragma once

#include "Services.h"

namespace nestwise {

// `chosen` is the full path the user picked, or empty when the dialog was cancelled. A cancel
// gives DialogResult::Cancelled only when the program asked for it through CancelError;
// otherwise the command sees Accepted with an empty FileName and checks the name itself.
inline DialogResult finishFileDialog(CommonDialog& dialog, const QString& chosen) {
    dialog.FileName = chosen;
    if (chosen.isEmpty() && dialog.CancelError) return DialogResult::Cancelled;
    return DialogResult::Accepted;
}

} // namespace nestwise
