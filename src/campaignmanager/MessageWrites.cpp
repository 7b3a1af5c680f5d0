#include "MessageWrites.h"

#include "core/Log.h"

void MessageWrites::begin(const QString& sendID)
{
    ++m_pending[sendID];
}

void MessageWrites::end(const QString& sendID)
{
    auto found = m_pending.find(sendID);
    if (found == m_pending.end() || *found <= 0) {
        QV_LOG_ERROR("A write of a message ended that had not begun");
        return;
    }
    if (--*found > 0)
        return;
    m_pending.erase(found);
    // A waiter may begin another write: the list is taken first.
    const QList<std::function<void()>> waiters = m_waiters.take(sendID);
    for (const auto& waiter : waiters)
        waiter();
}

void MessageWrites::whenSettled(const QString& sendID, std::function<void()> then)
{
    if (!then)
        return;
    if (!isPending(sendID))
        return then();
    m_waiters[sendID].append(std::move(then));
}
