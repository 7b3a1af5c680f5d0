/*
 * Paints the two segments with one cell class, the side choosing which corners are round and which
 * edge may stay open. The look is worked out from the highlight and the state at each drawing, so
 * nothing has to be kept in step. The bezel goes down in order: fill, shade when pressed, then the
 * border on top.
 */
#include "ui/kit/SegmentedCells.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr qreal kSegmentRadius = 4;
constexpr int kShade = 3; // the sunken band along the top of a pressed segment

// A rectangle rounded on the left or right side only.
QPainterPath segmentPath(const QRectF& r, bool roundLeft, bool roundRight)
{
    // The outline runs clockwise from the top left. Qt measures arc angles anticlockwise, hence
    // the sweeps of -90, and each arc is given the whole 8-point square of its circle.
    QPainterPath path;
    const qreal d = 2 * kSegmentRadius;
    path.moveTo(r.left() + (roundLeft ? kSegmentRadius : 0), r.top());
    if (roundRight) {
        path.lineTo(r.right() - kSegmentRadius, r.top());
        path.arcTo(QRectF(r.right() - d, r.top(), d, d), 90, -90);
        path.lineTo(r.right(), r.bottom() - kSegmentRadius);
        path.arcTo(QRectF(r.right() - d, r.bottom() - d, d, d), 0, -90);
    } else {
        path.lineTo(r.right(), r.top());
        path.lineTo(r.right(), r.bottom());
    }
    if (roundLeft) {
        path.lineTo(r.left() + kSegmentRadius, r.bottom());
        path.arcTo(QRectF(r.left(), r.bottom() - d, d, d), 270, -90);
        path.lineTo(r.left(), r.top() + kSegmentRadius);
        path.arcTo(QRectF(r.left(), r.top(), d, d), 180, -90);
    } else {
        path.lineTo(r.left(), r.bottom());
        path.lineTo(r.left(), r.top());
    }
    path.closeSubpath();
    return path;
}

} // namespace

SegmentCell::SegmentCell(Side side)
    : m_side(side)
{
    initData();
}

void SegmentCell::initData()
{
    m_imageHorizontalMargin = 0;
    m_imageVerticalMargin = 0;
    setHighlightsBy(NoCellMask);
}

bool SegmentCell::drawsPressedLook() const
{
    return isHighlighted() || isOn();
}

void SegmentCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    const bool pressed = drawsPressedLook();
    const bool left = m_side == Side::Left;
    // Half a point in, the 1-point border covers whole points instead of straddling two.
    const QRectF box = frame.adjusted(0.5, 0.5, -0.5, -0.5);
    const QPainterPath path = segmentPath(box, left, !left);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, pressed ? pressedFill() : normalFill());
    if (pressed) {
        // The shade is a plain rectangle; the clip keeps it inside the rounded corner.
        painter.setClipPath(path);
        QLinearGradient shade(box.topLeft(), box.topLeft() + QPointF(0, kShade));
        shade.setColorAt(0, QColor(0, 0, 0, 40));
        shade.setColorAt(1, QColor(0, 0, 0, 0));
        painter.fillRect(QRectF(box.left(), box.top(), box.width(), kShade), shade);
        // The border is centred on the path, so a clip left on would cut away its outer half.
        painter.setClipping(false);
    }
    painter.setPen(QPen(borderColor(), 1));
    painter.setBrush(Qt::NoBrush);
    // A pressed right segment takes the closed outline below, left edge included.
    if (!left && !pressed) {
        // No left border: the segment leans on the left one's square edge.
        QPainterPath open;
        // Same course as segmentPath() for the right side, but never closed, so no line is drawn
        // down the left.
        open.moveTo(box.left(), box.top());
        open.lineTo(box.right() - kSegmentRadius, box.top());
        open.arcTo(QRectF(box.right() - 2 * kSegmentRadius, box.top(), 2 * kSegmentRadius, 2 * kSegmentRadius), 90,
                   -90);
        open.lineTo(box.right(), box.bottom() - kSegmentRadius);
        open.arcTo(QRectF(box.right() - 2 * kSegmentRadius, box.bottom() - 2 * kSegmentRadius, 2 * kSegmentRadius,
                          2 * kSegmentRadius),
                   0, -90);
        open.lineTo(box.left(), box.bottom());
        painter.drawPath(open);
    } else {
        painter.drawPath(path);
    }
    painter.restore();
}

void SegmentCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    // The margins move the image right and down without shrinking its frame; negative ones move it
    // left and up.
    ButtonCell::drawImage(painter, image, frame.translated(m_imageHorizontalMargin, m_imageVerticalMargin),
                          controlView);
}
