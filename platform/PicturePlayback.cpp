// SPDX-License-Identifier: GPL-3.0-or-later
// A paint device at a picture's resolution whose engine forwards every operation to another
// painter, so a picture's text and lines keep their proportions on any device.
#include "PicturePlayback.h"

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPicture>
#include <QTextItem>

namespace nestwise {

namespace {

// The QPainter that plays the picture sends its state changes to updateState() and its shapes,
// images and text to the draw functions, which repeat them on m_target. AllFeatures tells QPainter
// that nothing needs emulating, so transforms, gradients and clips are left to the target. Shapes
// pass through in picture coordinates; text gets a new font size first, because a point size means
// a different number of units on each device.
class ForwardingEngine : public QPaintEngine {
public:
    ForwardingEngine(QPainter& target, const QTransform& base, int pictureDpiY)
        : QPaintEngine(QPaintEngine::AllFeatures), m_target(target), m_base(base),
          m_pictureDpiY(pictureDpiY) {}

    // The target painter is already active when playback starts, so there is nothing to open or
    // close here; returning false would make QPainter refuse to start on the device.
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState& state) override {
        // Just the parts marked dirty are copied; the rest of the target's state stays as
        // playPicture() or an earlier update left it. In the product below, the picture's own
        // transform applies first and m_base second.
        const DirtyFlags dirty = state.state();
        // The transform comes first: a clip is given in the coordinates in force when it
        // was set.
        if (dirty & DirtyTransform) m_target.setTransform(state.transform() * m_base);
        if (dirty & DirtyPen) m_target.setPen(state.pen());
        if (dirty & DirtyBrush) m_target.setBrush(state.brush());
        if (dirty & DirtyBrushOrigin) m_target.setBrushOrigin(state.brushOrigin());
        if (dirty & DirtyBackground) m_target.setBackground(state.backgroundBrush());
        if (dirty & DirtyBackgroundMode) m_target.setBackgroundMode(state.backgroundMode());
        if (dirty & DirtyClipRegion)
            m_target.setClipRegion(state.clipRegion(), state.clipOperation());
        if (dirty & DirtyClipPath) m_target.setClipPath(state.clipPath(), state.clipOperation());
        if (dirty & DirtyClipEnabled) m_target.setClipping(state.isClipEnabled());
        if (dirty & DirtyHints) {
            // setRenderHints(hints, true) only adds hints, so all are cleared first; otherwise a
            // hint the picture switches off would stay on in the target.
            m_target.setRenderHints(QPainter::RenderHints(~0), false);
            m_target.setRenderHints(state.renderHints(), true);
        }
        if (dirty & DirtyCompositionMode) m_target.setCompositionMode(state.compositionMode());
        if (dirty & DirtyOpacity) m_target.setOpacity(state.opacity());
    }

