/*
 * Keeps one colour as four float components that the setters write and the paint event fills the
 * widget with.
 */
#include "ColorView.h"

#include <QPainter>

ColorView::ColorView(QWidget* parent)
    : QWidget(parent)
{
}

void ColorView::colorizedWithRed(float red, float green, float blue, float alpha)
{
    m_red = red;
    m_green = green;
    m_blue = blue;
    m_alpha = alpha;
    update();
}

void ColorView::colorizedWithColor(const QColor& color)
{
    if (!color.isValid())
        return;
    // Converted once here, so a colour held as HSV is not converted again at each read.
    const QColor rgb = color.toRgb();
    colorizedWithRed(rgb.redF(), rgb.greenF(), rgb.blueF(), rgb.alphaF());
}

void ColorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color());
}
