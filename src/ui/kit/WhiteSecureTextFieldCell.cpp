#include "ui/kit/WhiteSecureTextFieldCell.h"

#include "graphics/ColorSystem.h"

#include "ui/kit/TarvonelSecureTextfield.h"

namespace {

const TarvonelSecureTextfield* secureField(const QLineEdit* control)
{
    return qobject_cast<const TarvonelSecureTextfield*>(control);
}

} // namespace

WhiteSecureTextFieldCell::WhiteSecureTextFieldCell()
{
    // The password cell keeps its own, lighter frame: one point, its own greys, the
    // dark grey of focus; its fill covers the whole outline.
    setBorderWidth(1);
    setBorderColor(QColor(164, 163, 163));
    setBorderDisabledColor(QColor(203, 203, 203));
    setBorderSelectedColor(ColorSystem::darkGreyColor());
}

bool WhiteSecureTextFieldCell::showsErrorFrame() const
{
    const TarvonelSecureTextfield* field = secureField(controlView());
    return field && field->isError() && field->errorCursorIfShouldWaitForFirstEdition().value_or(true);
}

QImage WhiteSecureTextFieldCell::leftIcon() const
{
    const TarvonelSecureTextfield* field = secureField(controlView());
    return field ? field->leftIcon() : QImage();
}

bool WhiteSecureTextFieldCell::placesTitle() const
{
    return secureField(controlView()) != nullptr;
}

WhiteTextFieldCell::Message WhiteSecureTextFieldCell::message() const
{
    const TarvonelSecureTextfield* field = secureField(controlView());
    if (!field || !field->isError() || field->errorCursorIfShouldWaitForFirstEdition() != true ||
        field->errorMessage().isEmpty() || isTextFieldInFocus(field))
        return {};
    return {field->errorMessage(), errorColor()};
}
