#pragma once

#include "EventsTargetContainer.h"

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>

class EventsGlobal;
class ListContactEntity;
class ListContactFieldEntity;
class ListRepository;

// Applies the changes of one contact list made on the service (items of type 4) to the
// list's database and metadata, then records the items' versions.
//
// Changes are collapsed per address (lower-cased) in event order before anything is
// written: an insert or an update starts from the contact already pending for the
// address, else from the stored contact of the same local part and domain (whose
// identifier is kept, so an address is never stored twice), else from a new contact; a
// delete replaces whatever was pending. The address's last change is the one written.
class EventsListContainer : public EventsTargetContainer
{
public:
    EventsListContainer(QString listID, QString accountID, std::shared_ptr<EventsGlobal> global,
                        EventsLogContext context, std::function<void()> refresh = {}, QString migrationsBundle = {});
    ~EventsListContainer() override;

    void consolidate() override;
    // The steps of consolidate (tests).
    void consolidateItem(EventsItem& item);
    void save();

private:
    struct Change;
    void apply(const EventsObject& event);

    std::unique_ptr<ListRepository> m_repository;
    QList<std::shared_ptr<ListContactFieldEntity>> m_fields;
    bool m_fieldsRead = false;
    // By lower-cased address, with the order in which addresses were first met.
    QHash<QString, std::shared_ptr<Change>> m_changes;
    QStringList m_order;
};
