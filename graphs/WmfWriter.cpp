// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile paint engine: QPainter's drawing as metafile records.
#include "WmfWriter.h"

#include "Windows1252.h"

#include <QFontInfo>
#include <QGraphicsScene>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QTransform>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

namespace nestwise {

namespace {

// Record functions.
enum : std::uint16_t {
    META_EOF = 0x0000,
    META_SAVEDC = 0x001E,
    META_SETBKMODE = 0x0102,
    META_SETMAPMODE = 0x0103,
    META_SETPOLYFILLMODE = 0x0106,
    META_RESTOREDC = 0x0127,
    META_SELECTOBJECT = 0x012D,
    META_SETTEXTALIGN = 0x012E,
    META_DELETEOBJECT = 0x01F0,
    META_SETTEXTCOLOR = 0x0209,
    META_LINETO = 0x0213,
    META_MOVETO = 0x0214,
    META_SETWINDOWORG = 0x020B,
    META_SETWINDOWEXT = 0x020C,
    META_CREATEPENINDIRECT = 0x02FA,
    META_CREATEFONTINDIRECT = 0x02FB,
    META_CREATEBRUSHINDIRECT = 0x02FC,
    META_POLYGON = 0x0324,
    META_POLYLINE = 0x0325,
    META_INTERSECTCLIPRECT = 0x0416,
    META_RECTANGLE = 0x041B,
    META_EXTTEXTOUT = 0x0A32,
};

constexpr std::uint16_t MM_ANISOTROPIC = 8;
constexpr std::uint16_t TRANSPARENT = 1;
constexpr std::uint16_t TA_BASELINE = 24; // with TA_LEFT and TA_NOUPDATECP (both 0)
constexpr std::uint16_t ALTERNATE = 1;
constexpr std::uint16_t WINDING = 2;

enum PenStyle : std::uint16_t { PS_SOLID = 0, PS_NULL = 5 };
enum BrushStyle : std::uint16_t { BS_SOLID = 0, BS_NULL = 1, BS_HATCHED = 2 };

// The placeable header's key, and the largest coordinate a record can hold.
constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr double kCoordinateLimit = 32767;

std::uint32_t colorRef(const QColor& c) {
    const QColor rgb = c.toRgb();
    return static_cast<std::uint32_t>(rgb.red()) | static_cast<std::uint32_t>(rgb.green()) << 8 |
           static_cast<std::uint32_t>(rgb.blue()) << 16;
}

std::int16_t coordinate(double twips) {
    return static_cast<std::int16_t>(
        std::lround(std::clamp(twips, -kCoordinateLimit, kCoordinateLimit)));
}

// Two bytes of a record, in file order, as one word.
std::uint16_t bytePair(unsigned first, unsigned second) {
    return static_cast<std::uint16_t>((first & 0xFF) | (second & 0xFF) << 8);
}

// The scale a transform gives to lengths, as the mean of its two axes.
double lengthScale(const QTransform& t) {
    return std::sqrt(std::abs(t.determinant()));
}

// The dashes a patterned pen draws along a line, each a solid piece of its own. The pattern's
// lengths count in `unit`s (the pen's width on the device) and start afresh on each line, as
// the screen draws them; the width of a dash's own ends then comes from the pen that draws it.
// No dashes for a pattern of no length; nothing (draw the line solid) when there would be so
// many that no one could tell them apart, as the screen does too, and a file would balloon.
std::optional<std::vector<QPolygonF>> dashes(const QPolygonF& line, const QList<qreal>& pattern,
                                             double unit, double offset) {
    std::vector<double> lengths;
    double period = 0;
    for (qreal p : pattern) {
        lengths.push_back(std::max(0.0, static_cast<double>(p)) * unit);
        period += lengths.back();
    }
    if (lengths.empty() || !std::isfinite(period) || period <= 0) return std::vector<QPolygonF>{};
    double total = 0;
    for (qsizetype i = 1; i < line.size(); ++i)
        total += QLineF(line[i - 1], line[i]).length();
    constexpr double kMostDashes = 20000;
    if (!std::isfinite(total) || total / period * static_cast<double>(lengths.size()) > kMostDashes)
        return std::nullopt;

    // Where the offset puts the start of the line in the pattern.
    std::size_t index = 0;
    bool on = true;
    double phase = std::fmod(offset * unit, period);
    if (!std::isfinite(phase)) phase = 0;
    if (phase < 0) phase += period;
    for (std::size_t step = 0; step < lengths.size() && phase >= lengths[index]; ++step) {
        phase -= lengths[index];
        index = (index + 1) % lengths.size();
        on = !on;
    }
    double left = std::max(0.0, lengths[index] - phase); // of the current dash or gap

    std::vector<QPolygonF> out;
    QPolygonF piece;
    if (on && !line.isEmpty()) piece << line[0];
    for (qsizetype i = 1; i < line.size(); ++i) {
        const QPointF a = line[i - 1];
        const QPointF b = line[i];
        const double length = QLineF(a, b).length();
        double done = 0;
        while (length - done > left) {
            done += left;
            const QPointF at = a + (b - a) * (done / length);
            if (on) {
                piece << at;
                out.push_back(piece);
                piece.clear();
            } else {
                piece = {at};
            }
            on = !on;
            index = (index + 1) % lengths.size();
            left = lengths[index];
        }
        left -= length - done;
        if (on) piece << b;
    }
    if (on && piece.size() >= 2) out.push_back(piece);
    return out;
}

// The face a reader is to set a text in. A Liberation font has the widths of the font it
// stands in for, and a reader without it finds that one by its own name.
QByteArray metafileFace(const QString& family) {
    static constexpr std::array<std::pair<const char*, const char*>, 4> kTwins = {{
        {"Liberation Sans", "Arial"},
        {"Liberation Sans Narrow", "Arial Narrow"},
        {"Liberation Serif", "Times New Roman"},
        {"Liberation Mono", "Courier New"},
    }};
    for (const auto& [ours, theirs] : kTwins)
        if (family.compare(QLatin1String(ours), Qt::CaseInsensitive) == 0) return theirs;
    return toWindows1252(family);
}

// A GDI object as the engine last asked for it; equal recipes share one object.
struct ObjectRecipe {
    enum class Kind { Pen, Brush, Font } kind = Kind::Pen;
    std::vector<std::uint16_t> words; // the create record's parameters
    bool operator==(const ObjectRecipe&) const = default;
};

// What RESTOREDC brings back: the selections, the text colour and the polygon fill mode of the
// SAVEDC.
struct DcState {
    int pen = -1;
    int brush = -1;
    int font = -1;
    std::optional<std::uint32_t> textColor;
    std::uint16_t fillRule = ALTERNATE; // a player's own starting mode
};

} // namespace

class WmfPaintEngine : public QPaintEngine {
public:
    explicit WmfPaintEngine(QSize size) : QPaintEngine(AllFeatures), m_size(size) {}

