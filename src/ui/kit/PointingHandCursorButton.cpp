/*
 * Keeps a button's cursor and its cell's hover look in step with the pointer and the button's
 * state. The event handlers run the base class first, then either work out the cursor again from
 * the current state or report the pointer to the cell. The cell's hover and m_mouseIsInside are
 * separate: a click ends the hover while the flag stays true until the pointer leaves.
 */
#include "ui/kit/PointingHandCursorButton.h"

#include "ui/kit/ButtonCell.h"
#include "ui/kit/MouseHovering.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPointer>

PointingHandCursorButton::PointingHandCursorButton(QWidget* parent)
    : Button(parent)
{
}

void PointingHandCursorButton::setNoPointingHand(bool noPointingHand)
{
    m_noPointingHand = noPointingHand;
    resetCursorRects();
}

void PointingHandCursorButton::resetCursorRects()
{
    // The cursor is decided from scratch at each call, so a handler need not know what changed.
    // Once unset, the parent's cursor shows over the button.
    if (!isVisible() || visibleRegion().isEmpty() || m_noPointingHand || !isEnabled()) {
        unsetCursor();
        return;
    }
    setCursor(Qt::PointingHandCursor);
}

void PointingHandCursorButton::tellCellMouseInside(bool inside)
{
    // A cell without the MouseHovering interface, or no cell, gives null here and causes no
    // redraw.
    auto* hovering = dynamic_cast<MouseHovering*>(cell());
    if (!hovering)
        return;
    hovering->setMouseInside(inside);
    // The cell draws the hover: the button is drawn again.
    update();
}

void PointingHandCursorButton::enterEvent(QEnterEvent* event)
{
    Button::enterEvent(event);
    m_mouseIsInside = true;
    resetCursorRects();
    tellCellMouseInside(true);
}

void PointingHandCursorButton::leaveEvent(QEvent* event)
{
    Button::leaveEvent(event);
    m_mouseIsInside = false;
    tellCellMouseInside(false);
}

void PointingHandCursorButton::mousePressEvent(QMouseEvent* event)
{
    Button::mousePressEvent(event);
    // A refused or untracked press ends here; a tracked one ends at the release.
    if (!isDown())
        tellCellMouseInside(false);
}

void PointingHandCursorButton::mouseReleaseEvent(QMouseEvent* event)
{
    QPointer<PointingHandCursorButton> self(this);
    Button::mouseReleaseEvent(event); // runs the action, which may delete the button
    if (self)
        tellCellMouseInside(false);
}

void PointingHandCursorButton::changeEvent(QEvent* event)
{
    Button::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        resetCursorRects();
}

void PointingHandCursorButton::showEvent(QShowEvent* event)
{
    Button::showEvent(event);
    resetCursorRects();
}

void PointingHandCursorButton::hideEvent(QHideEvent* event)
{
    Button::hideEvent(event);
    resetCursorRects();
}
