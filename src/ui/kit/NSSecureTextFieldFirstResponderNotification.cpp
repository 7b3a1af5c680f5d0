/*
 * A masked field that reports focus to its delegate, whether code asks for it or the mouse or
 * keyboard brings it.
 */
#include "ui/kit/NSSecureTextFieldFirstResponderNotification.h"

NSSecureTextFieldFirstResponderNotification::NSSecureTextFieldFirstResponderNotification(QWidget* parent)
    : CellTextField(parent)
{
    setEchoMode(QLineEdit::Password);
}

bool NSSecureTextFieldFirstResponderNotification::becomeFirstResponder()
{
    if (m_delegate)
        m_delegate->controlDidBecomeFirstResponder(this);
    // Keeps focusInEvent from telling the delegate again when setFocus delivers it at once.
    m_told = true;
    setFocus(Qt::OtherFocusReason);
    m_told = false;
    return hasFocus();
}

void NSSecureTextFieldFirstResponderNotification::focusInEvent(QFocusEvent* event)
{
    if (!m_told && m_delegate)
        m_delegate->controlDidBecomeFirstResponder(this);
    CellTextField::focusInEvent(event);
}
