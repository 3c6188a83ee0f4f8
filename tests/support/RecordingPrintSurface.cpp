// SPDX-License-Identifier: GPL-3.0-or-later
// The recording print surface, and its page layout of what was printed.
#include "RecordingPrintSurface.h"

#include <algorithm>

namespace nestwise::test {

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
}

void RecordingPrintSurface::endDocument() {
    m_operations << QStringLiteral("end");
}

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
    explicit PageLayout(int linesPerPage) : m_linesPerPage(std::max(linesPerPage, 1)) {}

    void write(const QString& text) {
        if (text.isEmpty()) return;
        open();
        if (m_lines.size() >= m_linesPerPage) {
            // Only empty lines ran past the bottom; the text goes to the top of the next page.
            m_lines.resize(m_linesPerPage);
            finishPage();
        }
        QString& line = m_line;
        if (line.size() < m_column) line = line.leftJustified(m_column, QLatin1Char(' '));
        line = line.left(m_column) + text + line.mid(m_column + text.size());
        m_column += int(text.size());
    }
    void column(int column) { m_column = std::max(column, 1) - 1; }
    void endLine() {
        m_lines << m_line;
        m_line.clear();
        m_column = 0;
    }
    void picture() { open(); }
    void newPage() {
        // What is on the page is final; the next page starts only with the next output.
        open();
        if (!m_line.isEmpty()) m_lines << m_line;
        m_line.clear();
        m_column = 0;
        finishPage();
        m_pendingBreak = true;
    }
    void endDocument() {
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
        while (!m_lines.isEmpty() && m_lines.last().isEmpty())
            m_lines.removeLast();
        m_pages << m_lines;
        m_lines.clear();
    }

    int m_linesPerPage;
    QList<QStringList> m_pages;
    QStringList m_lines; // finished lines of the current page (the next one after a break)
    QString m_line;      // the line being written
    int m_column = 0;
    bool m_open = false;
    bool m_pendingBreak = false;
};

} // namespace

QList<QStringList> RecordingPrintSurface::pages() const {
    PageLayout layout(m_linesPerPage);
    for (const QString& operation : m_operations) {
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
