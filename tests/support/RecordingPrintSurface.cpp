// SPDX-License-Identifier: GPL-3.0-or-later
// The recording print surface, and its page layout of what was printed.
#include "RecordingPrintSurface.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QTextItem>

#include <algorithm>
#include <cmath>
#include <functional>

namespace nestwise::test {

namespace {

// A paint engine that draws nothing and records every text run it is given, in device
// pixels. It claims every feature, so the painter hands it text as text, never as shapes.
class RecordingPaintEngine : public QPaintEngine {
public:
    using Record = std::function<void(const QRectF& box, double baseline, const QString& text)>;
    // The engine knows nothing of pages; the callback it is given adds the page number and keeps
    // the run.
    explicit RecordingPaintEngine(Record record)
        : QPaintEngine(QPaintEngine::AllFeatures), m_record(std::move(record)) {}

    // Success is reported without any setup, since QPainter refuses to start on an engine whose
    // begin fails.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        // Qt passes the baseline point, not the top left corner, so the box starts one ascent
        // above it. With a baseline at y 100, ascent 20 and descent 5, it spans y 80 to 105.
        const QRectF box(p.x(), p.y() - item.ascent(), item.width(),
                         item.ascent() + item.descent());
        // Position and size arrive in the painter's own coordinates. The combined transform brings
        // them to device pixels, so runs drawn under different translations or scales can be
        // compared with one another.
        const QTransform device = painter()->combinedTransform();
        m_record(device.mapRect(box), device.map(p).y(), item.text());
    }
    Type type() const override { return QPaintEngine::User; }

private:
    Record m_record;
};

} // namespace

// A letter page at 600 dots per inch without margins, painted by the recording engine.
class RecordingPrintSurface::RichTextDevice : public QPdfWriter {
public:
    RichTextDevice(QIODevice* sink, RecordingPaintEngine::Record record)
        : QPdfWriter(sink), m_engine(std::move(record)) {
        // Letter paper at this resolution without margins gives 5100 by 6600 pixels, the same as
        // PageWidth and PageHeight. Change these settings and those constants together.
        setResolution(600);
        setPageLayout(QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                  QMarginsF(0, 0, 0, 0)));
    }
    // Succeeds without advancing the surface's m_page; only RecordingPrintSurface::newPage does
    // that.
    bool newPage() override { return true; }

protected:
    QPaintEngine* paintEngine() const override { return &m_engine; }

private:
    // Mutable because paintEngine() is const but must hand out a pointer through which the painter
    // changes the engine.
    mutable RecordingPaintEngine m_engine;
};

RecordingPrintSurface::RecordingPrintSurface(int linesPerPage) : m_linesPerPage(linesPerPage) {}

RecordingPrintSurface::~RecordingPrintSurface() {
    if (m_painter && m_painter->isActive()) m_painter->end();
}

// The device is made once and kept, while a painter is made anew whenever none is active, as after
// endDocument. The callback reads m_page at the moment of drawing, so a run gets the page that is
// current then.
QPagedPaintDevice* RecordingPrintSurface::device() {
    if (!m_device)
        m_device = std::make_unique<RichTextDevice>(
            &m_sink, [this](const QRectF& box, double baseline, const QString& text) {
                m_operations << QStringLiteral("text:") + text;
                m_runs.append({m_page, box, baseline, text});
            });
    if (!m_painter || !m_painter->isActive()) {
        m_painter = std::make_unique<QPainter>();
        if (!m_painter->begin(m_device.get())) return nullptr;
    }
    return m_device.get();
}

// Leaves m_page and an active painter alone: cleared after two page breaks, the surface still
// records the next run on page 2.
void RecordingPrintSurface::clear() {
    m_operations.clear();
    m_runs.clear();
}

QStringList RecordingPrintSurface::richTextLines() const {
    QStringList lines;
    const RichTextRun* last = nullptr;
    for (const RichTextRun& run : m_runs) {
        // Baselines may differ by less than one pixel. The left edge must not move back: runs at x
        // 100 and 300 on one baseline join, and a further one at x 100 there starts a new line.
        const bool sameLine = last && last->page == run.page &&
                              std::abs(last->baseline - run.baseline) < 1 &&
                              run.box.left() >= last->box.left();
        if (sameLine)
            lines.last() += run.text;
        else
            lines << run.text;
        last = &run;
    }
    return lines;
}

void RecordingPrintSurface::printLine(const QString& text) {
    m_operations << QStringLiteral("line:") + text;
}

void RecordingPrintSurface::printAndStay(const QString& text) {
    m_operations << QStringLiteral("stay:") + text;
}

void RecordingPrintSurface::moveToColumn(int column) {
    m_operations << QStringLiteral("col:") + QString::number(column);
}

void RecordingPrintSurface::emptyLine() {
    m_operations << QStringLiteral("empty");
}

void RecordingPrintSurface::newPage() {
    m_operations << QStringLiteral("newpage");
    ++m_page;
}

