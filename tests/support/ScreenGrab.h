#pragma once

#include <QString>

class QWidget;

// Saves the widget as "<name>.png" in the screens folder ($TARVONEL_SCREENS_DIR, else
// "screens" in the working folder) so that a person can look at it. Answers the path,
// or an empty text when the picture could not be written.
QString grabScreen(QWidget* widget, const QString& name);
