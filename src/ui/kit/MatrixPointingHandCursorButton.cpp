/*
 * Keeps the cursor in step with the enabled state, read at construction, at each entry of the
 * pointer and when that state changes.
 */
#include "ui/kit/MatrixPointingHandCursorButton.h"

#include <QEvent>

MatrixPointingHandCursorButton::MatrixPointingHandCursorButton(QWidget* parent)
    : QWidget(parent)
{
    resetCursorRects();
}

void MatrixPointingHandCursorButton::resetCursorRects()
{
    if (isEnabled())
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void MatrixPointingHandCursorButton::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    resetCursorRects();
}

void MatrixPointingHandCursorButton::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Enabling or disabling an ancestor can bring this event too.
    if (event->type() == QEvent::EnabledChange)
        resetCursorRects();
}
