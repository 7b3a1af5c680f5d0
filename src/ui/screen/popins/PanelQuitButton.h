#pragma once

#include "ui/kit/PointingHandCursorButton.h"

// The close button of a popin's head: a cross in a circle, light grey at rest and
// near white under the pointer. While `enable` is off it keeps its resting image under
// hover and press, yet a press still triggers its action. With `darkColor` the resting
// image is the untinted one.
class PanelQuitButton : public PointingHandCursorButton
{
    Q_OBJECT

public:
    explicit PanelQuitButton(QWidget* parent = nullptr);

    bool enable() const { return m_enable; }
    void setEnable(bool enable) { m_enable = enable; }
    bool darkColor() const { return m_darkColor; }
    // Turning it on shows the untinted image at once.
    void setDarkColor(bool darkColor);

    // The "roundcross" image: a disc with a cross cut out of it, in black.
    static QImage roundCrossImage();
    // The image shown while the pointer is away.
    QImage restingImage() const;
    // The image shown while the pointer is over the button.
    static QImage hoverImage();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    bool m_enable = true;
    bool m_darkColor = false;
};
