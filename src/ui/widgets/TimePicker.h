#pragma once

#include <QColor>
#include <QDateTimeEdit>

// A date and time field in the application's field look: a light rounded box with a thin
// grey border, a 4-point shade along its bottom edge, a dark grey border while it has the
// keyboard focus, and its content centred vertically with 5 points of margin each side.
class TimePicker : public QDateTimeEdit
{
    Q_OBJECT

public:
    explicit TimePicker(QWidget* parent = nullptr);

    bool noShadow() const { return m_noShadow; }
    void setNoShadow(bool noShadow) { m_noShadow = noShadow; }
    float cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(float radius) { m_cornerRadius = radius; }
    float borderWidth() const { return m_borderWidth; }
    void setBorderWidth(float width) { m_borderWidth = width; }
    QColor bgColor() const { return m_bgColor; }
    void setBgColor(const QColor& color) { m_bgColor = color; }
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& color) { m_borderColor = color; }
    QColor borderDisabledColor() const { return m_borderDisabledColor; }
    void setBorderDisabledColor(const QColor& color) { m_borderDisabledColor = color; }
    // Kept for the layouts that set them; the drawing does not read them.
    float downRightOffset() const { return m_downRightOffset; }
    void setDownRightOffset(float offset) { m_downRightOffset = offset; }

    // The colour the border takes now: by focus, then by enabled state.
    QColor currentBorderColor() const;
    // Where the content goes in the given bounds.
    QRect drawingRectForBounds(const QRect& bounds) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void initData();
    void placeContent();

    bool m_noShadow = false;
    float m_downRightOffset = 1;
    float m_cornerRadius = 2;
    float m_borderWidth = 1;
    QColor m_bgColor;
    QColor m_borderColor;
    QColor m_borderDisabledColor;
};
