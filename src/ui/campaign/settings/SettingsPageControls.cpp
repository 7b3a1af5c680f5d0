/*
 * Builds the settings page's labels, check boxes, radios and text-link toggles under the parent
 * widget passed in. Text is styled first and then measured, and the width is the measured text
 * rounded up plus a fixed margin. A check box starts untitled at a provisional width, so
 * configCheckBox has to follow to title it, fit it and place its help icon. No state is kept
 * between calls.
 */
#include "SettingsPageControls.h"

#include "ui/kit/ChoiceButtonCells.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/FontManagerCreateCampaign.h"
#include "ui/kit/HelpButtonView.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/StyledLabel.h"

#include <cmath>

namespace SettingsPageControls {

namespace {

constexpr int kCheckImageWidth = 20;

AttributedString styled(const QString& text, int style, bool campaignStyle)
{
    return campaignStyle ? FontManagerCreateCampaign::styledText(text, style) : FontManager::styledText(text, style);
}

} // namespace

StyledLabel* label(QWidget* parent, const QString& text, int style, bool campaignStyle)
{
    auto* label = new StyledLabel(parent);
    // Only the height of 22 lasts: setLabelText replaces the width and keeps the height it finds.
    label->resize(10, 22);
    setLabelText(label, text, style, campaignStyle);
    return label;
}

void setLabelText(StyledLabel* label, const QString& text, int style, bool campaignStyle, int extra)
{
    const AttributedString value = styled(text, style, campaignStyle);
    label->setAttributedStringValue(value);
    // Rounding up keeps a fractional width from cutting the last glyph: 81.2 with an extra of 4
    // gives 86.
    label->resize(int(std::ceil(value.size().width())) + extra, label->height());
}

Button* checkBox(QWidget* parent)
{
    auto* box = new PointingHandCursorButton(parent);
    box->setCell(std::make_unique<CheckBoxButtonCell>());
    box->setButtonType(Button::ButtonType::PushOnPushOff);
    box->setBordered(false);
    box->resize(200, 24);
    return box;
}

Button* radio(QWidget* parent, const QString& title)
{
    auto* radio = new PointingHandCursorButton(parent);
    radio->setCell(std::make_unique<RadioButtonCell>());
    radio->setBordered(false);
    const AttributedString value = FontManager::styledText(QStringLiteral(" ") + title, 253);
    radio->setAttributedTitle(value);
    radio->resize(int(std::ceil(value.size().width())) + 30, 24);
    return radio;
}

Button* detailsToggle(QWidget* parent, const QString& title)
{
    auto* toggle = new PointingHandCursorButton(parent);
    toggle->setButtonType(Button::ButtonType::PushOnPushOff);
    toggle->setBordered(false);
    const AttributedString value = FontManager::styledText(title, 2503);
    toggle->setAttributedTitle(value);
    toggle->underline();
    toggle->resize(int(std::ceil(value.size().width())) + 22, 22);
    return toggle;
}

void configCheckBox(Button* checkBox, const QString& title, HelpButtonView* help)
{
    checkBox->setAttributedTitle(FontManager::styledText(title, 253));
    // With another kind of cell the title is still set, but the width stays as it was.
    if (auto* cell = dynamic_cast<CheckBoxButtonCell*>(checkBox->cell())) {
        cell->resize();
        // The cell measures the button's own image; a check box draws its check image
        // instead, which the width must hold too.
        if (checkBox->image().isNull())
            checkBox->resize(checkBox->width() + kCheckImageWidth, checkBox->height());
    }
    // Runs after the width is final, since the icon follows the right edge: a box at x 10 that
    // ends up 140 wide puts it at 135.
    if (help)
        help->move(checkBox->x() + checkBox->width() - 15, help->y());
}

} // namespace SettingsPageControls
