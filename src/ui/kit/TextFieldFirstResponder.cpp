#include "ui/kit/TextFieldFirstResponder.h"

#include <QKeyEvent>

TextFieldFirstResponder::TextFieldFirstResponder(QWidget* parent)
    : CellTextField(parent)
{
}

bool TextFieldFirstResponder::becomeFirstResponder()
{
    if (m_delegateFirstResponder)
        m_delegateFirstResponder->textFieldBecomeFirstResponder(this);
    // The focus-in that follows is the one just told.
    m_toldFirstResponder = true;
    setFocus(Qt::OtherFocusReason);
    m_toldFirstResponder = false;
    return hasFocus();
}

void TextFieldFirstResponder::focusInEvent(QFocusEvent* event)
{
    // Focus from a click or the Tab key comes here without becomeFirstResponder.
    if (!m_toldFirstResponder && m_delegateFirstResponder)
        m_delegateFirstResponder->textFieldBecomeFirstResponder(this);
    CellTextField::focusInEvent(event);
}

void TextFieldFirstResponder::mousePressEvent(QMouseEvent* event)
{
    CellTextField::mousePressEvent(event);
    selectAll();
}

void TextFieldFirstResponder::mouseDoubleClickEvent(QMouseEvent* event)
{
    CellTextField::mouseDoubleClickEvent(event);
    selectAll();
}

bool TextFieldFirstResponder::isReturn(const QKeyEvent* event)
{
    return event->type() == QEvent::KeyPress && event->text().toLower() == QStringLiteral("\r");
}

bool TextFieldFirstResponder::performKeyEquivalent(QKeyEvent* event)
{
    const bool handled = TextField::performKeyEquivalent(event);
    if (isReturn(event) && m_delegateKeyEvent) {
        m_delegateKeyEvent->textFieldEnterEvent(this);
        return true;
    }
    return handled;
}

void TextFieldFirstResponder::keyPressEvent(QKeyEvent* event)
{
    if (isReturn(event) && m_delegateKeyEvent) {
        event->accept();
        m_delegateKeyEvent->textFieldEnterEvent(this);
        return;
    }
    CellTextField::keyPressEvent(event);
}
