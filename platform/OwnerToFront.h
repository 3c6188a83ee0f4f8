// SPDX-License-Identifier: GPL-3.0-or-later
// An owned window that hands the front to its owner for a moment.
//
// The secondary windows are owned by the main screen, so the window manager keeps them above
// it. A budget's Apply wants the opposite for once: the person should see the main screen
// with its new results, and the sheet may stay open behind it. While the owner has the front,
// the window manager is told that the window is an ordinary, unowned one; the moment the
// person comes back to the window (activates it, or it is shown or hidden again) it is owned
// as before.
#pragma once

class QWidget;

namespace nestwise {

// Raises and activates window's owner (its parent widget's window) with window left open
// behind it. Where the window system keeps no ownership hints (the offscreen platform, for
// one) the owner is simply raised and activated.
void bringOwnerToFront(QWidget& window);

} // namespace nestwise
