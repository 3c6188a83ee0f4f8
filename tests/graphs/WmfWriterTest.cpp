// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile writer, read back by our own reader: header, checksum, record sizes, objects,
// clipping, coordinates in twips, and the lines, dashes and texts a reader draws. Other
// programs' readers are in PeerReadersTest.
#include "WmfWriter.h"
#include "GraphChart.h"
#include "GraphFixture.h"
#include "Layout.h"
#include "MetafileReader.h"
#include "Windows1252.h"

#include <QChart>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QStringDecoder>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

namespace nestwise::test {
namespace {

ReadMetafile paint(QSize size, const std::function<void(QPainter&)>& draw) {
    WmfDevice device(size);
    {
        QPainter painter(&device);
        draw(painter);
    }
    return readMetafile(device.bytes());
}

// The checks every metafile we write must pass, whatever it draws.
void expectSound(const ReadMetafile& m, QSize size) {
    ASSERT_EQ(m.error, "");
    EXPECT_EQ(m.storedChecksum, m.computedChecksum);
    EXPECT_EQ(m.bbox[0], 0);
    EXPECT_EQ(m.bbox[1], 0);
    EXPECT_EQ(m.bbox[2], size.width() * 15);
    EXPECT_EQ(m.bbox[3], size.height() * 15);
    EXPECT_EQ(m.inch, 1440);
    EXPECT_EQ(m.headerType, 1);
    EXPECT_EQ(m.headerWords, 9);
    EXPECT_EQ(m.version, 0x0300);
    EXPECT_EQ(m.sizeWords * 2, m.bytesAfterPlaceable);
    EXPECT_EQ(m.records.back().function, kEof);
    EXPECT_EQ(m.playError, "");
    EXPECT_EQ(m.liveAtEnd, 0) << "objects left undeleted";
    EXPECT_EQ(m.liveAtMost, m.objects) << "the object count is the table the player needs";
    EXPECT_EQ(m.count(kSaveDc), m.count(kRestoreDc));
    // Logical units are twips over the whole picture.
    ASSERT_GE(m.records.size(), 3u);
    EXPECT_EQ(m.records[0].function, kSetMapMode);
    EXPECT_EQ(m.records[0].params, (std::vector<std::uint16_t>{8}));
    EXPECT_EQ(m.records[1].function, kSetWindowOrg);
    EXPECT_EQ(m.records[1].params, (std::vector<std::uint16_t>{0, 0}));
    EXPECT_EQ(m.records[2].function, kSetWindowExt);
    EXPECT_EQ(m.records[2].params,
              (std::vector<std::uint16_t>{static_cast<std::uint16_t>(size.height() * 15),
                                          static_cast<std::uint16_t>(size.width() * 15)}));
}

const WmfRecord* first(const ReadMetafile& m, std::uint16_t function) {
    for (const WmfRecord& r : m.records)
        if (r.function == function) return &r;
    return nullptr;
}

TEST(WmfWriter, ShapesComeOutInTwips) {
    const QSize size(200, 100);
    const ReadMetafile m = paint(size, [](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(QColor(255, 0, 0));
        p.drawRect(QRectF(10, 10, 50, 20));
        const QPointF line[] = {{0, 0}, {10, 5}, {20, 0}};
        p.drawPolyline(line, 3);
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(100, 20, 40, 40));
    });
    expectSound(m, size);

    const WmfRecord* rect = first(m, kRectangle);
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->params, (std::vector<std::uint16_t>{450, 900, 150, 150})); // b, r, t, l
    const WmfRecord* brush = first(m, kCreateBrush);
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush->params, (std::vector<std::uint16_t>{0, 0x00FF, 0, 0})); // solid red

    ASSERT_EQ(m.count(kPolyline), 2); // the polyline and the outline of the ellipse
    const WmfRecord* poly = first(m, kPolyline);
    EXPECT_EQ(poly->params, (std::vector<std::uint16_t>{3, 0, 0, 150, 75, 300, 0}));
    // The ellipse is flattened: many points, all on the circle.
    const WmfRecord& ellipse = *std::find_if(m.records.rbegin(), m.records.rend(),
                                             [](const auto& r) { return r.function == kPolyline; });
    ASSERT_GT(ellipse.params[0], 8);
    for (std::size_t i = 0; i < ellipse.params[0]; ++i) {
        const double x = ellipse.signedParam(1 + 2 * i) - 1800.0;
        const double y = ellipse.signedParam(2 + 2 * i) - 600.0;
        EXPECT_NEAR(std::hypot(x, y), 300, 4) << i;
    }
}

