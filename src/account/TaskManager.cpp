#include "TaskManager.h"

#include "DomainCheckTask.h"

#include "events/EventsTask.h"
#include "sending/RoutingProgressTask.h"

#include <thread>

TaskManager::TaskManager(const std::shared_ptr<StoreManager>& storeManager)
{
    m_eventsTask = std::make_shared<EventsTask>(storeManager);
    m_domainCheckTask = std::make_shared<DomainCheckTask>(storeManager);
    m_routingProgressTask = std::make_shared<RoutingProgressTask>(storeManager);
}

TaskManager::~TaskManager() = default;

void TaskManager::start()
{
    m_domainCheckTask->start();
    m_eventsTask->start();
    m_routingProgressTask->start();
}

void TaskManager::stop()
{
    m_domainCheckTask->stop();
    m_eventsTask->stop();
    m_routingProgressTask->stop();
    while (isAnyTaskRunning())
        std::this_thread::sleep_for(StopPollInterval);
}

bool TaskManager::isAnyTaskRunning() const
{
    return m_domainCheckTask->isRunning() || m_eventsTask->isRunning() || m_routingProgressTask->isRunning();
}
