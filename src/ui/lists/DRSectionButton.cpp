/*
 * Draws a section's arrow and nothing else. The button installs its own cell as an on/off button
 * without border; at each paint the cell reads the state, turns it into an image name, and
 * stretches the image of that name over the frame. Those images are painted in code and kept by
 * name.
 */
#include "DRSectionButton.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

DRSectionButton::DRSectionButton(QWidget* parent)
    : Button(parent)
{
    setCell(std::make_unique<DRSectionButtonCell>());
    setButtonType(ButtonType::PushOnPushOff);
    setBordered(false);
}

QString DRSectionButtonCell::imageNameForState(bool on)
{
    return on ? QStringLiteral("arrowExpandClose.png") : QStringLiteral("arrowExpandOpen.png");
}

QImage DRSectionButtonCell::arrowImage(const QString& name)
{
    // The cache belongs to the function, so all cells share it; it has no lock, so drawing must
    // stay on one thread.
    static QHash<QString, QImage> images;
    auto found = images.constFind(name);
    if (found != images.constEnd())
        return *found;
    // The two arrows are drawn once: pointing down (the section can close) or right.
    QImage image(40, 40, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(110, 110, 110));
    QPainterPath arrow;
    if (name == imageNameForState(true)) {
        arrow.moveTo(0, 8);
        arrow.lineTo(40, 8);
        arrow.lineTo(20, 32);
    } else {
        arrow.moveTo(8, 0);
        arrow.lineTo(32, 20);
        arrow.lineTo(8, 40);
    }
    arrow.closeSubpath();
    painter.drawPath(arrow);
    // Painting ends before the image is copied into the cache and returned.
    painter.end();
    images.insert(name, image);
    return image;
}

void DRSectionButtonCell::drawWithFrame(QPainter& painter, const QRectF& frame, QWidget* controlView)
{
    // Nothing of a standard button: the arrow alone, over the whole frame.
    const auto* button = qobject_cast<const Button*>(controlView);
    // Without a Button as control view, the cell's own state decides.
    const bool on = button ? button->state() : isOn();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(frame, arrowImage(imageNameForState(on)));
    painter.restore();
}
