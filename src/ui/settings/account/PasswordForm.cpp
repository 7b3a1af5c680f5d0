/*
 * Holds the three password texts with an error key for each, updated as the texts are set or, for
 * the current password, when its editing ends. canSubmit() combines them.
 */
#include "PasswordForm.h"

namespace {

const QString Mandatory = QStringLiteral("VmSettingsAccount_Mandatory");

} // namespace

PasswordForm::PasswordForm(std::function<bool(const QString&)> isCurrentPassword)
    : m_isCurrentPassword(std::move(isCurrentPassword))
{
}

// Without a check function every non-empty password counts as incorrect.
void PasswordForm::currentEditingEnded()
{
    m_currentChecked = true;
    if (m_current.isEmpty())
        m_currentError = Mandatory;
    else if (!m_isCurrentPassword || !m_isCurrentPassword(m_current))
        m_currentError = QStringLiteral("VmSettingsAccount_IncorrectPassword");
    else
        m_currentError.clear();
}

bool PasswordForm::setNew(const QString& text)
{
    m_new = text;
    if (m_new.isEmpty())
        m_newError = Mandatory;
    else if (m_new.size() < 6)
        m_newError = QStringLiteral("VmSettingsAccount_PasswordLength");
    else
        m_newError.clear();
    // The result tells the caller to empty its confirmation field too. After "abcdef" was
    // confirmed, typing "abcdefg" clears the confirmation, marks it mandatory and returns true.
    if (m_confirmation.isEmpty())
        return false;
    m_confirmation.clear();
    m_confirmationError = Mandatory;
    return true;
}

void PasswordForm::setConfirmation(const QString& text)
{
    m_confirmation = text;
    if (m_confirmation.isEmpty())
        m_confirmationError = Mandatory;
    else if (m_confirmation != m_new)
        m_confirmationError = QStringLiteral("VmSettingsAccount_InvalidConfirmPassword");
    else
        m_confirmationError.clear();
}

// The check function is moved into a fresh object and comes back with the assignment, so it
// survives the reset.
void PasswordForm::clear()
{
    *this = PasswordForm(std::move(m_isCurrentPassword));
}

// Errors start empty, so an untouched form is refused by the checked flag and the empty texts.
bool PasswordForm::canSubmit() const
{
    return m_currentChecked && !m_current.isEmpty() && !m_new.isEmpty() && !m_confirmation.isEmpty() &&
           m_currentError.isEmpty() && m_newError.isEmpty() && m_confirmationError.isEmpty();
}
