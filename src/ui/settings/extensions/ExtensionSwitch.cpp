/*
 * Paints a checkable button as a pill with a round knob, reading the checked, focus and enabled
 * states at each paint, so no drawing state is kept.
 */
#include "ExtensionSwitch.h"

#include <QPainter>

ExtensionSwitch::ExtensionSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    resize(sizeHint());
}

void ExtensionSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const QColor on(76, 175, 80);
    const QColor off(200, 200, 200);
    painter.setPen(Qt::NoPen);
    painter.setBrush(isChecked() ? on : off);
    painter.drawRoundedRect(track, radius, radius);
    // At the hinted 42 by 24 the track is 40 by 22 and the knob 18 wide, so its left edge goes
    // from 3 (off) to 21 (on).
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
    if (hasFocus()) {
        painter.setPen(QPen(QColor(0, 120, 215), 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(track, radius, radius);
    }
    if (!isEnabled())
        painter.fillRect(rect(), QColor(255, 255, 255, 110));
}
