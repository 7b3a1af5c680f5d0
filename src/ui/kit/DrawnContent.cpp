/*
 * Renders a widget into a paint device that stores no pixels and notes the text and opaque areas
 * instead. The device copies the widget's size and resolution, so the widget paints as it would on
 * screen, and its engine turns each drawing call into a rectangle in device coordinates. Texts and
 * covers draw their numbers from one counter, so comparing two numbers tells which was painted
 * later. Opaque areas are kept as bounding rectangles, so the result is an approximation for round
 * or irregular shapes.
 */
#include "DrawnContent.h"

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>
#include <QWidget>

namespace {

// The part of a picture that shows (its pixels at least half opaque), in the rect it is
// drawn to.
QRectF opaquePartOf(const QImage& image, const QRectF& target, const QRectF& source)
{
    // Without an alpha channel every pixel shows, and above 262144 pixels the scan is skipped;
    // either way the whole target counts as opaque.
    if (!image.hasAlphaChannel() || image.width() * image.height() > 512 * 512)
        return target;
    const QRect from = source.toAlignedRect() & image.rect();
    // The extents start inside out, so if no pixel passes the test left stays greater than right
    // and an empty rect is returned.
    int left = from.right() + 1;
    int right = from.left() - 1;
    int top = from.bottom() + 1;
    int bottom = from.top() - 1;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = from.top(); y <= from.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = from.left(); x <= from.right(); ++x) {
            if (qAlpha(line[x]) < 128)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (left > right)
        return {};
    // Scales pixel extents to the target. With a 10-pixel-wide source drawn 20 wide at x = 0 and
    // opaque columns 2 to 5, sx is 2, so the part starts at 4 and is (5 - 2 + 1) * 2 = 8 wide.
    const qreal sx = target.width() / std::max<qreal>(from.width(), 1);
    const qreal sy = target.height() / std::max<qreal>(from.height(), 1);
    return QRectF(target.left() + (left - from.left()) * sx, target.top() + (top - from.top()) * sy,
                  (right - left + 1) * sx, (bottom - top + 1) * sy);
}

// Keeps what a painter would draw, in device coordinates, and draws nothing.
class RecordingPaintEngine final : public QPaintEngine
{
public:
    // Claiming all features keeps QPainter from emulating some of them before the calls arrive
    // here, so the engine has to apply the transform, clip and opacity itself.
    RecordingPaintEngine(DrawnContent& content, QSize size, int first)
        : QPaintEngine(QPaintEngine::AllFeatures)
        , m_content(content)
        , m_size(size)
        , m_order(first)
    {
    }

    bool begin(QPaintDevice*) override
    {
        setActive(true);
        return true;
    }
    bool end() override
    {
        setActive(false);
        return true;
    }
    // Nothing is cached from state changes: the methods below ask painter() for the transform,
    // clip, brush and opacity at the moment of each drawing.
    void updateState(const QPaintEngineState&) override {}
    Type type() const override { return QPaintEngine::User; }

