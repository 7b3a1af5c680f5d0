#pragma once

class QWidget;

// Fading a view in.
namespace ViewAnimation {

// Shows the widget fully transparent; with `animate`, fades it to opaque over the
// platform's usual 0.25 s (the opacity effect is dropped once opaque). Without,
// it stays in the layout, transparent.
void enableAnimation(QWidget* widget, bool animate);

// The duration of the fade, in milliseconds.
constexpr int fadeDurationMs = 250;

} // namespace ViewAnimation
