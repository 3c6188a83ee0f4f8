// SPDX-License-Identifier: GPL-3.0-or-later
// Compute Results > "Chance of Lasting…" (F8): runs both projections as the reports do (a
// failed check shows its message, brings the main screen forward and leaves the window as it
// was), then opens frmChance, which runs its trials at once, or brings the open one back.
#pragma once

#include "MainSite.h"

namespace nestwise {

void installChance(const MainSite& site);

} // namespace nestwise
