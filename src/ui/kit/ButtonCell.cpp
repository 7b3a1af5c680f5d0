/*
 * Draws a push button as a bezel, an image and a title, asking the attached button for its state
 * at the moment of drawing. drawWithFrame paints the bezel first, so that the interior lies on top
 * of it. The interior only works out rectangles and hands them to drawImage and drawTitle, which
 * apply the disabled dimming and are the usual steps to override. cellSize uses the same gap and
 * insets as the drawing, so a change to one has to be matched in the other.
 */
#include "ui/kit/ButtonCell.h"

#include "ui/kit/Button.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kImageTitleGap = 4;

// The inset of one side: the drawing applies it left and right, and cellSize counts it twice.
qreal horizontalInset(bool bordered)
{
    return bordered ? 6 : 2;
}

} // namespace

bool ButtonCell::isEnabled() const
{
    // A cell without a button counts as enabled and bordered, but not as pressed, on or focused.
    return !m_controlView || m_controlView->isEnabled();
}
bool ButtonCell::isHighlighted() const
{
    return m_controlView && m_controlView->isDown();
}
bool ButtonCell::isOn() const
{
    return m_controlView && m_controlView->state();
}
bool ButtonCell::isBordered() const
{
    return !m_controlView || m_controlView->isBordered();
}
AttributedString ButtonCell::attributedTitle() const
{
    return m_controlView ? m_controlView->attributedTitle() : AttributedString();
}
QImage ButtonCell::image() const
{
    return m_controlView ? m_controlView->image() : QImage();
}

bool ButtonCell::showsFirstResponder() const
{
    return m_controlView && m_controlView->hasFocus();
}

bool ButtonCell::setValueForKey(const QString& key, const QVariant& value)
{
    // A false value is accepted but changes nothing: it does not bring back a mask replaced
    // earlier.
    if (key == QLatin1String("noCellMask")) {
        if (value.toBool())
            setHighlightsBy(NoCellMask);
        return true;
    }
    if (key != QLatin1String("localized") && key != QLatin1String("fontColor"))
        return false;
    // Both keys belong to the button. Without one the value is dropped, yet the answer is still
    // true because the key is known, so attach the cell before applying them.
    if (m_controlView)
        m_controlView->setValueForUndefinedKey(value, key);
    return true;
}

void ButtonCell::setValuesForKeys(const QVariantMap& values)
{
    // A QVariantMap runs in ascending key order, whatever the order of insertion, so "fontColor"
    // is applied before "localized". The call is virtual, so a subclass's own keys are reached
    // from here; the answers for unknown keys are discarded.
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        setValueForKey(it.key(), it.value());
}

void ButtonCell::recolourTitle(const QColor& color)
{
    if (!m_controlView)
        return;
    AttributedString title = m_controlView->attributedTitle();
    if (title.length() == 0)
        return;
    AttributedString recoloured = title;
    recoloured.setForegroundColor(color);
    // Comparing whole strings rather than one colour also catches a title in which only some
    // characters differ.
    if (!(recoloured == title))
        m_controlView->setAttributedTitle(recoloured);
}

void ButtonCell::setBackgroundColor(const QColor& color)
{
    // Cells set their colour while they draw: asking for another paint when nothing
    // changed would repaint the window without end.
    if (m_backgroundColor == color)
        return;
    m_backgroundColor = color;
    if (m_controlView)
        m_controlView->update();
}

void ButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    if (isBordered())
        drawBezelWithFrame(painter, frame, controlView);
    drawInteriorWithFrame(painter, frame, controlView);
}

void ButtonCell::drawBezelWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    // The style, the palette and the widget flags all come from the view, so without one no bezel
    // can be drawn.
    if (!controlView)
        return;
    QStyleOptionButton option;
    option.initFrom(controlView);
    option.rect = frame.toRect();
    // initFrom fills the flags from the widget; these two are cleared so that the cell's own
    // pressed and on state decides them below.
    option.state &= ~(QStyle::State_Sunken | QStyle::State_On);
    // Only NoCellMask is told apart: the other masks, alone or combined, give the same sunken
    // bezel.
    if (isHighlighted() && m_highlightsBy != NoCellMask)
        option.state |= QStyle::State_Sunken;
    else
        option.state |= QStyle::State_Raised;
    if (isOn())
        option.state |= QStyle::State_On;
    controlView->style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, controlView);
}

void ButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    const QImage picture = image();
    const AttributedString title = attributedTitle();
    const QRectF content = frame.adjusted(horizontalInset(isBordered()), 0, -horizontalInset(isBordered()), 0);

    if (picture.isNull()) {
        if (title.length() > 0)
            drawTitle(painter, title, content, controlView);
        return;
    }
    const QSizeF imageSize = picture.deviceIndependentSize();
    if (title.length() == 0) {
        // An image alone is centred in the frame and keeps its own size, even where that is larger
        // than the frame.
        const QRectF imageRect(frame.center().x() - imageSize.width() / 2, frame.center().y() - imageSize.height() / 2,
                               imageSize.width(), imageSize.height());
        drawImage(painter, picture, imageRect, controlView);
        return;
    }
    // Image on the left of the title, the two placed together as the title is aligned.
    const qreal titleWidth = std::ceil(title.size().width());
    // For example, a bordered frame from 0 to 100 has its content from 6 to 94. A 16 wide image
    // and a title of 39.2, rounded up to 40, make a group of 60. Centred, it starts at 50 - 30 =
    // 20, so the image covers 20 to 36 and the title starts at 40.
    const qreal groupWidth = imageSize.width() + kImageTitleGap + titleWidth;
    // The first character's paragraph style speaks for the whole title; index 0 exists because the
    // empty title has returned above. Alignments other than centre and right start at the left
    // edge of the content.
    const TextAlignment alignment = title.attributesAt(0).paragraphStyle.value_or(ParagraphStyle{}).alignment;
    qreal x = content.left();
    if (alignment == TextAlignment::Center)
        x = content.center().x() - groupWidth / 2;
    else if (alignment == TextAlignment::Right)
        x = content.right() - groupWidth;
    const QRectF imageRect(x, frame.center().y() - imageSize.height() / 2, imageSize.width(), imageSize.height());
    drawImage(painter, picture, imageRect, controlView);
    const QRectF titleRect(imageRect.right() + kImageTitleGap, content.top(), titleWidth + 1, content.height());
    drawTitle(painter, title, titleRect, controlView);
}

void ButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget*)
{
    if (image.isNull())
        return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Multiplying keeps an opacity the caller has already set: 0.8 becomes 0.4, and restore brings
    // 0.8 back.
    if (!isEnabled() && m_imageDimsWhenDisabled)
        painter.setOpacity(painter.opacity() * 0.5);
    painter.drawImage(frame, image);
    painter.restore();
}

QRectF ButtonCell::drawTitle(QPainter& painter, const AttributedString& title, const QRectF& frame, QWidget*)
{
    const qreal height = title.heightForWidth(frame.width());
    // A title taller than the frame overflows equally above and below: 30 high in a frame of 20
    // starts 5 above its top.
    const QRectF rect(frame.left(), frame.top() + (frame.height() - height) / 2, frame.width(), height);
    painter.save();
    if (!isEnabled() && textDimsWhenDisabled())
        painter.setOpacity(painter.opacity() * 0.5);
    title.draw(painter, rect);
    painter.restore();
    return rect;
}

QSizeF ButtonCell::cellSize() const
{
    const AttributedString title = attributedTitle();
    const QSizeF titleSize = title.size();
    const QSizeF imageSize = image().isNull() ? QSizeF() : image().deviceIndependentSize();
    qreal width = std::ceil(titleSize.width()) + imageSize.width();
    if (!imageSize.isEmpty() && title.length() > 0)
        width += kImageTitleGap;
    // With a 40 wide title, a 16 wide image and the gap of 4, a bordered cell is 60 + 12 + 8 = 80
    // wide and a borderless one 60 + 4 = 64.
    width += 2 * horizontalInset(isBordered()) + (isBordered() ? 8 : 0);
    const qreal height = std::max(titleSize.height(), imageSize.height()) + (isBordered() ? 10 : 4);
    return QSizeF(width, height);
}
