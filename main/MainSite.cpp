// SPDX-License-Identifier: GPL-3.0-or-later
#include "MainSite.h"

#include "Services.h"

namespace nestwise {

// Const although it shows a box: the members are references, and only what they refer to is used.
void MainFileSite::message(const QString& text) const {
    messages.message(&window, text);
}

Answer MainFileSite::question(const QString& text) const {
    return messages.question(&window, text);
}

} // namespace nestwise
