// SPDX-License-Identifier: GPL-3.0-or-later
// Compute Results > "What if…" (F7): runs both projections as the reports do (a failed check
// shows its message, brings the main screen forward and leaves the window as it was), then
// builds the what-if table on copies of the plan and shows it in frmWhatIf, made once and
// brought back while open.
#pragma once

#include "MainSite.h"

namespace nestwise {

void installWhatIf(const MainSite& site);

} // namespace nestwise
