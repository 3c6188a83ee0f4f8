// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClearOfResults.h"

#include "EngineText.h"
#include "MainScreenFields.h"

#include <QLineEdit>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace nestwise {

// Sizes the window with the main screen's frame margins, joins the result boxes into one rectangle
// in global coordinates, and moves the window to the first candidate place that lies wholly in the
// available screen area and misses that rectangle.
void placeClearOfResults(QWidget& window, const QWidget& main) {
    const QScreen* screen = main.screen();
    if (!screen || !main.isVisible()) return;
    const QRect room = screen->availableGeometry();
    const QRect mainFrame = main.frameGeometry();
    const QRect mainClient = main.geometry();
    // The window manager frames the new window as it framed the main screen.
    const QMargins frame(mainClient.left() - mainFrame.left(), mainClient.top() - mainFrame.top(),
                         mainFrame.right() - mainClient.right(),
                         mainFrame.bottom() - mainClient.bottom());
    // move() positions the frame's corner, so the fit must be tested with the frame included.
    const QSize size = window.size().grownBy(frame);

    QRect results;
    for (Box b : kResultBoxes)
        if (const auto* box = main.findChild<QLineEdit*>(qs(boxName(b))))
            results |= QRect(box->mapToGlobal(QPoint(0, 0)), box->size());
    // With no result box found, the whole main screen must stay uncovered.
    if (results.isEmpty()) results = mainFrame;

    auto across = [&](int wanted) {
        // right() is the last pixel inside: with room 0 to 1919 and width 500, the limit is 1420.
        // The max keeps clamp's bounds ordered when the window is wider than the room.
        return std::clamp(wanted, room.left(),
                          std::max(room.left(), room.right() + 1 - size.width()));
    };
    auto down = [&](int wanted) {
        return std::clamp(wanted, room.top(),
                          std::max(room.top(), room.bottom() + 1 - size.height()));
    };
    // Only the coordinate along the shared edge is clamped; shifting the other could push the
    // window over what it must clear.
    const QPoint tries[] = {
        {mainFrame.right() + 1, down(mainFrame.top())},
        {mainFrame.left() - size.width(), down(mainFrame.top())},
        {across(mainFrame.left()), mainFrame.bottom() + 1},
        {across(mainFrame.left()), mainFrame.top() - size.height()},
        {results.right() + 1, down(mainFrame.top())},
        {across(results.left()), results.bottom() + 1},
        {results.left() - size.width(), down(mainFrame.top())},
    };
    for (const QPoint& at : tries) {
        const QRect place(at, size);
        if (room.contains(place) && !place.intersects(results)) {
            window.move(at);
            return;
        }
    }
}

} // namespace nestwise
