/*
 * Paints a rounded bar with a two-colour vertical gradient; each colour setter asks for a repaint.
 */
#include "ui/kit/ProgressBarContentView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

ProgressBarContentView::ProgressBarContentView(QWidget* parent)
    : QWidget(parent)
{
}

void ProgressBarContentView::setStartColor(const QColor& color)
{
    m_startColor = color;
    update();
}

void ProgressBarContentView::setEndColor(const QColor& color)
{
    m_endColor = color;
    update();
}

void ProgressBarContentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The gradient is rebuilt from the current height at each paint, so both end colours still
    // meet the edges after a resize.
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, m_startColor);
    gradient.setColorAt(1, m_endColor);
    QPainterPath body;
    body.addRoundedRect(QRectF(rect()), 2, 2);
    painter.fillPath(body, gradient);
}
