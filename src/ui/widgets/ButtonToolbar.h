#pragma once

#include <memory>

class Button;
class QVMenuItem;

// What the toolbar asks of every button: the width it needs, and the overflow-menu entry
// that stands for it when it does not fit.
namespace ButtonToolbar {

// The image width, plus the title width + 10 (an empty title still adds 10), plus 18 for
// the arrow of drop-down and pop-up buttons.
float widthInToolbar(const Button& button);
// The button's image, title, target, action and enabled state; a drop-down button's list
// as sub-menu, a pop-up button's content as sub-view.
std::unique_ptr<QVMenuItem> menuItemForToolbar(Button& button);

} // namespace ButtonToolbar
