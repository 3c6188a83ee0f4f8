// SPDX-License-Identifier: GPL-3.0-or-later
// Where a window that answers for the main screen's plan opens (the chance window, What if):
// beside the main screen, so that its results stay in view, when the screen has room for both.
// Tried in turn: right of the main screen, left of it, below it, above it; then, overlapping
// only the main screen's entries, right of, below and left of its result boxes. Where none
// fits, the window stays where it would have opened.
#pragma once

class QWidget;

namespace nestwise {

void placeClearOfResults(QWidget& window, const QWidget& main);

} // namespace nestwise
