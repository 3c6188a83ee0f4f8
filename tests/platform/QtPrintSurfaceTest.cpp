// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt print surface as paper shows it: everything is printed to a PDF and read back with
// pdftotext, so the tests see columns, lines and pages the way a person holding the printout
// would.
#include "PdfPrintSurface.h"
#include "PlatformTests.h"
#include "RecordingPrintSurface.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QRegularExpression>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <functional>

using nestwise::test::PdfPrintSurface;
using nestwise::test::RecordingPrintSurface;

namespace {

// The 10 pt print font is 6 points wide per character.
constexpr double printPitch = 6;

// Prints through the real surface, reads the resulting PDF back as text and compares lines,
// columns and pages. The helpers remove what only paper adds, such as trailing blanks and the left
// margin, so that a printout can be compared with the pages of the recording surface. A document
// has to be ended before it is read back, because the tests look at the finished file. Where text
// alone is not enough, as with a scaled picture, the position of a word on the page is measured
// instead.
QStringList linesOf(const QString& page) {
    QStringList lines = page.split(QLatin1Char('\n'));
    for (QString& line : lines) {
        while (line.endsWith(QLatin1Char(' ')))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Counts leading spaces only; a line of nothing but spaces gives its full length.
qsizetype indentOf(const QString& line) {
    qsizetype i = 0;
    while (i < line.size() && line[i] == QLatin1Char(' '))
        ++i;
    return i;
}

// The pages as character cells: each page's lines with the printer's left margin removed (the
// margin is the indent of the least indented line of the whole document).
QList<QStringList> readBack(const PdfPrintSurface& surface) {
    QList<QStringList> pages;
    // -1 means no text seen yet, so the first line with text sets the margin and later ones can
    // only lower it. If nothing was printed it stays -1, but then linesOf has left no lines to
    // cut.
    qsizetype margin = -1;
    for (const QString& page : surface.pages(printPitch)) {
        pages << linesOf(page);
        for (const QString& line : pages.last()) {
            if (!line.isEmpty())
                margin = margin < 0 ? indentOf(line) : std::min(margin, indentOf(line));
        }
    }
    // One margin serves the whole document, so a page that starts at column 5 keeps its four
    // leading spaces. This needs some line that starts at the first column; without one, real
    // indentation would be cut off as margin.
    for (QStringList& page : pages) {
        for (QString& line : page)
            line = line.mid(margin);
    }
    return pages;
}

int linesThatFit(PdfPrintSurface& surface) {
    const QFontMetricsF metrics(surface.font(), &surface.printer());
    // The last line needs only the height of its font, not a full line step. With a page of 100, a
    // font height of 12 and a step of 15, (100 - 12) / 15 gives 5, plus 1 makes 6: the sixth line
    // ends at 87, while a seventh would end at 102.
    return int((surface.pageHeight() - metrics.height()) / surface.lineHeight()) + 1;
}

} // namespace

using Script = std::function<void(nestwise::PrintSurface&)>;
// Lets a whole printing script stand as a column in a test data table.
Q_DECLARE_METATYPE(Script)

class QtPrintSurfaceTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void valuesAtAColumnLineUpWhateverTheLabel() {
        PdfPrintSurface surface;
        // The labels run from 1 to 22 characters, all short enough to end before column 26.
        const QStringList labels{QStringLiteral("Balance"), QStringLiteral("Rate"),
                                 QStringLiteral("Monthly deposit needed"), QStringLiteral("Y")};
        for (const QString& label : labels) {
            surface.printAndStay(label);
            surface.moveToColumn(26);
            surface.printLine(QStringLiteral("$1,234.00"));
        }
        surface.endDocument();

        const QStringList pages = surface.pages();
        QCOMPARE(pages.size(), 1);
        const QStringList lines = linesOf(pages[0]);
        QCOMPARE(lines.size(), labels.size());
        // The first row sets the measure for the others, so the width of the left margin does not
        // matter here.
        const qsizetype valueAt = lines[0].indexOf(QLatin1Char('$'));
        QVERIFY(valueAt > 0);
        for (qsizetype i = 0; i < labels.size(); ++i) {
            QCOMPARE(lines[i].trimmed().left(labels[i].size()), labels[i]);
            QCOMPARE(lines[i].indexOf(QLatin1Char('$')), valueAt);
        }
        // Read cell by cell, the value starts 25 characters after its label.
        const QStringList cells = readBack(surface).value(0);
        QCOMPARE(cells.value(0), QStringLiteral("Balance                  $1,234.00"));
        QCOMPARE(cells.value(2), QStringLiteral("Monthly deposit needed   $1,234.00"));
    }

    // The same printing on the recording surface and on paper gives the same pages: what print
    // command tests assert about RecordingPrintSurface::pages() holds for the real printout.
    void paperMatchesTheRecordedLayout_data() {
        QTest::addColumn<Script>("script");
        QTest::addColumn<int>("pageCount");

        QTest::newRow("stay, column, line on one line") << Script([](nestwise::PrintSurface& s) {
            s.printAndStay(QStringLiteral("Age"));
            s.moveToColumn(10);
            s.printAndStay(QStringLiteral("Deposit"));
            s.moveToColumn(26);
            s.printLine(QStringLiteral("Balance"));
            s.printLine(QStringLiteral("next line"));
        }) << 1;
        QTest::newRow("empty line between two texts") << Script([](nestwise::PrintSurface& s) {
            s.printLine(QStringLiteral("first"));
            s.emptyLine();
            s.printLine(QStringLiteral("second"));
        }) << 1;
        QTest::newRow("empty line ends a stayed text") << Script([](nestwise::PrintSurface& s) {
            s.printAndStay(QStringLiteral("stayed"));
            s.emptyLine();
            s.printLine(QStringLiteral("below"));
        }) << 1;
        QTest::newRow("new page puts the text on page 2") << Script([](nestwise::PrintSurface& s) {
            s.printLine(QStringLiteral("page one"));
            s.newPage();
            s.moveToColumn(5);
            s.printLine(QStringLiteral("page two"));
        }) << 2;
        // A page break counts only once something is printed after it, so ending on one leaves a
        // single page.
        QTest::newRow("a break at the end adds no empty page")
            << Script([](nestwise::PrintSurface& s) {
                   s.printLine(QStringLiteral("only page"));
                   s.newPage();
               })
            << 1;
        // With text after them both breaks count: page 2 stays empty and the text lands on page 3.
        QTest::newRow("two breaks in a row leave an empty page")
            << Script([](nestwise::PrintSurface& s) {
                   s.printLine(QStringLiteral("one"));
                   s.newPage();
                   s.newPage();
                   s.printLine(QStringLiteral("three"));
               })
            << 3;
        // The script asks for no page break itself, so the second page can only come from the
        // surface running out of room.
        QTest::newRow("a long run of lines flows onto page 2")
            << Script([](nestwise::PrintSurface& s) {
                   for (int i = 1; i <= 100; ++i)
                       s.printLine(QStringLiteral("Line %1").arg(i, 3, 10, QLatin1Char('0')));
               })
            << 2;
        // The column is set while the position is already past the end of page 1, and it must
        // still hold when the text comes out at the top of page 2.
        QTest::newRow("a column survives the flow onto the next page")
            << Script([](nestwise::PrintSurface& s) {
                   s.printLine(QStringLiteral("top"));
                   for (int i = 0; i < 200; ++i)
                       s.emptyLine();
                   s.moveToColumn(26);
                   s.printLine(QStringLiteral("at 26"));
               })
            << 2;
    }
    void paperMatchesTheRecordedLayout() {
        QFETCH(Script, script);
        QFETCH(int, pageCount);

        PdfPrintSurface paper;
        script(paper);
        paper.endDocument();
        // The recording surface has no paper to measure, so it is told how many lines the real
        // page holds; otherwise the two would break pages at different places.
        RecordingPrintSurface recording(linesThatFit(paper));
        script(recording);
        recording.endDocument();

        const QList<QStringList> expected = recording.pages();
        // Checked against the fixed count first, so that two surfaces making the same mistake do
        // not pass by agreeing with each other.
        QCOMPARE(expected.size(), pageCount);
        QCOMPARE(readBack(paper), expected);
    }

    void aLongRunFillsPage1BeforeFlowing() {
        PdfPrintSurface surface;
        const int fit = linesThatFit(surface);
        for (int i = 1; i <= fit + 5; ++i)
            surface.printLine(QStringLiteral("Line %1").arg(i));
        surface.endDocument();

        const QStringList pages = surface.pages();
        QCOMPARE(pages.size(), 2);
        const QStringList first = linesOf(pages[0]);
        QCOMPARE(first.size(), fit);
        QCOMPARE(first.last().trimmed(), QStringLiteral("Line %1").arg(fit));
        QCOMPARE(linesOf(pages[1]).value(0).trimmed(), QStringLiteral("Line %1").arg(fit + 1));
    }

    void nothingPrintedSendsNoJob() {
        // What a print command does when its dialog was cancelled, and a command that only
        // moved the position.
        PdfPrintSurface surface;
        // Moving to a column, leaving a line empty and printing an empty text all change the
        // position without putting anything on paper, so none of them may start a job.
        surface.moveToColumn(26);
        surface.emptyLine();
        surface.printLine(QString());
        surface.endDocument();
        QVERIFY(!surface.isPrinting());
        QVERIFY(!QFile::exists(surface.pdfPath()));
    }

    void aPrintAfterEndDocumentStartsAFreshJob() {
        PdfPrintSurface surface;
        surface.printLine(QStringLiteral("first job"));
        surface.newPage();
        // Ends the first job on page 2 in the middle of a line, so any page or position carried
        // over would show in the second job.
        surface.printAndStay(QStringLiteral("first job, page 2"));
        surface.endDocument();
        surface.printLine(QStringLiteral("second job"));
        surface.endDocument();

        // Exactly one page with one line is expected, with nothing of the first job in it.
        QCOMPARE(readBack(surface), QList<QStringList>{{QStringLiteral("second job")}});
    }

    void pageSizeIsThePrintableAreaInDevicePixels() {
        PdfPrintSurface surface;
        const QRectF printable = surface.printer().pageRect(QPrinter::DevicePixel);
        QCOMPARE(surface.pageWidth(), printable.width());
        QCOMPARE(surface.pageHeight(), printable.height());
        // Letter paper less its margins: a little under 8.5 x 11 inches.
        const double dpi = surface.printer().resolution();
        // The margins may take at most one inch in all from each direction. At 300 dots per inch
        // the width would have to lie between 2250 and 2550 pixels.
        QVERIFY(surface.pageWidth() > 7.5 * dpi && surface.pageWidth() <= 8.5 * dpi);
        QVERIFY(surface.pageHeight() > 10 * dpi && surface.pageHeight() <= 11 * dpi);
    }

    void aPictureIsScaledIntoItsTarget() {
        // A graph drawn at 200 x 100 with its label in the middle, printed into the lower
        // right quarter of the page: the label lands in the middle of that quarter.
        QPicture picture;
        {
            QPainter painter(&picture);
            painter.drawRect(0, 0, 200, 100);
            QFont font(QStringLiteral("Liberation Sans"));
            // A size in pixels ties the label to the picture's own coordinates, so it is scaled
            // together with the frame.
            font.setPixelSize(10);
            painter.setFont(font);
            painter.drawText(QRectF(0, 0, 200, 100), Qt::AlignCenter, QStringLiteral("Savings"));
        }
        PdfPrintSurface surface;
        const double w = surface.pageWidth();
        const double h = surface.pageHeight();
        // The target starts at half the width and height and ends at the full page, so its centre
        // lies at 0.75 in both directions.
        surface.drawPicture(picture, QRectF(w / 2, h / 2, w / 2, h / 2));
        surface.endDocument();

        const QRectF word = wordBox(surface.pdfPath(), QStringLiteral("Savings"));
        QVERIFY2(!word.isNull(), "the label was not printed");
        const QRectF page = surface.printer().pageRect(QPrinter::Point);
        // pdftotext measures in points from the corner of the sheet, while the target was given
        // within the printable area, so the margin comes off first. With a left margin of 18 and a
        // printable width of 576, a word centred at 450 gives (450 - 18) / 576 = 0.75.
        const QPointF centre((word.center().x() - page.left()) / page.width(),
                             (word.center().y() - page.top()) / page.height());
        // The tolerance allows a centre between 0.72 and 0.78, since the box of a word does not
        // sit exactly in the middle of its line.
        QVERIFY2(std::abs(centre.x() - 0.75) < 0.03 && std::abs(centre.y() - 0.75) < 0.03,
                 qPrintable(QStringLiteral("label centre at %1, %2 of the page")
                                .arg(centre.x())
                                .arg(centre.y())));
    }

    void richTextPrintsThroughTheSurfacePainter() {
        PdfPrintSurface surface;
        surface.printLine(QStringLiteral("Report"));
        surface.newPage();
        QPagedPaintDevice* device = surface.device();
        QVERIFY(device == &surface.printer());
        // Rich text is drawn straight on this painter and not through printLine, so the page break
        // asked for above has to take effect here as well, or the text would land on top of the
        // report page.
        QPainter* painter = surface.painter();
        QVERIFY(painter && painter->isActive());
        QCOMPARE(painter->device(), device);

        QTextDocument document;
        // Laid out in the surface's own pixels, so lines wrap at the printable width.
        document.setPageSize(QSizeF(surface.pageWidth(), surface.pageHeight()));
        document.setHtml(QStringLiteral("<p>How your <b>savings</b> grow</p>"));
        document.drawContents(painter);
        surface.endDocument();

        const QStringList pages = surface.pages();
        QCOMPARE(pages.size(), 2);
        QCOMPARE(linesOf(pages[0]).value(0).trimmed(), QStringLiteral("Report"));
        QCOMPARE(linesOf(pages[1]).value(0).trimmed(), QStringLiteral("How your savings grow"));
    }

private:
    // The bounding box in points of a word on the first page, from pdftotext -bbox.
    static QRectF wordBox(const QString& pdfPath, const QString& text) {
        QProcess process;
        process.start(QStringLiteral("/usr/bin/pdftotext"),
                      {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
        // If the tool cannot be started or takes longer than 30 seconds the result is a null
        // rectangle, which the caller reports as a label that was not printed.
        if (!process.waitForFinished(30000)) return {};
        const QString html = QString::fromUtf8(process.readAllStandardOutput());
        // The tool lists each word on its own with its corner positions, so the text looked for
        // must be a single word. It is escaped so that characters special to a regular expression
        // match as themselves.
        const QRegularExpression word(
            QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                           "yMax=\"([\\d.]+)\">%1</word>")
                .arg(QRegularExpression::escape(text)));
        const QRegularExpressionMatch match = word.match(html);
        if (!match.hasMatch()) return {};
        // The first match wins; its four numbers are the left, top, right and bottom edges.
        return QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                      QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()));
    }
};

int runQtPrintSurfaceTest(int argc, char** argv) {
    QtPrintSurfaceTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "QtPrintSurfaceTest.moc"
