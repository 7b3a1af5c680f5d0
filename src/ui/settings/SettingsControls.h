#pragma once

#include <QString>

class ActivatedButton;
class QLabel;
class QWidget;
class StyledLabel;

// Controls the settings tabs share.
namespace SettingsControls {

// An orange button with the title of the key (text style 2408).
ActivatedButton* actionButton(QWidget* parent, const QString& name, const QString& titleKey);
// A label with the text of the key in the text style.
StyledLabel* label(QWidget* parent, const QString& name, const QString& key, int style);
// A text wrapped over several lines in the font and colour of the text style.
QLabel* wrappedText(QWidget* parent, const QString& name, const QString& text, int style);
// A white page of the panel's size.
QWidget* page(const QString& name);
// An on/off check box titled with the text in the style; its state flips on each click.
ActivatedButton* switchButton(QWidget* parent, const QString& name, const QString& title, int style);
// A radio button titled with the text in the style; its owner sets its state.
ActivatedButton* radioButton(QWidget* parent, const QString& name, const QString& title, int style);

} // namespace SettingsControls
