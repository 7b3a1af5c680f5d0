#include "ui/kit/ScrollButtonCell.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/Button.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// 5 points before the icon, 5 between icon and title; the arrow ends 5 points from the
// right edge.
constexpr qreal kLeftMargin = 5;
constexpr qreal kIconGap = 5;
constexpr qreal kArrowWidth = 8;
constexpr qreal kArrowHeight = 4;
constexpr qreal kArrowRightMargin = 5;
constexpr qreal kRightTitleGap = 5;

} // namespace

ScrollButtonCell::ScrollButtonCell()
{
    setMouseHoverON(false);
    setTextVerticalMargin(0);
    m_arrowColor = ColorSystem::greyColor();
    setMouseHoverArrowON(false);
    setMouseHoverArrowColor(ColorSystem::orangeCorpColor());
}

void ScrollButtonCell::redraw()
{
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
    if (m_didMouseHover && isEnabled() && mouseHoverArrowON())
        return mouseHoverArrowColor();
    return m_arrowColor;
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
    const qreal arrowLeft = frame.right() - kArrowRightMargin - kArrowWidth;
    const AttributedString title = attributedTitle();
    if (title.length() > 0) {
        const qreal width = std::min(std::ceil(title.size().width()) + 1, std::max<qreal>(0, arrowLeft - x));
        drawTitle(painter, title, QRectF(x, frame.top(), width, frame.height()), controlView);
        x += std::ceil(title.size().width());
    }
    if (m_rightTitle.length() > 0) {
        // Shortened to the room between the title and the arrow.
        const qreal left = x + kRightTitleGap;
        const qreal room = arrowLeft - kRightTitleGap - left;
        if (room > 0) {
            AttributedString shortened = m_rightTitle;
            ParagraphStyle paragraph = shortened.attributesAt(0).paragraphStyle.value_or(ParagraphStyle{});
            paragraph.lineBreakMode = LineBreakMode::TruncatingTail;
            paragraph.alignment = TextAlignment::Left;
            shortened.setParagraphStyle(paragraph);
            drawTitle(painter, shortened, QRectF(left, frame.top(), room, frame.height()), controlView);
        }
    }
    // The arrow: a small triangle pointing down.
    const qreal top = std::round(frame.center().y() - kArrowHeight / 2);
    QPainterPath arrow;
    arrow.moveTo(arrowLeft, top);
    arrow.lineTo(arrowLeft + kArrowWidth, top);
    arrow.lineTo(arrowLeft + kArrowWidth / 2, top + kArrowHeight);
    arrow.closeSubpath();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        painter.setOpacity(painter.opacity() * 0.5);
    painter.fillPath(arrow, currentArrowColor());
    painter.restore();
}