    QByteArray bytes() const { return m_file; }

    bool begin(QPaintDevice*) override {
        m_records.clear();
        m_file.clear();
        m_objects.clear();
        m_retired.clear();
        m_maxObjects = 0;
        m_maxRecord = 0;
        m_dc = {};
        m_saved.reset();
        m_emittedClip.reset();
        m_clip.reset();
        m_clipEnabled = false;
        m_current = {};
        m_run.clear();

        record(META_SETMAPMODE, {MM_ANISOTROPIC});
        record(META_SETWINDOWORG, {0, 0}); // y, x
        record(META_SETWINDOWEXT, {twipsWord(m_size.height()), twipsWord(m_size.width())});
        record(META_SETBKMODE, {TRANSPARENT});
        record(META_SETTEXTALIGN, {TA_BASELINE});
        return true;
    }

    bool end() override {
        flushRun();
        if (m_saved) restoreDc();
        for (int handle : m_retired)
            deleteObject(handle);
        m_retired.clear();
        for (std::size_t h = 0; h < m_objects.size(); ++h)
            if (m_objects[h]) deleteObject(static_cast<int>(h));
        record(META_EOF, {});
        assemble();
        return true;
    }

    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        flushRun();
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen) m_pen = state.pen();
        if (flags & DirtyBrush) m_brush = state.brush();
        if (flags & DirtyTransform) m_transform = state.transform();
        if (flags & DirtyClipEnabled) m_clipEnabled = state.isClipEnabled();
        if (flags & (DirtyClipRegion | DirtyClipPath)) {
            // The clip comes in the coordinates of the transform it was set under, which Qt
            // hands over with it.
            const QTransform t = state.transform();
            std::optional<QRectF> area;
            if (flags & DirtyClipPath)
                area = t.map(state.clipPath()).boundingRect();
            else
                area = t.mapRect(QRectF(state.clipRegion().boundingRect()));
            switch (state.clipOperation()) {
            case Qt::NoClip:
                m_clip.reset();
                break;
            case Qt::ReplaceClip:
                m_clip = area;
                break;
            case Qt::IntersectClip:
                m_clip = m_clip ? m_clip->intersected(*area) : *area;
                break;
            }
            if (state.clipOperation() != Qt::NoClip) m_clipEnabled = true;
        }
    }

    void drawRects(const QRectF* rects, int count) override {
        flushRun();
        // A patterned outline is drawn dash by dash over the rectangle filled without one.
        const bool patterned = patternedPen();
        if (patterned && m_brush.style() == Qt::NoBrush) {
            if (!prepare(false)) return;
        } else if (!prepare(true, !patterned)) {
            return;
        } else {
            for (int i = 0; i < count; ++i) {
                if (m_transform.type() <= QTransform::TxScale) {
                    const QRectF r = m_transform.mapRect(rects[i]);
                    record(META_RECTANGLE,
                           {word(r.bottom()), word(r.right()), word(r.top()), word(r.left())});
                } else {
                    polygon(META_POLYGON, m_transform.map(QPolygonF(rects[i])));
                }
            }
            if (!patterned || !prepare(false)) return;
        }
        for (int i = 0; i < count; ++i) {
            QPolygonF outline = m_transform.map(QPolygonF(rects[i]));
            if (!outline.isClosed()) outline << outline.first();
            stroke(outline);
        }
    }
    void drawRects(const QRect* rects, int count) override {
        for (int i = 0; i < count; ++i) {
            const QRectF r(rects[i]);
            drawRects(&r, 1);
        }
    }

    void drawLines(const QLineF* lines, int count) override {
        if (!prepare(false)) return;
        // Lines that continue one another make one polyline, also over several calls with the
        // same pen: a chart draws a solid series segment by segment.
        for (int i = 0; i < count; ++i) {
            const QPointF a = m_transform.map(lines[i].p1());
            const QPointF b = m_transform.map(lines[i].p2());
            if (!m_run.isEmpty() && m_run.last() != a) flushRun();
            if (m_run.isEmpty()) m_run << a;
            m_run << b;
        }
    }
    void drawLines(const QLine* lines, int count) override {
        std::vector<QLineF> f(lines, lines + count);
        drawLines(f.data(), count);
    }

    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        flushRun();
        const bool filled = mode != PolylineMode;
        // A patterned outline is drawn dash by dash over the polygon filled without one.
        const bool patterned = patternedPen();
        if (!prepare(filled, !(filled && patterned))) return;
        QPolygonF poly;
        poly.reserve(count);
        for (int i = 0; i < count; ++i)
            poly << m_transform.map(points[i]);
        if (!filled) {
            stroke(poly);
            return;
        }
        setFillRule(mode == WindingMode ? WINDING : ALTERNATE);
        polygon(META_POLYGON, poly);
        if (!patterned || poly.isEmpty() || !prepare(false)) return;
        if (!poly.isClosed()) poly << poly.first();
        stroke(poly);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        std::vector<QPointF> f(points, points + count);
        drawPolygon(f.data(), count, mode);
    }

    void drawPath(const QPainterPath& path) override {
        flushRun();
        const bool filled = m_brush.style() != Qt::NoBrush;
        const bool patterned = patternedPen();
        // Curves are flattened to the polygons Qt itself would draw.
        const QList<QPolygonF> polygons = path.toSubpathPolygons(m_transform);
        if (filled || !patterned) {
            if (!prepare(filled, !patterned)) return;
            setFillRule(path.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
            for (const QPolygonF& poly : polygons) {
                const bool closed = poly.size() > 2 && poly.isClosed();
                if (filled && closed)
                    polygon(META_POLYGON, poly);
                else if (!patterned)
                    line(poly);
            }
        }
        // A patterned pen goes along each subpath after the fills, dash by dash.
        if (!patterned || !prepare(false)) return;
        for (const QPolygonF& poly : polygons)
            stroke(poly);
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        flushRun();
        const QString text = item.text();
        if (text.isEmpty()) return;
        prepareText(item.font());
        const QByteArray bytes = toWindows1252(text);
        const QPointF at = m_transform.map(p);

        std::vector<std::uint16_t> words;
        words.push_back(word(at.y()));
        words.push_back(word(at.x()));
        words.push_back(static_cast<std::uint16_t>(bytes.size()));
        // No options, so no rectangle, and no character advances: a reader lays the text out in
        // the font it has, which keeps each text whole for it.
        words.push_back(0);
        for (qsizetype i = 0; i < bytes.size(); i += 2) {
            const auto second = i + 1 < bytes.size() ? static_cast<std::uint8_t>(bytes[i + 1]) : 0;
            words.push_back(bytePair(static_cast<std::uint8_t>(bytes[i]), second));
        }
        record(META_EXTTEXTOUT, words);
    }

    // The graph draws no images; a picture on the device is left out of the metafile.
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}

