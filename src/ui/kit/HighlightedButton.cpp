/*
 * Switches a button between its plain look and one with image and title tinted in a highlight
 * colour. The overridden setters record the plain image and title, and the tinted versions are
 * shown through the base class so that they never replace that record. Hovering and setActive()
 * choose the look; without a valid colour neither changes it.
 */
#include "ui/kit/HighlightedButton.h"

#include "graphics/ColorSystem.h"
#include "graphics/ImageColor.h"
#include "ui/kit/ButtonCell.h"

HighlightedButton::HighlightedButton(QWidget* parent)
    : PointingHandCursorButton(parent)
{
    cell()->setHighlightsBy(ButtonCell::NoCellMask);
}

void HighlightedButton::setAttributedTitle(const AttributedString& title)
{
    m_originalTitle = title;
    PointingHandCursorButton::setAttributedTitle(title);
}

void HighlightedButton::setImage(const QImage& image)
{
    m_originalImage = image;
    PointingHandCursorButton::setImage(image);
}

void HighlightedButton::restoreOriginal()
{
    PointingHandCursorButton::setImage(m_originalImage);
    PointingHandCursorButton::setAttributedTitle(m_originalTitle);
}

void HighlightedButton::showHighlighted(const QImage& image, const AttributedString& title)
{
    // The base setter is named on purpose: this class's own setImage would store the tinted image
    // as the original, and restoreOriginal() could no longer bring back the plain one.
    PointingHandCursorButton::setImage(ImageColor::colorizedWithColor(image, m_highlightedColor));
    AttributedString coloured = title;
    coloured.setForegroundColor(m_highlightedColor);
    PointingHandCursorButton::setAttributedTitle(coloured);
}

void HighlightedButton::setActive(bool active)
{
    QWidget::setEnabled(active);
    if (!m_highlightedColor.isValid())
        return;
    if (active) {
        // No title came through the setter, so the one now shown is kept before tinting.
        if (m_originalTitle.isNull())
            m_originalTitle = attributedTitle();
        showHighlighted(m_originalImage, m_originalTitle);
    } else {
        restoreOriginal();
    }
    resetCursorRects();
    update();
}

void HighlightedButton::enterEvent(QEnterEvent* event)
{
    // With hovering off, the base class does not get the event either.
    if (!m_mouseHover)
        return;
    PointingHandCursorButton::enterEvent(event);
    if (!m_highlightedColor.isValid())
        return;
    if (m_originalTitle.isNull())
        m_originalTitle = attributedTitle();
    if (isEnabled())
        showHighlighted(image(), attributedTitle());
    else
        restoreOriginal();
}

void HighlightedButton::leaveEvent(QEvent* event)
{
    if (!m_mouseHover)
        return;
    PointingHandCursorButton::leaveEvent(event);
    if (m_highlightedColor.isValid())
        restoreOriginal();
}

void HighlightedButton::mousePressEvent(QMouseEvent* event)
{
    // The plain look returns before the base handles the press, and the press itself does not
    // bring the tint back.
    if (m_highlightedColor.isValid() && m_mouseHover)
        restoreOriginal();
    PointingHandCursorButton::mousePressEvent(event);
}

OrangeHighlightedButton::OrangeHighlightedButton(QWidget* parent)
    : HighlightedButton(parent)
{
    m_highlightedColor = ColorSystem::orangeCorpColor();
}
