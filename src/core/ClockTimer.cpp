/*
 * A timer waits in one of two ways: on its QTimer, or on a stored deadline that is checked when
 * the clock is moved. Both end in fire(). A mutex guards the list of live timers, which the
 * constructor and destructor keep up to date.
 */
#include "ClockTimer.h"

#include "Clock.h"

#include <QList>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <mutex>

namespace {

std::mutex registryMutex;
QList<ClockTimer*>& registry()
{
    static QList<ClockTimer*> timers;
    return timers;
}

} // namespace

ClockTimer::ClockTimer(QObject* parent)
    : QObject(parent)
{
    m_systemTimer.setSingleShot(true);
    connect(&m_systemTimer, &QTimer::timeout, this, &ClockTimer::fire);
    std::lock_guard lock(registryMutex);
    registry().append(this);
}

ClockTimer::~ClockTimer()
{
    std::lock_guard lock(registryMutex);
    registry().removeOne(this);
}

void ClockTimer::start(qint64 milliseconds)
{
    m_active = true;
    m_deadline.reset();
    // With the clock at 1000, start(300) sets the deadline 1300: advancing by 299 does not fire,
    // one more does. A delay of zero or less uses the QTimer even on a set clock.
    if (Clock::isSet() && milliseconds > 0) {
        m_systemTimer.stop();
        m_deadline = Clock::now().toMSecsSinceEpoch() + milliseconds;
    } else {
        m_systemTimer.start(int(std::max<qint64>(0, milliseconds)));
    }
}

void ClockTimer::stop()
{
    m_active = false;
    m_deadline.reset();
    m_systemTimer.stop();
}

void ClockTimer::fireIfDue()
{
    // A queued call may arrive after a stop or restart, so the state is checked again.
    if (m_active && m_deadline && Clock::now().toMSecsSinceEpoch() >= *m_deadline)
        fire();
}

void ClockTimer::fire()
{
    // Cleared before the signal, so that a slot can start the timer again.
    m_active = false;
    m_deadline.reset();
    emit timeout();
}

void ClockTimer::clockMoved()
{
    // Timers of this thread fire here, in turn (one may delete another); the others are
    // told through their thread's event loop.
    QList<QPointer<ClockTimer>> here;
    {
        std::lock_guard lock(registryMutex);
        for (ClockTimer* timer : std::as_const(registry())) {
            if (timer->thread() == QThread::currentThread())
                here.append(timer);
            else
                QMetaObject::invokeMethod(timer, &ClockTimer::fireIfDue, Qt::QueuedConnection);
        }
    }
    // The lock is released by now: a slot may create or delete timers, which takes the same mutex.
    for (const QPointer<ClockTimer>& timer : std::as_const(here)) {
        if (timer)
            timer->fireIfDue();
    }
}
