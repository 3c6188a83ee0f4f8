// SPDX-License-Identifier: GPL-3.0-or-later
// Saved graphs as the programs people put them into show them: LibreOffice Writer (a graph in a
// letter, exported to PDF) and libwmf (ImageMagick's convert and wmf2svg). Each of the six
// windows' graphs, solid and patterned, with both grids, goes through each reader once; the
// pictures are then looked at where our own reader of the file says things are. A reader that
// is not installed skips its test.
#include "GraphChart.h"
#include "GraphFixture.h"
#include "Layout.h"
#include "MetafileReader.h"
#include "WmfWriter.h"

#include <QChart>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

namespace nestwise::test {
namespace {

constexpr std::uint32_t kGridColour = 0xB0B0B0;

struct SavedGraph {
    std::string name; // window and line style, for messages
    QSize size;       // in pixels
    GraphDrawing drawing;
    QByteArray bytes;
    ReadMetafile file;
};

std::vector<SavedGraph> everyWindowsSavedGraphs() {
    std::vector<SavedGraph> graphs;
    for (GraphWindow window : kGraphWindows) {
        const GraphWindowTable& table = graphWindowTable(window);
        for (bool patterned : {false, true}) {
            GraphOptions options;
            options.patterned = patterned;
            options.vertical = true;
            SavedGraph g;
            g.name = std::string(table.name) + (patterned ? " patterned" : " solid");
            g.size = QSize(table.graph.width / kTwipsPerPixel, table.graph.height / kTwipsPerPixel);
            g.drawing = workedDrawing(window, options, GraphCommand::Save);
            GraphScene scene(g.drawing, QSizeF(g.size));
            g.bytes = chartMetafile(scene.chart());
            g.file = readMetafile(g.bytes);
            graphs.push_back(std::move(g));
        }
    }
    return graphs;
}

// NESTWISE_KEEP_PEER_FILES=1 keeps the files and pictures of a run for a person to look at.
void keepForALook(QTemporaryDir& dir) {
    if (qEnvironmentVariableIsEmpty("NESTWISE_KEEP_PEER_FILES")) return;
    dir.setAutoRemove(false);
    std::printf("peer files in %s\n", qPrintable(dir.path()));
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Runs a reader to its end; its error output on failure.
std::string run(const QString& program, const QStringList& arguments, int seconds = 60) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(seconds * 1000)) {
        p.kill();
        p.waitForFinished();
        return program.toStdString() + " did not finish";
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return program.toStdString() + " failed: " + p.readAll().toStdString();
    return {};
}

QRect pixels(const QRect& twips) {
    return QRect(QPoint(twips.left() / kTwipsPerPixel, twips.top() / kTwipsPerPixel),
                 QPoint(twips.right() / kTwipsPerPixel, twips.bottom() / kTwipsPerPixel));
}

// The plot area, in pixels: where the grid lines are.
QRect plotArea(const ReadMetafile& m) {
    QRect area;
    for (const PlayedLine& line : m.lines)
        if (line.pen.color == kGridColour)
            for (const QPoint& p : line.points)
                area |= QRect(p, QSize(1, 1));
    return pixels(area);
}

int inkOf(const QImage& image, const QRect& area, const QColor& colour) {
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            if (std::abs(p.red() - colour.red()) + std::abs(p.green() - colour.green()) +
                    std::abs(p.blue() - colour.blue()) <
                60)
                ++count;
        }
    return count;
}

// Pixels darker than `below`; with `neutral`, only grey ones: the ink of the texts, which the
// light grey axes and ticks and the coloured legend markers are not.
int darkPixels(const QImage& image, const QRect& area, int below, bool neutral = false) {
    int count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor p = image.pixelColor(x, y);
            const bool grey = std::max({p.red(), p.green(), p.blue()}) -
                                  std::min({p.red(), p.green(), p.blue()}) <
                              30;
            count += qGray(p.rgb()) < below && (grey || !neutral) ? 1 : 0;
        }
    return count;
}

// Every series of the graph shows in the plot area of the picture, each in its own colour; a
// series that a reader leaves out leaves its colour at most in its legend marker.
void expectEverySeries(const QImage& picture, const SavedGraph& g, const char* reader) {
    const QRect plot = plotArea(g.file).adjusted(-10, -10, 10, 10);
    ASSERT_GT(plot.width(), 100) << g.name;
    for (const GraphSeries& s : g.drawing.series)
        EXPECT_GE(inkOf(picture, plot, graphColour(s.colourIndex)), 40)
            << reader << " leaves out " << s.legend << " in " << g.name;
}

