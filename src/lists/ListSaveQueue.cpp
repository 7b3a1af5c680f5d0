#include "ListSaveQueue.h"

#include "ContactFilter.h"
#include "ListEntities.h"
#include "ListManager.h"
#include "ListMetadata.h"
#include "ListRepository.h"
#include "core/Log.h"
#include "core/Strings.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QSet>

ListSaveQueue::ListSaveQueue(QString accountID, TaskNotificationFactory notices, QObject* parent)
    : QThread(parent)
    , m_accountID(std::move(accountID))
    , m_notices(std::move(notices))
{
    setObjectName(QStringLiteral("Thread Save List"));
}

ListSaveQueue::~ListSaveQueue()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    wait();
    // Lists still busy when the session ends are left unsaved: their edits stay with them.
    std::lock_guard lock(m_mutex);
    for (const auto& source : std::as_const(m_queue)) {
        if (const auto metadata = source->listMetadata())
            ListManager::unlockListMetadataID(metadata->getID());
    }
}

void ListSaveQueue::saveList(const std::shared_ptr<ListSaveSource>& source)
{
    const auto metadata = source ? source->listMetadata() : nullptr;
    if (!metadata)
        return;
    ListManager::lockListMetadataID(metadata->getID());
    {
        std::lock_guard lock(m_mutex);
        if (!m_queue.contains(source)) {
            m_queue.append(source);
            m_names.insert(source.get(), metadata->DisplayName());
        }
    }
    if (!isRunning())
        start();
    m_changed.notify_all();
    emit savingChanged();
}

bool ListSaveQueue::isSavingList() const
{
    std::lock_guard lock(m_mutex);
    return !m_queue.isEmpty();
}

QStringList ListSaveQueue::savingListNames() const
{
    std::lock_guard lock(m_mutex);
    QStringList names;
    for (const std::shared_ptr<ListSaveSource>& source : m_queue)
        names.append(m_names.value(source.get()));
    return names;
}

void ListSaveQueue::wake()
{
    // Taking the lock orders the wake after a check the thread is making.
    {
        std::lock_guard lock(m_mutex);
    }
    m_changed.notify_all();
}

bool ListSaveQueue::waitUntilSaved(std::chrono::milliseconds limit) const
{
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, limit, [this] { return m_queue.isEmpty(); });
}

void ListSaveQueue::run()
{
    for (;;) {
        std::shared_ptr<ListSaveSource> entry;
        {
            std::unique_lock lock(m_mutex);
            bool toldWaiting = false;
            for (;;) {
                if (m_queue.isEmpty()) {
                    if (m_stopping)
                        return;
                } else {
                    QV_LOG_DEBUG("Saving List...");
                    if (!m_queue.first()->isLock() || m_queue.first()->isUnread())
                        break;
                    if (m_stopping)
                        return;
                    if (!toldWaiting)
                        QV_LOG_DEBUG("Saving List... waiting unlock");
                    toldWaiting = true;
                }
                m_changed.wait(lock);
            }
            entry = m_queue.first();
        }

        QElapsedTimer clock;
        clock.start();
        const bool saved = !entry->isUnread() && savePass(*entry);
        const auto metadata = entry->listMetadata();
        const QString listID = metadata ? metadata->getID() : QString();
        entry->didSave(saved);
        ListManager::unlockListMetadataID(listID);
        {
            std::lock_guard lock(m_mutex);
            m_queue.removeAll(entry);
            m_names.remove(entry.get());
        }
        m_changed.notify_all();
        QV_LOG_DEBUG("Saved List in %1s", QString::number(double(clock.nsecsElapsed()) / 1e9, 'f', 6));
        emit listSaved(listID, saved);
        emit savingChanged();
    }
}

QVariantList ListSaveQueue::filterCounts(ListRepository& repository, const QString& listID,
                                         const QList<std::shared_ptr<ListContactEntity>>& contacts,
                                         const QList<std::shared_ptr<ListContactFieldEntity>>& fields)
{
    QVariantList counts;
    repository.enumerateDisplayNameAndFilterIDFromFilterUsingBlock(
        [&](const QString& filterID, const QString& displayName) {
            counts.append(QVariant(QVariantList{0, displayName, filterID, listID}));
        });
    for (QVariant& entry : counts) {
        QVariantList values = entry.toList();
        // Every criterion counts as the grid and a send read it: one on a field the list
        // does not have selects nobody, never the whole list.
        const ContactFilter::Criteria criteria = repository.filterCriteriaWithFilterID(values.at(2).toString());
        qulonglong count = 0;
        if (!criteria.isEmpty() && !contacts.isEmpty()) {
            const auto selected = ContactFilter::filterContacts(criteria, contacts, fields);
            count = selected ? qulonglong(selected->size()) : 0;
        }
        values[0] = count;
        entry = values;
    }
    return counts;
}

