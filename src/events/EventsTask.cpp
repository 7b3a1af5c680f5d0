#include "EventsTask.h"

#include "EventsContainer.h"
#include "EventsGlobal.h"
#include "EventsItemFactory.h"
#include "EventsManager.h"
#include "EventsQueuer.h"

#include "core/FileSystem.h"
#include "core/Log.h"

#include <QStringList>

namespace {

std::mutex importStepMutex;
EventsTask::ImportStep importStep;
std::atomic<long long> versionsPullIntervalMs = 120'000;

EventsTask::ImportStep currentImportStep()
{
    std::lock_guard lock(importStepMutex);
    return importStep;
}

} // namespace

EventsTask::EventsTask(EventsAccount account)
    : m_account(std::move(account))
    , m_lastUpdateDate(QDateTime::currentDateTimeUtc())
{
    m_observers.setSilentWhenEmpty(true);
    const std::shared_ptr<EventsManager> events = eventsManager();
    if (events && events->eventsGlobal() && !events->eventsGlobal()->isCampaigns())
        m_beginFirstConsolidation = true;
}

void EventsTask::setImportStep(ImportStep step)
{
    std::lock_guard lock(importStepMutex);
    importStep = std::move(step);
}

void EventsTask::setVersionsPullInterval(std::chrono::milliseconds interval)
{
    versionsPullIntervalMs = interval.count();
}

std::shared_ptr<EventsManager> EventsTask::eventsManager() const
{
    return m_account.eventsManager ? m_account.eventsManager() : nullptr;
}

void EventsTask::start()
{
    if (const std::shared_ptr<EventsManager> events = eventsManager()) {
        // A task started again after a stop opens the websocket again.
        if (events->isClosed())
            events->restart();
        else
            events->start();
    }
    Task::start();
}

void EventsTask::stop()
{
    if (const std::shared_ptr<EventsManager> events = eventsManager())
        events->close();
    Task::stop();
}

bool EventsTask::beginFirstConsolidation()
{
    return m_beginFirstConsolidation.exchange(false);
}

void EventsTask::firstConsolidationBegan()
{
    m_inFirstConsolidation = true;
    m_beginFirstConsolidation = true;
}

void EventsTask::firstConsolidationEnded()
{
    m_inFirstConsolidation = false;
    m_observers.send(&EventsTaskObserver::firstConsolidationEnded);
}

void EventsTask::execute()
{
    const std::shared_ptr<EventsManager> events = eventsManager();
    if (!events || events->isClosed())
        return;

    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        std::lock_guard lock(m_mutex);
        if (m_lastUpdateDate.msecsTo(now) >= versionsPullIntervalMs.load()) {
            events->requestDataManually();
            m_lastUpdateDate = now;
        }
    }

    QSet<QString> parentIDs;
    if (const ImportStep step = currentImportStep()) {
        const std::shared_ptr<EventsMetadataWatcher> watcher = events->metadataWatcher();
        EventsMetadataChanges changes;
        if (watcher)
            changes = watcher->takeChanges();
        else
            changes.everything = true;
        parentIDs = step(m_account, changes);
    }

    const QVariantMap queue = events->eventsQueuer()->pop();
    if (!queue.isEmpty()) {
        const QString tempPath = FileSystem::tempEventsDirectory(m_account.accountID);
        const std::shared_ptr<EventsItemFactory> factory = events->factory();
        const EventsManager::Containers containers =
            factory && !tempPath.isEmpty() ? factory->makeWithEvents(queue, tempPath) : EventsManager::Containers();
        if (!containers.isEmpty()) {
            const bool first = events->eventsGlobal() && !events->eventsGlobal()->isCampaigns();
            if (first)
                firstConsolidationBegan();
            // Returns once every container has ended.
            events->consolidate(containers);
            if (first)
                firstConsolidationEnded();
        }
        m_beginFirstConsolidation = false;
        for (auto it = containers.constBegin(); it != containers.constEnd(); ++it)
            parentIDs.insert(it.key());
        if (!tempPath.isEmpty())
            EventsManager::removeTempDirectoryAtPath(tempPath);
    }

    if (!parentIDs.isEmpty()) {
        QStringList ids = parentIDs.values();
        ids.sort();
        m_observers.send(&EventsTaskObserver::newEventsWithParentIDs, ids);
    }
}

void EventsTask::addObserver(const MultiDelegate<EventsTaskObserver>::Ref& observer)
{
    m_observers.addDelegate(observer);
}

void EventsTask::removeObserver(const EventsTaskObserver* observer)
{
    m_observers.removeDelegate(observer);
}
