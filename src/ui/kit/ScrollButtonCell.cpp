/*
 * Draws a button's icon, title, optional second title and a small down-pointing triangle from left
 * to right. The position after the icon and the triangle's left edge bound the room for the title,
 * and drawRightTitle continues from where the title ends. Setters for the arrow colour, hover
 * state and right title ask the control to redraw, and currentArrowColor picks the triangle's
 * colour at draw time. Properties can also be set by key, with unknown keys passed to the base
 * cell.
 */
#include "ui/kit/ScrollButtonCell.h"

#include "graphics/ColorSystem.h"
#include "graphics/ImageColor.h"
#include "ui/kit/Button.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// 5 points before the icon, 5 between icon and title.
constexpr qreal kLeftMargin = 5;
constexpr qreal kIconGap = 5;
constexpr qreal kRightTitleGap = 10;
// Room kept after a shortened right title, for the triangle.
constexpr qreal kRightTitleEndRoom = 16;

// The longest start of the text, in its leading attributes, that fits the width.
AttributedString fittingStart(const AttributedString& text, qreal width)
{
    // The text must not be empty, as its first character supplies the attributes for the whole
    // result.
    const TextAttributes attributes = text.attributesAt(0);
    qsizetype low = 0;
    qsizetype high = text.length();
    while (low < high) {
        // Binary search over the length: `low` is a length known to fit, or 0, and nothing above
        // `high` fits. Rounding up keeps it moving: with low 3 and high 4, rounding down would
        // test 3 again and never end.
        const qsizetype middle = (low + high + 1) / 2;
        if (AttributedString(text.string().left(middle), attributes).size().width() <= width)
            low = middle;
        else
            high = middle - 1;
    }
    return AttributedString(text.string().left(low), attributes);
}

const KeyedProperties<ScrollButtonCell>& keyedProperties()
{
    using Keys = KeyedProperties<ScrollButtonCell>;
    // Built on the first call and then shared by all cells of this class.
    static const Keys keys{
        {QStringLiteral("arrowON"), Keys::stored(&ScrollButtonCell::setArrowON)},
        {QStringLiteral("mouseHoverArrowON"), Keys::stored(&ScrollButtonCell::setMouseHoverArrowON)},
        {QStringLiteral("mouseHoverArrowColor"), Keys::stored(&ScrollButtonCell::setMouseHoverArrowColor)},
        {QStringLiteral("arrowColor"), Keys::stored(&ScrollButtonCell::setArrowColor)},
        {QStringLiteral("arrowWidth"), Keys::stored(&ScrollButtonCell::setArrowWidth)},
        {QStringLiteral("arrowHeight"), Keys::stored(&ScrollButtonCell::setArrowHeight)},
        {QStringLiteral("arrowVerticalMargin"), Keys::stored(&ScrollButtonCell::setArrowVerticalMargin)},
        {QStringLiteral("arrowHorizontalMargin"), Keys::stored(&ScrollButtonCell::setArrowHorizontalMargin)},
    };
    return keys;
}

} // namespace

ScrollButtonCell::ScrollButtonCell()
{
    setHighlightsBy(NoCellMask);
    m_arrowColor = ColorSystem::greyColor();
    setMouseHoverArrowColor(ColorSystem::orangeCorpColor());
    setMouseHoverArrowON(false);
    setMouseHoverON(false);
    m_didMouseHover = false;
    setArrowON(true);
    setCornerRadius(2);
    setHighlightShadowON(true);
    setArrowWidth(9);
    setArrowHeight(6);
    setArrowVerticalMargin(0);
    setArrowHorizontalMargin(0);
    setTextVerticalMargin(0);
}

bool ScrollButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    // This cell's keys are tried first; the base is asked only when they do not take the key. The
    // result is false when neither does.
    return keyedProperties().apply(*this, key, value) || CustomButtonCell::setValueForKey(key, value);
}

void ScrollButtonCell::redraw()
{
    // A cell not yet in a control just stores the new value.
    if (controlView())
        controlView()->update();
}

void ScrollButtonCell::setArrowColor(const QColor& color)
{
    m_arrowColor = color;
    redraw();
}

void ScrollButtonCell::setDefaultArrowColor()
{
    setArrowColor(ColorSystem::greyColor());
}

void ScrollButtonCell::setDidMouseHover(bool hover)
{
    m_didMouseHover = hover;
    redraw();
}

void ScrollButtonCell::setRightTitle(const AttributedString& rightTitle)
{
    m_rightTitle = rightTitle;
    redraw();
}

