// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt print surface: QPrinter and QPainter behind the print commands' line-and-column
// printing.
#include "QtPrintSurface.h"

#include "Layout.h"
#include "PicturePlayback.h"

#include <QFontMetricsF>
#include <QPageSize>
#include <QPainter>
#include <QPicture>
#include <QtDebug>

#include <algorithm>

namespace nestwise {

namespace {

QFont defaultFont() {
    // Reports line figures up by character columns, so the font must be fixed-pitch.
    QFont font = layout::fixedFont(10);
    font.setKerning(false);
    return font;
}

} // namespace

QtPrintSurface::QtPrintSurface() : m_font(defaultFont()) {}

QtPrintSurface::QtPrintSurface(const QString& pdfPath)
    : m_pdfPath(pdfPath), m_font(defaultFont()) {}

QPrinter& QtPrintSurface::lazyPrinter() const {
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        if (!m_pdfPath.isEmpty()) {
            m_printer->setOutputFormat(QPrinter::PdfFormat);
            m_printer->setOutputFileName(m_pdfPath);
            m_printer->setPageSize(QPageSize(QPageSize::Letter));
        }
    }
    return *m_printer;
}

QtPrintSurface::~QtPrintSurface() {
    // Whatever was printed still reaches the printer when the program closes mid-document.
    endDocument();
}

bool QtPrintSurface::isPrinting() const {
    return m_painter && m_painter->isActive();
}

QPainter* QtPrintSurface::painter() {
    return ensurePage() ? m_painter.get() : nullptr;
}

bool QtPrintSurface::ensurePage() {
    if (!isPrinting()) {
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(&lazyPrinter())) {
            qWarning("Nestwise: the printer could not be opened");
            return false;
        }
        painter->setFont(m_font);
        m_painter = std::move(painter);
    }
    for (; m_pendingPages > 0; --m_pendingPages) {
        if (!lazyPrinter().newPage()) qWarning("Nestwise: the printer could not start a new page");
    }
    return true;
}

double QtPrintSurface::cellWidth() const {
    return QFontMetricsF(m_font, &lazyPrinter()).horizontalAdvance(QLatin1Char('M'));
}

double QtPrintSurface::lineHeight() const {
    return QFontMetricsF(m_font, &lazyPrinter()).lineSpacing();
}

void QtPrintSurface::write(const QString& text) {
    // Empty lines and column moves before the first text only move the position, so they
    // count once the document opens.
    if (text.isEmpty() || !ensurePage()) return;
    const QFontMetricsF metrics(m_font, &lazyPrinter());
    // A line that would run past the bottom of the page goes to the top of the next one. The
    // check waits for the text itself, so the last line of a page never leaves an empty page.
    if (m_position.y() > 0 && m_position.y() + metrics.height() > pageHeight()) {
        const double x = m_position.x();
        newPage();
        ensurePage();
        m_position.setX(x);
    }
    m_painter->setFont(m_font);
    m_painter->drawText(QPointF(m_position.x(), m_position.y() + metrics.ascent()), text);
    m_position.rx() += metrics.horizontalAdvance(text);
}

void QtPrintSurface::nextLine() {
    m_position = QPointF(0, m_position.y() + lineHeight());
}

void QtPrintSurface::printLine(const QString& text) {
    write(text);
    nextLine();
}

void QtPrintSurface::printAndStay(const QString& text) {
    write(text);
}

void QtPrintSurface::moveToColumn(int column) {
    m_position.setX((std::max(column, 1) - 1) * cellWidth());
}

void QtPrintSurface::emptyLine() {
    nextLine();
}

void QtPrintSurface::newPage() {
    // The new page starts with the next output, so a document that ends right after a page
    // break has no empty last page. A break before any output still leaves an empty first page.
    if (!ensurePage()) return;
    ++m_pendingPages;
    m_position = QPointF();
}

void QtPrintSurface::endDocument() {
    // A break still pending here would only add an empty last page. Breaks in a row before
    // it have each started their page already, so empty pages between them stay.
    if (m_painter) {
        if (m_painter->isActive()) m_painter->end();
        m_painter.reset();
    }
    m_pendingPages = 0;
    m_position = QPointF();
}

double QtPrintSurface::pageWidth() const {
    return lazyPrinter().pageRect(QPrinter::DevicePixel).width();
}

double QtPrintSurface::pageHeight() const {
    return lazyPrinter().pageRect(QPrinter::DevicePixel).height();
}

void QtPrintSurface::drawPicture(const QPicture& picture, const QRectF& target) {
    if (picture.boundingRect().isEmpty() || target.isEmpty() || !ensurePage()) return;
    playPicture(*m_painter, picture, target);
}

QPagedPaintDevice* QtPrintSurface::device() {
    return ensurePage() ? &lazyPrinter() : nullptr;
}

} // namespace nestwise
