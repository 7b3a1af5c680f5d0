#include "ui/kit/StyledLabel.h"

#include <QPainter>

StyledLabel::StyledLabel(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void StyledLabel::setAttributedStringValue(const AttributedString& value)
{
    m_value = value;
    update();
}

void StyledLabel::paintEvent(QPaintEvent*)
{
    if (m_value.string().isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal textHeight = m_value.heightForWidth(width());
    const qreal top = (height() - textHeight) / 2;
    m_value.draw(painter, QRectF(0, top, width(), textHeight));
}
