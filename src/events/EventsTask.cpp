#include "EventsTask.h"

#include "EventsManager.h"

#include "account/StoreManager.h"
#include "core/Log.h"

EventsTask::EventsTask(std::shared_ptr<StoreManager> storeManager) : Task(std::move(storeManager))
{
    m_observers.setSilentWhenEmpty(true);
}

void EventsTask::start()
{
    if (const std::shared_ptr<StoreManager> manager = storeManager()) {
        if (const std::shared_ptr<EventsManager> events = manager->eventsManager()) {
            // A task started again after a stop opens the websocket again.
            if (events->isClosed())
                events->restart();
            else
                events->start();
        }
    }
    m_unavailableLogged = false;
    Task::start();
}

void EventsTask::stop()
{
    if (const std::shared_ptr<StoreManager> manager = storeManager()) {
        if (const std::shared_ptr<EventsManager> events = manager->eventsManager())
            events->close();
    }
    Task::stop();
}

void EventsTask::execute()
{
    if (!m_unavailableLogged.exchange(true))
        QV_LOG_INFO("Applying events is not available yet: the announced events wait in the queue");
}

void EventsTask::addObserver(const MultiDelegate<EventsTaskObserver>::Ref& observer)
{
    m_observers.addDelegate(observer);
}

void EventsTask::removeObserver(const EventsTaskObserver* observer)
{
    m_observers.removeDelegate(observer);
}
