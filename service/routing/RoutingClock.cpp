#include "RoutingClock.h"

#include <algorithm>
#include <cmath>

QDateTime RoutingClock::now() const
{
    std::lock_guard lock(m_mutex);
    const qint64 real = m_anchorReal.msecsTo(QDateTime::currentDateTimeUtc());
    return m_anchorSend.addMSecs(static_cast<qint64>(std::llround(double(real) * m_speed)));
}

double RoutingClock::speed() const
{
    std::lock_guard lock(m_mutex);
    return m_speed;
}

void RoutingClock::setSpeed(double speed)
{
    const QDateTime current = now();
    std::lock_guard lock(m_mutex);
    m_anchorReal = QDateTime::currentDateTimeUtc();
    m_anchorSend = current;
    m_speed = std::max(0.0, speed);
}

void RoutingClock::advance(qint64 seconds)
{
    std::lock_guard lock(m_mutex);
    m_anchorSend = m_anchorSend.addSecs(std::max<qint64>(0, seconds));
}