bool ListSaveQueue::savePass(ListSaveSource& source)
{
    const std::shared_ptr<ListMetadata> metadata = source.listMetadata();
    const std::shared_ptr<ListRepository> repository = source.reqList();
    if (!metadata || !repository)
        return false;
    ListSaveData data = source.contactsDataToSave();
    const QString listID = metadata->getID();
    const QString name = metadata->DisplayName();
    QString endText = Strings::text(QStringLiteral("UcListContacts_SavedListContactNotification")).arg(name);

    // Nothing to write (a new empty list, a list only looked at): no transaction and no
    // notice, only the metadata when its counts changed.
    const bool writes = !data.contactsToRemove.isEmpty() ||
                        std::any_of(data.contacts.cbegin(), data.contacts.cend(), [](const auto& contact) {
                            return contact && !contact->isSection && (contact->isNewContact || contact->update);
                        });
    const std::shared_ptr<TaskNotification> notice =
        writes ? newTaskNotification(m_notices) : newTaskNotification(TaskNotificationFactory());
    notice->setName(Strings::text(QStringLiteral("UcListContacts_SavingListContactNotification")).arg(name));
    notice->setKind(1);
    notice->didBegin();

    const float total = float(data.contacts.size() + data.contactsToRemove.size());
    float done = 0;
    int lastPercentage = -1;
    const auto progress = [&] {
        done += 1;
        const int percentage = int(100 * done / total);
        if (percentage != lastPercentage) {
            lastPercentage = percentage;
            notice->didProgress(done / total);
        }
    };

    bool modified = !data.contactsToRemove.isEmpty();
    Error error;
    const bool saved = !writes || repository->saveContacts(
                                      data.contacts,
                                      [&](ListContactEntity& contact) {
                                          progress();
                                          const bool write =
                                              !contact.isSection && (contact.isNewContact || contact.update);
                                          modified = modified || write;
                                          return write;
                                      },
                                      data.contactsToRemove, progress, &error);

    if (!saved) {
        QV_LOG_ERROR("Couldn't insert or replace contacts in list %1, error : %2", listID, error);
        endText = Strings::text(QStringLiteral("UcBlacklistEntries_SavedNotificationError")).arg(name);
        notice->setKind(3);
    } else {
        // The metadata tells of the stored state only: after a failure it stays as it was.
        // The count is the rows': the grid's may differ (rows of an import, sections), and
        // the metadata in memory may already show it while the file still says otherwise.
        const qint64 rows = repository->countContacts();
        const qint64 count = rows >= 0 ? rows : source.countContacts();
        // The filters count the stored rows, as a campaign that takes the list through one
        // of them reads it: the grid's contacts may hold what was not written (sections,
        // values left unsaved).
        QElapsedTimer filterClock;
        filterClock.start();
        QVariantList counts;
        {
            // And the stored columns, as that campaign reads them: the opened list's may
            // lag behind columns an import or the column manager added during the visit,
            // and a criterion on a column it does not know would select nobody.
            const QList<std::shared_ptr<ListContactFieldEntity>> fields = repository->allContactFields();
            ListRepository::ContactList rowsRead;
            repository->enumerateContactUsingDictionaryBlock(
                [&rowsRead](const QVariantMap& row) { rowsRead.append(std::make_shared<ListContactEntity>(row)); });
            counts = filterCounts(*repository, listID, rowsRead, fields);
        }
        QV_LOG_VERBOSE("List filters is updating in %1s",
                       QString::number(double(filterClock.nsecsElapsed()) / 1e9, 'f', 6));
        const auto stored = ListManager::getListMetadataWithID(listID, metadata->accountID());
        const bool storedLags = !stored || stored->Count() != count || stored->ListFilters() != counts;
        if (modified || storedLags || metadata->Count() != count || metadata->ListFilters() != counts) {
            metadata->setCount(count);
            metadata->setListFilters(counts);
            if (modified) {
                metadata->setModificationDate(QDateTime::currentDateTimeUtc());
                metadata->setModificationAuthor_ID(m_accountID);
            }
            Error metadataError;
            if (!metadata->saveToMetadataWithError(&metadataError))
                QV_LOG_ERROR("Couldn't save the metadata of list %1, error : %2", listID, metadataError);
        }
    }
    notice->setName(endText);
    notice->didEndSuccessfully(saved);
    return saved;
}
