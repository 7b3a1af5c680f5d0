#pragma once

#include "ui/kit/TextField.h"

#include <QPointer>
#include <QVariant>

class ClickableTextField;
class NSTextFieldFirstResponderNotification;

class ClickableTextFieldDelegate
{
public:
    virtual ~ClickableTextFieldDelegate() = default;
    virtual void textFieldWasClicked(ClickableTextField* field) = 0;
};

// A text field that tells its delegate when it is clicked (on the button's release),
// after its own handling of the click.
class ClickableTextField : public TextField
{
    Q_OBJECT

public:
    explicit ClickableTextField(QWidget* parent = nullptr);

    ClickableTextFieldDelegate* clickableDelegate() const { return m_clickableDelegate; }
    void setClickableDelegate(ClickableTextFieldDelegate* delegate) { m_clickableDelegate = delegate; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    ClickableTextFieldDelegate* m_clickableDelegate = nullptr;
};

// A text field that carries one value for its owner and selects its whole text when
// clicked.
class NSTextFieldWithObject : public TextField
{
    Q_OBJECT

public:
    explicit NSTextFieldWithObject(QWidget* parent = nullptr);

    QVariant obj() const { return m_obj; }
    void setObj(const QVariant& obj) { m_obj = obj; }

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QVariant m_obj;
};

// A text field that shows the text (I-beam) cursor over its whole area, read-only or not.
class CursorTextField : public TextField
{
    Q_OBJECT

public:
    explicit CursorTextField(QWidget* parent = nullptr);
};

class NSTextFieldFirstResponderNotificationDelegate
{
public:
    virtual ~NSTextFieldFirstResponderNotificationDelegate() = default;
    virtual void controlDidBecomeFirstResponder(NSTextFieldFirstResponderNotification* field) = 0;
};

// A text field that tells its delegate when it receives the keyboard focus, before it
// takes it.
class NSTextFieldFirstResponderNotification : public TextField
{
    Q_OBJECT

public:
    explicit NSTextFieldFirstResponderNotification(QWidget* parent = nullptr);

    NSTextFieldFirstResponderNotificationDelegate* delegateFirstResponder() const { return m_delegateFirstResponder; }
    void setDelegateFirstResponder(NSTextFieldFirstResponderNotificationDelegate* delegate)
    {
        m_delegateFirstResponder = delegate;
    }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    NSTextFieldFirstResponderNotificationDelegate* m_delegateFirstResponder = nullptr;
};
