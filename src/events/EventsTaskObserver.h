#pragma once

#include <QStringList>

// Observers of the session's events task (the home and report screens).
class EventsTaskObserver
{
public:
    virtual ~EventsTaskObserver() = default;

    // After new events were applied: the parent identifiers of the items that changed.
    // Sent on the events task's own queue, not the main thread.
    virtual void newEventsWithParentIDs(const QStringList& /*parentIDs*/) {}
    // A consolidation into a global activity store that held no campaign has ended.
    // Sent on the events task's own queue.
    virtual void firstConsolidationEnded() {}
};
