#pragma once

#include <QVariantMap>

#include <mutex>

// The events announced by the service and not yet applied: one table of pending
// entries, into which every pushed event merges its entries (a key pushed again keeps
// the latest value). Pushes and pops may come from any thread at the same time.
class EventsQueuer
{
public:
    void push(const QVariantMap& event);
    // The pending entries, leaving the table empty.
    QVariantMap pop();

private:
    std::mutex m_mutex;
    QVariantMap m_pending;
};
