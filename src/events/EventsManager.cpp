/*
 * Runs the events side of one account: it opens the websocket that feeds the queue, plans
 * reconnections, builds the item factory on demand and consolidates containers on background
 * workers. Events go from the client's callback straight into the queue, while connection reports
 * come back through the delegate methods. m_mutex guards the socket, the closed and pending flags,
 * the watcher, the factory and the refresh functions; m_runningMutex pairs with the condition
 * variable that limits the workers. A thread cannot take either mutex twice, so code called under
 * m_mutex must not come back to a method that locks it.
 */
#include "EventsManager.h"

#include "EventsBlacklistContainer.h"
#include "EventsCampaignContainer.h"
#include "EventsGlobal.h"
#include "EventsItemFactory.h"
#include "EventsListContainer.h"
#include "EventsMetadataWatcher.h"
#include "EventsQueuer.h"
#include "EventsStopSignal.h"

#include "api/APIClient.h"
#include "api/APISocketClientEvents.h"
#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Dispatch.h"
#include "core/FilePath.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

// Shared by all managers of the process, and atomic because it can be set on one thread while
// another plans a reconnection.
std::atomic<long long> reconnectionDelayMs = 30'000;

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Without metadata the facts keep their default values, so a campaign container can still be made
// for a campaign that is not known locally.
EventsCampaignFacts campaignFacts(const QString& campaignID, const QString& accountID)
{
    EventsCampaignFacts facts;
    const std::shared_ptr<CampaignMetadata> metadata = CampaignManager::metadataWithCampaignID(campaignID, accountID);
    if (!metadata)
        return facts;
    facts.isSplit = metadata->SplitMessageKind() != 0;
    facts.unsubscriptionKind = metadata->UnsubscriptionKind().value_or(0);
    facts.displayName = metadata->DisplayName();
    for (const QVariant& blacklist : metadata->Blacklists())
        facts.blacklistIDs.append(blacklist.toString());
    return facts;
}

// At most this many containers consolidate at once.
constexpr qint64 MaximumContainersRunning = 2;

} // namespace

// Members are initialised in the order the header declares them, so m_account must stay declared
// before m_accountID, and both before m_context. The parameter has been moved from by then, which
// is why the later members read m_account.
EventsManager::EventsManager(EventsAccount account)
    : m_account(std::move(account))
    , m_accountID(m_account.accountID)
    , m_context(m_accountID, m_account.loginID)
    , m_eventsQueuer(std::make_shared<EventsQueuer>())
    , m_eventsGlobal(std::make_shared<EventsGlobal>(m_accountID))
    , m_stop(std::make_shared<EventsStopSignal>())
{
}

EventsManager::~EventsManager()
{
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2 - id : %3", QStringLiteral("EventsManager"), onMainThread(),
                   m_accountID);
}

// Counts only for reconnections planned afterwards: a timer already started keeps its delay.
void EventsManager::setReconnectionDelay(std::chrono::milliseconds delay)
{
    reconnectionDelayMs = delay.count();
}

std::shared_ptr<APISocketClientEvents> EventsManager::socketClient() const
{
    std::lock_guard lock(m_mutex);
    return m_socketClient;
}

bool EventsManager::isClosed() const
{
    std::lock_guard lock(m_mutex);
    return m_closed;
}

std::shared_ptr<EventsMetadataWatcher> EventsManager::metadataWatcher() const
{
    std::lock_guard lock(m_mutex);
    return m_metadataWatcher;
}

void EventsManager::start()
{
    // A restart keeps the existing watcher, and with it the changes it has gathered so far.
    if (!metadataWatcher()) {
        std::shared_ptr<EventsMetadataWatcher> watcher = EventsMetadataWatcher::make(m_accountID);
        std::lock_guard lock(m_mutex);
        m_metadataWatcher = std::move(watcher);
    }
    // Holds only a weak reference, so a start still waiting for a worker does not keep a dropped
    // manager alive. The token is asked for at each start, on the worker, so a restart connects
    // with the token of that moment.
    runInBackground([weak = weak_from_this()] {
        const std::shared_ptr<EventsManager> self = weak.lock();
        if (!self || !self->m_account.token)
            return;
        // The callback captures the queue and not the manager: the manager owns the client, and a
        // strong reference back would keep both alive for ever.
        const std::shared_ptr<APISocketClientEvents> client = APISocketClientEvents::make(
            self->m_account.token(), self->m_accountID, self->m_account.loginID,
            [queuer = self->m_eventsQueuer](const QVariantMap& event) { queuer->push(event); });
        client->setDelegate(self);
        std::shared_ptr<APISocketClientEvents> previous;
        {
            std::lock_guard lock(self->m_mutex);
            // Closed while this was on its way: nothing opens.
            if (self->m_closed)
                return;
            // Swapped under the same lock that checked m_closed, so a close() on another thread
            // either prevents the swap or finds the new client in m_socketClient.
            previous = std::exchange(self->m_socketClient, client);
        }
        if (previous) {
            // The delegate goes first: otherwise the old client's closing would reach
            // connectionClose and plan a reconnection, which acts on the current client, not on
            // the old one.
            previous->setDelegate({});
            previous->close();
        }
        client->open();
    });
}

