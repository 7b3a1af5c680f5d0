#pragma once

#include "EventsTaskObserver.h"

#include "core/MultiDelegate.h"
#include "core/Task.h"

#include <atomic>

// The one-second task of the events road. Starting it starts the session's events
// manager (the events websocket) before its timer; stopping it closes the manager
// first. Its observers are held weakly.
class EventsTask : public Task
{
public:
    explicit EventsTask(std::shared_ptr<StoreManager> storeManager);

    QString className() const override { return QStringLiteral("EventsTask"); }
    void start() override;
    void stop() override;
    // One round of events synchronisation. Applying events is not available yet: the
    // first round of each start logs so, and the announced events wait in the queue.
    void execute() override;

    void addObserver(const MultiDelegate<EventsTaskObserver>::Ref& observer);
    void removeObserver(const EventsTaskObserver* observer);

private:
    MultiDelegate<EventsTaskObserver> m_observers;
    std::atomic<bool> m_unavailableLogged{false};
};