// LibreOffice Writer: the twelve graphs in one document, each at the top left of a page of its
// own at its own size, exported to PDF and rasterised at the graphs' 96 pixels per inch.
TEST(PeerReaders, LibreOfficeWriterShowsEverySeries) {
    const QString soffice = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (soffice.isEmpty() || pdftoppm.isEmpty())
        GTEST_SKIP() << "LibreOffice Writer (soffice) or pdftoppm is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    keepForALook(dir);
    const std::vector<SavedGraph> graphs = everyWindowsSavedGraphs();

    QSize page;
    QString frames;
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        const SavedGraph& g = graphs[i];
        const QString name = QStringLiteral("graph%1.wmf").arg(i + 1);
        ASSERT_TRUE(writeFile(dir.filePath(name), g.bytes));
        page = page.expandedTo(g.size);
        frames +=
            QStringLiteral("<draw:frame text:anchor-type=\"page\" text:anchor-page-number="
                           "\"%1\" svg:x=\"0in\" svg:y=\"0in\" svg:width=\"%2in\" "
                           "svg:height=\"%3in\"><draw:image xlink:href=\"%4\"/></draw:frame>\n")
                .arg(i + 1)
                .arg(g.size.width() / 96.0)
                .arg(g.size.height() / 96.0)
                .arg(name);
    }
    QString paragraphs = QStringLiteral("<text:p/>");
    for (std::size_t i = 1; i < graphs.size(); ++i)
        paragraphs += QStringLiteral("<text:p text:style-name=\"NextPage\"/>");
    const QString document =
        QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<office:document "
            "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
            "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
            "xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\" "
            "xmlns:xlink=\"http://www.w3.org/1999/xlink\" "
            "xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\" "
            "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
            "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
            "office:version=\"1.2\" office:mimetype=\"application/vnd.oasis.opendocument.text\">\n"
            "<office:automatic-styles>\n"
            "<style:style style:name=\"NextPage\" style:family=\"paragraph\">"
            "<style:paragraph-properties fo:break-before=\"page\"/></style:style>\n"
            "<style:page-layout style:name=\"Graph\"><style:page-layout-properties "
            "fo:page-width=\"%1in\" fo:page-height=\"%2in\" fo:margin-top=\"0in\" "
            "fo:margin-bottom=\"0in\" fo:margin-left=\"0in\" fo:margin-right=\"0in\"/>"
            "</style:page-layout>\n"
            "</office:automatic-styles>\n"
            "<office:master-styles><style:master-page style:name=\"Standard\" "
            "style:page-layout-name=\"Graph\"/></office:master-styles>\n"
            "<office:body><office:text>\n%3%4\n</office:text></office:body></office:document>\n")
            .arg(page.width() / 96.0 + 0.5)
            .arg(page.height() / 96.0 + 0.5)
            .arg(frames, paragraphs);
    ASSERT_TRUE(writeFile(dir.filePath("graphs.fodt"), document.toUtf8()));

    // A profile of its own, so that the run neither meets nor changes the user's LibreOffice.
    const QString profile = QUrl::fromLocalFile(dir.filePath("profile")).toString();
    ASSERT_EQ(run(soffice,
                  {"-env:UserInstallation=" + profile, "--headless", "--norestore", "--convert-to",
                   "pdf", "--outdir", dir.path(), dir.filePath("graphs.fodt")},
                  240),
              "");
    ASSERT_EQ(run(pdftoppm, {"-r", "96", "-png", dir.filePath("graphs.pdf"), dir.filePath("page")}),
              "");
    const QStringList pages =
        QDir(dir.path()).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pages.size(), static_cast<qsizetype>(graphs.size()));
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        const QImage picture(dir.filePath(pages[static_cast<qsizetype>(i)]));
        ASSERT_FALSE(picture.isNull()) << pages[static_cast<qsizetype>(i)].toStdString();
        expectEverySeries(picture, graphs[i], "LibreOffice Writer");
    }
}

struct SvgContent {
    std::multiset<std::string> texts;
    int lines = 0; // polylines and lines
};

