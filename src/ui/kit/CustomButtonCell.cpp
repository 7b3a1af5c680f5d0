/*
 * Draws a button whose colours, corners, border, tints and hover and pressed looks are all set by
 * properties. Each drawing starts from a resting background, lays a hover or a pressed fill over
 * it, and strokes the border last. The two state tests share the same flags, so they choose one
 * look at most. Title and image are moved by margins and then handed to the base cell, the image
 * after any scaling and tinting.
 */
#include "ui/kit/CustomButtonCell.h"

#include "graphics/ColorSystem.h"
#include "graphics/ImageColor.h"
#include "ui/kit/Button.h"
#include "ui/kit/InnerShadow.h"
#include "ui/kit/KitPainting.h"
#include "ui/kit/OutlineStroke.h"

#include <QLinearGradient>
#include <QPainter>
#include <QWidget>

namespace {

QColor grey(int level)
{
    return QColor(level, level, level);
}
QColor greyF(qreal level)
{
    return QColor::fromRgbF(float(level), float(level), float(level));
}

// A 4-point band from dark grey at the top edge into `color`, which fills the rest.
void fillTopBand(QPainter& painter, const QPainterPath& path, const QColor& color)
{
    // An invalid colour means no band at all.
    if (!color.isValid())
        return;
    const QRectF bounds = path.boundingRect();
    // The gradient spans just the top 4 points; pad spread carries the end colour on to the
    // bottom.
    QLinearGradient gradient(bounds.center().x(), bounds.top(), bounds.center().x(), bounds.top() + 4);
    gradient.setColorAt(0, grey(216));
    gradient.setColorAt(1, color);
    gradient.setSpread(QGradient::PadSpread);
    painter.save();
    painter.setClipPath(path, Qt::IntersectClip);
    // One point larger than the path on each side so the edges are fully covered; the clip trims
    // the excess.
    painter.fillRect(bounds.adjusted(-1, -1, 1, 1), gradient);
    painter.restore();
}

} // namespace

CustomButtonCell::CustomButtonCell()
{
    initData();
}

void CustomButtonCell::initData()
{
    m_mouseInside = false;
    setHighlightsBy(NoCellMask);
    setBackgroundStyle(BackgroundStyle::Raised);
    m_imageHorizontalMargin = 0;
    m_imageVerticalMargin = 0;
    m_textHorizontalMargin = 0;
    // Negative is up here: titles sit 2 points above their frame by default.
    m_textVerticalMargin = -2;
    m_imageResizingON = false;
    m_imageHighlightedON = false;
    m_imageColorON = false;
    m_imageResizingWithHeight = 16;
    m_imageColor = QColor(Qt::black);
    m_imageHighlightedColor = QColor(Qt::black);
    m_noBackgroundColor = false;
    // Transparent is still a valid QColor, so the isValid() tests below pass with this default.
    // Only a colour set to an invalid QColor() turns them off.
    m_customBackgroundColor = QColor(Qt::transparent);
    m_cornerRadius = 0;
    m_borderColor = ColorSystem::borderGreyColor();
    m_borderWidth = 1;
    m_innerShadow = false;
    m_gradientColorON = false;
    m_gradientColorStart = QColor(Qt::transparent);
    m_gradientColorEnd = QColor(Qt::transparent);
    m_mouseHoverON = true;
    m_mouseHoverOnAllStates = false;
    m_mouseHoverGradientColorON = true;
    m_mouseHoverGradientColorStart = grey(247);
    m_mouseHoverGradientColorEnd = grey(224);
    m_mouseHoverShadowColor = QColor();
    m_mouseHoverShadowOffset = QSizeF(0, 0);
    m_mouseHoverShadowBlurRadius = 0;
    m_highlightColorON = true;
    m_highlightGradientColorON = false;
    m_highlightGradientColorStart = greyF(0.984);
    m_highlightGradientColorEnd = greyF(0.902);
    m_cornerTopLeft = false;
    m_cornerTopRight = false;
    m_cornerBottomLeft = false;
    m_cornerBottomRight = false;
    m_highlightShadowON = false;
    m_highlightShadowColor = QColor::fromRgbF(0.09f, 0.094f, 0.094f, 0.5f);
    m_highlightShadowOffset = QSizeF(0, 0);
    m_highlightShadowBlurRadius = 6;
    m_highlightInnerShadow = false;
}

void CustomButtonCell::setMouseInside(bool inside)
{
    // Stored even when hover looks are off, so the state is right if they are turned on later;
    // only the repaint is skipped.
    m_mouseInside = inside;
    if (m_mouseHoverON && controlView())
        controlView()->update();
}

QPainterPath CustomButtonCell::outlineForFrame(const QRectF& frame) const
{
    // Half the border goes inside, so a stroke centred on the path ends at the frame's edge: with
    // a border of 2, a frame from 0 to 100 gives a path from 1 to 99.
    const qreal inset = m_borderWidth / 2;
    const QRectF r = frame.adjusted(inset, inset, -inset, -inset);
    const qreal x = r.x(), y = r.y(), w = r.width(), h = r.height();
    const qreal radius = m_cornerRadius;

    QPainterPath path;
    // With no corner flagged the radius applies to all four. Flagging a single one therefore
    // squares the other three.
    if (!m_cornerTopLeft && !m_cornerTopRight && !m_cornerBottomLeft && !m_cornerBottomRight) {
        if (radius > 0)
            path.addRoundedRect(r, radius, radius);
        else
            path.addRect(r);
        return path;
    }
    // Only the flagged corners are rounded; each curve's control points sit on the
    // square corner.
    const QPointF start = m_cornerTopLeft ? QPointF(x, y + radius) : QPointF(x, y);
    // The outline runs from the top-left corner along the top, down the right side and back along
    // the bottom. With a rounded top-left corner it starts below that corner, so that the curve
    // comes first and the last line meets it.
    path.moveTo(start);
    if (m_cornerTopLeft)
        path.cubicTo(QPointF(x, y), QPointF(x, y), QPointF(x + radius, y));
    if (m_cornerTopRight) {
        path.lineTo(x + w - radius, y);
        path.cubicTo(QPointF(x + w, y), QPointF(x + w, y), QPointF(x + w, y + radius));
    } else {
        path.lineTo(x + w, y);
    }
    if (m_cornerBottomRight) {
        path.lineTo(x + w, y + h - radius);
        path.cubicTo(QPointF(x + w, y + h), QPointF(x + w, y + h), QPointF(x + w - radius, y + h));
    } else {
        path.lineTo(x + w, y + h);
    }
    if (m_cornerBottomLeft) {
        path.lineTo(x + radius, y + h);
        path.cubicTo(QPointF(x, y + h), QPointF(x, y + h), QPointF(x, y + h - radius));
    } else {
        path.lineTo(x, y + h);
    }
    path.lineTo(start);
    path.closeSubpath();
    return path;
}

