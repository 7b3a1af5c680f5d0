/*
 * Gives a Button its own pointing-hand cursor at construction.
 */
#include "ui/kit/LSSTButton.h"

LSSTButton::LSSTButton(QWidget* parent)
    : Button(parent)
{
    setCursor(Qt::PointingHandCursor);
}
