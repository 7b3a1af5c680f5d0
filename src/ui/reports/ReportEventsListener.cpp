/*
 * Subscribes an observer to the account's events tasks and passes their calls on to the GUI
 * thread. The observer is shared with the tasks and may outlive the listener, so each posted call
 * carries a guard that is null once the listener is destroyed.
 */
#include "ReportEventsListener.h"

#include "core/Dispatch.h"
#include "events/EventsTask.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "session/TaskManager.h"

#include <QObject>
#include <QPointer>

// Lives as long as the task holds it; the guard tells whether its listener still does.
class ReportEventsListener::Observer : public EventsTaskObserver
{
public:
    Observer(Handler handler, std::function<void()> ended)
        : m_guard(new QObject)
        , m_handler(std::move(handler))
        , m_ended(std::move(ended))
    {
    }
    ~Observer() override { delete m_guard.data(); }

    void newEventsWithParentIDs(const QStringList& parentIDs) override
    {
        // Guard, handler and identifiers are captured by value, so the posted call does not need
        // the observer to be alive; the guard is tested when the call runs, not when it is posted.
        runOnMainThreadAsync([guard = m_guard, handler = m_handler, parentIDs] {
            if (guard && handler)
                handler(parentIDs);
        });
    }
    void firstConsolidationEnded() override
    {
        if (!m_ended)
            return;
        runOnMainThreadAsync([guard = m_guard, ended = m_ended] {
            if (guard)
                ended();
        });
    }
    // Deleting the guard clears each QPointer copy, including those in calls already posted; the
    // destructor's later delete then acts on null, which does nothing.
    void stop() { delete m_guard.data(); }

private:
    QPointer<QObject> m_guard;
    Handler m_handler;
    std::function<void()> m_ended;
};

ReportEventsListener::ReportEventsListener(std::shared_ptr<const AccountContext> context, Handler handler,
                                           std::function<void()> firstConsolidationEnded)
    : m_context(std::move(context))
    , m_observer(std::make_shared<Observer>(std::move(handler), std::move(firstConsolidationEnded)))
{
    observe(true);
}

ReportEventsListener::~ReportEventsListener()
{
    // Unsubscribing comes first to end new calls, then stop() silences those still waiting.
    observe(false);
    m_observer->stop();
}

std::shared_ptr<EventsTaskObserver> ReportEventsListener::observer() const
{
    return m_observer;
}

void ReportEventsListener::observe(bool observe)
{
    const std::shared_ptr<TaskManager> tasks =
        m_context && m_context->storeManager ? m_context->storeManager->taskManager() : nullptr;
    // Without a context, store manager or task manager there is nothing to subscribe to, and the
    // listener stays silent.
    if (!tasks)
        return;
    for (const auto& task : tasks->tasks()) {
        if (const auto events = std::dynamic_pointer_cast<EventsTask>(task)) {
            if (observe)
                events->addObserver(m_observer);
            else
                events->removeObserver(m_observer.get());
        }
    }
}
