#pragma once

#include "EventsItem.h"
#include "EventsLogContext.h"

#include <QList>
#include <QString>

#include <memory>

class EventsGlobal;

// The items of one parent (a campaign, a list or a blacklist) in one run of the events
// road, and their consolidation into the local stores. Made by the item factory,
// consolidated once on a worker thread, then dropped; never shared between threads.
class EventsContainer
{
public:
    EventsContainer(QString ID, EventsLogContext context)
        : m_ID(std::move(ID))
        , m_context(std::move(context))
    {
    }
    virtual ~EventsContainer() = default;
    EventsContainer(const EventsContainer&) = delete;
    EventsContainer& operator=(const EventsContainer&) = delete;

    // The parent identifier shared by the items.
    const QString& ID() const { return m_ID; }
    // In the order the factory added them.
    QList<std::shared_ptr<EventsItem>>& eventsItems() { return m_eventsItems; }
    const QList<std::shared_ptr<EventsItem>>& eventsItems() const { return m_eventsItems; }
    void addEventsItem(std::shared_ptr<EventsItem> item) { m_eventsItems.append(std::move(item)); }
    const EventsLogContext& context() const { return m_context; }

    // Consolidates every item.
    virtual void consolidate() = 0;

protected:
    // Records each item's server version as its local version in the item table, and
    // logs it under `prefix`.
    void saveItemVersions(EventsGlobal* global, const QString& prefix) const;

private:
    QString m_ID;
    EventsLogContext m_context;
    QList<std::shared_ptr<EventsItem>> m_eventsItems;
};
