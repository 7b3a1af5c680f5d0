/*
 * Paints a square of saturation and brightness for one hue and turns presses and drags into a
 * colour. Two overlaid gradients make the picture, and choose computes the matching colour from
 * the pointer's place. The cursor is a child label whose geometry is the stored position: the
 * pointer or setCursorAtColor places it, and resultColor reads it back. The painted hue,
 * m_currentHue, is kept apart from m_currentColor, so ColorPicker sets each of them.
 */
#include "ColorMixer.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace {

// The cursor: a ring of 12 by 12 points, white inside a dark outline, legible on any colour.
QPixmap cursorPixmap()
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(40, 40, 40), 1));
    painter.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawEllipse(QRectF(2, 2, 8, 8));
    return pixmap;
}

} // namespace

ColorMixer::ColorMixer(QWidget* parent)
    : QWidget(parent)
    , m_cursor(new QLabel(this))
{
    m_cursor->setPixmap(cursorPixmap());
    // Outside the square, so no ring shows before a colour or a press places it.
    m_cursor->setGeometry(-12, -12, 12, 12);
    m_cursor->setAttribute(Qt::WA_TransparentForMouseEvents);
    // paintEvent covers the whole widget with opaque colour, so Qt need not clear it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ColorMixer::setCurrentHue(float hue)
{
    m_currentHue = hue;
    update();
}

void ColorMixer::setCursorAtColor(const QColor& color)
{
    const QColor hsv = color.toHsv();
    const float saturation = std::max(0.0f, hsv.hsvSaturationF());
    const float brightness = std::max(0.0f, hsv.valueF());
    const QPointF centre(saturation * width(), (1 - brightness) * height());
    m_cursor->setGeometry(int(centre.x()) - 6, int(centre.y()) - 6, 12, 12);
    update();
}

QPointF ColorMixer::cursorCentre() const
{
    return QPointF(m_cursor->x() + 6, m_cursor->y() + 6);
}

QColor ColorMixer::resultColor() const
{
    const QPointF centre = cursorCentre();
    // The hue comes from m_currentColor, not from the painted hue; a grey has hue -1 in Qt and
    // counts as 0.
    const float hue = std::max(0.0f, m_currentColor.toHsv().hsvHueF());
    return QColor::fromHsvF(hue, std::clamp(float(centre.x() / width()), 0.0f, 1.0f),
                            std::clamp(float(1 - centre.y() / height()), 0.0f, 1.0f));
}

QPointF ColorMixer::validatePointToView(const QPointF& point) const
{
    return QPointF(std::clamp(point.x(), 0.0, double(width())), std::clamp(point.y(), 0.0, double(height())));
}

void ColorMixer::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRectF bounds = rect();
    // Saturation across, at full brightness...
    QLinearGradient saturation(bounds.topLeft(), bounds.topRight());
    saturation.setColorAt(0, QColor::fromHsvF(m_currentHue, 0, 1));
    saturation.setColorAt(1, QColor::fromHsvF(m_currentHue, 1, 1));
    painter.fillRect(bounds, saturation);
    // ...then darkened towards black at the bottom.
    QLinearGradient brightness(bounds.topLeft(), bounds.bottomLeft());
    // Black of growing opacity scales the colour below as brightness does in HSV: hue 0 at half
    // saturation is about (255, 128, 128), and halfway down it becomes about (128, 64, 64).
    brightness.setColorAt(0, QColor(0, 0, 0, 0));
    brightness.setColorAt(1, QColor(0, 0, 0, 255));
    painter.fillRect(bounds, brightness);
}

void ColorMixer::choose(const QPointF& pressed)
{
    const QPointF point = validatePointToView(pressed);
    // The ring moves before the signals go out; ColorPicker does not place it again for a colour
    // chosen here.
    m_cursor->setGeometry(int(point.x()) - 6, int(point.y()) - 6, 12, 12);
    const float saturation = width() > 0 ? float(point.x() / width()) : 0;
    const float brightness = height() > 0 ? float(1 - point.y() / height()) : 0;
    const QColor colour = QColor::fromHsvF(m_currentHue, saturation, brightness);
    emit didChoseNewMixerColor(colour);
    emit mixerColorHasBeenSelected(colour);
}

void ColorMixer::mousePressEvent(QMouseEvent* event)
{
    m_isEditing = true;
    choose(event->position());
}

void ColorMixer::mouseMoveEvent(QMouseEvent* event)
{
    if (m_isEditing)
        choose(event->position());
}

void ColorMixer::mouseReleaseEvent(QMouseEvent*)
{
    m_isEditing = false;
}

void ColorMixer::leaveEvent(QEvent*)
{
    // A drag keeps the pointer grabbed, so the square only loses a press that ended elsewhere.
    if (!(QGuiApplication::mouseButtons() & Qt::LeftButton))
        m_isEditing = false;
}
