// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a recorded picture (a graph) into a rectangle of any painter, text included.
#pragma once

#include <QRectF>

class QPainter;
class QPicture;

namespace nestwise {

// Draws `picture` so that its bounding rectangle fills `target` (in the painter's current
// coordinates), lines and text scaled alike.
//
// QPainter::drawPicture alone does not do this on a printer: a picture keeps its text at the
// point size it was drawn with, so on a 1200 dpi page the labels of a graph come out twelve
// times too big for its lines. Here the picture plays onto a stand-in device at the picture's
// own resolution, which hands every drawing operation to the target painter with the text
// sized in the picture's units.
void playPicture(QPainter& painter, const QPicture& picture, const QRectF& target);

} // namespace nestwise
