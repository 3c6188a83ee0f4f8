// SPDX-License-Identifier: GPL-3.0-or-later
// A print surface for tests of the print commands: it records every operation as a readable
// entry and can lay the recorded text out as pages of character columns.
#pragma once

#include "Services.h"

#include <QBuffer>
#include <QList>
#include <QRectF>
#include <QStringList>

#include <memory>

class QPainter;

namespace nestwise::test {

// Rich text drawn through device(), one run of one format on one line: the page (0 for the
// first page of the document), its box and its baseline in device pixels, and its text.
struct RichTextRun {
    int page = 0;
    QRectF box;
    double baseline = 0;
    QString text;
};

// Entries: "line:Text", "stay:Text", "col:26", "empty", "newpage", "end",
// "picture:x,y,w,h" (the target rectangle) and "text:Run" for every run of rich text drawn
// through device(). The page is a letter page at 600 dots per inch, printable to its edges.
class RecordingPrintSurface : public PrintSurface {
public:
    static constexpr double PageWidth = 8.5 * 600;
    static constexpr double PageHeight = 11 * 600;

    // Lines that fit on one page when pages() lays the text out.
    explicit RecordingPrintSurface(int linesPerPage = 60);
    ~RecordingPrintSurface() override;
    RecordingPrintSurface(const RecordingPrintSurface&) = delete;
    RecordingPrintSurface& operator=(const RecordingPrintSurface&) = delete;

    void printLine(const QString& text) override;
    void printAndStay(const QString& text) override;
    void moveToColumn(int column) override;
    void emptyLine() override;
    void newPage() override;
    void endDocument() override;
    double pageWidth() const override { return PageWidth; }
    double pageHeight() const override { return PageHeight; }
    void drawPicture(const QPicture& picture, const QRectF& target) override;
    // A device at 600 dots per inch with a painter active on it, which records the text drawn
    // through that painter instead of printing it.
    QPagedPaintDevice* device() override;

    const QStringList& operations() const { return m_operations; }
    void clear();

    // The rich text drawn since the last clear(), run by run, and joined into its lines: the
    // runs that stand on one line of one page, in the order they were drawn.
    const QList<RichTextRun>& richText() const { return m_runs; }
    QStringList richTextLines() const;

    // The recorded documents laid out as the Qt surface prints them: one QStringList of lines
    // per page, columns filled with blanks, trailing empty lines left off. Text flows onto a
    // new page after linesPerPage lines; a page break takes effect at the next output, so no
    // document ends with an empty page; a document without any output has no pages.
    QList<QStringList> pages() const;

private:
    class RichTextDevice;

    int m_linesPerPage;
    QStringList m_operations;
    QList<RichTextRun> m_runs;
    int m_page = 0;
    QBuffer m_sink; // the device's output, never written: its painter only records
    std::unique_ptr<RichTextDevice> m_device;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace nestwise::test
