#pragma once

#include "ui/kit/CellTextField.h"

class SecureFieldFocusNotification;

class SecureFieldFocusDelegate
{
public:
    virtual ~SecureFieldFocusDelegate() = default;
    virtual void controlDidBecomeFirstResponder(SecureFieldFocusNotification* field) = 0;
};

// A password field that tells its delegate (not owned) when it is about to take the
// keyboard focus.
class SecureFieldFocusNotification : public CellTextField
{
    Q_OBJECT

public:
    explicit SecureFieldFocusNotification(QWidget* parent = nullptr);

    SecureFieldFocusDelegate* delegateFirstResponder() const { return m_delegate; }
    void setDelegateFirstResponder(SecureFieldFocusDelegate* delegate) { m_delegate = delegate; }

    // Tells the delegate, then asks for the focus; answers whether the field has it.
    bool becomeFirstResponder();

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    SecureFieldFocusDelegate* m_delegate = nullptr;
    bool m_told = false;
};
