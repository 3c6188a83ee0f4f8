// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's printer for the print commands: text lines in a fixed-pitch font, placed by
// character columns, flowing onto new pages, plus pictures (graphs) and rich text (the
// explanation document).
#pragma once

#include "Services.h"

#include <QFont>
#include <QPointF>
#include <QPrinter>

#include <memory>

class QPainter;

namespace nestwise {

// A PrintSurface over a QPrinter it owns. The painter opens at the first output, not when the
// print dialog closes, so a print command the user cancels produces no job at all; the job is
// sent by endDocument(), after which the next print command starts a fresh one.
//
// Text: every line is written in the default font (Liberation Mono, 10 pt). A column is one
// character cell, the advance of 'M' in device pixels, so column n starts at (n - 1) cells from
// the left edge of the printable area. A text that would not fit below the last line starts a
// new page first. A page break takes effect at the next output, so a document that ends with
// one has no empty last page.
//
// Rich text: device() returns the printer with a page open and this surface's painter active
// on it. Qt allows one painter per device, and QTextDocument::print() would start a second job,
// so rich text is drawn through painter() instead (QTextDocument::drawContents or the
// document's layout), with newPage() between its pages. Coordinates are device pixels with the
// origin at the top left of the printable area, the same unit as pageWidth() and pageHeight().
class QtPrintSurface : public PrintSurface {
public:
    // The desktop's printer, as chosen in the print dialog.
    QtPrintSurface();
    // Prints to a PDF file instead; the print dialog is not used in this mode.
    explicit QtPrintSurface(const QString& pdfPath);
    ~QtPrintSurface() override;

    QtPrintSurface(const QtPrintSurface&) = delete;
    QtPrintSurface& operator=(const QtPrintSurface&) = delete;

    void printLine(const QString& text) override;
    void printAndStay(const QString& text) override;
    void moveToColumn(int column) override;
    void emptyLine() override;
    void newPage() override;
    void endDocument() override;
    double pageWidth() const override;
    double pageHeight() const override;
    void drawPicture(const QPicture& picture, const QRectF& target) override;
    QPagedPaintDevice* device() override;

    // The printer the print dialog configures. Change it only between documents.
    QPrinter& printer() { return lazyPrinter(); }
    // The painter of the current document, opening the document (or the page a break asked
    // for) if needed; nullptr when the printer cannot be opened.
    QPainter* painter();
    // True between the first output of a document and endDocument().
    bool isPrinting() const;

    QFont font() const { return m_font; }
    // Width of one character column, and the distance from one text line to the next, both in
    // device pixels.
    double cellWidth() const;
    double lineHeight() const;
    // Where the next text starts: x from the left, y the top of the current line.
    QPointF position() const { return m_position; }

private:
    bool ensurePage();
    void write(const QString& text);
    void nextLine();

    // The printer is made at its first use: making one loads the desktop's printing system,
    // which the start-up of the program should not wait for.
    QPrinter& lazyPrinter() const;

    QString m_pdfPath;
    mutable std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
    QFont m_font;
    QPointF m_position;
    int m_pendingPages = 0; // page breaks asked for but not yet started on the printer
};

} // namespace nestwise