private:
    static std::int16_t tw(double pixels) { return coordinate(pixels * kTwipsPerPixel); }
    // A coordinate as the record word that holds it.
    static std::uint16_t word(double pixels) { return static_cast<std::uint16_t>(tw(pixels)); }
    static std::uint16_t twipsWord(int pixels) {
        return static_cast<std::uint16_t>(coordinate(pixels * kTwipsPerPixel));
    }

    void record(std::uint16_t function, std::initializer_list<std::uint16_t> params) {
        record(function, std::vector<std::uint16_t>(params));
    }
    void record(std::uint16_t function, const std::vector<std::uint16_t>& params) {
        const std::uint32_t size = 3 + static_cast<std::uint32_t>(params.size());
        m_maxRecord = std::max(m_maxRecord, size);
        put32(m_records, size);
        put16(m_records, function);
        for (std::uint16_t w : params)
            put16(m_records, w);
    }
    static void put16(QByteArray& out, std::uint16_t w) {
        out.append(static_cast<char>(w & 0xFF));
        out.append(static_cast<char>(w >> 8));
    }
    static void put32(QByteArray& out, std::uint32_t d) {
        put16(out, static_cast<std::uint16_t>(d & 0xFFFF));
        put16(out, static_cast<std::uint16_t>(d >> 16));
    }

    void polygon(std::uint16_t function, const QPolygonF& poly) {
        if (poly.size() < 2) return;
        if (function == META_POLYLINE && poly.size() == 2) {
            segment(poly[0], poly[1]);
            return;
        }
        // A record's point count is one word; longer runs continue in the next record.
        constexpr qsizetype kMaxPoints = 8000;
        for (qsizetype first = 0; first < poly.size() - 1; first += kMaxPoints - 1) {
            const qsizetype n = std::min(kMaxPoints, poly.size() - first);
            if (function == META_POLYLINE && n == 2) {
                segment(poly[first], poly[first + 1]);
                break;
            }
            std::vector<std::uint16_t> words;
            words.reserve(static_cast<std::size_t>(1 + 2 * n));
            words.push_back(static_cast<std::uint16_t>(n));
            for (qsizetype i = first; i < first + n; ++i) {
                words.push_back(word(poly[i].x()));
                words.push_back(word(poly[i].y()));
            }
            record(function, words);
            if (function == META_POLYGON) break; // a polygon cannot be split
        }
    }

    // A straight line is a move and a line to: a two-point polyline is one that some readers
    // skip.
    void segment(QPointF from, QPointF to) {
        record(META_MOVETO, {word(from.y()), word(from.x())});
        record(META_LINETO, {word(to.y()), word(to.x())});
    }

    // An open line in the selected pen, in device pixels.
    void line(const QPolygonF& poly) { polygon(META_POLYLINE, poly); }

    // An open line in the painter's pen, which prepare() has selected: a patterned pen's line
    // goes out as its dashes, since readers draw a metafile's own line styles only at the
    // thinnest width, if at all.
    void stroke(const QPolygonF& poly) {
        if (!patternedPen()) {
            line(poly);
            return;
        }
        const auto pieces = dashes(poly, m_pen.dashPattern(), penWidth(), m_pen.dashOffset());
        if (!pieces) {
            line(poly);
            return;
        }
        for (const QPolygonF& piece : *pieces)
            line(piece);
    }

    void flushRun() {
        if (m_run.isEmpty()) return;
        stroke(m_run);
        m_run.clear();
    }

    // After prepare(): a RESTOREDC that the clip makes brings back the mode of its SAVEDC.
    void setFillRule(std::uint16_t rule) {
        if (rule == m_dc.fillRule) return;
        m_dc.fillRule = rule;
        record(META_SETPOLYFILLMODE, {rule});
    }

    // Clip, pen (or none) and (for a filled shape) brush as the painter has them; false when the
    // clip leaves nothing to draw.
    bool prepare(bool filled, bool withPen = true) {
        if (!applyClip(true)) return false;
        select(m_current.pen, withPen ? penRecipe() : nullPenRecipe());
        if (filled)
            select(m_current.brush, brushRecipe());
        else
            select(m_current.brush, nullBrushRecipe());
        flushRetired();
        return true;
    }

    // A text is never clipped: the chart clips each one to its own box, drawn in our font, and
    // a reader that sets it in a font a little larger would clip it away.
    void prepareText(const QFont& font) {
        applyClip(false);
        select(m_current.font, fontRecipe(font));
        const std::uint32_t color = colorRef(m_pen.color());
        if (m_dc.textColor != color) {
            record(META_SETTEXTCOLOR, {static_cast<std::uint16_t>(color & 0xFFFF),
                                       static_cast<std::uint16_t>(color >> 16)});
            m_dc.textColor = color;
        }
        flushRetired();
    }

    // Sets the painter's clip, or (unless `clipped`) none; false when the clip is empty.
    bool applyClip(bool clipped) {
        std::optional<QRect> wanted;
        if (clipped && m_clipEnabled && m_clip) {
            const QRectF r = *m_clip;
            const int left = tw(r.left());
            const int top = tw(r.top());
            wanted = QRect(left, top, tw(r.right()) - left, tw(r.bottom()) - top);
            if (wanted->width() <= 0 || wanted->height() <= 0) return false;
        }
        if (wanted == m_emittedClip) return true;
        if (m_saved) restoreDc();
        if (wanted) {
            record(META_SAVEDC, {});
            m_saved = m_dc;
            // The clip rectangle excludes its right and bottom edges, as the clip area did.
            record(META_INTERSECTCLIPRECT,
                   {static_cast<std::uint16_t>(wanted->y() + wanted->height()),
                    static_cast<std::uint16_t>(wanted->x() + wanted->width()),
                    static_cast<std::uint16_t>(wanted->y()),
                    static_cast<std::uint16_t>(wanted->x())});
        }
        m_emittedClip = wanted;
        return true;
    }

    void restoreDc() {
        record(META_RESTOREDC, {static_cast<std::uint16_t>(-1)});
        m_dc = *m_saved;
        m_saved.reset();
        m_emittedClip.reset();
    }

    // Makes `current` an object as described and selects it; an equal object is kept.
    void select(int& current, const ObjectRecipe& recipe) {
        if (current < 0 || *m_objects[static_cast<std::size_t>(current)] != recipe) {
            const int created = createObject(recipe);
            if (current >= 0) m_retired.push_back(current);
            current = created;
        }
        int& selected = recipe.kind == ObjectRecipe::Kind::Pen     ? m_dc.pen
                        : recipe.kind == ObjectRecipe::Kind::Brush ? m_dc.brush
                                                                   : m_dc.font;
        if (selected != current) {
            record(META_SELECTOBJECT, {static_cast<std::uint16_t>(current)});
            selected = current;
        }
    }

    int createObject(const ObjectRecipe& recipe) {
        // The player puts a new object into the lowest free slot of its table.
        auto free = std::find(m_objects.begin(), m_objects.end(), std::nullopt);
        if (free == m_objects.end()) free = m_objects.insert(m_objects.end(), std::nullopt);
        *free = recipe;
        const int handle = static_cast<int>(free - m_objects.begin());
        int live = 0;
        for (const auto& o : m_objects)
            live += o ? 1 : 0;
        m_maxObjects = std::max(m_maxObjects, live);
        const std::uint16_t function =
            recipe.kind == ObjectRecipe::Kind::Pen     ? META_CREATEPENINDIRECT
            : recipe.kind == ObjectRecipe::Kind::Brush ? META_CREATEBRUSHINDIRECT
                                                       : META_CREATEFONTINDIRECT;
        record(function, recipe.words);
        return handle;
    }

    void deleteObject(int handle) {
        record(META_DELETEOBJECT, {static_cast<std::uint16_t>(handle)});
        m_objects[static_cast<std::size_t>(handle)].reset();
    }

    // An object no longer wanted is deleted once neither the DC nor a saved DC selects it.
    void flushRetired() {
        auto inUse = [this](int h) {
            const auto uses = [h](const DcState& s) {
                return s.pen == h || s.brush == h || s.font == h;
            };
            return uses(m_dc) || (m_saved && uses(*m_saved));
        };
        std::erase_if(m_retired, [&](int h) {
            if (inUse(h)) return false;
            deleteObject(h);
            return true;
        });
    }

    bool inkless() const {
        return m_pen.style() == Qt::NoPen || m_pen.color().alpha() == 0 ||
               m_pen.brush().style() == Qt::NoBrush;
    }
    // Dashed, dotted or of a pattern of its own.
    bool patternedPen() const { return m_pen.style() != Qt::SolidLine && !inkless(); }

    // The pen's width on the device; a pen of width 0 is one device pixel, whatever the
    // transform.
    double penWidth() const {
        double width = m_pen.widthF() > 0 ? m_pen.widthF() : 1;
        if (!m_pen.isCosmetic()) width *= lengthScale(m_transform);
        return width;
    }

    static ObjectRecipe nullPenRecipe() { return {ObjectRecipe::Kind::Pen, {PS_NULL, 0, 0, 0, 0}}; }

    // Every pen that draws is solid at its own width: a patterned one draws its dashes as
    // pieces of line (stroke()).
    ObjectRecipe penRecipe() const {
        if (inkless()) return nullPenRecipe();
        const auto units = static_cast<std::uint16_t>(std::clamp(
            std::lround(penWidth() * kTwipsPerPixel), 1L, static_cast<long>(kCoordinateLimit)));
        const std::uint32_t color = colorRef(m_pen.color());
        return {ObjectRecipe::Kind::Pen,
                {PS_SOLID, units, 0, static_cast<std::uint16_t>(color & 0xFFFF),
                 static_cast<std::uint16_t>(color >> 16)}};
    }

    // HS_HORIZONTAL 0, HS_VERTICAL 1, HS_FDIAGONAL 2, HS_BDIAGONAL 3, HS_CROSS 4, HS_DIAGCROSS 5.
    static std::uint16_t hatchStyle(Qt::BrushStyle style) {
        switch (style) {
        case Qt::VerPattern:
            return 1;
        case Qt::FDiagPattern:
            return 2;
        case Qt::BDiagPattern:
            return 3;
        case Qt::CrossPattern:
            return 4;
        case Qt::DiagCrossPattern:
            return 5;
        default:
            return 0;
        }
    }

    static ObjectRecipe nullBrushRecipe() {
        return {ObjectRecipe::Kind::Brush, {BS_NULL, 0, 0, 0}};
    }

    ObjectRecipe brushRecipe() const {
        QColor color = m_brush.color();
        std::uint16_t style = BS_SOLID;
        std::uint16_t hatch = 0;
        switch (m_brush.style()) {
        case Qt::NoBrush:
            return nullBrushRecipe();
        case Qt::LinearGradientPattern:
        case Qt::RadialGradientPattern:
        case Qt::ConicalGradientPattern:
            // A metafile has no gradients: the gradient's middle colour stands in for it.
            if (const QGradient* g = m_brush.gradient(); g && !g->stops().isEmpty())
                color = g->stops().at(g->stops().size() / 2).second;
            break;
        case Qt::HorPattern:
        case Qt::VerPattern:
        case Qt::CrossPattern:
        case Qt::BDiagPattern:
        case Qt::FDiagPattern:
        case Qt::DiagCrossPattern:
            style = BS_HATCHED;
            hatch = hatchStyle(m_brush.style());
            break;
        default:
            break;
        }
        if (color.alpha() == 0) return nullBrushRecipe();
        const std::uint32_t c = colorRef(color);
        return {ObjectRecipe::Kind::Brush,
                {style, static_cast<std::uint16_t>(c & 0xFFFF), static_cast<std::uint16_t>(c >> 16),
                 hatch}};
    }

    ObjectRecipe fontRecipe(const QFont& font) const {
        const QFontInfo info(font);
        const double pixels = font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * 96 / 72;
        const double height = pixels * kTwipsPerPixel * lengthScale(m_transform);
        // Escapement counts tenths of a degree anticlockwise; a Qt rotation turns clockwise.
        const double degrees =
            std::atan2(m_transform.m12(), m_transform.m11()) * 180 / std::numbers::pi;
        const auto escapement = static_cast<std::int16_t>(std::lround(-degrees * 10));
        std::uint16_t pitchAndFamily = 0x22; // variable pitch, swiss
        if (info.fixedPitch())
            pitchAndFamily = 0x31; // fixed pitch, modern
        else if (info.styleHint() == QFont::Serif)
            pitchAndFamily = 0x12;
        std::vector<std::uint16_t> words = {
            static_cast<std::uint16_t>(-coordinate(height)), // negative: the character height
            0,
            static_cast<std::uint16_t>(escapement),
            static_cast<std::uint16_t>(escapement),
            static_cast<std::uint16_t>(info.weight()),
            bytePair(info.italic() ? 1 : 0, font.underline() ? 1 : 0),
            bytePair(font.strikeOut() ? 1 : 0, 0), // ANSI_CHARSET
            bytePair(0, 0),                        // default output and clip precision
            bytePair(0, pitchAndFamily),           // default quality
        };
        // The face name field is 32 bytes long, the name ending in at least one zero.
        QByteArray face = metafileFace(info.family()).left(31);
        face.append(32 - face.size(), '\0');
        for (qsizetype i = 0; i < face.size(); i += 2)
            words.push_back(bytePair(static_cast<std::uint8_t>(face[i]),
                                     static_cast<std::uint8_t>(face[i + 1])));
        return {ObjectRecipe::Kind::Font, words};
    }

    void assemble() {
        const int width = twipsWord(m_size.width());
        const int height = twipsWord(m_size.height());
        std::array<std::uint16_t, 10> placeable = {
            static_cast<std::uint16_t>(kPlaceableKey & 0xFFFF),
            static_cast<std::uint16_t>(kPlaceableKey >> 16),
            0, // no handle
            0,
            0,
            static_cast<std::uint16_t>(width),
            static_cast<std::uint16_t>(height),
            1440, // twips per inch
            0,
            0};
        std::uint16_t checksum = 0;
        for (std::uint16_t w : placeable)
            checksum ^= w;
        for (std::uint16_t w : placeable)
            put16(m_file, w);
        put16(m_file, checksum);

        constexpr std::uint16_t kHeaderWords = 9;
        const auto words = static_cast<std::uint32_t>(kHeaderWords + m_records.size() / 2);
        put16(m_file, 1); // in memory
        put16(m_file, kHeaderWords);
        put16(m_file, 0x0300);
        put32(m_file, words);
        put16(m_file, static_cast<std::uint16_t>(m_maxObjects));
        put32(m_file, m_maxRecord);
        put16(m_file, 0);
        m_file.append(m_records);
    }

    struct Current {
        int pen = -1;
        int brush = -1;
        int font = -1;
    };

    QSize m_size;
    QByteArray m_records;
    QByteArray m_file;
    QPen m_pen;
    QBrush m_brush;
    QTransform m_transform;
    bool m_clipEnabled = false;
    std::optional<QRectF> m_clip;       // in device pixels
    std::optional<QRect> m_emittedClip; // in twips, as the last INTERSECTCLIPRECT set it
    std::vector<std::optional<ObjectRecipe>> m_objects; // the player's object table
    std::vector<int> m_retired;
    QPolygonF m_run; // connected lines not yet written, in device pixels
    Current m_current;
    DcState m_dc;
    std::optional<DcState> m_saved;
    int m_maxObjects = 0;
    std::uint32_t m_maxRecord = 0;
};

