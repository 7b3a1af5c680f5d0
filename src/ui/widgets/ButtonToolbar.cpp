/*
 * Measures a button for a toolbar and builds the menu item that stands in for it; both functions
 * read the button's current state, and neither keeps anything between calls.
 */
#include "ui/widgets/ButtonToolbar.h"

#include "ui/widgets/MenuScrollView.h"
#include "ui/widgets/PopUpButton.h"
#include "ui/widgets/QVMenu.h"
#include "ui/widgets/ScrollButton.h"

namespace ButtonToolbar {

// A drop-down button with a 16-point image and a 40-point title needs 16 + 40 + 10 + 18 = 84.
float widthInToolbar(const Button& button)
{
    float width = button.image().isNull() ? 0.0f : float(button.image().deviceIndependentSize().width());
    width += float(button.attributedTitle().size().width()) + 10;
    if (qobject_cast<const ScrollButton*>(&button) || qobject_cast<const PopUpButton*>(&button))
        width += 18;
    return width;
}

// The item is a snapshot: a title or enabled state changed on the button afterwards does not reach
// it.
std::unique_ptr<QVMenuItem> menuItemForToolbar(Button& button)
{
    auto item = std::make_unique<QVMenuItem>();
    if (!button.image().isNull())
        item->setImage(button.image());
    if (button.attributedTitle().length() > 0)
        item->setAttributedTitle(button.attributedTitle());
    item->setTarget(button.target(), button.action());
    item->setEnabled(button.isEnabled());
    if (auto* scroll = qobject_cast<ScrollButton*>(&button)) {
        // After release() no smart pointer owns the menu; the item receives the bare pointer.
        if (scroll->scrollMenuView())
            item->setSubMenu(scroll->scrollMenuView()->menu().release());
    } else if (auto* popUp = qobject_cast<PopUpButton*>(&button)) {
        if (popUp->menuView())
            item->setSubView(popUp->menuView());
    }
    return item;
}

} // namespace ButtonToolbar
