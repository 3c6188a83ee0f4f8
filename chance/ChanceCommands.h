// SPDX-License-Identifier: GPL-3.0-or-later
// Compute Results > "Chance of Lasting…" (F8): runs both projections as the reports do (a
// failed check shows its message, brings the main screen forward and leaves the window as it
// was), then gives the plan to frmChance, made once and brought back while open.
#pragma once

#include "MainSite.h"

namespace nestwise {

void installChance(const MainSite& site);

} // namespace nestwise