WmfDevice::WmfDevice(QSize sizeInPixels)
    : m_size(sizeInPixels), m_engine(std::make_unique<WmfPaintEngine>(sizeInPixels)) {}

WmfDevice::~WmfDevice() = default;

QPaintEngine* WmfDevice::paintEngine() const {
    return m_engine.get();
}

QByteArray WmfDevice::bytes() const {
    return m_engine->bytes();
}

int WmfDevice::metric(PaintDeviceMetric metric) const {
    switch (metric) {
    case PdmWidth:
        return m_size.width();
    case PdmHeight:
        return m_size.height();
    case PdmWidthMM:
        return m_size.width() * 254 / 960;
    case PdmHeightMM:
        return m_size.height() * 254 / 960;
    case PdmNumColors:
        return 0x7FFFFFFF;
    case PdmDepth:
        return 24;
    case PdmDpiX:
    case PdmDpiY:
    case PdmPhysicalDpiX:
    case PdmPhysicalDpiY:
        return 96;
    case PdmDevicePixelRatio:
        return 1;
    case PdmDevicePixelRatioScaled:
        return static_cast<int>(devicePixelRatioFScale());
    default:
        return QPaintDevice::metric(metric);
    }
}

QByteArray toWindows1252(const QString& text) {
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character, one '?'
            out.append('?');
            continue;
        }
        if (c < 0x80) {
            out.append(static_cast<char>(c));
            continue;
        }
        const int byte = windows1252Byte(c);
        out.append(byte != 0 ? static_cast<char>(byte) : '?');
    }
    return out;
}

} // namespace nestwise
