#include "ui/kit/TarvonelSecureTextfield.h"

#include "ui/kit/WhiteSecureTextFieldCell.h"

TarvonelSecureTextfield::TarvonelSecureTextfield(QWidget* parent)
    : CellTextField(parent)
{
    setEchoMode(QLineEdit::Password);
    setCell(std::make_unique<WhiteSecureTextFieldCell>());
    setIsError(false);
}

TarvonelSecureTextfield::TarvonelSecureTextfield(const QRectF& frame, QWidget* parent)
    : TarvonelSecureTextfield(parent)
{
    TextField::setFrame(frame);
}

void TarvonelSecureTextfield::setErrorCursorIfShouldWaitForFirstEdition(std::optional<bool> wait)
{
    m_errorCursorIfShouldWaitForFirstEdition = wait;
    update();
}

void TarvonelSecureTextfield::setIsError(bool isError)
{
    m_isError = isError;
    update();
}

void TarvonelSecureTextfield::setErrorMessage(const QString& message)
{
    m_errorMessage = message;
    update();
}

void TarvonelSecureTextfield::setLeftIcon(const QImage& icon)
{
    m_leftIcon = icon;
    updateTextRect();
    update();
}
