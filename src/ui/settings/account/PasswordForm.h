#pragma once

#include <QString>

#include <functional>

// The password editor's rules without its views: the current password checked when
// its field is left, the new one of at least 6 characters, the confirmation equal to
// it, and the validation allowed only when the three are filled and none is in error.
// Errors are message keys, empty for a valid field.
class PasswordForm
{
public:
    // Whether a text is the signed-in user's password.
    explicit PasswordForm(std::function<bool(const QString&)> isCurrentPassword);

    void setCurrent(const QString& text) { m_current = text; }
    // The current password's field was left: it is checked now.
    void currentEditingEnded();
    // Any change of the new password empties a filled confirmation; answers whether it did.
    bool setNew(const QString& text);
    void setConfirmation(const QString& text);
    // Empties the three fields and their errors.
    void clear();

    const QString& current() const { return m_current; }
    const QString& newPassword() const { return m_new; }
    const QString& confirmation() const { return m_confirmation; }
    const QString& currentError() const { return m_currentError; }
    const QString& newError() const { return m_newError; }
    const QString& confirmationError() const { return m_confirmationError; }
    bool canSubmit() const;

private:
    std::function<bool(const QString&)> m_isCurrentPassword;
    QString m_current;
    QString m_new;
    QString m_confirmation;
    QString m_currentError;
    QString m_newError;
    QString m_confirmationError;
    bool m_currentChecked = false;
};
