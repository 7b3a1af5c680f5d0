#include "SettingsControls.h"

#include "core/Strings.h"
#include "graphics/ColorSystem.h"
#include "ui/kit/ActivatedButton.h"
#include "ui/kit/CustomButtonCell.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/StyledLabel.h"

#include <memory>

namespace SettingsControls {

ActivatedButton* actionButton(QWidget* parent, const QString& name, const QString& titleKey)
{
    auto cell = std::make_unique<CustomButtonCell>();
    cell->setGradientColorStart(ColorSystem::orangeCorpColor());
    cell->setBorderColor(ColorSystem::orangeCorpColor());
    cell->setCornerRadius(3);
    cell->setMouseHoverON(false);
    cell->setHighlightGradientColorStart(ColorSystem::orangeCorpColor().darker(115));
    auto* button = new ActivatedButton(parent);
    button->setCell(std::move(cell));
    button->setFocusPolicy(Qt::StrongFocus);
    button->setObjectName(name);
    button->setAttributedTitle(FontManager::styledText(Strings::text(titleKey), 2408));
    return button;
}

StyledLabel* label(QWidget* parent, const QString& name, const QString& key, int style)
{
    auto* made = new StyledLabel(parent);
    made->setObjectName(name);
    made->setAttributedStringValue(FontManager::styledText(Strings::text(key), style));
    return made;
}

QWidget* page(const QString& name)
{
    auto* view = new QWidget;
    view->setObjectName(name);
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, Qt::white);
    view->setPalette(palette);
    view->resize(900, 520);
    return view;
}

} // namespace SettingsControls
