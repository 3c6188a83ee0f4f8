// SPDX-License-Identifier: GPL-3.0-or-later
// The metafile paint engine: QPainter's drawing as metafile records.
#include "WmfWriter.h"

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

enum PenStyle : std::uint16_t {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
};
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
        if (!prepare(true)) return;
        for (int i = 0; i < count; ++i) {
            if (m_transform.type() <= QTransform::TxScale) {
                const QRectF r = m_transform.mapRect(rects[i]);
                record(META_RECTANGLE,
                       {word(r.bottom()), word(r.right()), word(r.top()), word(r.left())});
            } else {
                polygon(META_POLYGON, m_transform.map(QPolygonF(rects[i])));
            }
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
        if (!prepare(filled)) return;
        setFillRule(mode == WindingMode ? WINDING : ALTERNATE);
        QPolygonF poly;
        poly.reserve(count);
        for (int i = 0; i < count; ++i)
            poly << m_transform.map(points[i]);
        polygon(filled ? META_POLYGON : META_POLYLINE, poly);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override {
        std::vector<QPointF> f(points, points + count);
        drawPolygon(f.data(), count, mode);
    }

    void drawPath(const QPainterPath& path) override {
        flushRun();
        const bool filled = m_brush.style() != Qt::NoBrush;
        if (!prepare(filled)) return;
        setFillRule(path.fillRule() == Qt::WindingFill ? WINDING : ALTERNATE);
        // Curves are flattened to the polygons Qt itself would draw.
        for (const QPolygonF& poly : path.toSubpathPolygons(m_transform)) {
            const bool closed = poly.size() > 2 && poly.isClosed();
            polygon(filled && closed ? META_POLYGON : META_POLYLINE, poly);
        }
    }

    void drawTextItem(const QPointF& p, const QTextItem& item) override {
        flushRun();
        const QString text = item.text();
        if (text.isEmpty()) return;
        if (!prepareText(item.font())) return;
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
        // A record's point count is one word; longer runs continue in the next record.
        constexpr qsizetype kMaxPoints = 8000;
        for (qsizetype first = 0; first < poly.size() - 1; first += kMaxPoints - 1) {
            const qsizetype n = std::min(kMaxPoints, poly.size() - first);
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

    void flushRun() {
        if (m_run.isEmpty()) return;
        polygon(META_POLYLINE, m_run);
        m_run.clear();
    }

    // After prepare(): a RESTOREDC that the clip makes brings back the mode of its SAVEDC.
    void setFillRule(std::uint16_t rule) {
        if (rule == m_dc.fillRule) return;
        m_dc.fillRule = rule;
        record(META_SETPOLYFILLMODE, {rule});
    }

    // Clip, pen and (for a filled shape) brush as the painter has them; false when the clip
    // leaves nothing to draw.
    bool prepare(bool filled) {
        if (!applyClip()) return false;
        select(m_current.pen, penRecipe());
        if (filled)
            select(m_current.brush, brushRecipe());
        else
            select(m_current.brush, nullBrushRecipe());
        flushRetired();
        return true;
    }

    bool prepareText(const QFont& font) {
        if (!applyClip()) return false;
        select(m_current.font, fontRecipe(font));
        const std::uint32_t color = colorRef(m_pen.color());
        if (m_dc.textColor != color) {
            record(META_SETTEXTCOLOR, {static_cast<std::uint16_t>(color & 0xFFFF),
                                       static_cast<std::uint16_t>(color >> 16)});
            m_dc.textColor = color;
        }
        flushRetired();
        return true;
    }

    bool applyClip() {
        std::optional<QRect> wanted;
        if (m_clipEnabled && m_clip) {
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

    ObjectRecipe penRecipe() const {
        std::uint16_t style = PS_SOLID;
        switch (m_pen.style()) {
        case Qt::NoPen:
            style = PS_NULL;
            break;
        case Qt::SolidLine:
            style = PS_SOLID;
            break;
        case Qt::DashLine:
        case Qt::CustomDashLine:
            style = PS_DASH;
            break;
        case Qt::DotLine:
            style = PS_DOT;
            break;
        case Qt::DashDotLine:
            style = PS_DASHDOT;
            break;
        case Qt::DashDotDotLine:
            style = PS_DASHDOTDOT;
            break;
        default:
            break;
        }
        if (m_pen.color().alpha() == 0 || m_pen.brush().style() == Qt::NoBrush) style = PS_NULL;
        // A pen of width 0 is one device pixel wide, whatever the transform.
        double width = m_pen.widthF() > 0 ? m_pen.widthF() : 1;
        if (!m_pen.isCosmetic()) width *= lengthScale(m_transform);
        // Only a thin pen draws its dashes; a wider one would come out solid. Width 0 is the
        // thinnest: one device pixel at any scale. (A pen of one twip also draws styled, but some
        // readers then draw it a fifteenth of a pixel wide, all but invisible.)
        const auto units =
            style == PS_SOLID
                ? static_cast<std::uint16_t>(std::max(1L, std::lround(width * kTwipsPerPixel)))
                : std::uint16_t{0};
        const std::uint32_t color = colorRef(m_pen.color());
        return {ObjectRecipe::Kind::Pen,
                {style, units, 0, static_cast<std::uint16_t>(color & 0xFFFF),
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
        QByteArray face = toWindows1252(info.family()).left(31);
        face.append('\0');
        if (face.size() % 2) face.append('\0');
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

QByteArray sceneToMetafile(QGraphicsScene& scene, QSize sizeInPixels) {
    WmfDevice device(sizeInPixels);
    {
        QPainter painter(&device);
        scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(sizeInPixels)), scene.sceneRect(),
                     Qt::IgnoreAspectRatio);
    }
    return device.bytes();
}

QByteArray toWindows1252(const QString& text) {
    // The characters of 0x80..0x9F, where the code page differs from Latin-1 (0 = unused).
    static constexpr char16_t kHigh[32] = {
        0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i; // one character, one '?'
            out.append('?');
            continue;
        }
        if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
            out.append(static_cast<char>(c));
            continue;
        }
        const auto found = std::find(std::begin(kHigh), std::end(kHigh), c);
        if (c != 0 && found != std::end(kHigh))
            out.append(static_cast<char>(0x80 + (found - std::begin(kHigh))));
        else
            out.append('?');
    }
    return out;
}

} // namespace nestwise
