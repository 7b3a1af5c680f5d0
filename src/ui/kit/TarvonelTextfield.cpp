#include "ui/kit/TarvonelTextfield.h"

#include "ui/kit/FontManager.h"
#include "ui/kit/KitImages.h"
#include "ui/kit/WhiteTextFieldCell.h"

#include <cmath>

TarvonelTextfield::TarvonelTextfield(QWidget* parent)
    : CellTextField(parent)
{
    setCell(std::make_unique<WhiteTextFieldCell>());
    setIsError(false);
}

TarvonelTextfield::TarvonelTextfield(const QRectF& frame, QWidget* parent)
    : TarvonelTextfield(parent)
{
    setFrame(frame);
}

void TarvonelTextfield::setFrame(const QRectF& frame)
{
    setGeometry(int(frame.x()), int(frame.y()), int(frame.width()), int(frame.height()));
}

void TarvonelTextfield::setErrorCursorIfShouldWaitForFirstEdition(std::optional<bool> wait)
{
    m_errorCursorIfShouldWaitForFirstEdition = wait;
    update();
}

void TarvonelTextfield::setIsError(bool isError)
{
    m_isError = isError;
    update();
}

void TarvonelTextfield::setErrorMessage(const QString& message)
{
    m_errorMessage = message;
    update();
}

void TarvonelTextfield::setWarningMessage(const QString& message)
{
    m_warningMessage = message;
    update();
}

void TarvonelTextfield::setLeftIcon(const QImage& icon)
{
    m_leftIcon = icon;
    // The text moves right of the icon.
    updateTextRect();
    update();
}

void TarvonelTextfield::setLeftIconName(const QString& name)
{
    m_leftIconName = name;
    updateTextRect();
    update();
}

QImage TarvonelTextfield::displayedLeftIcon() const
{
    if (!m_leftIcon.isNull())
        return m_leftIcon;
    return KitImages::imageNamed(m_leftIconName);
}

void TarvonelTextfield::waitForFirstEditionBeforeShowingError()
{
    disconnect(m_firstEdition);
    m_errorCursorIfShouldWaitForFirstEdition = false;
    m_firstEdition = connect(this, &QLineEdit::editingFinished, this, [this] {
        // Only an edit counts: leaving the field untouched keeps the error hidden.
        if (!isModified())
            return;
        disconnect(m_firstEdition);
        m_errorCursorIfShouldWaitForFirstEdition = true;
        update();
    });
    update();
}

void TarvonelTextfield::showErrorBeside(QWidget& editor, const QString& message)
{
    const QRect frame = geometry();
    const int messageWidth = int(std::ceil(FontManager::styledText(message, 224).size().width()));
    editor.setGeometry(frame.x(), frame.y(), std::max(0, frame.width() - messageWidth), frame.height());
    setErrorCursorIfShouldWaitForFirstEdition(true);
    setErrorMessage(message);
    setIsError(true);
}

void TarvonelTextfield::clearErrorBeside(QWidget& editor)
{
    if (isError())
        editor.setGeometry(geometry());
    setErrorCursorIfShouldWaitForFirstEdition(false);
    setErrorMessage(QString());
    setIsError(false);
}
