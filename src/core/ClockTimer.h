#pragma once

#include <QObject>
#include <QTimer>

#include <optional>

// A single-shot timer that follows the core clock (Clock.h). On the system clock it is a
// QTimer. While a test has set the clock, it fires when Clock::advance or Clock::set moves
// the time to its deadline or past it, on the timer's own thread, so that a test moves a
// debounce on instead of waiting for it. Starting an active timer moves its deadline.
class ClockTimer : public QObject
{
    Q_OBJECT

public:
    explicit ClockTimer(QObject* parent = nullptr);
    ~ClockTimer() override;

    void start(qint64 milliseconds);
    void stop();
    bool isActive() const { return m_active; }

    // The clock moved: the timers that are due fire. Called by Clock.
    static void clockMoved();

signals:
    void timeout();

private:
    void fireIfDue();
    void fire();

    QTimer m_systemTimer;
    bool m_active = false;
    // The deadline on a set clock, in milliseconds since the epoch; none on the system clock.
    std::optional<qint64> m_deadline;
};