void EventsManager::close()
{
    std::shared_ptr<APISocketClientEvents> client;
    {
        std::lock_guard lock(m_mutex);
        m_closed = true;
        // Copied out so that the client is closed without the lock; a connectionClose reported
        // during that call needs the same mutex. m_closed is already true by then, so such a
        // report plans nothing.
        client = m_socketClient;
    }
    m_stop->raise();
    if (client)
        client->close();
}

void EventsManager::restart()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = false;
    }
    // Both the flag and the signal are reset before start(): its background job gives up when it
    // finds m_closed set, and consolidate() begins no container while the signal is raised.
    m_stop->lower();
    start();
}

void EventsManager::connectionOpen()
{
    // The service hands the account its events from now on: the account is in step with
    // it, whether or not there was anything new to consolidate.
    if (m_account.synchronized)
        m_account.synchronized();
}

void EventsManager::connectionFail()
{
    scheduleReconnection();
}

void EventsManager::connectionClose()
{
    scheduleReconnection();
}

void EventsManager::scheduleReconnection()
{
    std::shared_ptr<APISocketClientEvents> client;
    {
        std::lock_guard lock(m_mutex);
        // A failure is followed by a closing: one reconnection for both.
        if (m_closed || m_reconnectionPending || !m_socketClient)
            return;
        m_reconnectionPending = true;
        client = m_socketClient;
    }
    const std::weak_ptr<EventsManager> weak = weak_from_this();
    // The timer holds weak references only, so a pending reconnection prolongs the life of neither
    // the manager nor the client.
    const std::weak_ptr<APISocketClientEvents> weakClient = client;
    // The reports come on the main thread, whose event loop runs the timer.
    QTimer::singleShot(std::chrono::milliseconds(reconnectionDelayMs.load()), client.get(), [weak, weakClient] {
        const std::shared_ptr<EventsManager> self = weak.lock();
        const std::shared_ptr<APISocketClientEvents> client = weakClient.lock();
        if (!self || !client)
            return;
        {
            std::lock_guard lock(self->m_mutex);
            // Cleared before the m_closed test, so that a reconnection dropped because of a close
            // does not block those planned after a restart.
            self->m_reconnectionPending = false;
            // A reconnection planned before a sign-out must not reopen the socket.
            if (self->m_closed)
                return;
        }
        client->connect();
    });
}

void EventsManager::setScreensRefresh(std::function<void()> lists, std::function<void()> blacklists)
{
    std::lock_guard lock(m_mutex);
    // The wrappers let a worker call the refresh directly: the screen's function itself is handed
    // to the main thread.
    m_listsRefresh = [lists = std::move(lists)] { runOnMainThreadAsync(lists); };
    m_blacklistsRefresh = [blacklists = std::move(blacklists)] { runOnMainThreadAsync(blacklists); };
}

std::shared_ptr<EventsItemFactory> EventsManager::factory()
{
    std::lock_guard lock(m_mutex);
    if (m_factory)
        return m_factory;
    const std::shared_ptr<APIClient> api = m_account.apiClient ? m_account.apiClient() : nullptr;
    // A missing API client is not remembered: m_factory stays null and the next call tries again.
    if (!api)
        return nullptr;
    EventsExchange exchange(api->apiHttpClient(), m_account.loginID, m_account.token ? m_account.token() : QString(),
                            m_accountID);
    m_factory = std::make_shared<EventsItemFactory>(
        m_eventsGlobal, std::move(exchange), m_context, m_stop,
        [weak = weak_from_this()](qint64 type, const QString& parentID) -> std::shared_ptr<EventsContainer> {
            const std::shared_ptr<EventsManager> self = weak.lock();
            return self ? self->makeContainer(type, parentID) : nullptr;
        });
    return m_factory;
}

