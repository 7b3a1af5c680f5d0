#pragma once

#include "ui/kit/PointingHandCursorButton.h"

class CustomButtonCell;

// A pointing-hand button drawn by a CustomButtonCell.
class CustomButton : public PointingHandCursorButton
{
    Q_OBJECT

public:
    explicit CustomButton(QWidget* parent = nullptr);

    CustomButtonCell* customCell() const;
};
