/*
 * Keeps one atomic value, either a fixed time or a sentinel, and answers now() from it or from the
 * system clock. Setting and advancing store first and tell the timers after, because a timer
 * compares its deadline with now().
 */
#include "Clock.h"

#include "ClockTimer.h"

#include <atomic>
#include <limits>

namespace Clock {

namespace {

// Milliseconds since the epoch of the set time; the sentinel: not set.
constexpr qint64 NotSet = std::numeric_limits<qint64>::min();
std::atomic<qint64> setTime{NotSet};

} // namespace

QDateTime now()
{
    const qint64 fixed = setTime.load(std::memory_order_relaxed);
    return fixed == NotSet ? QDateTime::currentDateTimeUtc() : QDateTime::fromMSecsSinceEpoch(fixed, Qt::UTC);
}

void set(const QDateTime& fixed)
{
    // An invalid date unsets the clock.
    setTime.store(fixed.isValid() ? fixed.toMSecsSinceEpoch() : NotSet, std::memory_order_relaxed);
    ClockTimer::clockMoved();
}

void advance(qint64 milliseconds)
{
    qint64 current = setTime.load(std::memory_order_relaxed);
    qint64 next;
    // A failed exchange reloads `current`, so two threads advancing a set clock by 100 and 200
    // together move it by 300.
    do {
        const qint64 base = current == NotSet ? QDateTime::currentMSecsSinceEpoch() : current;
        next = base + milliseconds;
    } while (!setTime.compare_exchange_weak(current, next, std::memory_order_relaxed));
    ClockTimer::clockMoved();
}

void reset()
{
    setTime.store(NotSet, std::memory_order_relaxed);
}

bool isSet()
{
    return setTime.load(std::memory_order_relaxed) != NotSet;
}

} // namespace Clock
