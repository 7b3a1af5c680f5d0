#pragma once

#include "ui/kit/CellTextField.h"

class TextFieldFirstResponder;

// Told when the field is about to take the keyboard focus.
class TextFieldFirstResponderDelegate
{
public:
    virtual ~TextFieldFirstResponderDelegate() = default;
    virtual void textFieldBecomeFirstResponder(TextFieldFirstResponder*) {}
};

// Told when Return is pressed in the field.
class TextFieldKeyEventDelegate
{
public:
    virtual ~TextFieldKeyEventDelegate() = default;
    virtual void textFieldEnterEvent(TextFieldFirstResponder*) {}
};

// The text field of editable grids: tells one delegate when it takes the focus, selects
// its whole text on every click, and hands Return to a second delegate. Neither
// delegate is owned.
class TextFieldFirstResponder : public CellTextField
{
    Q_OBJECT

public:
    explicit TextFieldFirstResponder(QWidget* parent = nullptr);

    TextFieldFirstResponderDelegate* delegateFirstResponder() const { return m_delegateFirstResponder; }
    void setDelegateFirstResponder(TextFieldFirstResponderDelegate* delegate) { m_delegateFirstResponder = delegate; }
    TextFieldKeyEventDelegate* delegateKeyEvent() const { return m_delegateKeyEvent; }
    void setDelegateKeyEvent(TextFieldKeyEventDelegate* delegate) { m_delegateKeyEvent = delegate; }

    // Tells the delegate, then asks for the focus; answers whether the field has it.
    // The delegate is told even when the focus is refused.
    bool becomeFirstResponder();
    // The editing shortcuts of TextField first; then Return goes to delegateKeyEvent,
    // when there is one, and counts as handled.
    bool performKeyEquivalent(QKeyEvent* event);

protected:
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    static bool isReturn(const QKeyEvent* event);

    TextFieldFirstResponderDelegate* m_delegateFirstResponder = nullptr;
    TextFieldKeyEventDelegate* m_delegateKeyEvent = nullptr;
    bool m_toldFirstResponder = false;
};
