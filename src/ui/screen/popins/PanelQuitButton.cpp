#include "ui/screen/popins/PanelQuitButton.h"

#include "graphics/ImageColor.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int kSide = 18; // points
constexpr qreal kScale = 2; // drawn at twice the points for sharp edges

QColor restingColor()
{
    return QColor::fromRgbF(205.0f / 255.0f, 0.8f, 0.8f);
}

QColor hoverColor()
{
    return QColor(249, 249, 249);
}

} // namespace

PanelQuitButton::PanelQuitButton(QWidget* parent)
    : PointingHandCursorButton(parent)
{
    setBordered(false);
    setFocusPolicy(Qt::NoFocus);
    setImage(restingImage());
}

QImage PanelQuitButton::roundCrossImage()
{
    QImage image(int(kSide * kScale), int(kSide * kScale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(kScale, kScale);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawEllipse(QRectF(0.5, 0.5, kSide - 1, kSide - 1));
        painter.setCompositionMode(QPainter::CompositionMode_Clear);
        QPen cross(Qt::black, 2.0, Qt::SolidLine, Qt::RoundCap);
        painter.setPen(cross);
        const qreal a = kSide * 0.32;
        const qreal b = kSide - a;
        painter.drawLine(QPointF(a, a), QPointF(b, b));
        painter.drawLine(QPointF(a, b), QPointF(b, a));
    }
    image.setDevicePixelRatio(kScale);
    return image;
}

QImage PanelQuitButton::restingImage() const
{
    const QImage image = roundCrossImage();
    if (m_darkColor)
        return image;
    QImage tinted = ImageColor::colorizedWithColor(image, restingColor());
    tinted.setDevicePixelRatio(image.devicePixelRatio());
    return tinted;
}

QImage PanelQuitButton::hoverImage()
{
    const QImage image = roundCrossImage();
    QImage tinted = ImageColor::colorizedWithColor(image, hoverColor());
    tinted.setDevicePixelRatio(image.devicePixelRatio());
    return tinted;
}

void PanelQuitButton::setDarkColor(bool darkColor)
{
    m_darkColor = darkColor;
    if (darkColor)
        setImage(restingImage());
}

void PanelQuitButton::enterEvent(QEnterEvent* event)
{
    if (!m_enable)
        return;
    PointingHandCursorButton::enterEvent(event);
    setImage(hoverImage());
}

void PanelQuitButton::leaveEvent(QEvent* event)
{
    if (!m_enable)
        return;
    PointingHandCursorButton::leaveEvent(event);
    setImage(restingImage());
}

void PanelQuitButton::mousePressEvent(QMouseEvent* event)
{
    if (m_enable)
        setImage(restingImage());
    PointingHandCursorButton::mousePressEvent(event);
}