SvgContent readSvg(const QString& path) {
    SvgContent svg;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return svg;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) continue;
        if (xml.name() == QLatin1String("polyline") || xml.name() == QLatin1String("line"))
            ++svg.lines;
        else if (xml.name() == QLatin1String("text"))
            svg.texts.insert(xml.readElementText().trimmed().toStdString());
    }
    return svg;
}

// Where a text of the file sits, in pixels: its glyphs as our font sets them, at its baseline,
// with room for the few pixels by which libwmf sets and places it otherwise than we do.
QRect textBox(const PlayedText& text) {
    QFont font = layout::sansFont(9);
    font.setPixelSize(std::max(1, -text.height / kTwipsPerPixel));
    const QRectF glyphs = QFontMetricsF(font).tightBoundingRect(QString::fromLatin1(text.bytes));
    return glyphs.translated(text.x / double(kTwipsPerPixel), text.y / double(kTwipsPerPixel))
        .toAlignedRect()
        .adjusted(-10, -10, 10, 10);
}

// libwmf, as ImageMagick's convert and wmf2svg: every text of the file is there, the labels of
// both axes and the legend captions among them (the text in the SVG, ink where each text sits
// in the PNG), and so is every line, the grid lines, axes and ticks too, and every series.
TEST(PeerReaders, LibwmfShowsTextsGridAndSeries) {
    const QString wmf2svg = QStandardPaths::findExecutable(QStringLiteral("wmf2svg"));
    const QString convert = QStandardPaths::findExecutable(QStringLiteral("convert"));
    if (wmf2svg.isEmpty() || convert.isEmpty())
        GTEST_SKIP() << "libwmf (wmf2svg) or ImageMagick (convert) is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    keepForALook(dir);
    const std::vector<SavedGraph> graphs = everyWindowsSavedGraphs();
    for (std::size_t i = 0; i < graphs.size(); ++i) {
        const SavedGraph& g = graphs[i];
        SCOPED_TRACE(g.name);
        const QString base = dir.filePath(QStringLiteral("graph%1").arg(i + 1));
        ASSERT_TRUE(writeFile(base + ".wmf", g.bytes));
        ASSERT_EQ(run(wmf2svg, {"-o", base + ".svg", base + ".wmf"}), "");
        const std::string converted =
            run(convert, {"-density", "96", base + ".wmf", base + ".png"});
        if (converted.find("no decode delegate") != std::string::npos ||
            converted.find("not installed") != std::string::npos)
            GTEST_SKIP() << "ImageMagick reads no metafiles here (libmagickcore-6.q16-6-extra): "
                         << converted;
        ASSERT_EQ(converted, "");

        const SvgContent svg = readSvg(base + ".svg");
        EXPECT_EQ(svg.lines, static_cast<int>(g.file.lines.size())) << "lines in the SVG";
        for (const std::string& label : valueTicks(g.drawing).labels)
            EXPECT_EQ(svg.texts.count(label), 1u) << label;
        for (const GraphSeries& s : g.drawing.series)
            EXPECT_EQ(svg.texts.count(s.legend), 1u) << s.legend;
        EXPECT_EQ(svg.texts.count("0"), 1u) << "the first year";

        const QImage png(base + ".png");
        ASSERT_EQ(png.size(), g.size);
        for (const PlayedText& text : g.file.texts)
            EXPECT_GE(darkPixels(png, textBox(text), 140, true), 4)
                << "no ink where " << text.bytes << " is";
        // The straight lines: grid, axes and the retirement line, each somewhere near where it
        // is in the file.
        int straight = 0;
        for (const PlayedLine& line : g.file.lines) {
            const QLineF l(line.points.front() / kTwipsPerPixel,
                           line.points.back() / kTwipsPerPixel);
            if (line.points.size() != 2 || l.length() < 40) continue;
            ++straight;
            const QPoint middle = l.center().toPoint();
            EXPECT_GE(darkPixels(png, QRect(middle - QPoint(10, 10), QSize(21, 21)), 245), 1)
                << "no line at " << middle.x() << ", " << middle.y();
        }
        EXPECT_GE(straight, 8) << "grid lines in the file";
        expectEverySeries(png, g, "ImageMagick");
    }
}

} // namespace
} // namespace nestwise::test
