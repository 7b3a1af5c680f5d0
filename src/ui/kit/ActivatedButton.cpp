/*
 * Holds a button disabled through a flag of its own: changeEvent disables it again when something
 * enables it while it is deactivated.
 */
#include "ui/kit/ActivatedButton.h"

#include <QEvent>

ActivatedButton::ActivatedButton(QWidget* parent)
    : PointingHandCursorButton(parent)
{
}

void ActivatedButton::setActivated(bool activated)
{
    // Stored before the enabling below, or changeEvent would see the old flag and undo it.
    m_activated = activated;
    setAlphaValue(activated ? 1.0 : 0.6);
    QWidget::setEnabled(activated);
}

void ActivatedButton::setEnabled(bool enabled)
{
    if (m_activated)
        QWidget::setEnabled(enabled);
}

void ActivatedButton::changeEvent(QEvent* event)
{
    PointingHandCursorButton::changeEvent(event);
    // Also when enabled through a QWidget pointer, or by a parent.
    if (event->type() == QEvent::EnabledChange && isEnabled() && !m_activated)
        QWidget::setEnabled(false);
}
