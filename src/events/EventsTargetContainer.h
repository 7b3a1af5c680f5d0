#pragma once

#include "EventsContainer.h"

#include <functional>
#include <memory>
#include <optional>

class EmailAddress;
class EventsGlobal;
class EventsObject;
class QElapsedTimer;

// The base of the containers that apply changes to one target of the account, a list or
// a blacklist: the run over its items, and what tells its screen that it changed.
class EventsTargetContainer : public EventsContainer
{
public:
    // `refresh` tells the target's screen that it changed; called from the worker thread
    // (the caller posts it to the GUI thread).
    EventsTargetContainer(QString targetID, QString accountID, std::shared_ptr<EventsGlobal> global,
                          EventsLogContext context, std::function<void()> refresh, QString migrationsBundle);

protected:
    // The log texts of a run (after the "[aid:…-pid:…]" context).
    struct RunTexts
    {
        QString started;
        QString failed;
        // "%1": the item's type.
        QString wrongType;
        // "%1": the seconds taken.
        QString finished;
    };
    // The thread named "<className> <ID>"; `open` (false: `failed` logged and nothing
    // applied); each item given to `consolidateItem`, an item of another type than
    // `itemType` ending the run without saving; then `save`.
    void runOverTarget(const QString& className, qint64 itemType, const RunTexts& texts,
                       const std::function<bool()>& open, const std::function<void(EventsItem&)>& consolidateItem,
                       const std::function<void()>& save);

    // The action of a change event and its address; none (logged) for an event without
    // an action or whose address is not valid ("Events <target> is not valid email").
    static std::optional<int> actionOf(const EventsObject& event, const char* target, EmailAddress* address);

    QString prefix() const { return context().parentPrefix(ID()); }
    static double seconds(const QElapsedTimer& timer);

    QString m_accountID;
    std::shared_ptr<EventsGlobal> m_global;
    std::function<void()> m_refresh;
    QString m_migrationsBundle;
};
