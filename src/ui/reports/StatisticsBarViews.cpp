/*
 * Paints two widgets by hand: a rounded box that shows a share as a coloured fill, and a cell with
 * a grey line on its left. The box's setters store their value and ask for a repaint; paintEvent
 * works the fill out from the stored share and the current size, so a resize needs no other step.
 */
#include "StatisticsBarViews.h"

#include "graphics/ColorSystem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

const QColor BorderGrey(190, 190, 190);

} // namespace

StatisticsBarPercentageView::StatisticsBarPercentageView(QWidget* parent)
    : QWidget(parent)
    , m_barColor(ColorSystem::blueStatColor())
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void StatisticsBarPercentageView::setPercentage(double percentage)
{
    // Any negative input is stored as -1, which stands for no fill, and anything above 100 as 100:
    // -7 gives -1, 130 gives 100.
    m_percentage = percentage < 0 ? -1 : std::min(percentage, 100.0);
    update();
}

void StatisticsBarPercentageView::setBarColor(const QColor& color)
{
    m_barColor = color;
    update();
}

void StatisticsBarPercentageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Clipped to the rounded bounds; the border is drawn over the gradient, half of it
    // inside the bounds as a layer's border is.
    const QRectF bounds = QRectF(rect());
    QPainterPath clip;
    clip.addRoundedRect(bounds, 5, 5);
    painter.setClipPath(clip);
    QLinearGradient gradient(bounds.topLeft(), bounds.bottomLeft());
    gradient.setColorAt(0, QColor(241, 241, 247));
    gradient.setColorAt(1, QColor(230, 230, 235));
    painter.fillRect(bounds, gradient);
    // Both 0 and -1 draw nothing here. In a box 200 wide, 25 fills 200 * 25 / 100 = 50 from the
    // left, and the clip rounds the corners of the fill.
    if (m_percentage > 0)
        painter.fillRect(QRectF(bounds.left(), bounds.top(), bounds.width() * m_percentage / 100, bounds.height()),
                         m_barColor);
    painter.setPen(QPen(BorderGrey, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(bounds, 5, 5);
}

StatisticsBarPercentageCellView::StatisticsBarPercentageCellView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void StatisticsBarPercentageCellView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(QRect(0, 0, 2, height()), BorderGrey);
}
