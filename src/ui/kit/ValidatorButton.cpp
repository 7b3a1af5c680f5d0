/*
 * Turns holding the mouse button down into a click. A press starts a single-shot timer whose slot
 * advances the progress, repaints and starts the timer again; after the last step it queues the
 * clicked signal. Release, leaving and completion all end in goCancel, which puts the state back
 * to zero.
 */
#include "ui/kit/ValidatorButton.h"

#include <QMouseEvent>

namespace {
constexpr int kStepMilliseconds = 10;
constexpr int kSteps = 100;
} // namespace

ValidatorButton::ValidatorButton(QWidget* parent)
    : Button(parent)
{
    m_stepTimer.setSingleShot(true);
    m_stepTimer.setInterval(kStepMilliseconds);
    connect(&m_stepTimer, &QTimer::timeout, this, &ValidatorButton::stepper);
}

void ValidatorButton::mousePressEvent(QMouseEvent* event)
{
    // No click tracking, no press look, no click log: the hold is the click.
    event->accept();
    m_isValidating = true;
    if (!m_delegate || m_delegate->canTriggerValidatorButton())
        scheduleStep();
}

void ValidatorButton::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    goCancel();
}

void ValidatorButton::leaveEvent(QEvent* event)
{
    Button::leaveEvent(event);
    goCancel();
}

void ValidatorButton::scheduleStep()
{
    m_stepTimer.start();
}

void ValidatorButton::stepper()
{
    if (!m_isValidating) {
        goCancel();
        return;
    }
    // Step 100 fills the bar, and the tick after it fires the action, so the full bar can be
    // painted first.
    if (m_step >= kSteps) {
        goValid();
        return;
    }
    ++m_step;
    m_progress = float(m_step) / kSteps;
    update();
    scheduleStep();
}

void ValidatorButton::goValid()
{
    // Queued, so the reset below is done before a clicked handler runs.
    QMetaObject::invokeMethod(this, &ValidatorButton::sendHeldAction, Qt::QueuedConnection);
    goCancel();
}

void ValidatorButton::goCancel()
{
    m_isValidating = false;
    m_progress = 0;
    m_step = 0;
    m_stepTimer.stop();
    update();
}

void ValidatorButton::sendHeldAction()
{
    emit clicked(false);
}
