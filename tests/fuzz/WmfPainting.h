// SPDX-License-Identifier: GPL-3.0-or-later
// What both metafile targets share: painter calls of the kind a chart makes (pens, brushes,
// fonts, transforms, clips, lines, long polylines and polygons, paths, long texts), in any order
// with any coordinates, on a picture of any size a window gives or any other; and the check
// that a file is sound as a player reads it: the header's sizes are the file's, the records add
// up to it and end in META_EOF, the largest record is the one stated, every record has its three
// words, each record's counts match its size, the object table is the one stated, with nothing
// selected after it is deleted and nothing left, and each polygon is filled by its own rule.
#pragma once

#include "FuzzSupport.h"
#include "GraphChart.h"
#include "GraphSeries.h"
#include "GraphWindows.h"
#include "MetafileReader.h"
#include "WmfWriter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace nestwise::fuzz::wmf {

using nestwise::test::ReadMetafile;

// The largest picture side the file's coordinates hold: 32767 twips.
constexpr int kMaxPixels = 32767 / kTwipsPerPixel;

inline QSize pictureSize(fuzz::FuzzInput& in) {
    if (in.flag()) {
        const GraphWindowTable& table = graphWindowTable(kGraphWindows[in.below(6)]);
        return QSize(table.graph.width / kTwipsPerPixel, table.graph.height / kTwipsPerPixel);
    }
    // Braces, here and below, take the choices from the input in the order they are written.
    return QSize{1 + static_cast<int>(in.below(kMaxPixels)),
                 1 + static_cast<int>(in.below(kMaxPixels))};
}

// Texts as a chart shows them: its own words, any bytes as UTF-8, or one piece many times over
// (a caption of up to `longest` bytes).
inline std::string text(fuzz::FuzzInput& in, std::size_t longest) {
    static constexpr std::string_view kWords[] = {
        "Balance",           "True Worth",
        "Deposits",          "Withdrawals",
        "Interest",          "Taxes",
        "Retirement begins", "Caf\xC3\xA9 5 \xE2\x82\xAC \xF0\x9F\x98\x80"};
    switch (in.below(4)) {
    case 0:
        return std::string(kWords[in.below(std::size(kWords))]);
    case 1:
        return in.bytes(128);
    case 2: {
        const std::string piece = in.bytes(16);
        std::string out;
        for (unsigned n = in.below(6000); n > 0 && !piece.empty(); --n)
            out += piece;
        return out.substr(0, longest);
    }
    default:
        return {};
    }
}

// A power of ten, from below the smallest normal double to near the largest.
inline double magnitude(fuzz::FuzzInput& in) {
    return std::pow(10.0, static_cast<double>(in.below(640)) - 320);
}

// Coordinates in device pixels: on the picture, anywhere a 16-bit number reaches, or any
// double at all.
inline double coordinate(fuzz::FuzzInput& in) {
    switch (in.below(4)) {
    case 0:
        return in.below(2200);
    case 1:
        return static_cast<std::int16_t>(in.below(65536)) / 4.0;
    case 2:
        return in.anyDouble();
    default:
        return (in.flag() ? -1 : 1) * magnitude(in);
    }
}

inline QPointF point(fuzz::FuzzInput& in) {
    const double x = coordinate(in);
    return QPointF(x, coordinate(in));
}

// Many points cheaply: a start and a step, the first points with a wobble from the input.
inline QPolygonF points(fuzz::FuzzInput& in) {
    static constexpr unsigned kCounts[] = {0, 1, 2, 3, 7999, 8000, 8001, 16001, 40000};
    const unsigned n = in.flag() ? kCounts[in.below(std::size(kCounts))] : in.below(64);
    const QPointF start = point(in);
    const QPointF step{static_cast<double>(in.byte()) - 128, static_cast<double>(in.byte()) - 128};
    QPolygonF poly;
    poly.reserve(n);
    for (unsigned k = 0; k < n; ++k)
        poly << start + step * k / 16.0 + QPointF(0, k < 64 ? in.byte() : 0);
    if (in.flag() && !poly.isEmpty()) poly << poly.first();
    return poly;
}

// Colours of the graphs, none, or any other but the polygons' own (blue 0xA5 is theirs).
inline QColor colour(fuzz::FuzzInput& in) {
    const unsigned c = in.below(8);
    if (c == 7) return QColor(0, 0, 0, 0);
    if (c == 6) return QColor{in.byte(), in.byte(), in.byte() & 0xFE, in.byte()};
    return graphColour(static_cast<int>(c));
}