// The entries and runs of the ended document stay, so one recording can hold several documents,
// each with pages counted from 0.
void RecordingPrintSurface::endDocument() {
    m_operations << QStringLiteral("end");
    if (m_painter && m_painter->isActive()) m_painter->end();
    m_page = 0;
}

// Only the target rectangle is recorded; the picture's content is ignored.
void RecordingPrintSurface::drawPicture(const QPicture&, const QRectF& target) {
    m_operations << QStringLiteral("picture:%1,%2,%3,%4")
                        .arg(target.x())
                        .arg(target.y())
                        .arg(target.width())
                        .arg(target.height());
}

namespace {

// Lays out one document after another, the way QtPrintSurface places text.
class PageLayout {
public:
    // At least one line must fit, or write() would find every page full before putting anything on
    // it.
    explicit PageLayout(int linesPerPage) : m_linesPerPage(std::max(linesPerPage, 1)) {}

    void write(const QString& text) {
        // Empty text neither opens the document nor uses up a pending page break, so it cannot
        // cause a page on its own.
        if (text.isEmpty()) return;
        open();
        // With 3 lines per page, "A", four empty lines and "B" give the pages [A] and [B]: the
        // five finished lines are cut to three, then finishPage() drops the empty ones.
        if (m_lines.size() >= m_linesPerPage) {
            // Only empty lines ran past the bottom; the text goes to the top of the next page.
            m_lines.resize(m_linesPerPage);
            finishPage();
        }
        QString& line = m_line;
        // Text written further left replaces what stands there, character by character: "XY" at
        // index 2 of "abcdef" gives "abXYef". Beyond the end, the gap is filled with blanks first.
        if (line.size() < m_column) line = line.leftJustified(m_column, QLatin1Char(' '));
        line = line.left(m_column) + text + line.mid(m_column + text.size());
        m_column += int(text.size());
    }
    // Columns count from 1 and m_column from 0, so column 26 becomes 25; anything below 1 means
    // the first column. No blanks are added until text follows.
    void column(int column) { m_column = std::max(column, 1) - 1; }
    // Neither opens the document nor checks for a full page, so empty lines can pile up past the
    // limit until write() deals with them.
    void endLine() {
        m_lines << m_line;
        m_line.clear();
        m_column = 0;
    }
    // A picture adds no line, but a document holding nothing else still gets one page, with an
    // empty list of lines.
    void picture() { open(); }
    void newPage() {
        // What is on the page is final; the next page starts only with the next output.
        open();
        // Text left without a line end still belongs to this page. Since open() has cleared an
        // earlier pending break, two breaks in a row leave an empty page between them.
        if (!m_line.isEmpty()) m_lines << m_line;
        m_line.clear();
        m_column = 0;
        finishPage();
        m_pendingBreak = true;
    }
    void endDocument() {
        // After a break with no later output there is no page to finish; empty lines gathered
        // since then are dropped.
        if (m_open && !m_pendingBreak) {
            if (!m_line.isEmpty()) m_lines << m_line;
            finishPage();
        }
        m_lines.clear();
        m_line.clear();
        m_column = 0;
        m_open = false;
        m_pendingBreak = false;
    }
    // Closes a document that was never ended. If it was, m_open is already false and no page is
    // added.
    QList<QStringList> pages() {
        endDocument();
        return m_pages;
    }

private:
    // The first output of a document opens it, and starts the page a break asked for.
    void open() {
        m_open = true;
        m_pendingBreak = false;
    }
    void finishPage() {
        // Only lines without any characters are removed; a line of blanks stays.
        while (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
        m_pages << m_lines;
        m_lines.clear();
    }

    int m_linesPerPage;
    QList<QStringList> m_pages;
    QStringList m_lines; // finished lines of the current page (the next one after a break)
    QString m_line;      // the line being written
    // Index from 0 where the next text goes.
    int m_column = 0;
    bool m_open = false;
    bool m_pendingBreak = false;
};

} // namespace

// Replays the entries through a fresh layout, so calling it again gives the same pages. The
// "text:" entries match no branch and leave no trace here.
QList<QStringList> RecordingPrintSurface::pages() const {
    PageLayout layout(m_linesPerPage);
    for (const QString& operation : m_operations) {
        // Only the first colon separates, so "line:Total: 5" keeps "Total: 5" as its text.
        const qsizetype colon = operation.indexOf(QLatin1Char(':'));
        const QString kind = colon < 0 ? operation : operation.left(colon);
        const QString argument = colon < 0 ? QString() : operation.mid(colon + 1);
        if (kind == QLatin1String("line")) {
            layout.write(argument);
            layout.endLine();
        } else if (kind == QLatin1String("stay")) {
            layout.write(argument);
        } else if (kind == QLatin1String("col")) {
            layout.column(argument.toInt());
        } else if (kind == QLatin1String("empty")) {
            layout.endLine();
        } else if (kind == QLatin1String("newpage")) {
            layout.newPage();
        } else if (kind == QLatin1String("end")) {
            layout.endDocument();
        } else if (kind == QLatin1String("picture")) {
            layout.picture();
        }
    }
    return layout.pages();
}

} // namespace nestwise::test
