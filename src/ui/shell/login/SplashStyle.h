#pragma once

#include <QColor>
#include <QString>

class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;

// The look shared by the sign-in and account-creation windows.
namespace SplashStyle {

QColor orange();
QColor ink(); // titles
QColor muted(); // captions and secondary texts
QColor hairline(); // separators and frames

// A label in Arial of the pixel size, wrapped when asked.
QLabel* label(const QString& text, int pixelSize, const QColor& color, QWidget* parent, bool bold = false,
              bool wrap = false);
// The orange call to action, the outlined secondary button, and a borderless link.
QPushButton* primaryButton(const QString& text, QWidget* parent);
QPushButton* secondaryButton(const QString& text, QWidget* parent);
QPushButton* linkButton(const QString& text, QWidget* parent, const QColor& color = QColor(237, 72, 0),
                        int pixelSize = 13);
// The square "×" that quits, at the top right of a window.
QPushButton* closeButton(QWidget* parent);
// A check box with the kit's check image.
QCheckBox* checkBox(const QString& text, QWidget* parent, int pixelSize = 13);
// A choice box inside the white rounded frame of the fields.
QWidget* framed(QWidget* box, QWidget* parent);
// The red notice of a refused request.
QLabel* errorNotice(QWidget* parent);

} // namespace SplashStyle
