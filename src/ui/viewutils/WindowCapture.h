#pragma once

#include <QImage>

class QWidget;

// A picture of one window, as it draws itself (the window alone, without what lies
// around or above it on screen).
namespace WindowCapture {

// The window of the widget at its device pixels; null without a widget.
QImage windowImageShot(QWidget* widget);
// The same at the window's size in points.
QImage windowImage(QWidget* widget);

} // namespace WindowCapture
