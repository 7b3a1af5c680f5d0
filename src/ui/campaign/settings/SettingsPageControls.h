#pragma once

#include <QRect>
#include <QString>

class Button;
class HelpButtonView;
class QWidget;
class StyledLabel;

// The controls the settings page is made of, built the same way everywhere on it.
namespace SettingsPageControls {

// A label in a common text style (FontManager) or a campaign-screen one.
StyledLabel* label(QWidget* parent, const QString& text, int style, bool campaignStyle = false);
// Sets a label's text and fits its width to it (plus `extra`), keeping its origin.
void setLabelText(StyledLabel* label, const QString& text, int style, bool campaignStyle = false, int extra = 4);
// An on/off check box with no title yet.
Button* checkBox(QWidget* parent);
// A radio button; the owner keeps one of a group on.
Button* radio(QWidget* parent, const QString& title);
// A toggle shown as a text link ("details").
Button* detailsToggle(QWidget* parent, const QString& title);
// Titles a check box in text style 253, fits it to its content and moves the help
// icon, when there is one, to its right end.
void configCheckBox(Button* checkBox, const QString& title, HelpButtonView* help);

} // namespace SettingsPageControls