QColor ScrollButtonCell::currentArrowColor() const
{
    // The hover colour needs all three: the pointer over the button, an enabled cell and the hover
    // arrow switched on. Otherwise the normal colour applies.
    if (m_didMouseHover && isEnabled() && mouseHoverArrowON())
        return mouseHoverArrowColor();
    return m_arrowColor;
}

QPainterPath ScrollButtonCell::arrowPath(const QSizeF& frameSize) const
{
    const qreal w = frameSize.width();
    const qreal h = frameSize.height();
    const qreal aw = arrowWidth();
    const qreal ah = arrowHeight();
    // The fixed 10 keeps the triangle off the right edge, and the fixed 1 sets it slightly below
    // the middle. For a frame of 100 by 20, an arrow of 9 by 6 and zero margins, the corners are
    // (81, 8), (90, 8) and (85.5, 14).
    const qreal mh = arrowHorizontalMargin() + 10;
    const qreal mv = arrowVerticalMargin() + 1;
    QPainterPath path;
    path.moveTo(w - aw - mh, h / 2 - ah / 2 + mv);
    path.lineTo(w - mh, h / 2 - ah / 2 + mv);
    path.lineTo(w - aw / 2 - mh, h / 2 + ah / 2 + mv);
    path.closeSubpath();
    return path;
}

void ScrollButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    qreal x = frame.left() + kLeftMargin;
    const QImage picture = image();
    if (!picture.isNull()) {
        const QSizeF size = picture.deviceIndependentSize();
        drawImage(painter, picture, QRectF(x, frame.center().y() - size.height() / 2, size.width(), size.height()),
                  controlView);
        x += size.width() + kIconGap;
    }
    // This must match the left corner in arrowPath, fixed 10 included, or the title and triangle
    // could overlap. The room is held back even when the arrow is off.
    const qreal arrowLeft = frame.right() - arrowHorizontalMargin() - 10 - arrowWidth();
    const AttributedString title = attributedTitle();
    // Rounded up, and given one more point below, so that a fractional width does not cut the
    // title: 40.2 becomes 41 and the rectangle 42 wide, if there is room.
    const qreal titleWidth = title.length() > 0 ? std::ceil(title.size().width()) : 0;
    // Never negative: in a very narrow button the title gets a width of 0.
    const qreal room = std::max<qreal>(0, arrowLeft - x);
    const QRectF titleRect =
        title.length() > 0
            ? drawTitle(painter, title, QRectF(x, frame.top(), std::min(titleWidth + 1, room), frame.height()),
                        controlView)
            : QRectF(x, frame.top(), room, frame.height());
    // The right title takes its left edge, top and height from the rectangle drawTitle returned,
    // but the full room as its width. The title's width is capped at the room, since it cannot end
    // beyond that.
    if (m_rightTitle.length() > 0)
        drawRightTitle(painter, QRectF(titleRect.left(), titleRect.top(), room, titleRect.height()),
                       std::min(titleWidth, room), controlView);

    if (!arrowON())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled cell keeps its normal arrow colour at half the opacity.
    QColor color = currentArrowColor();
    if (!isEnabled())
        color.setAlphaF(color.alphaF() * 0.5f);
    // arrowPath works from a frame at the origin, so the path is moved to where this frame lies.
    painter.fillPath(arrowPath(frame.size()).translated(frame.topLeft()), color);
    painter.restore();
}

void ScrollButtonCell::drawRightTitle(QPainter& painter, const QRectF& titleRect, qreal titleWidth,
                                      QWidget* controlView)
{
    const qreal titleEnd = titleRect.left() + titleWidth;
    const qreal rightX = titleEnd + kRightTitleGap;
    if (titleEnd > titleRect.width() - m_rightTitle.size().width()) {
        // Measured to the control's right edge when there is one. In a control 100 wide with a
        // title ending at 45, the text starts at 55 and 100 - 55 - 16 leaves 29.
        const qreal space = (controlView ? controlView->width() : titleRect.right()) - rightX - kRightTitleEndRoom;
        if (space <= 0)
            return; // No room at all: nothing shows, and the text is kept for a wider button.
        if (m_rightTitle.size().width() > space)
            m_rightTitle = fittingStart(m_rightTitle, space);
    }
    // The alignment is changed on a copy, so the stored title keeps its own paragraph style. Left
    // alignment makes the text start right at rightX, whatever that style says.
    AttributedString shown = m_rightTitle;
    ParagraphStyle paragraph = shown.attributesAt(0).paragraphStyle.value_or(ParagraphStyle{});
    paragraph.alignment = TextAlignment::Left;
    shown.setParagraphStyle(paragraph);
    shown.draw(painter, QRectF(rightX, titleRect.top() + 3, titleRect.width(), titleRect.height()));
}
