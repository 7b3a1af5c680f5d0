#pragma once

#include "ui/kit/CellTextField.h"

class NSSecureTextFieldFirstResponderNotification;

class NSSecureTextFieldFirstResponderNotificationDelegate
{
public:
    virtual ~NSSecureTextFieldFirstResponderNotificationDelegate() = default;
    virtual void controlDidBecomeFirstResponder(NSSecureTextFieldFirstResponderNotification* field) = 0;
};

// A password field that tells its delegate (not owned) when it is about to take the
// keyboard focus.
class NSSecureTextFieldFirstResponderNotification : public CellTextField
{
    Q_OBJECT

public:
    explicit NSSecureTextFieldFirstResponderNotification(QWidget* parent = nullptr);

    NSSecureTextFieldFirstResponderNotificationDelegate* delegateFirstResponder() const { return m_delegate; }
    void setDelegateFirstResponder(NSSecureTextFieldFirstResponderNotificationDelegate* delegate) { m_delegate = delegate; }

    // Tells the delegate, then asks for the focus; answers whether the field has it.
    bool becomeFirstResponder();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    NSSecureTextFieldFirstResponderNotificationDelegate* m_delegate = nullptr;
    bool m_told = false;
};
