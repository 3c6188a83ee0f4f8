// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile reader of the graph tests.
#include "MetafileReader.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace nestwise::test {

namespace {

// Decodes a placeable metafile from bytes into a ReadMetafile, then replays its records to see
// what they would draw. readMetafile takes the headers and records through a Cursor and stops at
// the first structural error; with none, it hands the records to play. play keeps an object table
// and a current DC, and from them fills the pens, texts, clips, polygons and lines. Structural
// faults go to error and bookkeeping faults to playError. dashRhythm works on the replayed lines,
// so it needs a file that was played.
struct Cursor {
    const QByteArray& data;
    qsizetype at = 0;
    // u16 and u32 do no bounds check of their own, so a caller asks this first, with the byte
    // count it is about to read.
    bool has(qsizetype n) const { return at + n <= data.size(); }
    std::uint16_t u16() {
        const auto lo = static_cast<std::uint8_t>(data[at]);
        const auto hi = static_cast<std::uint8_t>(data[at + 1]);
        at += 2;
        return static_cast<std::uint16_t>(lo | hi << 8);
    }
    std::uint32_t u32() {
        // The low word is read in a statement of its own because the operands of | have no fixed
        // order of evaluation.
        const std::uint32_t lo = u16();
        return lo | static_cast<std::uint32_t>(u16()) << 16;
    }
};

// Unpacks characters stored two to a word, low byte first: 0x6142 gives "Ba". An odd count takes
// only the low byte of its last word.
std::string wordsToBytes(const std::vector<std::uint16_t>& words, std::size_t first,
                         std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint16_t w = words.at(first + i / 2);
        out += static_cast<char>(i % 2 ? w >> 8 : w & 0xFF);
    }
    return out;
}

struct Object {
    std::uint16_t kind;
    std::string face;
    int height = 0;
    std::optional<std::uint32_t> solidColor; // of a solid brush
    PlayedPen pen{};                         // of a pen
    std::size_t faceField = 0;               // of a font, in bytes
};

