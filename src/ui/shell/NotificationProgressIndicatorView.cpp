/*
 * Paints a progress bar with round ends from a stored colour and fraction; each setter stores its
 * value and schedules a repaint.
 */
#include "NotificationProgressIndicatorView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

NotificationProgressIndicatorView::NotificationProgressIndicatorView(QWidget* parent)
    : QWidget(parent)
{
}

void NotificationProgressIndicatorView::setBackgroundColor(const QColor& color)
{
    m_backgroundColor = color;
    update();
}

void NotificationProgressIndicatorView::setProgress(float progress)
{
    // Clamping would let a NaN through, since its comparisons are all false.
    if (std::isnan(progress))
        progress = 0.0f;
    m_progress = std::clamp(progress, 0.0f, 1.0f);
    update();
}

void NotificationProgressIndicatorView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = track.height() / 2;
    painter.setBrush(QColor(225, 225, 225));
    painter.drawRoundedRect(track, radius, radius);
    if (m_progress > 0) {
        QRectF filled = track;
        // At least as wide as the track is high, so the ends stay round: on a 100 by 10 track,
        // 0.05 fills 10, not 5.
        filled.setWidth(std::max(track.height(), track.width() * m_progress));
        painter.setBrush(m_backgroundColor);
        painter.drawRoundedRect(filled, radius, radius);
    }
}
