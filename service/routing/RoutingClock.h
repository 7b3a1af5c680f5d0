#pragma once

#include <QDateTime>

#include <mutex>

// The time of the stand-in's sends: the real time at first, then as tests set it. A
// speed of 60 makes one real second a minute of send time; an advance jumps ahead at
// once. Send time never runs backwards.
class RoutingClock
{
public:
    QDateTime now() const;
    double speed() const;
    // Keeps the send time of the moment and runs on at the new speed (at least 0).
    void setSpeed(double speed);
    void advance(qint64 seconds);

private:
    mutable std::mutex m_mutex;
    QDateTime m_anchorReal = QDateTime::currentDateTimeUtc();
    QDateTime m_anchorSend = m_anchorReal;
    double m_speed = 1.0;
};
