#pragma once

#include "EventsTargetContainer.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

class BlacklistRepository;
class BlacklistUnsubscriberEntity;
class EventsGlobal;

// Applies the unsubscriptions recorded or withdrawn on the service for one blacklist
// (items of type 5): an insert revives or adds the address's unsubscriber row, a delete
// marks it deleted (the row stays). Changes are collapsed per address (lower-cased) in
// event order, each starting from the row pending for the address, else the stored
// one, so an address is written once per run. Then the items' versions are recorded.
class EventsBlacklistContainer : public EventsTargetContainer
{
public:
    EventsBlacklistContainer(QString blacklistID, QString accountID, std::shared_ptr<EventsGlobal> global,
                             EventsLogContext context, std::function<void()> refresh = {},
                             QString migrationsBundle = {});
    ~EventsBlacklistContainer() override;

    void consolidate() override;
    void consolidateItem(EventsItem& item);
    void save();

private:
    void apply(const EventsObject& event);

    std::unique_ptr<BlacklistRepository> m_repository;
    QHash<QString, std::shared_ptr<BlacklistUnsubscriberEntity>> m_unsubscribers;
    QStringList m_order;
};
