// SPDX-License-Identifier: GPL-3.0-or-later
// Printing and filing the report lines.
#include "ReportOutput.h"
#include "EngineText.h"

#include "Services.h"

namespace nestwise {

namespace {

// Lines on a printed page, counting the two empty lines that open every page after the first.
constexpr int kLinesPerPage = 58;
constexpr int kPageTopLines = 2;

} // namespace

QStringList reportItems(const ReportLines& lines) {
    QStringList items;
    items.reserve(static_cast<qsizetype>(lines.size()));
    for (const std::string& line : lines)
        items.append(qs(line));
    return items;
}

QStringList reportUpToEnd(const QStringList& items) {
    QStringList report;
    for (const QString& item : items) {
        if (item.isEmpty()) break;
        report.append(item);
    }
    return report;
}

QByteArray reportFileText(const QStringList& items) {
    QByteArray bytes;
    for (const QString& line : reportUpToEnd(items)) {
        bytes += line.toUtf8();
        bytes += "\r\n";
    }
    return bytes;
}

void printReportLines(const QStringList& items, PrintSurface& surface) {
    int onPage = 0;
    for (const QString& line : reportUpToEnd(items)) {
        surface.printLine(line);
        if (++onPage < kLinesPerPage) continue;
        surface.newPage();
        // The page-top lines are written as the report writes its own blank lines, one blank
        // each: a page break only opens its page with the next output, and a report that
        // fills its last page exactly still ends on a page holding these two lines.
        for (int i = 0; i < kPageTopLines; ++i)
            surface.printLine(QStringLiteral(" "));
        onPage = kPageTopLines;
    }
    surface.endDocument();
}

} // namespace nestwise
