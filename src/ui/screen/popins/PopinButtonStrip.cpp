#include "ui/screen/popins/PopinButtonStrip.h"

#include <QPainter>

PopinButtonStrip::PopinButtonStrip(QWidget* parent)
    : CustomColoredView(parent)
{
    setBackgroundColor(QColor(242, 242, 242));
}

void PopinButtonStrip::fitToBottomOfParent()
{
    QWidget* parent = parentWidget();
    if (!parent)
        return;
    const int shift = parent->width() - width();
    if (shift != 0) {
        for (QObject* child : children()) {
            if (auto* widget = qobject_cast<QWidget*>(child))
                widget->move(widget->x() + shift, widget->y());
        }
    }
    setGeometry(0, parent->height() - height(), parent->width(), height());
}

void PopinButtonStrip::paintEvent(QPaintEvent* event)
{
    CustomColoredView::paintEvent(event);
    QPainter painter(this);
    painter.setPen(QColor(222, 222, 222));
    painter.drawLine(0, 0, width(), 0);
}
