/*
 * Shows a widget through an opacity effect that starts at 0 and can be animated to 1. The widget
 * owns the effect and the effect owns the animation, so replacing the effect also ends its fade.
 */
#include "ViewAnimation.h"

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QPropertyAnimation>
#include <QWidget>

namespace ViewAnimation {

void enableAnimation(QWidget* widget, bool animate)
{
    if (!widget)
        return;
    auto* effect = new QGraphicsOpacityEffect(widget);
    // Set before the widget becomes visible, so it doesn't flash opaque first.
    effect->setOpacity(0.0);
    widget->setGraphicsEffect(effect); // deletes any previous effect
    widget->setVisible(true);
    if (!animate)
        return;
    auto* fade = new QPropertyAnimation(effect, "opacity", effect);
    fade->setDuration(fadeDurationMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    QPointer<QWidget> target(widget);
    // Comparing the effect leaves alone one installed later by other code.
    QObject::connect(fade, &QPropertyAnimation::finished, widget, [target, effect] {
        // An opaque effect still costs an offscreen pass at every paint.
        if (target && target->graphicsEffect() == effect)
            target->setGraphicsEffect(nullptr);
    });
    fade->start();
}

} // namespace ViewAnimation