std::shared_ptr<EventsContainer> EventsManager::makeContainer(qint64 type, const QString& parentID)
{
    // The four send types share one container class, with the parent as the campaign.
    switch (type) {
    case EventsItem::Routing:
    case EventsItem::Send:
    case EventsItem::SplitSend:
    case EventsItem::TestSend:
        return std::make_shared<EventsCampaignContainer>(parentID, m_eventsGlobal, campaignFacts(parentID, m_accountID),
                                                         m_context);
    case EventsItem::List: {
        // setScreensRefresh can replace the refresh function from another thread, hence the lock.
        // It also means that this method must not be called with m_mutex held.
        std::lock_guard lock(m_mutex);
        return std::make_shared<EventsListContainer>(parentID, m_accountID, m_eventsGlobal, m_context, m_listsRefresh);
    }
    case EventsItem::Blacklist: {
        std::lock_guard lock(m_mutex);
        return std::make_shared<EventsBlacklistContainer>(parentID, m_accountID, m_eventsGlobal, m_context,
                                                          m_blacklistsRefresh);
    }
    // Callers must expect null for a type that has no container.
    default:
        return nullptr;
    }
}

void EventsManager::requestDataManually(std::function<void(bool answered)> answered)
{
    const std::shared_ptr<EventsItemFactory> made = factory();
    // Without an API client the caller is told at once, within this call.
    if (!made) {
        if (answered)
            answered(false);
        return;
    }
    made->getAllEventsVersions(
        [queuer = m_eventsQueuer, answered](const QVariantMap& versions) {
            // An empty answer still counts as answered, but puts nothing in the queue. The push
            // comes before the report, so a caller told true finds the versions already queued.
            if (!versions.isEmpty())
                queuer->push(versions);
            if (answered)
                answered(true);
        },
        [answered] {
            if (answered)
                answered(false);
        });
}

void EventsManager::consolidate(const Containers& containers)
{
    m_progress = 0;
    m_count = containers.size();
    bool stopped = false;
    for (const std::shared_ptr<EventsContainer>& container : containers) {
        {
            std::unique_lock lock(m_runningMutex);
            // With three containers, the first two start at once and bring the count to 2; the
            // third waits here until run() lowers it to 1.
            m_runningChanged.wait(lock, [this] { return m_countThreadRunning.load() < MaximumContainersRunning; });
            // The session closes: the containers not begun keep their items' versions, so
            // that the next session downloads them again.
            stopped = m_stop->isRaised();
            if (stopped)
                break;
            // Counted here and not in the worker: a worker that has not started yet would
            // otherwise be missed, letting too many begin and the final wait end too early.
            ++m_countThreadRunning;
        }
        runInBackground([self = shared_from_this(), container] { self->run(container); });
    }
    {
        // Every container has ended before the run goes on (and deletes their files).
        std::unique_lock lock(m_runningMutex);
        m_runningChanged.wait(lock, [this] { return m_countThreadRunning.load() == 0; });
    }
    // Tested after the wait, so the containers already begun have finished and m_progress is their
    // final number. With a stop seen before the third of five, the log says 2 of 5.
    if (stopped) {
        QV_LOG_INFO("[CONSOLIDATION|EVENTSMANAGER] Stopped by the session's end: %1 of %2 containers consolidated",
                    m_progress.load(), m_count.load());
        return;
    }
    if (m_account.synchronized)
        m_account.synchronized();
}

void EventsManager::run(const std::shared_ptr<EventsContainer>& container)
{
    const QString prefix = m_context.parentPrefix(container->ID());
    QV_LOG_DEBUG("%1 Container consolidation started (%2/%3)", prefix, m_progress.load(), m_count.load());
    container->consolidate();
    QV_LOG_DEBUG("%1 Container consolidation finished (%2/%3)", prefix, m_progress.load() + 1, m_count.load());
    {
        // The count changes under the mutex the waiter holds while testing its condition;
        // otherwise the notification could fall between the test and the sleep and be lost.
        std::lock_guard lock(m_runningMutex);
        ++m_progress;
        --m_countThreadRunning;
    }
    m_runningChanged.notify_all();
}

void EventsManager::removeTempDirectoryAtPath(const QString& path)
{
    // A failure is only logged: the caller is not told that the folder remains.
    if (!FilePath::removeFolderTree(path))
        QV_LOG_ERROR("[CONSOLIDATION|EVENTSMANAGER] Unable to remove event file -> %1", path);
}
