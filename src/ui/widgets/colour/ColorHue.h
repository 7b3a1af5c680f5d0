#pragma once

#include <QImage>
#include <QWidget>

// The hue bar of the colour picker: the spectrum from red at the bottom back to red at
// the top, between a margin of half the arrow's height at each end, with an arrow marker
// at the right. A press or a drag within the range tells the hue there.
class ColorHue : public QWidget
{
    Q_OBJECT

public:
    explicit ColorHue(QWidget* parent = nullptr);

    // The marker image (12 by 11 points); its height sets the margins.
    static QImage arrowImage();

    // Moves the marker to the colour's hue, only for a colour with some saturation and
    // brightness: greys, black and white leave it where it is.
    void setCursorAtColor(const QColor& color);

    // Heights measured from the bottom of the bar: the marker, the top and the bottom of
    // the hue range.
    float cursor() const { return m_cursor; }
    float hueHeight() const { return height() - m_hueMargin; }
    float hueMargin() const { return m_hueMargin; }

signals:
    void didChoseNewHue(float hue);
    void hueColorHasBeenSelected();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void choose(const QPointF& point);

    QImage m_arrow;
    bool m_isEditing = false;
    float m_hueMargin;
    float m_cursor;
    // The marker's hue, kept so that a resize keeps it in place; none before any choice.
    float m_cursorHue = 0;
};
