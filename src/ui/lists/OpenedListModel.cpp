/*
 * Keeps one list's contacts and edits from the reading to the save. load() reads on a worker and
 * hands the result over on the main thread; edits then go to the attached grid or, without one,
 * straight into the lists here. When the list is left, setEdits() only parks the grids' lists in
 * m_left, and the next method that needs the real lists merges them. contactsDataToSave() gives
 * the result to the save and didSave() clears the marks. m_mutex guards the contacts, the
 * removals, the fields and m_left.
 */
#include "OpenedListModel.h"

#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/StorageFailure.h"
#include "lists/ListEntities.h"
#include "lists/ListRepository.h"
#include "ui/lists/ListsListTableModel.h"

#include <QPointer>
#include <QSet>

OpenedListModel::OpenedListModel(std::shared_ptr<ListMetadata> list, std::shared_ptr<ListRepository> repository)
    : m_list(std::move(list))
    , m_repository(std::move(repository))
{
}

void OpenedListModel::load()
{
    // The worker uses its own copy of the repository pointer, not the model. `owner` is used only
    // on the main thread, after `self` has shown that the model still exists.
    const QPointer<OpenedListModel> self(this);
    // The model outlives the screen while it waits to be saved: the reading holds what it uses.
    runInBackground([self, repository = m_repository, owner = this] {
        QList<std::shared_ptr<ListContactEntity>> contacts;
        QList<std::shared_ptr<ListContactFieldEntity>> fields;
        bool read = false;
        if (repository) {
            fields = repository->allContactFields();
            read = repository->enumerateContactValues([&](ContactValues&& values) {
                contacts.append(std::make_shared<ListContactEntity>(std::move(values)));
            });
        }
        QString cause;
        // A null repository ends here too, with a default Error and an empty path. Contacts read
        // before a failure are dropped, so that a partial list does not pass for the whole one.
        if (!read) {
            const Error error = repository ? repository->openError() : Error();
            QV_LOG_ERROR("[OpenedListModel] The contacts of list %1 could not be read: %2",
                         repository ? repository->ID() : QString(), error);
            contacts.clear();
            // The disk and the folder are looked at here, off the main thread.
            cause = StorageFailure::text(error, repository ? repository->databasePath() : QString());
        }
        runOnMainThreadAsync(
            [self, owner, read, cause, contacts = std::move(contacts), fields = std::move(fields)]() mutable {
                if (!self)
                    return;
                // m_loaded stays false on this path, so isLock() remains true; the queue is woken
                // because isUnread() has changed.
                if (!read) {
                    owner->m_loadFailed = true;
                    owner->m_loadFailureCause = cause;
                    if (const auto queue = owner->m_queue.lock())
                        queue->wake();
                    emit owner->loadFailed();
                    return;
                }
                {
                    std::lock_guard lock(owner->m_mutex);
                    owner->m_contacts = std::move(contacts);
                    owner->m_fields = std::move(fields);
                }
                // Set only once the contacts are in place: isLock() can turn false with it, and a
                // save that starts then must find them. For the same reason the queue is woken
                // afterwards.
                owner->m_loaded = true;
                if (const auto queue = owner->m_queue.lock())
                    queue->wake();
                emit owner->loaded();
            });
    });
}

void OpenedListModel::setImporting(bool importing)
{
    m_importing = importing;
    if (!importing) {
        if (const auto queue = m_queue.lock())
            queue->wake();
    }
}

void OpenedListModel::attachGrid(ListsListTableModel* grid)
{
    // Held as a QPointer: once the grid is destroyed it reads as null, and the edits go to the
    // lists here again.
    m_grid = grid;
}

void OpenedListModel::addContact(const QVariantMap& values)
{
    auto contact = std::make_shared<ListContactEntity>();
    for (auto it = values.begin(); it != values.end(); ++it)
        contact->setObject(it.value(), it.key());
    if (m_grid) {
        m_grid->addContacts({contact});
        return;
    }
    std::lock_guard lock(m_mutex);
    // Merging comes first because it replaces m_contacts as a whole: a contact appended before it
    // would be lost.
    mergeLeftGrids();
    m_contacts.append(contact);
}

void OpenedListModel::updateContact(qsizetype row, const QString& key, const QVariant& value)
{
    if (m_grid) {
        const auto contact = m_grid->tableAllContent().value(row);
        if (contact) {
            contact->setObject(value, key);
            contact->update = true;
        }
        return;
    }
    std::lock_guard lock(m_mutex);
    mergeLeftGrids();
    if (row < 0 || row >= m_contacts.size())
        return;
    m_contacts.at(row)->setObject(value, key);
    m_contacts.at(row)->update = true;
}

