/*
 * Looks up the focus widget remembered by the control's window and compares it with the control.
 */
#include "ViewFocus.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

namespace ViewFocus {

bool isTextFieldInFocus(const QWidget* control)
{
    if (!control)
        return false;
    const QWidget* focus = control->window()->focusWidget();
    if (!focus)
        return false;
    if (focus == control)
        return true;
    // Focus on another kind of child, such as a button inside the control, doesn't count as
    // typing.
    const bool editor = qobject_cast<const QLineEdit*>(focus) || qobject_cast<const QTextEdit*>(focus) ||
                        qobject_cast<const QPlainTextEdit*>(focus);
    return editor && control->isAncestorOf(focus);
}

} // namespace ViewFocus
