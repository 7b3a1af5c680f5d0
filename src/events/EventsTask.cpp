/*
 * Applies queued service events to an account and tells observers which parents changed. A run of
 * execute takes the rebuild requests, asks for versions when the interval has passed, runs the
 * import step, then pops the queue, consolidates its containers, settles the rebuilds and
 * notifies. When runUnlessStopped refuses a step, the run returns at that point. Rebuild requests
 * wait in m_rebuildsAsked under m_mutex until a run moves them to m_rebuilding, where they can
 * stay over several runs. The import step and the pull interval are shared by all tasks.
 */
#include "EventsTask.h"

#include "EventsContainer.h"
#include "EventsGlobal.h"
#include "EventsItemFactory.h"
#include "EventsManager.h"
#include "EventsQueuer.h"

#include "core/FileSystem.h"
#include "core/Log.h"

#include <QHash>
#include <QStringList>

namespace {

std::mutex importStepMutex;
EventsTask::ImportStep importStep;
std::atomic<long long> versionsPullIntervalMs = 120'000;

// Answers a copy, so that the step runs without the mutex held and can be replaced meanwhile.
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
    // Null when the account carries no function for it, so callers test the result before use.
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
    // Reads and clears in one step, so that of several callers only one gets true for each time
    // the flag is raised.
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

void EventsTask::rebuildCampaignStatistics(const QString& campaignID, RebuildEnded ended)
{
    // Only notes the request; the next run takes it up. The null member is the pull, which execute
    // sets once the statistics are removed.
    std::lock_guard lock(m_mutex);
    m_rebuildsAsked.append({campaignID, std::move(ended), nullptr});
}

bool EventsTask::beginRebuilds()
{
    QList<Rebuild> asked;
    {
        // The list is swapped out so that the removals and the `ended` callbacks run without the
        // lock; a callback may then ask for another rebuild without a deadlock.
        std::lock_guard lock(m_mutex);
        asked.swap(m_rebuildsAsked);
    }
    bool removed = false;
    for (Rebuild& rebuild : asked) {
        // Between two runs: no container of the campaign is being consolidated.
        if (!m_account.removeCampaignStatistics || !m_account.removeCampaignStatistics(rebuild.campaignID)) {
            QV_LOG_WARN("The statistics of the campaign %1 could not be removed for their rebuild", rebuild.campaignID);
            // A failed removal ends its rebuild here and the others go on. The answer is true as
            // soon as one removal worked.
            if (rebuild.ended)
                rebuild.ended(false);
            continue;
        }
        removed = true;
        m_rebuilding.append(std::move(rebuild));
    }
    return removed;
}

void EventsTask::execute()
{
    const std::shared_ptr<EventsManager> events = eventsManager();
    if (!events || events->isClosed())
        return;
    // Each step that writes into the account goes through runUnlessStopped: a run that
    // outlives the session's stop leaves the account as the stop found it.
    bool rebuilt = false;
    if (!runUnlessStopped([&] { rebuilt = beginRebuilds(); }))
        return;

    const QDateTime now = QDateTime::currentDateTimeUtc();
    {
        std::lock_guard lock(m_mutex);
        // m_lastUpdateDate starts at the task's construction, so the first of these pulls comes
        // one full interval later.
        if (m_lastUpdateDate.msecsTo(now) >= versionsPullIntervalMs.load()) {
            events->requestDataManually();
            m_lastUpdateDate = now;
        }
    }

    QSet<QString> parentIDs;
    if (const ImportStep step = currentImportStep()) {
        const std::shared_ptr<EventsMetadataWatcher> watcher = events->metadataWatcher();
        // Without a watcher nothing tells what changed, so `everything` is set below and the step
        // cannot rely on a partial list.
        EventsMetadataChanges changes;
        if (watcher)
            changes = watcher->takeChanges();
        // The removed campaigns' sends are registered again, with no version yet.
        if (!watcher || rebuilt)
            changes.everything = true;
        if (!runUnlessStopped([&] { parentIDs = step(m_account, changes); }))
            return;
    }
    if (rebuilt) {
        // Their events come back with the versions of every item, from the start.
        const auto pull = std::make_shared<std::atomic<int>>(0);
        // New rebuilds share one pull; those left from an earlier run keep the one they already
        // wait for.
        for (Rebuild& rebuild : m_rebuilding) {
            if (!rebuild.pull)
                rebuild.pull = pull;
        }
        // The state is 0 until the answer, then 1 for success or 2 for failure. The callback
        // shares ownership of it, so a late answer still has a place to write, even after the
        // rebuild is gone.
        events->requestDataManually([pull](bool answered) { *pull = answered ? 1 : 2; });
    }
    // A pull answered before the queue is read below has its versions in it.
    QHash<QString, int> pulled;
    // Has to stay before the pop: read after it, a pull answered in between could end a rebuild
    // whose events are still in the queue.
    for (const Rebuild& rebuild : std::as_const(m_rebuilding))
        pulled.insert(rebuild.campaignID, rebuild.pull->load());

    QStringList consolidated;
    const QVariantMap queue = events->eventsQueuer()->pop();
    if (!queue.isEmpty()) {
        const QString tempPath = FileSystem::tempEventsDirectory(m_account.accountID);
        const std::shared_ptr<EventsItemFactory> factory = events->factory();
        const EventsManager::Containers containers =
            factory && !tempPath.isEmpty() ? factory->makeWithEvents(queue, tempPath) : EventsManager::Containers();
        // Stays true when there is nothing to consolidate, for instance without a factory or a
        // temporary directory, so that the rebuilds are still settled below.
        bool consolidating = true;
        if (!containers.isEmpty()) {
            consolidating = runUnlessStopped([&] {
                const bool first = events->eventsGlobal() && !events->eventsGlobal()->isCampaigns();
                if (first)
                    firstConsolidationBegan();
                // Returns once every container has ended; none starts after a stop.
                events->consolidate(containers);
                if (first)
                    firstConsolidationEnded();
            });
        }
        if (!consolidating) {
            if (!tempPath.isEmpty())
                EventsManager::removeTempDirectoryAtPath(tempPath);
            QV_LOG_INFO("Events downloaded after their session closed: kept for the next session");
            // Leaves before the rebuilds are settled and the observers told, so the entries of
            // m_rebuilding stay and their `ended` is not called here.
            return;
        }
        m_beginFirstConsolidation = false;
        for (auto it = containers.constBegin(); it != containers.constEnd(); ++it)
            parentIDs.insert(it.key());
        if (!tempPath.isEmpty())
            EventsManager::removeTempDirectoryAtPath(tempPath);
        consolidated = containers.keys();
    }
    // A rebuild ends with its campaign's consolidation, or with a pull that brought
    // nothing of it.
    for (auto rebuild = m_rebuilding.begin(); rebuild != m_rebuilding.end();) {
        const int pull = pulled.value(rebuild->campaignID);
        // A consolidated campaign ends its rebuild with true whatever the pull says. Otherwise
        // pull 1 ends it with true, 2 with false, and 0 keeps it for a later run.
        if (!consolidated.contains(rebuild->campaignID) && pull == 0) {
            ++rebuild;
            continue;
        }
        if (rebuild->ended)
            rebuild->ended(consolidated.contains(rebuild->campaignID) || pull == 1);
        // erase answers the next entry, which is why the loop header does not advance.
        rebuild = m_rebuilding.erase(rebuild);
    }

    if (!parentIDs.isEmpty()) {
        QStringList ids = parentIDs.values();
        // A QSet has no fixed order; sorting gives observers the same order for the same IDs.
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