// Each polygon the painter draws is filled in a solid colour of its own, so that the fill rule
// a player uses for it can be told from the file.
struct Painting {
    int saved = 0;                // save() without its restore()
    std::vector<bool> windingFor; // by polygon: drawn with the winding rule
    static std::uint32_t colourRef(std::size_t polygon) {
        return 0xA55A00u | static_cast<std::uint32_t>(polygon & 0xFF);
    }
};

inline void paintSomething(fuzz::FuzzInput& in, QPainter& p, Painting& painting) {
    int& saved = painting.saved;
    switch (in.below(14)) {
    case 0: {
        static constexpr double kWidths[] = {0, 1, 2, 0.5, 7.25, 300};
        QPen pen(colour(in));
        pen.setWidthF(in.flag() ? kWidths[in.below(std::size(kWidths))] : std::abs(coordinate(in)));
        pen.setStyle(static_cast<Qt::PenStyle>(in.below(7)));
        pen.setCosmetic(in.flag());
        p.setPen(pen);
        break;
    }
    case 1: {
        const unsigned style = in.below(4);
        if (style == 0) {
            p.setBrush(Qt::NoBrush);
        } else if (style == 1) {
            p.setBrush(colour(in));
        } else if (style == 2) {
            p.setBrush(QBrush{colour(in), static_cast<Qt::BrushStyle>(in.below(15))});
        } else {
            QLinearGradient g{point(in), point(in)};
            for (unsigned k = in.below(4); k > 0; --k)
                g.setColorAt(in.below(101) / 100.0, colour(in));
            p.setBrush(g);
        }
        break;
    }
    case 2: {
        // The chart's sizes and a few far from them. Each font is a font engine that Qt keeps
        // for the rest of the run, so there are not thousands.
        static constexpr int kPixels[] = {1, 2, 7, 13, 16, 48, 300, 600};
        static constexpr double kPoints[] = {0.5, 6, 8, 9.75, 12, 18, 72, 500};
        QFont font = p.font();
        if (in.flag())
            font.setPixelSize(kPixels[in.below(std::size(kPixels))]);
        else
            font.setPointSizeF(kPoints[in.below(std::size(kPoints))]);
        font.setBold(in.flag());
        font.setItalic(in.flag());
        font.setUnderline(in.flag());
        p.setFont(font);
        break;
    }
    case 3:
        switch (in.below(5)) {
        case 0:
            p.translate(point(in));
            break;
        case 1: {
            const double sx = coordinate(in) / 64;
            p.scale(sx, coordinate(in) / 64);
            break;
        }
        case 2:
            p.rotate(in.below(3600) / 10.0);
            break;
        case 3:
            p.setWorldTransform(QTransform{coordinate(in), coordinate(in), coordinate(in),
                                           coordinate(in), coordinate(in), coordinate(in)});
            break;
        default:
            p.resetTransform();
            break;
        }
        break;
    case 4: {
        const QRectF r{point(in), point(in)};
        p.setClipRect(r, static_cast<Qt::ClipOperation>(in.below(3)));
        break;
    }
    case 5:
        p.setClipping(in.flag());
        break;
    case 6:
        if (saved < 8) {
            p.save();
            ++saved;
        }
        break;
    case 7:
        if (saved > 0) {
            p.restore();
            --saved;
        }
        break;
    case 8: {
        // A series' segments, one call each, as a chart draws a solid line.
        const QPolygonF poly = points(in);
        for (qsizetype k = 1; k < poly.size(); ++k)
            p.drawLine(poly[k - 1], poly[k]);
        break;
    }
    case 9:
        p.drawPolyline(points(in));
        break;
    case 10: {
        const QPolygonF poly = points(in);
        const bool winding = in.flag();
        const QBrush brush = p.brush();
        const std::uint32_t ref = Painting::colourRef(painting.windingFor.size());
        p.setBrush(QColor(static_cast<int>(ref & 0xFF), static_cast<int>(ref >> 8 & 0xFF),
                          static_cast<int>(ref >> 16)));
        p.drawPolygon(poly, winding ? Qt::WindingFill : Qt::OddEvenFill);
        p.setBrush(brush);
        painting.windingFor.push_back(winding);
        break;
    }
    case 11:
        p.drawRect(QRectF{point(in), point(in)});
        break;
    case 12: {
        QPainterPath path;
        path.moveTo(point(in));
        const QPointF c1 = point(in);
        const QPointF c2 = point(in);
        path.cubicTo(c1, c2, point(in));
        if (in.flag()) path.addEllipse(QRectF{point(in), point(in)});
        if (in.flag()) path.closeSubpath();
        p.drawPath(path);
        break;
    }
    default: {
        const QPointF at = point(in);
        p.drawText(at, QString::fromStdString(text(in, std::string::npos)));
        break;
    }
    }
}

