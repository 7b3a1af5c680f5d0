#pragma once

#include "ui/kit/TextField.h"

#include <QPointer>
#include <QVariant>

class ClickableTextField;
class TextFieldFocusNotification;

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
class textFieldWithObject : public TextField
{
    Q_OBJECT

public:
    explicit textFieldWithObject(QWidget* parent = nullptr);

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

class TextFieldFocusDelegate
{
public:
    virtual ~TextFieldFocusDelegate() = default;
    virtual void controlDidBecomeFirstResponder(TextFieldFocusNotification* field) = 0;
};

// A text field that tells its delegate when it receives the keyboard focus, before it
// takes it.
class TextFieldFocusNotification : public TextField
{
    Q_OBJECT

public:
    explicit TextFieldFocusNotification(QWidget* parent = nullptr);

    TextFieldFocusDelegate* delegateFirstResponder() const { return m_delegateFirstResponder; }
    void setDelegateFirstResponder(TextFieldFocusDelegate* delegate) { m_delegateFirstResponder = delegate; }

protected:
    void focusInEvent(QFocusEvent* event) override;

private:
    TextFieldFocusDelegate* m_delegateFirstResponder = nullptr;
};
