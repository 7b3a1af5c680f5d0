/*
 * Paints a row in layers: background, icon, title, then right title. drawWithFrame() fills the
 * background and passes on to drawInteriorWithFrame(), which works out the proposed rectangles;
 * drawImage() and drawTitle() move these by the indents before painting. Each stage asks
 * drawsSelectionLook(), which reads the owning row's current flags, so selection colours go onto
 * temporary copies and the stored title and image stay unchanged. Only the recoloured right title
 * is kept between drawings.
 */
#include "ui/widgets/ScrollMenuButtonCell.h"

#include "graphics/ImageColor.h"
#include "ui/widgets/ScrollMenuButton.h"

#include <QPainter>

#include <cmath>

namespace {

// What the platform leaves around the content of a borderless button.
constexpr qreal kInset = 2;
constexpr qreal kImageTitleGap = 4;

AttributedString recoloured(const AttributedString& text, const QColor& color)
{
    AttributedString copy = text;
    if (color.isValid() && copy.length() > 0)
        copy.setForegroundColor(color);
    return copy;
}

} // namespace

ScrollMenuButtonCell::ScrollMenuButtonCell()
{
    // The pressed look comes from drawsSelectionLook(), so no other highlighting is asked for.
    setHighlightsBy(NoCellMask);
}

ScrollMenuButtonCell::ScrollMenuButtonCell(qint32 shift)
    : ScrollMenuButtonCell()
{
    m_shift = float(shift);
}

void ScrollMenuButtonCell::setFontSelectionMenuColor(const QColor& color)
{
    m_fontSelectionMenuColor = color;
    // The kept copy was made in the old colour; emptying it has displayedRightTitle() make a new
    // one.
    m_whiteRightTitle = AttributedString();
}

void ScrollMenuButtonCell::setRightTitle(const AttributedString& rightTitle)
{
    m_rightTitle = rightTitle;
    m_whiteRightTitle = AttributedString();
}

bool ScrollMenuButtonCell::drawsSelectionLook() const
{
    // The cast gives null without a control or with one of another type, and the cell then draws
    // its plain look.
    const auto* row = qobject_cast<const ScrollMenuButton*>(controlView());
    return row && (row->isHighlighted() || row->isDown() || row->state());
}

AttributedString ScrollMenuButtonCell::displayedRightTitle() const
{
    if (m_rightTitle.isNull())
        return m_rightTitle;
    // The second test catches a row given the selection colour as plain background by
    // setDefaultDesign(). The validity check matters because two unset colours compare equal.
    const bool onSelection = drawsSelectionLook() ||
                             (m_backgroundSelectionColor.isValid() && backgroundColor() == m_backgroundSelectionColor);
    if (!onSelection)
        return m_rightTitle;
    // Made once, then kept.
    auto& white = const_cast<AttributedString&>(m_whiteRightTitle);
    // A null copy means not made yet; the setters of the right title and of its selection colour
    // both return it to that state.
    if (white.isNull())
        white = recoloured(m_rightTitle, m_fontSelectionMenuColor);
    return white;
}

QRectF ScrollMenuButtonCell::proposedImageRect(const QRectF& frame) const
{
    // Sizes are in points: a 32-pixel image with a device pixel ratio of 2 takes up 16.
    const QSizeF size = image().deviceIndependentSize();
    return QRectF(frame.left() + kInset, frame.center().y() - size.height() / 2, size.width(), size.height());
}

QRectF ScrollMenuButtonCell::proposedTitleRect(const QRectF& frame) const
{
    const QImage picture = image();
    qreal x = frame.left() + kInset;
    // With a frame starting at 0 and an icon 16 wide, the title is proposed at 2 + 16 + 4 = 22;
    // titleRect() then adds 9 more, giving 31 at shift 0.
    if (!picture.isNull())
        x += picture.deviceIndependentSize().width() + kImageTitleGap;
    const qreal height = std::ceil(attributedTitle().size().height());
    // In a row too narrow for its icon the width stops at 0 instead of going negative.
    return QRectF(x, frame.center().y() - height / 2, std::max<qreal>(0, frame.right() - kInset - x), height);
}

void ScrollMenuButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    const QColor background = drawsSelectionLook() ? m_backgroundSelectionColor : backgroundColor();
    // An unset colour paints nothing, so whatever lies beneath stays visible.
    if (background.isValid())
        painter.fillRect(frame, background);
    drawInteriorWithFrame(painter, frame, controlView);
}

void ScrollMenuButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    const QImage picture = image();
    if (!picture.isNull()) {
        QImage shown = picture;
        if (drawsSelectionLook() && m_shouldColorImages && m_fontSelectionMenuColor.isValid())
            shown = ImageColor::colorizedWithColor(picture, m_fontSelectionMenuColor);
        drawImage(painter, shown, proposedImageRect(frame), controlView);
    }
    AttributedString title = attributedTitle();
    if (drawsSelectionLook())
        title = recoloured(title, m_fontSelectionMenuColor);
    // The right title is drawn only inside drawTitle(), so an empty title must still get there
    // when a right title exists.
    if (title.length() > 0 || m_rightTitle.length() > 0)
        drawTitle(painter, title, proposedTitleRect(frame), controlView);
}

QRectF ScrollMenuButtonCell::imageRect(const QRectF& proposed, bool hasImage) const
{
    QRectF rect = proposed;
    if (hasImage)
        rect.translate(m_shift + 5, 0);
    rect.translate(0, m_imageOffsetY);
    return rect;
}

void ScrollMenuButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    ButtonCell::drawImage(painter, image, imageRect(frame, !image.isNull()), controlView);
}

QRectF ScrollMenuButtonCell::titleRect(const QRectF& proposed, qreal rowHeight, bool hasImage) const
{
    const qreal x = proposed.x() + m_shift + 5 + (hasImage ? 4 : 0);
    // Measured from the row's height, not from the proposed y. A title 14 high in a row of 24,
    // lifted by 3, lands at 12 - 7 - 1 - 3 = 1.
    const qreal y = rowHeight * 0.5 - proposed.height() * 0.5 - 1 - m_titleOffsetY;
    return QRectF(x, y, proposed.width(), proposed.height());
}

QRectF ScrollMenuButtonCell::rightTitleRect(const QRectF& titleRect, qreal rowWidth) const
{
    // Ends at x = title width + shift, three points lower than the title; an indented
    // row would push it past its right end, where it stops instead.
    const qreal width = std::ceil(m_rightTitle.size().width());
    // In a row 200 wide without an icon the title width is 196. Shift 0 ends the right title at
    // 196; shift 40 would give 236, so it stops at 198.
    const qreal right = std::min<qreal>(titleRect.width() + m_shift, rowWidth - kInset);
    return QRectF(right - width, titleRect.y() + 3, width + 1, titleRect.height());
}

QRectF ScrollMenuButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame,
                                       QWidget* controlView)
{
    // Without a control the frame stands in for the row, and adding kInset undoes the right inset
    // taken by proposedTitleRect().
    const qreal rowHeight = controlView ? controlView->height() : frame.height();
    const qreal rowWidth = controlView ? controlView->width() : frame.right() + kInset;
    const QRectF rect = titleRect(frame, rowHeight, !image().isNull());
    painter.save();
    // Multiplying respects an opacity already set, 0.8 becoming 0.4, and the restore below keeps
    // the dimming to these two texts.
    if (!isEnabled() && textDimsWhenDisabled())
        painter.setOpacity(painter.opacity() * 0.5);
    title.draw(painter, rect);
    if (m_rightTitle.length() > 0)
        displayedRightTitle().draw(painter, rightTitleRect(rect, rowWidth));
    painter.restore();
    return rect;
}
