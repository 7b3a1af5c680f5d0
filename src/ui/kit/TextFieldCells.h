#pragma once

#include "ui/kit/TextFieldCell.h"

// A cell that only centres its text vertically (the list tables' text cells).
class ClearTextFieldCell : public TextFieldCell
{
public:
    QRectF drawingRectForBounds(const QRectF& bounds) const override;
};

// A cell that centres its text on the height of the text itself.
class CenteredTextFieldCell : public TextFieldCell
{
public:
    QRectF drawingRectForBounds(const QRectF& bounds) const override;
    // The base rectangle moved down to centre the field's text.
    QRectF titleRectForBounds(const QRectF& bounds) const override;
};

// Grey Arial 12 that keeps its look in a selected table row: the row's background style
// is ignored.
class NoHighlightedTextFieldCell : public TextFieldCell
{
public:
    void setBackgroundStyle(BackgroundStyle style) override;

protected:
    void attachedTo(QLineEdit* field) override;
};
