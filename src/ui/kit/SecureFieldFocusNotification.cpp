/*
 * Tells the delegate before the field takes the focus, whether through becomeFirstResponder() or
 * by a click or the Tab key.
 */
#include "ui/kit/SecureFieldFocusNotification.h"

SecureFieldFocusNotification::SecureFieldFocusNotification(QWidget* parent)
    : CellTextField(parent)
{
    setEchoMode(QLineEdit::Password);
}

bool SecureFieldFocusNotification::becomeFirstResponder()
{
    if (m_delegate)
        m_delegate->controlDidBecomeFirstResponder(this);
    // setFocus() may call focusInEvent() before it returns; the flag stops a second telling.
    m_told = true;
    setFocus(Qt::OtherFocusReason);
    m_told = false;
    return hasFocus();
}

void SecureFieldFocusNotification::focusInEvent(QFocusEvent* event)
{
    if (!m_told && m_delegate)
        m_delegate->controlDidBecomeFirstResponder(this);
    CellTextField::focusInEvent(event);
}
