#pragma once

#include "ui/kit/WhiteTextFieldCell.h"

// The white cell of password fields. It reads the error state of a
// TarvonelSecureTextfield; its error message shows only while the user is not typing in
// the field, and it has no warning message.
class WhiteSecureTextFieldCell : public WhiteTextFieldCell
{
public:
    WhiteSecureTextFieldCell();

    Message message() const override;

protected:
    bool showsErrorFrame() const override;
    QImage leftIcon() const override;
    bool placesTitle() const override;
    qreal iconTitleDrop() const override { return 2; }
    bool strokesOverFill() const override { return true; }
};
