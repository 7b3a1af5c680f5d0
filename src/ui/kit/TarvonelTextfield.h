#pragma once

#include "ui/kit/CellTextField.h"

#include <QImage>

#include <optional>

// The form text field with an error state: whether the content is in error, the error
// and warning messages shown inside the field, and an icon at the left of the text. The
// field only keeps this state; its cell (a WhiteTextFieldCell unless another is given)
// draws it. errorCursorIfShouldWaitForFirstEdition tells the cell when to show the error:
// none: the red frame only; false: nothing yet (the user has not edited the field);
// true: the red frame and the error message.
class TarvonelTextfield : public CellTextField
{
    Q_OBJECT

public:
    explicit TarvonelTextfield(QWidget* parent = nullptr);
    // The frame is taken on whole points, each value truncated toward zero.
    explicit TarvonelTextfield(const QRectF& frame, QWidget* parent = nullptr);

    void setFrame(const QRectF& frame);

    std::optional<bool> errorCursorIfShouldWaitForFirstEdition() const
    {
        return m_errorCursorIfShouldWaitForFirstEdition;
    }
    void setErrorCursorIfShouldWaitForFirstEdition(std::optional<bool> wait);
    bool isError() const { return m_isError; }
    // Stores the flag and redraws, even when it does not change.
    void setIsError(bool isError);
    QString errorMessage() const { return m_errorMessage; }
    void setErrorMessage(const QString& message);
    QString warningMessage() const { return m_warningMessage; }
    void setWarningMessage(const QString& message);
    QImage leftIcon() const { return m_leftIcon; }
    void setLeftIcon(const QImage& icon);
    // The image resource used when there is no leftIcon.
    QString leftIconName() const { return m_leftIconName; }
    void setLeftIconName(const QString& name);
    // leftIcon, else the image named leftIconName.
    QImage displayedLeftIcon() const;

    // For a field drawn here and edited in `editor`, laid over it: the error message shows
    // at the right end of the frame and the editor narrows to leave it room.
    void showErrorBeside(QWidget& editor, const QString& message);
    // The error gone, the editor covers the whole frame again.
    void clearErrorBeside(QWidget& editor);

    // What a form does when it opens: hides the error until the user has edited the
    // field once, then shows it from the end of that first edit on.
    void waitForFirstEditionBeforeShowingError();

private:
    std::optional<bool> m_errorCursorIfShouldWaitForFirstEdition;
    bool m_isError = false;
    QString m_errorMessage;
    QString m_warningMessage;
    QImage m_leftIcon;
    QString m_leftIconName;
    QMetaObject::Connection m_firstEdition;
};
