#include "ui/screen/popins/PopInHead.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

PopInHead::PopInHead(QWidget* parent)
    : QWidget(parent)
{
}

void PopInHead::setCornerRadius(std::optional<qreal> radius)
{
    m_cornerRadius = radius;
    update();
}

void PopInHead::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds(rect());
    if (m_cornerRadius) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath clip;
        clip.addRoundedRect(bounds, *m_cornerRadius, *m_cornerRadius);
        painter.setClipPath(clip);
    }
    QLinearGradient gradient(bounds.center().x(), bounds.bottom(), bounds.center().x(), bounds.top());
    gradient.setColorAt(0, QColor(92, 92, 92));
    gradient.setColorAt(1, QColor(116, 116, 116));
    painter.fillRect(bounds, gradient);
}