    void drawTextItem(const QPointF& at, const QTextItem& item) override
    {
        const QString text = item.text();
        if (text.trimmed().isEmpty())
            return;
        // The position given is the baseline. With y = 20, ascent 12 and descent 3, the line's
        // rect starts at 8 and is 15 high.
        const QRectF line(at.x(), at.y() - item.ascent(), item.width(), item.ascent() + item.descent());
        // The bounds are left unclipped and the room is stored beside them, so a caller can tell
        // that a run is cut off. Blank runs return above and use up no number.
        m_content.texts.append({text, painter()->deviceTransform().mapRect(line), room(), m_order++});
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override
    {
        cover(opaquePartOf(pixmap.toImage(), target, source), true);
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source, Qt::ImageConversionFlags) override
    {
        cover(opaquePartOf(image, target, source), true);
    }
    void drawTiledPixmap(const QRectF& target, const QPixmap& pixmap, const QPointF&) override
    {
        // Tiles are not scanned for opaque pixels, so a pixmap with an alpha channel is left out
        // altogether.
        if (!pixmap.hasAlphaChannel())
            cover(target, true);
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int at = 0; at < count; ++at)
            cover(rects[at], false);
    }
    void drawRects(const QRect* rects, int count) override
    {
        for (int at = 0; at < count; ++at)
            cover(QRectF(rects[at]), false);
    }
    void drawEllipse(const QRectF& rect) override { cover(rect, false); }
    void drawPath(const QPainterPath& path) override { cover(path.boundingRect(), false); }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // A polyline has no filled interior, so it covers nothing, whatever the brush.
        if (mode != PolylineMode)
            cover(QPolygonF(QList<QPointF>(points, points + count)).boundingRect(), false);
    }
    void drawPolygon(const QPoint* points, int count, PolygonDrawMode mode) override
    {
        if (mode != PolylineMode)
            cover(QPolygonF(QPolygon(QList<QPoint>(points, points + count))).boundingRect(), false);
    }
    void drawLines(const QLineF*, int) override {}
    void drawLines(const QLine*, int) override {}
    void drawPoints(const QPointF*, int) override {}
    void drawPoints(const QPoint*, int) override {}

private:
    // The widget's rect, within the painter's clip and the system's.
    QRectF room() const
    {
        QRectF shown(QPointF(0, 0), QSizeF(m_size));
        // The system clip is already in device coordinates, whereas the painter's own clip is
        // logical and must be mapped first. An empty system clip means that none is set.
        if (!systemClip().isEmpty())
            shown &= QRectF(systemClip().boundingRect());
        if (painter()->hasClipping())
            shown &= painter()->deviceTransform().map(painter()->clipRegion()).boundingRect();
        return shown;
    }
    // A picture covers with its opaque part; a shape with its brush, when opaque.
    void cover(const QRectF& logical, bool picture)
    {
        if (logical.isEmpty() || painter()->opacity() < 1.0)
            return;
        // The brush says nothing about a picture, whose opacity was settled by its pixels, so only
        // shapes are tested for it. Pens are ignored: an outline alone hides nothing.
        if (!picture && (painter()->brush().style() == Qt::NoBrush || !painter()->brush().isOpaque()))
            return;
        const QRectF bounds = painter()->deviceTransform().mapRect(logical) & room();
        // The number is taken only when a cover is stored, so numbering has no gaps.
        if (!bounds.isEmpty())
            m_content.covers.append({bounds, m_order++});
    }

    DrawnContent& m_content;
    QSize m_size;
    int m_order;
};

// A device of the widget's size and resolution whose painting is recorded.
class RecordingPaintDevice final : public QPaintDevice
{
public:
    RecordingPaintDevice(const QWidget* widget, DrawnContent& content, int first)
        : m_widget(widget)
        , m_engine(content, widget->size(), first)
    {
    }
    ~RecordingPaintDevice() override = default;

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_widget->width();
        case PdmHeight:
            return m_widget->height();
        case PdmWidthMM:
            return m_widget->widthMM();
        case PdmHeightMM:
            return m_widget->heightMM();
        case PdmNumColors:
            return m_widget->colorCount();
        case PdmDepth:
            return m_widget->depth();
        case PdmDpiX:
            return m_widget->logicalDpiX();
        case PdmDpiY:
            return m_widget->logicalDpiY();
        case PdmPhysicalDpiX:
            return m_widget->physicalDpiX();
        case PdmPhysicalDpiY:
            return m_widget->physicalDpiY();
        case PdmDevicePixelRatio:
            // A ratio of 1 keeps device coordinates equal to the widget's own, even on a
            // high-density screen.
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    const QWidget* m_widget;
    // Mutable because paintEngine() is const in QPaintDevice yet has to hand out a non-const
    // pointer.
    mutable RecordingPaintEngine m_engine;
};

} // namespace

DrawnContent drawnContent(QWidget* widget, int first)
{
    DrawnContent content;
    if (!widget || widget->size().isEmpty())
        return content;
    RecordingPaintDevice device(widget, content, first);
    // Empty render flags leave out both the child widgets and the window background, which the
    // default flags would include. To number a second widget after this one, pass `first` plus the
    // sizes of both lists: 2 texts and 1 cover from 0 make the next start 3.
    widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
    return content;
}
