/*
 * Draws button bezels by stacking filled rounded rectangles, each inset further than the last. A
 * ring fills its whole inside, so the next one covers all but a thin rim of it; the calls must
 * therefore go from the outer ring inwards. GreyButtonCell chooses its stack by the highlight
 * state, ShadowCell by the on state.
 */
#include "ui/kit/RingShadedCells.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/Button.h"
#include "ui/kit/FontManager.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr qreal kRadius = 4;

QColor grey(int n)
{
    return QColor(n, n, n);
}

} // namespace

void RingShading::drawRing(QPainter& painter, const QRectF& frame, qreal position, const QColor& start,
                           const QColor& end, qreal angle)
{
    const QRectF ring = frame.adjusted(position, position, -position, -position);
    // A small frame runs out of room for the inner rings: at 10 points wide, the ring at position
    // 5 has no width left and is skipped.
    if (ring.isEmpty())
        return;
    QPainterPath path;
    path.addRoundedRect(ring, kRadius, kRadius);
    // The clip belongs to this ring alone; restore removes it before the next one is drawn.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setClipPath(path);
    // The gradient's line through the rectangle's centre at the angle, spanning it.
    const QPointF centre = ring.center();
    const qreal radians = qDegreesToRadians(angle);
    const QPointF direction(std::cos(radians), std::sin(radians));
    // Half the rectangle's extent along the direction, so the end colours fall on its outermost
    // corners or edges. For 100 by 20, angle 0 gives 50, angle 90 gives 10 and angle 75 about
    // 22.6.
    const qreal half = std::abs(direction.x()) * ring.width() / 2 + std::abs(direction.y()) * ring.height() / 2;
    QLinearGradient gradient(centre - direction * half, centre + direction * half);
    gradient.setColorAt(0, start);
    gradient.setColorAt(1, end);
    painter.fillRect(ring, gradient);
    painter.restore();
}

// --- GreyButtonCell -------------------------------------------------------------------------

GreyButtonCell::GreyButtonCell()
{
    setHighlightsBy(NoCellMask);
}

void GreyButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    // Set again at each draw, so a mask given to the cell in between does not last.
    setHighlightsBy(NoCellMask);
    if (isHighlighted()) {
        static const int rings[] = {36, 60, 70, 80, 85, 90, 95, 100};
        // Start and end are the same grey, so these rings are flat and the angle has no effect.
        // The ring at position 8 then fills the rest.
        for (int i = 0; i < 8; ++i)
            RingShading::drawRing(painter, frame, i, grey(rings[i]), grey(rings[i]), 0);
        RingShading::drawRing(painter, frame, 8, grey(100), grey(100), 90);
        return;
    }
    if (Button* button = controlView()) {
        AttributedString title = button->attributedTitle();
        // The length is tested first because an empty title has no first character to ask. The
        // title is written back just when that character's colour differs, not at each draw.
        if (title.length() > 0 && title.attributesAt(0).foregroundColor != ColorSystem::darkGreyColor())
            button->setAttributedTitle(FontManager::colorize(title, ColorSystem::darkGreyColor()));
    }
    RingShading::drawRing(painter, frame, 0, grey(36), grey(36), 90);
    // Inset by 1, this gradient leaves one point of the grey-36 ring visible as the rim.
    RingShading::drawRing(painter, frame, 1, grey(120), grey(64), 90);
}

// --- ShadowCell --------------------------------------------------------------------------------

ShadowCell::ShadowCell() = default;

void ShadowCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    // The bezel is the on look itself, bordered or not.
    drawBezelWithFrame(painter, frame, controlView);
    // The interior comes second, or the filled rings would cover the image and title.
    drawInteriorWithFrame(painter, frame, controlView);
}

void ShadowCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    if (!isOn() || m_noShadow)
        return;
    setHighlightsBy(NoCellMask);
    static const int first[] = {131, 148, 168, 186, 199, 208};
    static const int second[] = {180, 183, 190, 195, 200, 206};
    // The contrast fades inwards: the outermost ring runs from 131 to 180, the sixth from 208 to
    // 206.
    for (int i = 0; i < 6; ++i)
        RingShading::drawRing(painter, frame, i, grey(first[i]), grey(second[i]), 75);
    RingShading::drawRing(painter, frame, 6, QColor(225, 226, 226), grey(206), 90);
}

QRectF ShadowCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                             QWidget* controlView)
{
    // Y grows downwards, so -2 raises the title. An offset of 0 counts as set and leaves the title
    // where it is.
    const qreal offset = m_textVerticalOffset ? qreal(*m_textVerticalOffset) : -2.0;
    return ButtonCell::drawTitle(painter, title, frame.translated(0, offset), controlView);
}
