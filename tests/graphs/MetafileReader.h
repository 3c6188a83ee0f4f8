// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a Windows Metafile back as its records and plays its object and DC bookkeeping as a
// player would, so that tests check what a reader of the file sees: the placeable header and
// its checksum, META_HEADER against the real file, record sizes that add up, META_EOF last,
// point counts and text lengths that fit their records, objects that are selected only while
// they exist and all deleted at the end, and the fill mode each polygon is drawn in (RESTOREDC
// brings back that of its SAVEDC). The graph tests and the metafile fuzz target share it.
#pragma once

#include <QByteArray>
#include <QRect>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nestwise::test {

struct WmfRecord {
    std::uint16_t function = 0;
    std::vector<std::uint16_t> params;
    std::int16_t signedParam(std::size_t i) const {
        return static_cast<std::int16_t>(params.at(i));
    }
};

struct PlayedPen {
    std::uint16_t style;
    std::uint16_t width;
    std::uint32_t color;
};
struct PlayedText {
    std::string bytes; // as stored, Windows-1252
    int x;
    int y;
    std::string face;          // of the font selected when it was drawn
    int height;                // that font's height (negative: character height)
    std::size_t faceField = 0; // the length of that font's face name field, in bytes
    bool clipped = false;      // drawn inside an INTERSECTCLIPRECT
};

// A line as a reader strokes it: a POLYLINE, or a LINETO from where MOVETO or the last LINETO
// left the pen, with the pen it is drawn in (none for the null pen).
struct PlayedLine {
    PlayedPen pen;
    std::vector<QPoint> points; // in twips
};

struct PlayedPolygon {
    std::uint16_t fillMode;                  // in force when it was drawn: 1 alternate, 2 winding
    std::optional<std::uint32_t> solidBrush; // the colour of the brush, when that is solid
};

struct ReadMetafile {
    std::string error; // empty when the file is well formed
    std::uint16_t bbox[4] = {};
    std::uint16_t inch = 0;
    std::uint16_t storedChecksum = 0;
    std::uint16_t computedChecksum = 0;
    std::uint16_t headerType = 0;
    std::uint16_t headerWords = 0;
    std::uint16_t version = 0;
    std::uint32_t sizeWords = 0;
    std::uint16_t objects = 0;
    std::uint32_t maxRecord = 0;
    std::vector<WmfRecord> records;
    std::size_t bytesAfterPlaceable = 0;

    // From playing the records.
    std::string playError; // empty when every object and DC step is sound
    int liveAtMost = 0;
    int liveAtEnd = 0;
    std::vector<PlayedPen> pens;         // every pen created
    std::vector<PlayedText> texts;       // every text drawn
    std::vector<QRect> clips;            // every INTERSECTCLIPRECT, in twips
    std::vector<PlayedPolygon> polygons; // every POLYGON drawn
    std::vector<PlayedLine> lines;       // every line stroked
    int count(std::uint16_t function) const;
};

ReadMetafile readMetafile(const QByteArray& file);

// The first `count` lines drawn in a colour, each as L (longer than two and a half times its
// pen's width) or S: a dashed line reads LLLL, a dotted one SSSS, dash-dot LSLS and
// dash-dot-dot LSSLSS; a solid series is one L.
std::string dashRhythm(const ReadMetafile& m, std::uint32_t color, std::size_t count = 6);

inline constexpr std::uint16_t kEof = 0x0000, kSaveDc = 0x001E, kRestoreDc = 0x0127,
                               kSelectObject = 0x012D, kDeleteObject = 0x01F0, kCreatePen = 0x02FA,
                               kCreateFont = 0x02FB, kCreateBrush = 0x02FC, kPolygon = 0x0324,
                               kPolyline = 0x0325, kIntersectClip = 0x0416, kRectangle = 0x041B,
                               kExtTextOut = 0x0A32, kSetTextColor = 0x0209, kSetMapMode = 0x0103,
                               kSetWindowOrg = 0x020B, kSetWindowExt = 0x020C, kSetBkMode = 0x0102,
                               kSetTextAlign = 0x012E, kSetPolyFillMode = 0x0106, kMoveTo = 0x0214,
                               kLineTo = 0x0213;

} // namespace nestwise::test
