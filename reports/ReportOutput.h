// SPDX-License-Identifier: GPL-3.0-or-later
// The report as the report window prints and files it: the lines from the first one up to the
// first empty line (a blank line of a report is a single blank, so only the end is empty).
#pragma once

#include "ReportLines.h"

#include <QByteArray>
#include <QStringList>

namespace nestwise {

class PrintSurface;

// The report lines as list items, in order.
QStringList reportItems(const ReportLines& lines);

// The items that make up the report: up to, not including, the first empty item.
QStringList reportUpToEnd(const QStringList& items);

// The content of a report text file: each report line ended by a carriage return and a line
// feed, in UTF-8 (plain ASCII apart from what was typed into the main screen's boxes). No
// header, no page breaks, nothing added.
QByteArray reportFileText(const QStringList& items);

// Prints the report in the surface's default font: 58 lines on the first page; every further
// page starts with two empty lines and holds up to 56 report lines. Ends the document.
void printReportLines(const QStringList& items, PrintSurface& surface);

} // namespace nestwise
