// SPDX-License-Identifier: GPL-3.0-or-later
// Tables as wide as a page fitted to the explanation window's box, and their own widths given
// back to a copy for paper.
#include "TableFit.h"
#include "RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

#include <memory>

namespace nestwise::test {
namespace {

QTextTable* firstTable(QTextDocument& doc) {
    for (QTextFrame* frame : doc.rootFrame()->childFrames())
        if (auto* table = qobject_cast<QTextTable*>(frame)) return table;
    return nullptr;
}

std::string readBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
}

// How wide the document is laid out in a box of a width: wider when a table does not fit.
double laidOutWidth(QTextDocument& doc, double box) {
    doc.setTextWidth(box);
    return doc.documentLayout()->documentSize().width();
}

// The box of the explanation window is 535 pixels wide; Writer's table of a Letter page's
// width is 631 (9468 twips).
constexpr double kBox = 535;

TEST(TableFit, APageWideTableFitsTheBoxAndPaperGetsItsWidthsBack) {
    QTextDocument doc;
    const std::string source =
        readBytes(QStringLiteral(NESTWISE_TEST_DATA_DIR "/rtf-interop/table-page-width.rtf"));
    ASSERT_TRUE(readRtf(source, doc).wellFormed);
    QTextTable* table = firstTable(doc);
    ASSERT_TRUE(table);
    const QList<QTextLength> own = table->format().columnWidthConstraints();
    ASSERT_GT(laidOutWidth(doc, kBox), kBox);

    fitTablesToWidth(doc, kBox);
    EXPECT_LE(laidOutWidth(doc, kBox), kBox);
    // The columns keep their proportions.
    const QList<QTextLength> fitted = table->format().columnWidthConstraints();
    ASSERT_EQ(fitted.size(), 2);
    EXPECT_EQ(fitted[0].type(), QTextLength::PercentageLength);
    EXPECT_NEAR(fitted[0].rawValue() / fitted[1].rawValue(), 4788.0 / 4680.0, 1e-9);
    // Fitting again keeps the widths of the word processor.
    fitTablesToWidth(doc, 400);
    EXPECT_EQ(table->format().columnWidthConstraints(), fitted);

    const std::unique_ptr<QTextDocument> paper(doc.clone());
    restoreTableWidths(*paper);
    EXPECT_EQ(firstTable(*paper)->format().columnWidthConstraints(), own);
}

// A table that fits keeps its widths, on screen too.
TEST(TableFit, ANarrowTableKeepsItsWidths) {
    QTextDocument doc;
    ASSERT_TRUE(
        readRtf(R"({\rtf1\trowd\cellx3000\cellx6000\intbl a\cell b\cell\row\pard after})", doc)
            .wellFormed);
    const QList<QTextLength> own = firstTable(doc)->format().columnWidthConstraints();
    fitTablesToWidth(doc, kBox);
    EXPECT_EQ(firstTable(doc)->format().columnWidthConstraints(), own);
}

} // namespace
} // namespace nestwise::test
