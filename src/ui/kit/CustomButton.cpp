/*
 * Gives the button a CustomButtonCell at construction; customCell() answers null if another cell
 * type replaces it.
 */
#include "ui/kit/CustomButton.h"

#include "ui/kit/CustomButtonCell.h"

CustomButton::CustomButton(QWidget* parent)
    : PointingHandCursorButton(parent)
{
    setCell(std::make_unique<CustomButtonCell>());
}

CustomButtonCell* CustomButton::customCell() const
{
    return dynamic_cast<CustomButtonCell*>(cell());
}
