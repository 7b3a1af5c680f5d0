/*
 * Merges pushed entries into one map under a mutex and hands the whole map over in one step.
 */
#include "EventsQueuer.h"

void EventsQueuer::push(const QVariantMap& event)
{
    std::lock_guard lock(m_mutex);
    for (auto it = event.constBegin(); it != event.constEnd(); ++it)
        m_pending.insert(it.key(), it.value());
}

QVariantMap EventsQueuer::pop()
{
    std::lock_guard lock(m_mutex);
    return std::exchange(m_pending, QVariantMap());
}
