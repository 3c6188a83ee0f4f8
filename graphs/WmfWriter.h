// SPDX-License-Identifier: GPL-3.0-or-later
// A Windows Metafile of our own: a paint device whose paint engine turns what a QPainter draws
// into metafile records, so that a graph saves as the same drawing the screen shows (the chart's
// scene renders onto it with QGraphicsScene::render).
//
// The file is a placeable metafile in twips (1440 per inch, 15 per logical pixel at 96 dpi):
// the placeable header with its checksum, then META_HEADER with the file's true size, the
// number of objects the player must hold at once and the largest record. Every pen is solid at
// its own width: a dashed or dotted line goes out as its dashes, each a piece of line of its
// own, at the lengths the screen draws them (readers draw a metafile's own line styles only one
// unit wide, some not at all). Paths are flattened; a straight line is MOVETO + LINETO, a
// longer one POLYLINE, a filled shape POLYGON. Text goes out as EXTTEXTOUT in Windows-1252 with
// the font's face name (a Liberation font under the name of the font it has the widths of),
// never clipped. Other clips are SAVEDC, INTERSECTCLIPRECT ... RESTOREDC brackets. Every
// object created is deleted again before META_EOF.
//
// The writer only builds bytes in memory; the command that saves a graph writes them through
// the program's atomic save.
#pragma once

#include "Twips.h"

#include <QByteArray>
#include <QPaintDevice>
#include <QSize>
#include <QString>

#include <memory>

class QGraphicsScene;

namespace nestwise {

class WmfPaintEngine;

class WmfDevice : public QPaintDevice {
public:
    // A picture of the given size in logical pixels (96 per inch).
    explicit WmfDevice(QSize sizeInPixels);
    ~WmfDevice() override;
    WmfDevice(const WmfDevice&) = delete;
    WmfDevice& operator=(const WmfDevice&) = delete;

    QPaintEngine* paintEngine() const override;

    // The finished metafile, once the painter on this device has ended; empty before.
    QByteArray bytes() const;

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSize m_size;
    std::unique_ptr<WmfPaintEngine> m_engine;
};

// A text in Windows-1252, the code page of metafile text; a character it lacks becomes '?'.
QByteArray toWindows1252(const QString& text);

} // namespace nestwise
