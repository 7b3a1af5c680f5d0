#pragma once

#include "ui/kit/CellTextField.h"

#include <QImage>

#include <optional>

// The password form of TarvonelTextfield (no warning message, no icon name). Its cell is
// a WhiteSecureTextFieldCell unless another is given.
class TarvonelSecureTextfield : public CellTextField
{
    Q_OBJECT

public:
    explicit TarvonelSecureTextfield(QWidget* parent = nullptr);
    // The frame as TextField takes it (Qt places widgets on whole pixels).
    explicit TarvonelSecureTextfield(const QRectF& frame, QWidget* parent = nullptr);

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
    QImage leftIcon() const { return m_leftIcon; }
    void setLeftIcon(const QImage& icon);

private:
    std::optional<bool> m_errorCursorIfShouldWaitForFirstEdition;
    bool m_isError = false;
    QString m_errorMessage;
    QImage m_leftIcon;
};