void OpenedListModel::removeContact(qsizetype row)
{
    if (m_grid) {
        m_grid->deleteContact(m_grid->tableAllContent().value(row));
        return;
    }
    std::lock_guard lock(m_mutex);
    mergeLeftGrids();
    if (row < 0 || row >= m_contacts.size())
        return;
    m_removed.append(m_contacts.takeAt(row));
}

qsizetype OpenedListModel::contactCount() const
{
    std::lock_guard lock(m_mutex);
    // Counted without merging, so that asking for a count does not run `pending`. 100 contacts, 5
    // kept and 2 stored give 107, the size m_contacts has after the merge unless `pending` changes
    // the lists.
    if (m_left)
        return m_left->contacts.size() + m_left->keptSetAside.size() + m_left->stored.size();
    return m_contacts.size();
}

QList<std::shared_ptr<ListContactEntity>> OpenedListModel::contacts()
{
    std::lock_guard lock(m_mutex);
    mergeLeftGrids();
    return m_contacts;
}

void OpenedListModel::setEdits(const Contacts& contacts, const Contacts& removed, const Contacts& keptSetAside,
                               PendingEdits pending)
{
    std::lock_guard lock(m_mutex);
    // Lists parked by an earlier call are merged first, or their removals would be lost when
    // m_left is overwritten.
    mergeLeftGrids();
    m_left = LeftGrids{contacts, removed, keptSetAside, {}, std::move(pending)};
}

// `pending` also runs with m_mutex held, so it must not call a method here that locks it: the
// mutex is not recursive. It has to run before the sets are built, since it may change the lists
// they come from.
void OpenedListModel::mergeLeftGrids()
{
    if (!m_left)
        return;
    LeftGrids left = std::move(*m_left);
    m_left.reset();
    if (left.pending)
        left.pending(left.contacts, left.removed, left.keptSetAside);
    // Sets, not list look-ups: a list left after an analysis may set aside hundreds of
    // thousands of its contacts.
    QSet<const ListContactEntity*> kept;
    kept.reserve(left.keptSetAside.size());
    for (const auto& contact : std::as_const(left.keptSetAside))
        kept.insert(contact.get());
    QSet<const ListContactEntity*> listed;
    listed.reserve(m_removed.size() + left.removed.size());
    for (const auto& contact : std::as_const(m_removed))
        listed.insert(contact.get());
    for (const auto& contact : std::as_const(left.removed)) {
        // Contacts are compared by pointer. With A already in m_removed, A, B and C left as
        // removed and C kept, only B is added: A would be listed twice, and C goes back into the
        // list.
        if (!kept.contains(contact.get()) && !listed.contains(contact.get())) {
            listed.insert(contact.get());
            m_removed.append(contact);
        }
    }
    m_contacts = std::move(left.contacts);
    m_contacts.reserve(m_contacts.size() + left.keptSetAside.size() + left.stored.size());
    // Copies: the grid that shows the originals may still paint them.
    for (const auto& contact : std::as_const(left.keptSetAside)) {
        auto back = std::make_shared<ListContactEntity>(*contact);
        back->setObject(int(ListContactEntity::Included), ListContactEntity::kState());
        m_contacts.append(std::move(back));
    }
    m_contacts.append(left.stored);
}

void OpenedListModel::importEndedAfterLeaving(bool replaced, const QList<std::shared_ptr<ListContactEntity>>& stored,
                                              const QList<std::shared_ptr<ListContactFieldEntity>>& fields)
{
    std::lock_guard lock(m_mutex);
    if (replaced) {
        m_left.reset();
        m_contacts.clear();
        m_removed.clear();
    }
    for (const auto& contact : stored)
        contact->update = contact->isNewContact = false;
    // While the grids' lists are parked, the stored contacts wait with them, since the merge would
    // overwrite them in m_contacts. After a replacement m_left is empty and they go straight in.
    if (m_left) {
        m_left->stored.append(stored);
    } else {
        m_contacts.append(stored);
    }
    m_fields = fields;
}

ListSaveData OpenedListModel::contactsDataToSave()
{
    std::lock_guard lock(m_mutex);
    mergeLeftGrids();
    return {m_contacts, m_removed};
}

QList<std::shared_ptr<ListContactFieldEntity>> OpenedListModel::contactFields() const
{
    std::lock_guard lock(m_mutex);
    return m_fields;
}

qint64 OpenedListModel::countContacts() const
{
    return contactCount();
}

void OpenedListModel::didSave(bool success)
{
    // After a failed save the marks and the removals stay, so that the next save still has them.
    if (!success)
        return;
    std::lock_guard lock(m_mutex);
    for (const auto& contact : std::as_const(m_contacts))
        contact->update = contact->isNewContact = false;
    m_removed.clear();
}
