/*
 * Builds one outline path per paint and uses it for the fill, as the clip of the top band and for
 * the border, so that these layers share the same corners. Nothing is cached between paints: the
 * path and the gradients are worked out again from the members and the current bounds.
 */
#include "ui/kit/CustomColoredView.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/OutlineStroke.h"

#include <QLinearGradient>
#include <QPainter>

CustomColoredView::CustomColoredView(QWidget* parent)
    : QWidget(parent)
{
    initData();
}

// Runs in the base constructor, before the body of a subclass constructor, which can then replace
// any of these defaults.
void CustomColoredView::initData()
{
    m_cornerRadius = 0;
    m_borderSize = 1;
    // An invalid start colour switches the gradient off, so a new view paints the plain white set
    // below.
    m_backgroundColorStart = QColor();
    m_backgroundColorEnd = QColor();
    m_backgroundColor = QColor(Qt::white);
    m_borderColor = ColorSystem::borderGreyColor();
    m_borderON = false;
    m_shadowOnTop = false;
    m_cornerTopLeft = false;
    m_cornerTopRight = false;
    m_cornerBottomRight = false;
    m_cornerBottomLeft = false;
    m_borderBottomLine = false;
}

QPainterPath CustomColoredView::outlineForRect(const QRectF& bounds) const
{
    // With the border on, the outline runs through the middle of the outermost pixels: bounds 100
    // wide give edges at 0.5 and 99.5. The inset is the same for every m_borderSize.
    const QRectF r = m_borderON ? bounds.adjusted(0.5, 0.5, -0.5, -0.5) : bounds;
    const qreal radius = m_cornerRadius;
    QPainterPath path;
    if (!m_cornerTopLeft && !m_cornerTopRight && !m_cornerBottomLeft && !m_cornerBottomRight) {
        if (radius > 0)
            path.addRoundedRect(r, radius, radius);
        else
            path.addRect(r);
        return path;
    }
    // Top-down coordinates: the bottom edge is at r.bottom(). The path runs from the
    // bottom-left corner through bottom-right, top-right and top-left, rounding only the
    // flagged corners with curves whose control points sit on the square corner, and
    // ends where it started so that a border shows no stub.
    const qreal left = r.left(), right = r.right(), top = r.top(), bottom = r.bottom();
    // For a 100 by 40 rectangle with radius 8 and this corner flagged, the path starts at (0, 32)
    // and curves to (8, 40). With both control points on (0, 40) the curve passes through (1, 39),
    // closer to the corner than a circular arc would.
    const QPointF start = m_cornerBottomLeft ? QPointF(left, bottom - radius) : QPointF(left, bottom);
    path.moveTo(start);
    if (m_cornerBottomLeft)
        path.cubicTo(QPointF(left, bottom), QPointF(left, bottom), QPointF(left + radius, bottom));
    if (m_cornerBottomRight) {
        path.lineTo(right - radius, bottom);
        path.cubicTo(QPointF(right, bottom), QPointF(right, bottom), QPointF(right, bottom - radius));
    } else {
        path.lineTo(right, bottom);
    }
    if (m_cornerTopRight) {
        path.lineTo(right, top + radius);
        path.cubicTo(QPointF(right, top), QPointF(right, top), QPointF(right - radius, top));
    } else {
        path.lineTo(right, top);
    }
    if (m_cornerTopLeft) {
        path.lineTo(left + radius, top);
        path.cubicTo(QPointF(left, top), QPointF(left, top), QPointF(left, top + radius));
    } else {
        path.lineTo(left, top);
    }
    path.lineTo(start);
    path.closeSubpath();
    return path;
}

void CustomColoredView::paintEvent(QPaintEvent*)
{
    // Always the whole bounds: drawing the outline on a partly exposed rectangle would
    // put corners and borders in the middle of the view.
    const QRectF bounds(rect());
    const QPainterPath path = outlineForRect(bounds);
    const QRectF box = path.boundingRect();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    // A valid start colour takes precedence over the plain colour. A missing end colour repeats
    // the start and gives a flat fill. The gradient begins at box.bottom(), so the start colour is
    // at the lower edge.
    if (m_backgroundColorStart.isValid()) {
        const QColor end = m_backgroundColorEnd.isValid() ? m_backgroundColorEnd : m_backgroundColorStart;
        QLinearGradient gradient(box.center().x(), box.bottom(), box.center().x(), box.top());
        gradient.setColorAt(0, m_backgroundColorStart);
        gradient.setColorAt(1, end);
        painter.fillPath(path, gradient);
    } else if (m_backgroundColor.isValid()) {
        painter.fillPath(path, m_backgroundColor);
    }

    // Asks the virtual accessor and not the member, so that a subclass's answer counts. The band
    // fades into the plain colour and is left out when there is none.
    if (shadowOnTop() && m_backgroundColor.isValid()) {
        QLinearGradient band(box.center().x(), box.top(), box.center().x(), box.top() + 4);
        band.setColorAt(0, QColor(216, 216, 216));
        band.setColorAt(1, m_backgroundColor);
        painter.save();
        // Keeps the band inside rounded corners. The save and restore around it stop this clip
        // from cutting the bottom line and the border drawn later.
        painter.setClipPath(path, Qt::IntersectClip);
        // Beyond its 4 points the gradient continues in its last colour, so this fill also covers
        // the rest of the outline with the plain colour.
        painter.fillRect(box.adjusted(-1, -1, 1, 1), band);
        painter.restore();
    }

    if (m_borderBottomLine && m_borderColor.isValid()) {
        // In a view 40 high the line lies at 39.5 with the border on, level with the outline's
        // lower edge, and at 40 without it.
        const qreal y = m_borderON ? bounds.bottom() - 0.5 : bounds.bottom();
        QPainterPath line;
        line.moveTo(box.left(), y);
        line.lineTo(box.right(), y);
        OutlineStroke::stroke(painter, line, m_borderSize, m_borderColor);
    }

    if (m_borderON)
        OutlineStroke::stroke(painter, path, m_borderSize, m_borderColor);
}
