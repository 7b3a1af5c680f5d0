/*
 * Four small text fields that add one reaction to a click or to focus, or a fixed cursor, on top
 * of TextField. The delegates are plain pointers, skipped when null, so an owner must clear them
 * before the delegate goes away.
 */
#include "ui/kit/TextFieldVariants.h"

#include <QMouseEvent>
#include <QTimer>

ClickableTextField::ClickableTextField(QWidget* parent)
    : TextField(parent)
{
}

void ClickableTextField::mouseReleaseEvent(QMouseEvent* event)
{
    TextField::mouseReleaseEvent(event);
    if (m_clickableDelegate)
        m_clickableDelegate->textFieldWasClicked(this);
}

textFieldWithObject::textFieldWithObject(QWidget* parent)
    : TextField(parent)
{
}

void textFieldWithObject::mousePressEvent(QMouseEvent* event)
{
    TextField::mousePressEvent(event);
    // After the press has placed the cursor: the whole text ends selected.
    if (hasFocus())
        QTimer::singleShot(0, this, [this] { selectAll(); });
}

CursorTextField::CursorTextField(QWidget* parent)
    : TextField(parent)
{
    setCursor(Qt::IBeamCursor);
}

TextFieldFocusNotification::TextFieldFocusNotification(QWidget* parent)
    : TextField(parent)
{
}

void TextFieldFocusNotification::focusInEvent(QFocusEvent* event)
{
    // Runs before the base class handles the event, so the delegate acts before TextField has
    // reacted to the focus.
    if (m_delegateFirstResponder)
        m_delegateFirstResponder->controlDidBecomeFirstResponder(this);
    TextField::focusInEvent(event);
}