// Replays the records in file order. A fault is noted and the replay goes on, so the lists hold
// what was drawn after it too.
void play(ReadMetafile& m) {
    std::vector<std::optional<Object>> table;
    // pen, brush and font are indices into table, not copies, so a handle can outlast its object;
    // users test the slot as well as the handle.
    struct Dc {
        std::optional<std::size_t> pen, brush, font;
        std::uint16_t fillMode = 1; // ALTERNATE, until SETPOLYFILLMODE
        bool clipped = false;
    };
    Dc dc;
    std::vector<Dc> saved;
    QPoint position; // where MOVETO put the pen
    // Adds a line in the current pen. Without a live pen it adds nothing and stays silent, since
    // the callers have reported that already; style 5, the null pen, leaves no line.
    auto strokeWith = [&table, &dc, &m](std::vector<QPoint> points) {
        if (!dc.pen || !table[*dc.pen]) return;
        const PlayedPen& pen = table[*dc.pen]->pen;
        if (pen.style != 5) m.lines.push_back({pen, std::move(points)});
    };
    // Keeps the first failure only, as later ones may merely follow from it.
    auto fail = [&m](const std::string& why) {
        if (m.playError.empty()) m.playError = why;
    };
    auto live = [&table] {
        return static_cast<int>(
            std::count_if(table.begin(), table.end(), [](const auto& o) { return o.has_value(); }));
    };
    for (const WmfRecord& r : m.records) {
        switch (r.function) {
        case kCreatePen:
        case kCreateBrush:
        case kCreateFont: {
            Object o{r.function, {}, 0, {}};
            // Only style 0 is a solid brush. Its colour lies in two words, low word first.
            if (r.function == kCreateBrush && r.params.at(0) == 0)
                o.solidColor = r.params.at(1) | static_cast<std::uint32_t>(r.params.at(2)) << 16;
            if (r.function == kCreatePen) {
                o.pen = {r.params.at(0), r.params.at(1),
                         r.params.at(3) | static_cast<std::uint32_t>(r.params.at(4)) << 16};
                m.pens.push_back(o.pen);
            }
            if (r.function == kCreateFont) {
                o.height = r.signedParam(0);
                // The face name follows nine words of fixed fields, so a record of 25 words has a
                // field of 2 * (25 - 9) = 32 bytes. The name ends at the first NUL, or fills the
                // field if there is none.
                const std::string raw = wordsToBytes(r.params, 9, 2 * (r.params.size() - 9));
                o.face = raw.substr(0, raw.find('\0'));
                o.faceField = raw.size();
            }
            // A new object takes the lowest free slot, and the table grows only when none is free.
            // With slots 0 to 2 in use and 1 deleted, the next object gets handle 1.
            auto slot = std::find(table.begin(), table.end(), std::nullopt);
            if (slot == table.end()) slot = table.insert(table.end(), std::nullopt);
            *slot = o;
            m.liveAtMost = std::max(m.liveAtMost, live());
            break;
        }
        case kSelectObject: {
            const std::size_t h = r.params.at(0);
            if (h >= table.size() || !table[h]) {
                fail("SELECTOBJECT of a missing object");
                break;
            }
            const auto kind = table[h]->kind;
            (kind == kCreatePen ? dc.pen : kind == kCreateBrush ? dc.brush : dc.font) = h;
            break;
        }
        case kDeleteObject: {
            const std::size_t h = r.params.at(0);
            if (h >= table.size() || !table[h]) {
                fail("DELETEOBJECT of a missing object");
                break;
            }
            // A RESTOREDC would bring the handle back into use, so the saved DCs must not hold it
            // either.
            for (const Dc& s : saved)
                if (s.pen == h || s.brush == h || s.font == h)
                    fail("DELETEOBJECT of an object a saved DC still selects");
            table[h].reset();
            break;
        }
        case kSaveDc:
            saved.push_back(dc);
            break;
        case kRestoreDc:
            // Only -1, the most recently saved DC, is accepted.
            if (saved.empty() || r.signedParam(0) != -1) {
                fail("RESTOREDC without its SAVEDC");
                break;
            }
            dc = saved.back();
            saved.pop_back();
            break;
        case kSetPolyFillMode:
            dc.fillMode = r.params.at(0);
            break;
        case kIntersectClip:
            dc.clipped = true;
            // The record holds bottom, right, top, left, and QRect's corners are inclusive, hence
            // the - 1: a right edge of 1800 becomes 1799.
            m.clips.push_back(QRect(QPoint(r.signedParam(3), r.signedParam(2)),
                                    QPoint(r.signedParam(1) - 1, r.signedParam(0) - 1)));
            break;
        case kExtTextOut: {
            if (!dc.font) fail("text without a font");
            if (r.params.size() < 4) {
                fail("EXTTEXTOUT without its position, length and options");
                break;
            }
            // The length is a signed word; the string fills whole words, and character
            // advances, when there are any, take one word each after it.
            const std::size_t n = r.params[2];
            // With either of these option bits set, a rectangle of four words stands before the
            // string.
            const std::size_t first = r.params[3] & 0x0006 ? 8 : 4;
            // Five characters from word 4 take three words, so the record has 7 words, or 12 with
            // advances.
            const std::size_t stringWords = first + (n + 1) / 2;
            if (r.signedParam(2) < 0 ||
                (r.params.size() != stringWords && r.params.size() != stringWords + n)) {
                fail("text length and record size disagree");
                break;
            }
            PlayedText t{wordsToBytes(r.params, first, n),
                         r.signedParam(1),
                         r.signedParam(0),
                         {},
                         0,
                         0,
                         dc.clipped};
            // With no live font the text is still recorded, with an empty face and height 0.
            if (dc.font && table[*dc.font]) {
                t.face = table[*dc.font]->face;
                t.height = table[*dc.font]->height;
                t.faceField = table[*dc.font]->faceField;
            }
            m.texts.push_back(t);
            break;
        }
        case kPolyline:
        case kPolygon:
        case kRectangle:
            if (!dc.pen || !table[*dc.pen]) fail("drawing without a live pen");
            if (r.function != kPolyline && (!dc.brush || !table[*dc.brush]))
                fail("filling without a live brush");
            // A count of 3 needs 1 + 2 * 3 = 7 words. On a mismatch the points are not read, so a
            // wrong count cannot index past the record. A rectangle has no count.
            if (r.function != kRectangle && r.params.size() != 1 + 2 * std::size_t{r.params.at(0)})
                fail("point count and record size disagree");
            else if (r.function == kPolyline) {
                std::vector<QPoint> points;
                for (std::size_t i = 0; i < r.params[0]; ++i)
                    points.emplace_back(r.signedParam(1 + 2 * i), r.signedParam(2 + 2 * i));
                strokeWith(std::move(points));
            }
            if (r.function == kPolygon)
                m.polygons.push_back({dc.fillMode, dc.brush && table[*dc.brush]
                                                       ? table[*dc.brush]->solidColor
                                                       : std::nullopt});
            break;
        case kMoveTo:
            // MOVETO and LINETO store y before x, unlike the points of a polyline.
            position = QPoint(r.signedParam(1), r.signedParam(0));
            break;
        case kLineTo: {
            if (!dc.pen || !table[*dc.pen]) fail("drawing without a live pen");
            const QPoint to(r.signedParam(1), r.signedParam(0));
            strokeWith({position, to});
            // Moves on even when nothing was stroked, so that the next LINETO starts here.
            position = to;
            break;
        }
        default:
            break;
        }
    }
    if (!saved.empty()) fail("SAVEDC left unrestored");
    m.liveAtEnd = live();
}

} // namespace

