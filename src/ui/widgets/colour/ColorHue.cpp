/*
 * Paints a vertical hue spectrum with an arrow beside it and turns presses and drags into a hue
 * from 0 to 1. Positions are kept as heights from the bottom, while Qt counts from the top, so
 * painting and choosing both flip them with height(). m_cursor and m_cursorHue hold the same
 * place, as a height and as a hue, and are kept in step.
 */
#include "ColorHue.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

QImage ColorHue::arrowImage()
{
    QImage image(12, 11, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(70, 70, 70));
    painter.drawPolygon(QPolygonF({QPointF(0, 5.5), QPointF(12, 0), QPointF(12, 11)}));
    return image;
}

ColorHue::ColorHue(QWidget* parent)
    : QWidget(parent)
    , m_arrow(arrowImage())
    , m_hueMargin(m_arrow.height() / 2.0f)
    , m_cursor(m_hueMargin)
{
}

void ColorHue::setCursorAtColor(const QColor& color)
{
    const QColor hsv = color.toHsv();
    if (hsv.hsvSaturationF() <= 0 || hsv.valueF() <= 0)
        return;
    m_cursorHue = std::max(0.0f, hsv.hsvHueF());
    // At a height of 150 the range runs from 5.5 to 144.5, so hue 0.5 puts the marker at 5.5 + 139
    // * 0.5 = 75.
    m_cursor = m_hueMargin + (hueHeight() - m_hueMargin) * m_cursorHue;
    update();
}

void ColorHue::resizeEvent(QResizeEvent*)
{
    m_cursor = m_hueMargin + (hueHeight() - m_hueMargin) * m_cursorHue;
}

void ColorHue::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const float bottom = height() - m_hueMargin;
    const float top = height() - hueHeight();
    QLinearGradient spectrum(QPointF(0, bottom), QPointF(0, top));
    for (int i = 0; i <= 6; ++i)
        spectrum.setColorAt(i / 6.0, QColor::fromHsvF(std::min(i / 6.0f, 1.0f), 1, 1));
    painter.fillRect(QRectF(2, top, width() - 18, bottom - top), spectrum);
    const float arrowBottom = m_cursor - m_hueMargin;
    painter.drawImage(QPointF(width() - m_arrow.width(), height() - arrowBottom - m_arrow.height()), m_arrow);
}

void ColorHue::choose(const QPointF& point)
{
    const float y = height() - point.y();
    if (!rect().contains(point.toPoint()) || y < m_hueMargin || y > hueHeight())
        return;
    m_cursor = y;
    m_cursorHue = (y - m_hueMargin) / (hueHeight() - m_hueMargin);
    // ColorPicker updates its current colour on the first signal and reports it on the second, so
    // this order must stay.
    emit didChoseNewHue(m_cursorHue);
    emit hueColorHasBeenSelected();
    update();
}

void ColorHue::mousePressEvent(QMouseEvent* event)
{
    m_isEditing = true;
    choose(event->position());
}

void ColorHue::mouseMoveEvent(QMouseEvent* event)
{
    if (m_isEditing)
        choose(event->position());
}

void ColorHue::mouseReleaseEvent(QMouseEvent*)
{
    m_isEditing = false;
}