struct PenCase {
    const char* name;
    Qt::PenStyle qt;
    double width;
    std::uint16_t units;            // the pen's width in the file
    std::vector<double> dashPixels; // the pattern on the device: dash, gap, dash, gap ...
};
void PrintTo(const PenCase& c, std::ostream* os) {
    *os << c.name;
}

class WmfPens : public ::testing::TestWithParam<PenCase> {};

// Every pen is written solid at its width, and a patterned line as its dashes at the lengths
// the screen draws them, the pattern carrying on round the corner of the line: so a reader
// that draws no metafile line styles, or draws them only one unit wide, shows the pattern too.
TEST_P(WmfPens, PatternsAreDrawnAsTheirDashes) {
    const PenCase& c = GetParam();
    // An L of 150 pixels across and 100 down, in twips from (0, 750) to (2250, 2250).
    const ReadMetafile m = paint(QSize(200, 200), [&c](QPainter& p) {
        p.setPen(QPen(QColor(0, 114, 178), c.width, c.qt));
        QPainterPath path;
        path.moveTo(0, 50);
        path.lineTo(150, 50);
        path.lineTo(150, 150);
        p.drawPath(path);
    });
    expectSound(m, QSize(200, 200));
    for (const PlayedPen& pen : m.pens) {
        EXPECT_EQ(pen.style, c.qt == Qt::NoPen ? 5 : 0);
        EXPECT_EQ(pen.width, c.units);
    }
    if (c.qt == Qt::NoPen) {
        EXPECT_TRUE(m.lines.empty());
        return;
    }
    // Where each line starts and ends along the L, in twips.
    const auto along = [](QPoint p) { return p.y() == 750 ? p.x() : 2250 + p.y() - 750; };
    std::vector<std::pair<int, int>> drawn;
    for (const PlayedLine& line : m.lines) {
        EXPECT_EQ(line.pen.color, 0xB27200u);
        drawn.emplace_back(along(line.points.front()), along(line.points.back()));
        // A dash round the corner goes through it.
        if (drawn.back().first < 2250 && drawn.back().second > 2250) {
            ASSERT_EQ(line.points.size(), 3u);
            EXPECT_EQ(line.points[1], QPoint(2250, 750));
        }
    }
    std::vector<std::pair<int, int>> expected;
    if (c.dashPixels.empty()) {
        expected.emplace_back(0, 3750);
    } else {
        double at = 0;
        for (std::size_t i = 0; at < 3750; i = (i + 1) % c.dashPixels.size()) {
            const double next = std::min(3750.0, at + c.dashPixels[i] * 15);
            if (i % 2 == 0) expected.emplace_back(std::lround(at), std::lround(next));
            at = next;
        }
    }
    ASSERT_EQ(drawn.size(), expected.size());
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_NEAR(drawn[i].first, expected[i].first, 1) << "dash " << i;
        EXPECT_NEAR(drawn[i].second, expected[i].second, 1) << "dash " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Styles, WmfPens,
    ::testing::Values(PenCase{"Solid", Qt::SolidLine, 2, 30, {}},
                      PenCase{"SolidHairline", Qt::SolidLine, 0, 15, {}},
                      PenCase{"Dash", Qt::DashLine, 2, 30, {8, 4}},
                      PenCase{"Dot", Qt::DotLine, 2, 30, {2, 4}},
                      PenCase{"DashDot", Qt::DashDotLine, 2, 30, {8, 4, 2, 4}},
                      PenCase{"DashDotDot", Qt::DashDotDotLine, 2, 30, {8, 4, 2, 4, 2, 4}},
                      PenCase{"DotHairline", Qt::DotLine, 0, 15, {1, 2}},
                      PenCase{"None", Qt::NoPen, 2, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

// The dashes of each series pattern lie where the screen inks them: a series line drawn on an
// image (the screen's own drawing) has its runs of ink where the file's dashes are, with the
// ends that the pen's width adds.
TEST(WmfWriter, SeriesDashesLieWhereTheScreenInksThem) {
    for (int patternIndex = 2; patternIndex <= 5; ++patternIndex) {
        SCOPED_TRACE(patternIndex);
        const GraphSeries series{"s", 1, patternIndex, {}};
        const QPen pen = seriesPen(series, true);
        const QLineF line(QPointF(10, 20), QPointF(390, 20));
        QImage screen(400, 40, QImage::Format_RGB32);
        screen.fill(Qt::white);
        {
            QPainter p(&screen);
            p.setPen(pen);
            p.drawLine(line);
        }
        std::vector<std::pair<int, int>> inked; // runs of ink along the line, in pixels
        for (int x = 0; x < screen.width(); ++x) {
            if (qGray(screen.pixel(x, 20)) > 160) continue;
            if (!inked.empty() && inked.back().second == x - 1)
                inked.back().second = x;
            else
                inked.emplace_back(x, x);
        }
        const ReadMetafile m = paint(QSize(400, 40), [&](QPainter& p) {
            p.setPen(pen);
            p.drawLine(line);
        });
        ASSERT_EQ(m.lines.size(), inked.size());
        const double half = kSeriesLineWidth / 2;
        for (std::size_t i = 0; i < inked.size(); ++i) {
            EXPECT_NEAR(m.lines[i].points.front().x() / 15.0 - half, inked[i].first, 1) << i;
            EXPECT_NEAR(m.lines[i].points.back().x() / 15.0 + half, inked[i].second + 1, 1) << i;
        }
    }
}

// A straight line is MOVETO + LINETO, which every reader draws; three points and more are a
// POLYLINE. A line too long for one record ends on a straight piece the same way.
TEST(WmfWriter, StraightLinesAreMovesAndLines) {
    QPolygonF longLine;
    for (int i = 0; i < 8001; ++i)
        longLine << QPointF(i % 100, i % 2);
    const ReadMetafile m = paint(QSize(100, 100), [&longLine](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(10, 20), QPointF(30, 40));
        p.drawLine(QPointF(0, 90), QPointF(50, 90)); // a second line, not joined to the first
        p.drawPolyline(longLine);
    });
    expectSound(m, QSize(100, 100));
    std::vector<std::uint16_t> order;
    for (const WmfRecord& r : m.records)
        if (r.function == kMoveTo || r.function == kLineTo || r.function == kPolyline)
            order.push_back(r.function);
    EXPECT_EQ(order, (std::vector<std::uint16_t>{kMoveTo, kLineTo, kMoveTo, kLineTo, kPolyline,
                                                 kMoveTo, kLineTo}));
    ASSERT_EQ(m.lines.size(), 4u);
    EXPECT_EQ(m.lines[0].points, (std::vector<QPoint>{{150, 300}, {450, 600}}));
    EXPECT_EQ(m.lines[1].points, (std::vector<QPoint>{{0, 1350}, {750, 1350}}));
    EXPECT_EQ(m.lines[2].points.size(), 8000u);
    EXPECT_EQ(m.lines[3].points, (std::vector<QPoint>{{99 * 15, 15}, {0, 0}}));
}

// A text names its font's face in the record's whole 32-byte field; the program's sans font,
// Liberation Sans, is named as Arial, whose widths it has.
TEST(WmfWriter, TextIsWindows1252WithItsFont) {
    const ReadMetafile m = paint(QSize(300, 100), [](QPainter& p) {
        QFont font = p.font();
        font.setPointSizeF(12);
        p.setFont(font);
        p.setPen(QColor(10, 20, 30));
        p.drawText(QPointF(20, 50), QString::fromUtf8("Caf\u00e9 \u20ac5"));
        p.setFont(layout::sansFont(9));
        p.drawText(QPointF(20, 80), QStringLiteral("Balance"));
    });
    expectSound(m, QSize(300, 100));
    ASSERT_EQ(m.texts.size(), 2u);
    for (const PlayedText& text : m.texts)
        EXPECT_EQ(text.faceField, 32u) << text.bytes;
    EXPECT_EQ(m.texts[1].face, "Arial");
    EXPECT_EQ(m.texts[1].height, -180);
    EXPECT_EQ(m.texts[0].bytes, "Caf\xE9 \x80"
                                "5");
    EXPECT_EQ(m.texts[0].x, 300);
    EXPECT_EQ(m.texts[0].y, 750);       // the baseline: text is aligned on it
    EXPECT_EQ(m.texts[0].height, -240); // 12 points are 16 pixels, 240 twips
    QFont font;
    font.setPointSizeF(12);
    EXPECT_EQ(m.texts[0].face, QFontInfo(font).family().toStdString());
    EXPECT_FALSE(m.texts[0].face.empty());

    const WmfRecord* color = first(m, kSetTextColor);
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->params, (std::vector<std::uint16_t>{0x140A, 0x001E}));
    const WmfRecord* mode = first(m, kSetBkMode);
    ASSERT_NE(mode, nullptr);
    EXPECT_EQ(mode->params[0], 1); // transparent
    const WmfRecord* align = first(m, kSetTextAlign);
    ASSERT_NE(align, nullptr);
    EXPECT_EQ(align->params[0], 24); // baseline, left
}

TEST(WmfWriter, Windows1252) {
    EXPECT_EQ(toWindows1252(QStringLiteral("Abc 1,2")), QByteArray("Abc 1,2"));
    EXPECT_EQ(toWindows1252(QString::fromUtf8("\u00e9\u00ff\u20ac\u2014\u0178")),
              QByteArray("\xE9\xFF\x80\x97\x9F"));
    // A character the code page lacks is one question mark, also beyond the BMP.
    EXPECT_EQ(toWindows1252(QString::fromUtf8("a\u0101b\U0001F600c\u0081")), QByteArray("a?b?c?"));
}

// The program's one code-page table against the system's decoder: every byte means the same
// character, and every character the code page holds goes back to its byte.
TEST(WmfWriter, Windows1252TableAgreesWithTheSystemDecoder) {
    QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
    ASSERT_TRUE(decoder.isValid());
    for (int b = 0x80; b <= 0xFF; ++b) {
        const char byte = static_cast<char>(b);
        const QString system = decoder.decode(QByteArrayView(&byte, 1));
        ASSERT_EQ(system.size(), 1) << b;
        EXPECT_EQ(char32_t(system.at(0).unicode()), fromWindows1252(static_cast<unsigned char>(b)))
            << "byte " << b;
        const bool unused = b < 0xA0 && kWindows1252High[static_cast<std::size_t>(b - 0x80)] == 0;
        EXPECT_EQ(windows1252Byte(fromWindows1252(static_cast<unsigned char>(b))), unused ? 0 : b)
            << "byte " << b;
    }
}

// A clip is a SAVEDC ... RESTOREDC bracket; objects changed inside it stay sound after it.
TEST(WmfWriter, ClippingBracketsTheDrawing) {
    const ReadMetafile m = paint(QSize(200, 100), [](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(QPointF(0, 0), QPointF(10, 10));
        p.save();
        p.setClipRect(QRectF(20, 10, 100, 50));
        p.setPen(QPen(Qt::red, 1));
        p.drawLine(QPointF(0, 20), QPointF(200, 20));
        p.setPen(QPen(Qt::blue, 1));
        p.drawLine(QPointF(0, 30), QPointF(200, 30));
        p.drawText(QPointF(30, 40), QStringLiteral("never clipped"));
        p.drawLine(QPointF(0, 35), QPointF(200, 35));
        p.restore();
        p.drawLine(QPointF(0, 90), QPointF(200, 90));
        // An intersected clip under a transform lands where the device sees it.
        p.translate(10, 0);
        p.setClipRect(QRectF(0, 0, 50, 50));
        p.setClipRect(QRectF(20, 20, 100, 100), Qt::IntersectClip);
        p.drawLine(QPointF(0, 40), QPointF(100, 40));
        p.setClipping(false);
        p.drawLine(QPointF(0, 60), QPointF(100, 60));
    });
    expectSound(m, QSize(200, 100));
    ASSERT_GE(m.clips.size(), 2u);
    EXPECT_EQ(m.clips[0], QRect(QPoint(300, 150), QPoint(1799, 899)));
    EXPECT_EQ(m.clips.back(), QRect(QPoint(450, 300), QPoint(899, 749)));
    // Every drawing outside a clip comes after the RESTOREDC that ends it; a text is never
    // clipped, also amid clipped lines.
    std::vector<std::uint16_t> order;
    for (const WmfRecord& r : m.records)
        if (r.function == kSaveDc || r.function == kRestoreDc || r.function == kLineTo ||
            r.function == kExtTextOut)
            order.push_back(r.function);
    EXPECT_EQ(order, (std::vector<std::uint16_t>{kLineTo, kSaveDc, kLineTo, kLineTo, kRestoreDc,
                                                 kExtTextOut, kSaveDc, kLineTo, kRestoreDc, kLineTo,
                                                 kSaveDc, kLineTo, kRestoreDc, kLineTo}));
    ASSERT_EQ(m.clips.size(), 3u);
    EXPECT_EQ(m.clips[1], m.clips[0]);
}

// The fill mode is part of what RESTOREDC brings back: a polygon after a clip is filled by its
// own rule, whatever the polygons inside the clip used.
TEST(WmfWriter, PolygonsKeepTheirFillRuleAcrossAClip) {
    const QPointF star[] = {{50, 0}, {80, 90}, {5, 35}, {95, 35}, {20, 90}};
    const ReadMetafile m = paint(QSize(200, 100), [&star](QPainter& p) {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::blue);
        p.setClipRect(QRectF(0, 0, 100, 100));
        p.drawPolygon(star, 5, Qt::WindingFill);
        p.drawPolygon(star, 5, Qt::OddEvenFill);
        p.setClipping(false);
        p.drawPolygon(star, 5, Qt::OddEvenFill);
        p.drawPolygon(star, 5, Qt::WindingFill);
        p.setClipRect(QRectF(0, 0, 100, 100));
        p.drawPolygon(star, 5, Qt::OddEvenFill);
    });
    expectSound(m, QSize(200, 100));
    std::vector<std::uint16_t> modes; // 1 ALTERNATE, 2 WINDING
    for (const PlayedPolygon& polygon : m.polygons)
        modes.push_back(polygon.fillMode);
    EXPECT_EQ(modes, (std::vector<std::uint16_t>{2, 1, 1, 2, 1}));
}

