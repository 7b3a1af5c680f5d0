#pragma once

#include <chrono>
#include <memory>

class DomainCheckTask;
class EventsTask;
class RoutingProgressTask;
class StoreManager;

// The periodic tasks of an account session: the events task (1 s), the sending-domain
// check (60 s) and the sending-progress poll (5 s), made together, started when the
// account has been opened and stopped together when the session closes.
class TaskManager
{
public:
    // Makes the events task, then the domain task, then the progress task; none starts.
    explicit TaskManager(const std::shared_ptr<StoreManager>& storeManager);
    ~TaskManager();

    const std::shared_ptr<EventsTask>& eventsTask() const { return m_eventsTask; }
    const std::shared_ptr<DomainCheckTask>& domainCheckTask() const { return m_domainCheckTask; }
    const std::shared_ptr<RoutingProgressTask>& routingProgressTask() const { return m_routingProgressTask; }

    // The domain task, then the events task, then the progress task.
    void start();
    // Stops the three in that order, then waits, looking every 0.5 s, until none runs.
    // Never call it from a task's own queue.
    void stop();
    bool isAnyTaskRunning() const;

    static constexpr std::chrono::milliseconds StopPollInterval{500};

private:
    std::shared_ptr<EventsTask> m_eventsTask;
    std::shared_ptr<DomainCheckTask> m_domainCheckTask;
    std::shared_ptr<RoutingProgressTask> m_routingProgressTask;
};