    void drawRects(const QRectF* rects, int count) override { m_target.drawRects(rects, count); }
    void drawLines(const QLineF* lines, int count) override { m_target.drawLines(lines, count); }
    void drawEllipse(const QRectF& rect) override { m_target.drawEllipse(rect); }
    void drawPath(const QPainterPath& path) override { m_target.drawPath(path); }
    void drawPoints(const QPointF* points, int count) override {
        m_target.drawPoints(points, count);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override {
        // The mode carries the fill rule, which decides whether overlapping areas are filled. A
        // polyline is neither closed nor filled, so it needs its own call.
        switch (mode) {
        case OddEvenMode:
            m_target.drawPolygon(points, count, Qt::OddEvenFill);
            break;
        case WindingMode:
            m_target.drawPolygon(points, count, Qt::WindingFill);
            break;
        case ConvexMode:
            m_target.drawConvexPolygon(points, count);
            break;
        case PolylineMode:
            m_target.drawPolyline(points, count);
            break;
        }
    }
    void drawPixmap(const QRectF& rect, const QPixmap& pixmap, const QRectF& source) override {
        m_target.drawPixmap(rect, pixmap, source);
    }
    void drawTiledPixmap(const QRectF& rect, const QPixmap& pixmap, const QPointF& s) override {
        m_target.drawTiledPixmap(rect, pixmap, s);
    }
    void drawImage(const QRectF& rect, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override {
        m_target.drawImage(rect, image, source, flags);
    }

    void drawTextItem(const QPointF& origin, const QTextItem& item) override {
        // The text's size in picture units, as a font the target device draws at that many
        // of its own units; the transform then scales it with the lines.
        QFont font = item.font();
        // pixelSize() is -1 for a font set in points, which is then converted at the picture's
        // resolution: 10 pt at 96 dpi is 10 * 96 / 72 = 13.33 units.
        const double pixels =
            font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF() * m_pictureDpiY / 72.0;
        const int targetDpiY = m_target.device()->logicalDpiY();
        // Continuing that example, a 1200 dpi target gets 13.33 * 72 / 1200 = 0.8 pt, which it
        // draws 13.33 units high before the transform scales it. Without a usable size or
        // resolution the recorded font is kept.
        if (pixels > 0 && targetDpiY > 0) font.setPointSizeF(pixels * 72.0 / targetDpiY);
        m_target.setFont(font);
        m_target.drawText(origin, item.text());
    }

private:
    QPainter& m_target;
    QTransform m_base;
    int m_pictureDpiY;
};

// Stands in for the target device at the picture's resolution.
class ForwardingDevice : public QPaintDevice {
public:
    ForwardingDevice(QPainter& target, const QTransform& base, const QPicture& picture)
        : m_picture(picture), m_engine(target, base, picture.logicalDpiY()) {}
    ~ForwardingDevice() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override {
        // The player's QPainter measures fonts and coordinates against these values, so they must
        // be the picture's and not the target's.
        switch (metric) {
        case PdmWidth:
            return m_picture.width();
        case PdmHeight:
            return m_picture.height();
        case PdmWidthMM:
            return m_picture.widthMM();
        case PdmHeightMM:
            return m_picture.heightMM();
        case PdmNumColors:
            return m_picture.colorCount();
        case PdmDepth:
            return m_picture.depth();
        case PdmDpiX:
            return m_picture.logicalDpiX();
        case PdmDpiY:
            return m_picture.logicalDpiY();
        case PdmPhysicalDpiX:
            return m_picture.physicalDpiX();
        case PdmPhysicalDpiY:
            return m_picture.physicalDpiY();
        case PdmDevicePixelRatio:
            return 1;
        default:
            return QPaintDevice::metric(metric);
        }
    }

private:
    // Held by reference, as are the engine's target painter and this picture's caller-side
    // original, so both must outlive the device.
    const QPicture& m_picture;
    // Mutable because paintEngine() is const but has to return a pointer through which QPainter
    // can change the engine.
    mutable ForwardingEngine m_engine;
};

} // namespace

void playPicture(QPainter& painter, const QPicture& picture, const QRectF& target) {
    const QRectF source = picture.boundingRect();
    // An empty source would make the scale below divide by zero. Leaving before save() also keeps
    // save() and restore() paired.
    if (source.isEmpty() || target.isEmpty()) return;
    painter.save();
    QTransform base = painter.transform();
    // Factors apply from left to right: move the picture's corner to the origin, scale, move to
    // the target's corner, then the caller's transform. With a source at (10, 20) sized 200 x 100
    // and a target at (50, 50) sized 400 x 300, the point (110, 70) becomes (100, 50), (200, 150)
    // and then (250, 200). The two scales are independent, so a target of another shape stretches
    // the picture.
    base =
        QTransform::fromTranslate(-source.left(), -source.top()) *
        QTransform::fromScale(target.width() / source.width(), target.height() / source.height()) *
        QTransform::fromTranslate(target.left(), target.top()) * base;
    painter.setTransform(base);
    // The picture starts from QPainter's default pen and brush, so the caller's own do not show in
    // parts recorded without setting any.
    painter.setPen(QPen());
    painter.setBrush(Qt::NoBrush);
    {
        ForwardingDevice device(painter, base, picture);
        // Declared after the device so that it is destroyed, and painting ends, while the device
        // and its engine still exist. The enclosing block finishes both before the caller's state
        // is restored.
        QPainter player(&device);
        QPicture shared = picture; // play() is not const; the copy shares the recording
        shared.play(&player);
    }
    painter.restore();
}

} // namespace nestwise