TEST(WmfWriter, ManyColoursKeepAFewObjects) {
    const ReadMetafile m = paint(QSize(100, 100), [](QPainter& p) {
        for (int i = 0; i < 50; ++i) {
            p.setPen(QColor(i * 5, 0, 0));
            p.setBrush(QColor(0, i * 5, 0));
            p.drawRect(QRectF(i, i, 10, 10));
            p.setFont(QFont(p.font().family(), 6 + i % 5));
            p.drawText(QPointF(i, 50), QStringLiteral("x"));
        }
    });
    expectSound(m, QSize(100, 100));
    EXPECT_EQ(m.count(kCreatePen), 50);
    EXPECT_EQ(m.count(kCreatePen) + m.count(kCreateBrush) + m.count(kCreateFont),
              m.count(kDeleteObject));
    EXPECT_LE(m.objects, 6);
}

// A long path goes out as one polyline per subpath, a filled one as a polygon.
TEST(WmfWriter, PathsAreFlattened) {
    const ReadMetafile m = paint(QSize(100, 100), [](QPainter& p) {
        QPainterPath open;
        open.moveTo(0, 0);
        open.cubicTo(30, 80, 60, 80, 90, 0);
        open.moveTo(0, 90);
        open.lineTo(90, 90);
        p.setPen(QPen(Qt::black, 1));
        p.drawPath(open);
        QPainterPath closed;
        closed.addRect(10, 10, 20, 20);
        p.setBrush(Qt::yellow);
        p.drawPath(closed);
    });
    expectSound(m, QSize(100, 100));
    ASSERT_EQ(m.count(kPolyline), 1);
    EXPECT_GT(first(m, kPolyline)->params[0], 10); // the curve, flattened
    EXPECT_EQ(m.count(kLineTo), 1);                // the straight subpath
    EXPECT_EQ(m.count(kPolygon), 1);
}

