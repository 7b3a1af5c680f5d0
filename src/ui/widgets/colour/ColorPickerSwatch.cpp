/*
 * Draws a flat swatch from two stored values; both setters store theirs and schedule a repaint
 * that reads them.
 */
#include "ColorPickerSwatch.h"

#include <QPainter>

ColorPickerSwatch::ColorPickerSwatch(QWidget* parent)
    : QAbstractButton(parent)
{
    setFocusPolicy(Qt::NoFocus);
}

void ColorPickerSwatch::setIsNoColor(bool noColor)
{
    m_isNoColor = noColor;
    update();
}

void ColorPickerSwatch::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void ColorPickerSwatch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    painter.fillRect(bounds, m_backgroundColor.isValid() ? m_backgroundColor : QColor(Qt::white));
    const QColor grey = QColor::fromRgbF(0.5f, 0.5f, 0.5f);
    QPen pen(grey, 2);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    // A 2-point pen is centred on its path, so the inset of 1 keeps the border inside: 20 points
    // wide, it covers 0 to 2 and 18 to 20.
    painter.drawRect(bounds.adjusted(1, 1, -1, -1));
    if (m_isNoColor) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawLine(QPointF(bounds.left(), bounds.top() + 1), QPointF(bounds.right(), bounds.bottom() - 1));
    }
}
