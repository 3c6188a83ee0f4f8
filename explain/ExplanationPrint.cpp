// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExplanationPrint.h"

#include "Services.h"
#include "TableFit.h"

#include <QAbstractTextDocumentLayout>
#include <QGuiApplication>
#include <QPagedPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <memory>

namespace nestwise {

namespace {

// The painter the surface keeps active on its rich-text device; a device takes one painter at
// a time, so the document is drawn through that one.
QPainter* activePainter(QPagedPaintDevice* device) {
    if (!device || !device->paintEngine()) return nullptr;
    QPainter* painter = device->paintEngine()->painter();
    return painter && painter->isActive() ? painter : nullptr;
}

// The resolution a document without a device of its own is laid out at: the screen's. Its
// font sizes, indents and spacing are all in these pixels.
double layoutDpi() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const double dpi = screen ? screen->logicalDotsPerInchY() : 0;
    return dpi > 0 ? dpi : 96;
}

} // namespace

double printedWidth(int widthTwips, double dpi, double printableWidth) {
    return std::min(widthTwips / 1440.0 * dpi, printableWidth);
}

void printRichText(const QTextDocument& document, PrintSurface& surface, int widthTwips) {
    QPagedPaintDevice* device = surface.device();
    QPainter* painter = activePainter(device);
    if (!painter) return;

    // The copy is laid out at the screen's resolution, exactly as the window lays it out, and
    // scaled up to the device, so that every size keeps its proportion on paper.
    const double scale = device->logicalDpiY() / layoutDpi();
    const double width = printedWidth(widthTwips, device->logicalDpiX(), surface.pageWidth()) /
                         (device->logicalDpiX() / layoutDpi());
    const double height = surface.pageHeight() / scale;
    if (width <= 0 || height <= 0) return;

    const std::unique_ptr<QTextDocument> copy(document.clone());
    // Paper shows the tables as wide as their word processor made them.
    restoreTableWidths(*copy);
    copy->documentLayout()->setPaintDevice(nullptr);
    copy->setPageSize(QSizeF(width, height));
    const int pages = copy->pageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0) {
            surface.newPage();
            // The surface opens the new page when its device is asked for next.
            painter = activePainter(surface.device());
            if (!painter) return;
        }
        painter->save();
        painter->scale(device->logicalDpiX() / layoutDpi(), scale);
        painter->translate(0, -page * height);
        copy->drawContents(painter, QRectF(0, page * height, width, height));
        painter->restore();
    }
}

} // namespace nestwise
