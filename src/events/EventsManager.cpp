#include "EventsManager.h"

#include "EventsGlobal.h"
#include "EventsQueuer.h"

#include "api/APISocketClientEvents.h"
#include "account/StoreManager.h"
#include "core/Dispatch.h"
#include "core/Log.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

std::atomic<long long> reconnectionDelayMs = 30'000;

bool onMainThread()
{
    const QCoreApplication* app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

} // namespace

EventsManager::EventsManager(const std::shared_ptr<StoreManager>& storeManager)
    : m_storeManager(storeManager)
    , m_accountID(storeManager ? storeManager->accountId() : QString())
    , m_eventsQueuer(std::make_shared<EventsQueuer>())
    , m_eventsGlobal(std::make_shared<EventsGlobal>(m_accountID))
{
}

EventsManager::~EventsManager()
{
    QV_LOG_VERBOSE("[%1|DEALLOC] Main Thread : %2 - id : %3", QStringLiteral("EventsManager"), onMainThread(),
                   m_accountID);
}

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

void EventsManager::start()
{
    runInBackground([weak = weak_from_this()] {
        const std::shared_ptr<EventsManager> self = weak.lock();
        const std::shared_ptr<StoreManager> storeManager = self ? self->m_storeManager.lock() : nullptr;
        if (!storeManager)
            return;
        const Store& store = storeManager->store();
        const std::shared_ptr<APISocketClientEvents> client = APISocketClientEvents::make(
            store.login.token.value_or(QString()), self->m_accountID, store.login.uid,
            [queuer = self->m_eventsQueuer](const QVariantMap& event) { queuer->push(event); });
        client->setDelegate(self);
        std::shared_ptr<APISocketClientEvents> previous;
        {
            std::lock_guard lock(self->m_mutex);
            // Closed while this was on its way: nothing opens.
            if (self->m_closed)
                return;
            previous = std::exchange(self->m_socketClient, client);
        }
        if (previous) {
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
        client = m_socketClient;
    }
    if (client)
        client->close();
}

void EventsManager::restart()
{
    {
        std::lock_guard lock(m_mutex);
        m_closed = false;
    }
    start();
}

void EventsManager::connectionOpen() {}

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
    const std::weak_ptr<APISocketClientEvents> weakClient = client;
    // The reports come on the main thread, whose event loop runs the timer.
    QTimer::singleShot(std::chrono::milliseconds(reconnectionDelayMs.load()), client.get(), [weak, weakClient] {
        const std::shared_ptr<EventsManager> self = weak.lock();
        const std::shared_ptr<APISocketClientEvents> client = weakClient.lock();
        if (!self || !client)
            return;
        {
            std::lock_guard lock(self->m_mutex);
            self->m_reconnectionPending = false;
            // A reconnection planned before a sign-out must not reopen the socket.
            if (self->m_closed)
                return;
        }
        client->connect();
    });
}
