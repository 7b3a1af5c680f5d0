#pragma once

#include <QDateTime>

// The current time, read in one place so that tests can set it. The application
// reads the system clock through it; a test fixes the time (Clock::set), moves it on
// (Clock::advance) and gives the system clock back (Clock::reset, or a ScopedClock
// that does it on leaving). Safe to use from any thread. A ClockTimer follows it.
namespace Clock {

// Now, in UTC: the system clock, or the time a test set.
QDateTime now();

// From now on the clock answers `fixed` (UTC), until advanced or reset.
void set(const QDateTime& fixed);
// Moves a set clock on by `milliseconds`; a clock that is not set is first set to now.
void advance(qint64 milliseconds);
// The system clock again.
void reset();
bool isSet();

// Sets the clock for the life of a test, and gives the system clock back after it.
class ScopedClock
{
public:
    explicit ScopedClock(const QDateTime& fixed) { set(fixed); }
    ~ScopedClock() { reset(); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;
};

} // namespace Clock
