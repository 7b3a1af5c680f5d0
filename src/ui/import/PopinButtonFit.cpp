/*
 * Fits a button to its title from a fixed right edge: title 50.6, padding 20 and right 300 give
 * left edge 230.
 */
#include "PopinButtonFit.h"

#include "ui/kit/Button.h"

namespace PopinButtonFit {

int toRight(Button* button, int right, int padding)
{
    const int width = int(button->attributedTitle().size().width() + padding);
    button->setGeometry(right - width, button->y(), width, button->height());
    return right - width;
}

} // namespace PopinButtonFit
