// SPDX-License-Identifier: GPL-3.0-or-later
// The main screen's "Explain Results" command (F4). It runs both projections and stops when a
// check fails (its message has been shown). Otherwise it opens the explanation window with a
// document made from the figures just computed; while the window is open, it only brings it
// back to the front, and the document keeps the figures of the time the window opened.
#pragma once

#include "MainSite.h"

#include <QStringList>

#include <functional>

namespace nestwise {

// Where the command looks for the template each time it opens the window.
using TemplatePaths = std::function<QStringList()>;

// Gives the main screen's SavingsResults item ("Explain Results", F4) its command.
void installExplanations(const MainSite& site, TemplatePaths templatePaths = {});

} // namespace nestwise
