#pragma once

#include <QString>

class ActivatedButton;
class QWidget;
class StyledLabel;

// Controls the settings tabs share.
namespace SettingsControls {

// An orange button with the title of the key (text style 2408).
ActivatedButton* actionButton(QWidget* parent, const QString& name, const QString& titleKey);
// A label with the text of the key in the text style.
StyledLabel* label(QWidget* parent, const QString& name, const QString& key, int style);
// A white page of the panel's size.
QWidget* page(const QString& name);

} // namespace SettingsControls
