/*
 * Paints the box with a border that stays inside the widget; setBorderColor() stores colour and
 * width and asks for a repaint.
 */
#include "GenerateGenderTextFieldView.h"

#include <QPainter>
#include <QPainterPath>

GenerateGenderTextFieldView::GenerateGenderTextFieldView(QWidget* parent)
    : QWidget(parent)
{
}

void GenerateGenderTextFieldView::setBorderColor(const QColor& color, float width)
{
    m_borderColor = color;
    m_borderWidth = width;
    update();
}

void GenerateGenderTextFieldView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal inset = m_borderWidth / 2.0;
    const QRectF box = QRectF(rect()).adjusted(inset, inset, -inset, -inset);
    QPainterPath path;
    path.addRoundedRect(box, 5, 5);
    painter.fillPath(path, Qt::white);
    // A hairline on screen would vanish: the half point shows at one device pixel.
    QPen pen(m_borderColor);
    pen.setWidthF(std::max(0.5f, m_borderWidth) * 2.0);
    // The clip hides the outer half of the stroke, hence the doubled pen: a width of 0.5 gives a
    // pen of 1.0, half of it visible.
    painter.setClipPath(path);
    painter.strokePath(path, pen);
}
