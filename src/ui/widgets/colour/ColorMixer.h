#pragma once

#include <QColor>
#include <QWidget>

class QLabel;

// The saturation and brightness square of the colour picker, painted in one hue:
// saturation grows from left to right, brightness from black at the bottom to full at
// the top. A press or a drag places the cursor under the pointer (clamped to the
// square) and tells the colour there.
class ColorMixer : public QWidget
{
    Q_OBJECT

public:
    explicit ColorMixer(QWidget* parent = nullptr);

    float currentHue() const { return m_currentHue; }
    // Repaints in the hue (0 to 1).
    void setCurrentHue(float hue);
    QColor currentColor() const { return m_currentColor; }
    void setCurrentColor(const QColor& color) { m_currentColor = color; }

    // Places the cursor on the colour's saturation and brightness.
    void setCursorAtColor(const QColor& color);
    // HSB of the current colour's hue and the cursor's place.
    QColor resultColor() const;
    // The point clamped into the square.
    QPointF validatePointToView(const QPointF& point) const;
    // The cursor's centre, in the widget's coordinates.
    QPointF cursorCentre() const;

signals:
    void didChoseNewMixerColor(const QColor& color);
    void mixerColorHasBeenSelected(const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void choose(const QPointF& point);

    QLabel* m_cursor;
    bool m_isEditing = false;
    float m_currentHue = 0;
    QColor m_currentColor = QColor(Qt::blue);
};