bool CustomButtonCell::drawsHoverLook() const
{
    // A cell that is on shows no hover unless hovering is allowed in all states.
    return m_mouseHoverON && isEnabled() && m_mouseInside && !isHighlighted() && (!isOn() || m_mouseHoverOnAllStates);
}

bool CustomButtonCell::drawsPressedLook() const
{
    // Never true together with the hover look. An unpressed cell that is on looks pressed when
    // m_mouseHoverOnAllStates is off; when it is on, the same cell shows hover under the pointer
    // and its resting look otherwise.
    return m_highlightColorON && (isHighlighted() || (isOn() && !m_mouseHoverOnAllStates)) && isEnabled();
}

void CustomButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    // Without a border the background fills the plain rectangle, ignoring the corner settings. It
    // is painted before the base cell draws, so the content lands on top.
    if (!isBordered() && !m_noBackgroundColor) {
        QPainterPath whole;
        whole.addRect(frame);
        if (m_gradientColorON)
            KitPainting::fillVertical(painter, whole, m_gradientColorStart, m_gradientColorEnd);
        else if (m_customBackgroundColor.isValid())
            painter.fillPath(whole, m_customBackgroundColor);
    }
    ButtonCell::drawWithFrame(painter, frame, controlView);
}

void CustomButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget*)
{
    const QPainterPath path = outlineForFrame(frame);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    // The top band replaces the gradient fill. Otherwise, with the gradient off, the start colour
    // is used at both ends, which gives a flat fill.
    if (m_innerShadow)
        fillTopBand(painter, path, m_customBackgroundColor);
    else
        KitPainting::fillVertical(painter, path, m_gradientColorStart,
                                  m_gradientColorON ? m_gradientColorEnd : m_gradientColorStart);

    // Painted over the resting fill, which still shows through a translucent hover colour.
    if (drawsHoverLook()) {
        KitPainting::fillVertical(painter, path, m_mouseHoverGradientColorStart,
                                  m_mouseHoverGradientColorON ? m_mouseHoverGradientColorEnd
                                                              : m_mouseHoverGradientColorStart);
    }
    if (drawsPressedLook()) {
        KitPainting::fillVertical(painter, path, m_highlightGradientColorStart,
                                  m_highlightGradientColorON ? m_highlightGradientColorEnd
                                                             : m_highlightGradientColorStart);
        // The shadow goes over the pressed fill but under the band, which hides it wherever its
        // colour is opaque.
        if (m_highlightShadowON)
            InnerShadow::draw(painter, path, m_highlightShadowColor, m_highlightShadowOffset,
                              m_highlightShadowBlurRadius);
        if (m_highlightInnerShadow)
            fillTopBand(painter, path, m_customBackgroundColor.isValid() ? m_customBackgroundColor : grey(254));
    }
    // Last, since the fills reach the middle of the border line and would cover its inner half.
    if (isBordered() && m_borderWidth > 0)
        OutlineStroke::stroke(painter, path, m_borderWidth, m_borderColor);
    painter.restore();
}

QRectF CustomButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                   QWidget* controlView)
{
    return ButtonCell::drawTitle(painter, title, frame.translated(m_textHorizontalMargin, m_textVerticalMargin),
                                 controlView);
}

void CustomButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    QRectF r = frame;
    // The null test also keeps the division by the image height below away from zero.
    if (m_imageResizingON && !image.isNull()) {
        // The image scaled to the height, keeping its proportions.
        const QSizeF size = image.deviceIndependentSize();
        // A 64 by 32 image at height 16 becomes 32 by 16.
        r.setSize(QSizeF(size.width() * m_imageResizingWithHeight / size.height(), m_imageResizingWithHeight));
        const QSizeF viewSize = controlView ? QSizeF(controlView->size()) : QSizeF(0, 0);
        // Centres on the whole view and drops the frame's position: in a 100 by 40 view that image
        // lands at (34, 12). The margins are added afterwards, so they still count.
        r.moveTopLeft(QPointF(viewSize.width() / 2 - r.width() / 2, viewSize.height() / 2 - r.height() / 2));
    }
    r.translate(m_imageHorizontalMargin, m_imageVerticalMargin);

    // While pressed, the highlight tint wins over the ordinary one.
    if (m_imageHighlightedON && isHighlighted())
        ButtonCell::drawImage(painter, ImageColor::colorizedWithColor(image, m_imageHighlightedColor), r, controlView);
    else if (m_imageColorON)
        ButtonCell::drawImage(painter, ImageColor::colorizedWithColor(image, m_imageColor), r, controlView);
    else
        ButtonCell::drawImage(painter, image, r, controlView);
}
