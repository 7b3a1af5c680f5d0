/*
 * Paints the two layers of a merge-tag field, an outline and a shaded body, each with antialiased
 * drawing inside its own widget rectangle. The outline's setters store a value and ask for a
 * repaint through update(), which Qt merges, so several changes in a row cost one paint.
 */
#include "ui/widgets/QVTokenFieldFrames.h"

#include "graphics/ColorSystem.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

QVTokenFieldBorderedView::QVTokenFieldBorderedView(QWidget* parent)
    : QWidget(parent)
    , m_borderColor(ColorSystem::borderGreyColor())
{
    // The frame is raised above the field, so clicks have to pass through it to reach the text.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QVTokenFieldBorderedView::setBorderColor(const QColor& color)
{
    m_borderColor = color;
    update();
}

void QVTokenFieldBorderedView::setBorderSize(float size)
{
    m_borderSize = size;
    update();
}

void QVTokenFieldBorderedView::setCornerRadius(float radius)
{
    m_cornerRadius = radius;
    update();
}

void QVTokenFieldBorderedView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pen is centred on its path: with size 1 the 0.5 inset keeps the whole line inside the
    // widget.
    const qreal inset = m_borderSize / 2;
    // The default radius of 20 on a 26-point-high frame becomes 13, half the shorter side.
    const qreal radius = std::min<qreal>(m_cornerRadius, std::min(width(), height()) / 2.0);
    painter.setPen(QPen(m_borderColor, m_borderSize));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
}

QVTokenFieldBackgroundView::QVTokenFieldBackgroundView(QWidget* parent)
    : QWidget(parent)
{
}

void QVTokenFieldBackgroundView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    const QColor fill(255, 254, 254);
    painter.fillPath(body, fill);
    const QRectF bounds = body.boundingRect();
    // Beyond its last stop the gradient continues with the fill colour, so filling the whole
    // bounds shades just the top 4 points.
    QLinearGradient shade(bounds.center().x(), bounds.top(), bounds.center().x(), bounds.top() + 4);
    shade.setColorAt(0, QColor(216, 216, 216));
    shade.setColorAt(1, fill);
    painter.setClipPath(body);
    painter.fillRect(bounds, shade);
}
