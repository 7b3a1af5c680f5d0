#pragma once

#include <QStringList>

#include <functional>
#include <memory>

class EventsTaskObserver;
struct AccountContext;

// A report's subscription to the account's events task: told on the task's queue, it
// hands the identifiers of the items whose activity changed to the GUI thread without
// the task waiting, for as long as the listener lives.
class ReportEventsListener
{
public:
    using Handler = std::function<void(const QStringList& parentIDs)>;

    // The handlers run on the GUI thread, and never once the listener is gone; the
    // second, when given, at the end of the account's first consolidation.
    ReportEventsListener(std::shared_ptr<const AccountContext> context, Handler handler,
                         std::function<void()> firstConsolidationEnded = {});
    ~ReportEventsListener();
    ReportEventsListener(const ReportEventsListener&) = delete;
    ReportEventsListener& operator=(const ReportEventsListener&) = delete;

    // What the events task is given (tests call it as the task does).
    std::shared_ptr<EventsTaskObserver> observer() const;

private:
    class Observer;
    void observe(bool observe);

    std::shared_ptr<const AccountContext> m_context;
    std::shared_ptr<Observer> m_observer;
};
