#pragma once

#include "ui/kit/PointingHandCursorButton.h"

// A button whose title and image take a highlight colour while the pointer is over it
// and while it is active. It remembers the title and image it was given, so that the
// recoloured ones never replace them.
class HighlightedButton : public PointingHandCursorButton
{
    Q_OBJECT

public:
    explicit HighlightedButton(QWidget* parent = nullptr);

    // Sets the highlight colour (none: the button never recolours).
    void highlightedColor(const QColor& color) { m_highlightedColor = color; }
    bool mouseHover() const { return m_mouseHover; }
    void setMouseHover(bool mouseHover) { m_mouseHover = mouseHover; }

    void setAttributedTitle(const AttributedString& title) override;
    void setImage(const QImage& image) override;
    // Enables or disables the button and, with a highlight colour, shows it highlighted
    // (active) or as given.
    void setActive(bool active);

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

    QColor m_highlightedColor;

private:
    void restoreOriginal();
    void showHighlighted(const QImage& image, const AttributedString& title);

    QImage m_originalImage;
    AttributedString m_originalTitle;
    bool m_mouseHover = true;
};

// A HighlightedButton in the corporate orange.
class OrangeHighlightedButton : public HighlightedButton
{
    Q_OBJECT

public:
    explicit OrangeHighlightedButton(QWidget* parent = nullptr);
};