inline QByteArray paintedFile(fuzz::FuzzInput& in, QSize& size, Painting& painting) {
    size = pictureSize(in);
    WmfDevice device(size);
    {
        QPainter painter(&device);
        for (int op = 0; op < 48 && !in.empty(); ++op)
            paintSomething(in, painter, painting);
    }
    return device.bytes();
}

inline std::string count(const char* what, long long n) {
    return std::string(what) + " " + std::to_string(n);
}

inline void checkSound(const QByteArray& file, QSize size, const Painting& painting) {
    ReadMetafile m;
    try {
        m = test::readMetafile(file);
    } catch (const std::exception& e) {
        FUZZ_CHECK(false, std::string("the reader gave up: ") + e.what());
    }
    FUZZ_CHECK(m.error.empty(), m.error);
    FUZZ_CHECK(m.storedChecksum == m.computedChecksum, "placeable checksum");
    // The picture in twips, as far as a coordinate reaches.
    const auto twips = [](int pixels) {
        return static_cast<std::uint16_t>(std::min(pixels * kTwipsPerPixel, 32767));
    };
    const std::uint16_t width = twips(size.width());
    const std::uint16_t height = twips(size.height());
    FUZZ_CHECK(m.bbox[0] == 0 && m.bbox[1] == 0 && m.bbox[2] == width && m.bbox[3] == height,
               "placeable bounds");
    FUZZ_CHECK(m.inch == 1440, "twips per inch");
    FUZZ_CHECK(m.headerType == 1 && m.headerWords == 9 && m.version == 0x0300, "META_HEADER");
    FUZZ_CHECK(std::size_t{m.sizeWords} * 2 == m.bytesAfterPlaceable,
               count("file size in words", m.sizeWords) +
                   count(", bytes", static_cast<long long>(m.bytesAfterPlaceable)));
    std::size_t words = m.headerWords;
    for (const test::WmfRecord& r : m.records)
        words += 3 + r.params.size();
    FUZZ_CHECK(words == m.sizeWords,
               count("records add up to words", static_cast<long long>(words)));
    FUZZ_CHECK(m.records.back().function == test::kEof, "META_EOF last");
    FUZZ_CHECK(m.records.size() >= 4 && m.records[0].function == test::kSetMapMode &&
                   m.records[0].params == std::vector<std::uint16_t>{8} &&
                   m.records[1].function == test::kSetWindowOrg &&
                   m.records[1].params == std::vector<std::uint16_t>({0, 0}) &&
                   m.records[2].function == test::kSetWindowExt &&
                   m.records[2].params == std::vector<std::uint16_t>({height, width}),
               "logical units are twips over the whole picture");
    FUZZ_CHECK(m.playError.empty(), m.playError);
    FUZZ_CHECK(m.liveAtEnd == 0, count("objects left undeleted", m.liveAtEnd));
    FUZZ_CHECK(m.liveAtMost == m.objects,
               count("objects at once", m.liveAtMost) + count(", stated", m.objects));
    FUZZ_CHECK(m.count(test::kSaveDc) == m.count(test::kRestoreDc), "SAVEDC and RESTOREDC");
    // The fill mode in force is the polygon's own rule, also after a RESTOREDC.
    for (std::size_t k = 0; k < painting.windingFor.size(); ++k)
        for (const test::PlayedPolygon& polygon : m.polygons)
            if (polygon.solidBrush == Painting::colourRef(k))
                FUZZ_CHECK(polygon.fillMode == (painting.windingFor[k] ? 2 : 1),
                           count("fill mode of polygon", static_cast<long long>(k)));
}

} // namespace nestwise::fuzz::wmf
