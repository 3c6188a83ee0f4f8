// SPDX-License-Identifier: GPL-3.0-or-later
// The "&Variable Entries" menu of the main screen: each item opens its variance form, one
// instance each; choosing the item of an open form brings that form to the front.
#pragma once

#include "MainSite.h"
#include "VarianceSchedule.h"

namespace nestwise {

class VarianceForm;

// Gives the items Deposits, Yearly Deposit Increases, Interest Rates and Tax Rates their
// commands. Installing again changes nothing.
void installVarianceForms(const MainSite& site);

// The open form of a kind over that main window, or nullptr when it is not open.
VarianceForm* openVarianceForm(QWidget& mainWindow, VarianceKind kind);

} // namespace nestwise
