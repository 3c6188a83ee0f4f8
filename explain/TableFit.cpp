// SPDX-License-Identifier: GPL-3.0-or-later
#include "TableFit.h"

#include <QTextDocument>
#include <QTextFrame>
#include <QTextLength>
#include <QTextTable>
#include <QTextTableFormat>

#include <vector>

namespace nestwise {

namespace {

// The column widths a table had before it was fitted.
constexpr int kOwnWidthsProperty = QTextFormat::UserProperty + 2;

std::vector<QTextTable*> topLevelTables(QTextDocument& document) {
    std::vector<QTextTable*> tables;
    for (QTextFrame* frame : document.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) tables.push_back(table);
    return tables;
}

// How wide a table of fixed columns is laid out: its columns, each cell's padding on both
// sides, the borders between and around the cells, and the table's margins.
double laidOutWidth(const QTextTableFormat& format, double columns) {
    double width = format.leftMargin() + format.rightMargin();
    width += columns * 2 * format.cellPadding() + (columns + 1) * format.cellSpacing();
    width += 2 * format.border();
    for (const QTextLength& length : format.columnWidthConstraints())
        width += length.type() == QTextLength::FixedLength ? length.rawValue() : 0;
    return width;
}

} // namespace

void fitTablesToWidth(QTextDocument& document, double width) {
    const double available = width - 2 * document.documentMargin();
    for (QTextTable* table : topLevelTables(document)) {
        QTextTableFormat format = table->format();
        const QList<QTextLength> widths = format.columnWidthConstraints();
        double fixed = 0;
        for (const QTextLength& length : widths)
            if (length.type() == QTextLength::FixedLength) fixed += length.rawValue();
        if (fixed <= 0 || laidOutWidth(format, table->columns()) <= available) continue;
        // Each fixed column keeps its share of the table; the others keep taking what is left.
        QList<QTextLength> shares;
        for (const QTextLength& length : widths)
            shares << (length.type() == QTextLength::FixedLength
                           ? QTextLength(QTextLength::PercentageLength,
                                         100 * length.rawValue() / fixed)
                           : length);
        if (!format.hasProperty(kOwnWidthsProperty))
            format.setProperty(kOwnWidthsProperty, QVariant::fromValue(widths));
        format.setColumnWidthConstraints(shares);
        format.setWidth(QTextLength(QTextLength::PercentageLength, 100));
        table->setFormat(format);
    }
}

void restoreTableWidths(QTextDocument& document) {
    for (QTextTable* table : topLevelTables(document)) {
        QTextTableFormat format = table->format();
        if (!format.hasProperty(kOwnWidthsProperty)) continue;
        format.setColumnWidthConstraints(
            format.property(kOwnWidthsProperty).value<QList<QTextLength>>());
        format.clearProperty(kOwnWidthsProperty);
        format.clearProperty(QTextFormat::FrameWidth);
        table->setFormat(format);
    }
}

} // namespace nestwise
