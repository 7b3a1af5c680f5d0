#pragma once

#include <QString>

class QComboBox;
class QSpinBox;
class QWidget;

// Controls the builder's design panels share.
namespace PanelControls {

// The panels' light surface, with dark text.
void setLightBackground(QWidget* panel);
// The panel's content, in a frameless scroll area that fills the panel.
QWidget* scrolledContent(QWidget* panel, int margin);
// A number field with its stepper, in pixels from 0 to `maximum`; its value goes out once
// typed (return, focus out) or stepped, never mid-typing.
QSpinBox* pixelField(const QString& name, int maximum, QWidget* parent);
// The font list's names, each drawn in its own family ("Lucida" with "Lucida Sans Unicode").
void addFonts(QComboBox* menu);

} // namespace PanelControls
