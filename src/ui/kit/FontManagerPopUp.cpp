// The pop-up button looks of FontManager, applied to combo boxes.
#include "ui/kit/FontManager.h"

#include "ui/kit/KitFonts.h"

#include <QComboBox>
#include <QPalette>

namespace {

// Same grey for titles and items in the three looks below.
const QColor kPopUpTextColor(0x47, 0x47, 0x47);

void recolorTitle(QComboBox* button)
{
    QPalette palette = button->palette();
    // Without a colour group setColor covers active, inactive and disabled alike, so a disabled
    // button shows this grey too.
    for (QPalette::ColorRole role : {QPalette::ButtonText, QPalette::Text, QPalette::WindowText})
        palette.setColor(role, kPopUpTextColor);
    button->setPalette(palette);
}

void styleItems(QComboBox* button, const QFont& font)
{
    // Reaches only the items present now: fill the combo box first, as entries added later get
    // neither font nor colour.
    for (int i = 0; i < button->count(); ++i) {
        button->setItemData(i, font, Qt::FontRole);
        button->setItemData(i, kPopUpTextColor, Qt::ForegroundRole);
    }
}

} // namespace

void FontManager::customizePopUpButtonWithWhiteStyle(QComboBox* button)
{
    if (!button)
        return;
    // Sets the font of the widget itself; the item data is left alone, unlike in the two methods
    // below.
    button->setFont(KitFonts::arial(14, KitFonts::Trait::Bold));
    recolorTitle(button);
}

void FontManager::customizePopUpButtonWithWhiteFilterStyle(QComboBox* button)
{
    if (!button)
        return;
    recolorTitle(button);
    // Here the bold font goes to the items, and the widget keeps its own font.
    styleItems(button, KitFonts::arial(14, KitFonts::Trait::Bold));
}

void FontManager::customizePopUpSelectionCalendarButton(QComboBox* button)
{
    if (!button)
        return;
    recolorTitle(button);
    styleItems(button, KitFonts::arial(12));
}
