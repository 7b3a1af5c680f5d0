/*
 * Paints each line straight from the widget's current size or the area to repaint, with no layout
 * kept between paintings. The dotted kinds share one rounding-up count and a fixed grey, while the
 * others start from the colour their initData() sets.
 */
#include "ui/kit/Separators.h"

#include <QPaintEvent>
#include <QPainter>

namespace {

// The platform's light grey.
const QColor kLightGray = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);

// Rounds up, so a started step counts whole: 13 in steps of 12 gives (13 + 11) / 12 = 2. A length
// of zero or less gives none.
int stepsCovering(int length, int step)
{
    return length <= 0 ? 0 : (length + step - 1) / step;
}

} // namespace

int HorizontalDottedSeparator::dashCount(int width)
{
    return stepsCovering(width, 12);
}

void HorizontalDottedSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const int y = height() - 1;
    for (int i = 0; i < dashCount(width()); ++i)
        painter.fillRect(QRect(12 * i, y, 6, 1), kLightGray);
}

int VerticalDottedSeparator::dotCount(int height)
{
    return stepsCovering(height, 8);
}

void VerticalDottedSeparator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Counted from the bottom: at height 20 the three dots start at 16, 8 and 0. At height 17 the
    // third starts at -3 and shows only its last point.
    for (int i = 0; i < dotCount(height()); ++i)
        painter.fillRect(QRect(0, height() - 8 * i - 4, 1, 4), kLightGray);
}

HorizontalDashedSeparator::HorizontalDashedSeparator(QWidget* parent)
    : QWidget(parent)
{
    initData();
}

void HorizontalDashedSeparator::initData()
{
    m_color = QColor::fromRgbF(0.858f, 0.858f, 0.858f);
    m_lineWidth = 1;
}

void HorizontalDashedSeparator::paintEvent(QPaintEvent* event)
{
    const QRect r = event->rect();
    QPainter painter(this);
    QPen pen(m_color, 2, Qt::CustomDashLine, Qt::FlatCap);
    pen.setDashPattern({1.5, 1.5}); // in pen widths: 3 on, 3 off
    painter.setPen(pen);
    const qreal y = r.y() + r.height() / 2.0;
    painter.drawLine(QPointF(0, y), QPointF(r.width(), y));
}

Separator::Separator(Orientation orientation, QWidget* parent)
    : QWidget(parent)
    , m_orientation(orientation)
{
    initData();
}

void Separator::initData()
{
    m_color = QColor::fromRgbF(0.858f, 0.858f, 0.858f);
    m_lineWidth = 1;
    m_shadowON = false;
}

void Separator::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // Horizontal, 10 high, lineWidth 1 with the shadow: the bar is 2 thick and covers 7 to 9, the
    // shadow 8 to 10.
    const qreal thickness = m_lineWidth + (m_shadowON ? 1 : 0);
    const qreal inset = m_shadowON ? 1 : 0;
    QRectF bar;
    QRectF shadow;
    if (m_orientation == Orientation::Horizontal) {
        bar = QRectF(0, height() - inset - thickness, width(), thickness);
        shadow = bar.translated(0, 1);
    } else {
        // The vertical bar runs along the left edge, one point higher with the shadow.
        bar = QRectF(0, -inset, thickness, height());
        shadow = bar.translated(0, 1);
    }
    // Painted before the bar, which then covers all of the shadow but the strip beyond it.
    if (m_shadowON)
        painter.fillRect(shadow, Qt::white);
    painter.fillRect(bar, m_color);
}