int ReadMetafile::count(std::uint16_t function) const {
    return static_cast<int>(
        std::count_if(records.begin(), records.end(),
                      [function](const WmfRecord& r) { return r.function == function; }));
}

// The checksum and most header fields are only stored, for the caller to compare; they set no
// error.
ReadMetafile readMetafile(const QByteArray& file) {
    ReadMetafile m;
    Cursor c{file};
    // The placeable header takes 22 bytes and META_HEADER 18.
    if (!c.has(22 + 18)) {
        m.error = "too short";
        return m;
    }
    std::uint16_t words[10];
    for (auto& w : words)
        w = c.u16();
    // A wrong key does not return at once: the header fields are still filled in, but the record
    // loop is skipped.
    if ((words[0] | static_cast<std::uint32_t>(words[1]) << 16) != 0x9AC6CDD7u)
        m.error = "no placeable key";
    // The checksum is the XOR of the ten words before it.
    for (auto w : words)
        m.computedChecksum ^= w;
    m.storedChecksum = c.u16();
    std::copy(words + 3, words + 7, m.bbox);
    m.inch = words[7];

    // Taken before META_HEADER is read, so it counts that header too and can be held against
    // sizeWords * 2.
    m.bytesAfterPlaceable = static_cast<std::size_t>(file.size() - c.at);
    m.headerType = c.u16();
    m.headerWords = c.u16();
    m.version = c.u16();
    m.sizeWords = c.u32();
    m.objects = c.u16();
    m.maxRecord = c.u32();
    c.u16();

    std::uint32_t largest = 0;
    while (m.error.empty()) {
        if (!c.has(6)) {
            m.error = "the records end without META_EOF";
            break;
        }
        const std::uint32_t size = c.u32();
        // Sizes are in words and include the size field, whose 4 bytes are already read. The
        // smallest record, 3 words, has 2 bytes left: its function.
        if (size < 3 || !c.has(static_cast<qsizetype>(size) * 2 - 4)) {
            m.error = "a record's size runs past the file";
            break;
        }
        largest = std::max(largest, size);
        WmfRecord r;
        r.function = c.u16();
        for (std::uint32_t i = 3; i < size; ++i)
            r.params.push_back(c.u16());
        // META_EOF is stored as well, and its size counts towards the largest.
        m.records.push_back(r);
        if (r.function == 0) {
            if (size != 3) m.error = "META_EOF has parameters";
            if (c.at != file.size()) m.error = "bytes after META_EOF";
            break;
        }
    }
    if (m.error.empty() && largest != m.maxRecord) m.error = "largest record misstated";
    if (m.error.empty()) play(m);
    return m;
}

std::string dashRhythm(const ReadMetafile& m, std::uint32_t color, std::size_t count) {
    std::string rhythm;
    for (const PlayedLine& line : m.lines) {
        // Lines in other colours are passed over; fewer than count matches give a shorter string.
        if (line.pen.color != color || rhythm.size() == count) continue;
        double length = 0;
        for (std::size_t i = 1; i < line.points.size(); ++i)
            length += std::hypot(line.points[i].x() - line.points[i - 1].x(),
                                 line.points[i].y() - line.points[i - 1].y());
        // For a pen 30 wide the limit is 75: a dash of 120 is L, a dot of 30 is S. Width 0 counts
        // as 1.
        rhythm += length > 2.5 * std::max<int>(line.pen.width, 1) ? 'L' : 'S';
    }
    return rhythm;
}

} // namespace nestwise::test
