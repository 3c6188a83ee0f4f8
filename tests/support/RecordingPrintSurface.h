// SPDX-License-Identifier: GPL-3.0-or-later
// A print surface for tests of the print commands: it records every operation as a readable
// entry and can lay the recorded text out as pages of character columns.
#pragma once

#include "Services.h"

#include <QList>
#include <QStringList>

namespace nestwise::test {

// Entries: "line:Text", "stay:Text", "col:26", "empty", "newpage", "end" and
// "picture:x,y,w,h" (the target rectangle). The page is a letter page at 600 dots per inch.
class RecordingPrintSurface : public PrintSurface {
public:
    static constexpr double PageWidth = 8.5 * 600;
    static constexpr double PageHeight = 11 * 600;

    // Lines that fit on one page when pages() lays the text out.
    explicit RecordingPrintSurface(int linesPerPage = 60) : m_linesPerPage(linesPerPage) {}

    void printLine(const QString& text) override;
    void printAndStay(const QString& text) override;
    void moveToColumn(int column) override;
    void emptyLine() override;
    void newPage() override;
    void endDocument() override;
    double pageWidth() const override { return PageWidth; }
    double pageHeight() const override { return PageHeight; }
    void drawPicture(const QPicture& picture, const QRectF& target) override;
    // No rich text reaches this surface.
    QPagedPaintDevice* device() override { return nullptr; }

    const QStringList& operations() const { return m_operations; }
    void clear() { m_operations.clear(); }

    // The recorded documents laid out as the Qt surface prints them: one QStringList of lines
    // per page, columns filled with blanks, trailing empty lines left off. Text flows onto a
    // new page after linesPerPage lines; a page break takes effect at the next output, so no
    // document ends with an empty page; a document without any output has no pages.
    QList<QStringList> pages() const;

private:
    int m_linesPerPage;
    QStringList m_operations;
};

} // namespace nestwise::test
