/*
 * Buttons that react to the pointer: one with a hover bubble and an optional tint, a table row
 * variant with a fixed hand cursor, and one that reports the pointer's arrival to a delegate. On
 * entry the tooltip button shows the bubble and swaps its image and title for tinted copies;
 * leaving or pressing hides the bubble and puts the kept originals back. The originals must
 * therefore be stored before the tint is applied.
 */
#include "ui/kit/TooltipButton.h"

#include "core/Strings.h"
#include "graphics/ImageColor.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitPainting.h"
#include "ui/kit/Tooltip.h"

#include <QEnterEvent>
#include <QPainter>

// Cell

TooltipButtonCell::TooltipButtonCell()
{
    setHighlightsBy(NoCellMask);
    setImageHorizontalMargin(0);
    setImageVerticalMargin(0);
}

void TooltipButtonCell::drawInteriorWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    const QImage picture = image();
    if (!picture.isNull())
        drawImage(painter, picture, KitPainting::centredImageRect(picture, frame), controlView);
}

void TooltipButtonCell::drawImage(QPainter& painter, const QImage& image, const QRectF& frame, QWidget* controlView)
{
    ButtonCell::drawImage(painter, image, frame.translated(imageHorizontalMargin(), imageVerticalMargin()),
                          controlView);
}

// Tooltip button

TooltipButton::TooltipButton(QWidget* parent)
    : Button(parent)
{
    setCell(std::make_unique<TooltipButtonCell>());
    setBordered(false);
    setLockTootTip(false);
    setNeedCursor(false);
}

void TooltipButton::setLocalizedTooltip(const QString& key)
{
    setToolTip(Strings::text(key));
}

void TooltipButton::setImage(const QImage& image)
{
    Button::setImage(image);
    // A tinted copy has the same size and leaves the original alone.
    if (m_originalImage.isNull() || image.size() != m_originalImage.size())
        m_originalImage = image;
}

void TooltipButton::resetCursorRects()
{
    if (isVisible() && isEnabled() && (m_highlightedColor.isValid() || m_needCursor))
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void TooltipButton::restoreOriginals()
{
    // Calls the base version, since this class's own setImage also decides whether to replace
    // m_originalImage, which putting the image back must not touch.
    if (!m_originalImage.isNull())
        Button::setImage(m_originalImage);
    if (m_originalTitle)
        setAttributedTitle(*m_originalTitle);
}

void TooltipButton::enterEvent(QEnterEvent* event)
{
    if (m_lockTootTip)
        return;
    Button::enterEvent(event);
    resetCursorRects();
    if (!m_tooltip.isEmpty() && isEnabled())
        Tooltip::showWithText(FontManager::styledText(m_tooltip, 220), this);
    if (!m_highlightedColor.isValid())
        return;
    // Stored once, before the first tint, so that a later entry cannot take a tinted title for the
    // original.
    if (!m_originalTitle)
        m_originalTitle = attributedTitle();
    if (cell())
        cell()->setHighlightsBy(ButtonCell::NoCellMask);
    // A disabled button gets no tint, and one left from when it was still enabled is taken off
    // here.
    if (!isEnabled()) {
        restoreOriginals();
        return;
    }
    // Still null when no image has come through setImage; the current one has to be kept before
    // the next step overwrites it.
    if (m_originalImage.isNull())
        m_originalImage = image();
    Button::setImage(ImageColor::colorizedWithColor(image(), m_highlightedColor));
    AttributedString tinted = attributedTitle();
    tinted.setForegroundColor(m_highlightedColor);
    setAttributedTitle(tinted);
}

void TooltipButton::leaveEvent(QEvent* event)
{
    Button::leaveEvent(event);
    if (!m_tooltip.isEmpty())
        Tooltip::hide();
    if (m_highlightedColor.isValid())
        restoreOriginals();
}

void TooltipButton::mousePressEvent(QMouseEvent* event)
{
    Button::mousePressEvent(event);
    if (!m_tooltip.isEmpty())
        Tooltip::hide();
    // The plain look returns at the press although the pointer is still over the button; the tint
    // comes back with the next entry.
    if (m_highlightedColor.isValid() && isEnabled())
        restoreOriginals();
}

void TooltipButton::changeEvent(QEvent* event)
{
    Button::changeEvent(event);
    // The cursor depends on the enabled state, so it is worked out again when that changes, even
    // with the pointer already inside.
    if (event->type() == QEvent::EnabledChange)
        resetCursorRects();
}

QV_TableViewRowDeleteButton::QV_TableViewRowDeleteButton(QWidget* parent)
    : TooltipButton(parent)
{
    // Inside this constructor the virtual call reaches this class's version, so the hand is set
    // from the start.
    resetCursorRects();
}

void QV_TableViewRowDeleteButton::resetCursorRects()
{
    // Takes no account of the enabled state or the highlight colour, so the calls made by the base
    // class on entry and on enabling also end with the hand.
    setCursor(Qt::PointingHandCursor);
}

// Events button

EventsButton::EventsButton(QWidget* parent)
    : PointingHandCursorButton(parent)
{
}

void EventsButton::enterEvent(QEnterEvent* event)
{
    PointingHandCursorButton::enterEvent(event);
    if (m_delegate)
        m_delegate->buttonMouseEntered();
}