class EveryWindowSaves : public ::testing::TestWithParam<GraphWindow> {};

// Every window's saved graph is a sound file that holds its legends, in both line styles.
TEST_P(EveryWindowSaves, ASoundMetafileWithItsLegends) {
    const GraphWindowTable& table = graphWindowTable(GetParam());
    const QSize size(table.graph.width / 15, table.graph.height / 15);
    for (const GraphOptions& options : {GraphOptions{}, patternedOptions()}) {
        const GraphDrawing drawing = workedDrawing(GetParam(), options, GraphCommand::Save);
        GraphScene graph(drawing, QSizeF(size));
        const ReadMetafile m = readMetafile(chartMetafile(graph.chart()));
        expectSound(m, size);
        for (const GraphSeriesRow& row : table.series) {
            const auto found = std::find_if(m.texts.begin(), m.texts.end(), [&row](const auto& t) {
                return t.bytes == row.legend;
            });
            EXPECT_NE(found, m.texts.end()) << row.legend;
        }
        // Drawn in Liberation Sans, named as Arial; no text clipped to its box.
        for (const PlayedText& text : m.texts) {
            EXPECT_EQ(text.face, "Arial") << text.bytes;
            EXPECT_FALSE(text.clipped) << text.bytes;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllWindows, EveryWindowSaves, ::testing::ValuesIn(kGraphWindows),
                         [](const auto& info) {
                             return std::string(graphWindowTable(info.param).name);
                         });

// Patterned series keep their patterns apart in the file, as dashes in their colours; solid
// ones are one line each, and one more for the stroke of their legend entry.
TEST(WmfWriter, SeriesDrawTheirPatterns) {
    auto rhythms = [](const GraphDrawing& drawing) {
        GraphScene graph(drawing, QSizeF(633, 353));
        const ReadMetafile m = readMetafile(chartMetafile(graph.chart()));
        std::map<std::uint32_t, std::string> byColour;
        for (std::uint32_t c : {0xB27200u, 0x005ED5u, 0x739E00u, 0xA779CCu})
            byColour[c] = dashRhythm(m, c);
        return byColour;
    };
    // Series 1 to 4: dotted blue, dashed vermilion, solid green, dash-dot purple.
    EXPECT_EQ(rhythms(workedDrawing(GraphWindow::SavAndWdrCum, patternedOptions())),
              (std::map<std::uint32_t, std::string>{{0xB27200u, "SSSSSS"},
                                                    {0x005ED5u, "LLLLLL"},
                                                    {0x739E00u, "LL"},
                                                    {0xA779CCu, "LSLSLS"}}));
    const auto saved =
        rhythms(workedDrawing(GraphWindow::SavAndWdrCum, patternedOptions(), GraphCommand::Save));
    EXPECT_EQ(saved.at(0xA779CCu), "LSSLSS"); // pattern 5, dash-dot-dot
    for (const auto& [colour, rhythm] : rhythms(workedDrawing(GraphWindow::SavAndWdrCum)))
        EXPECT_EQ(rhythm, "LL") << std::hex << colour;
}

} // namespace
} // namespace nestwise::test
