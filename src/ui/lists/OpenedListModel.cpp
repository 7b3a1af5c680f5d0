#include "OpenedListModel.h"

#include "core/Dispatch.h"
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
    const QPointer<OpenedListModel> self(this);
    // The model outlives the screen while it waits to be saved: the reading holds what it uses.
    runInBackground([self, repository = m_repository, owner = this] {
        QList<std::shared_ptr<ListContactEntity>> contacts;
        QList<std::shared_ptr<ListContactFieldEntity>> fields;
        if (repository) {
            fields = repository->allContactFields();
            repository->enumerateContactValues([&](ContactValues&& values) {
                contacts.append(std::make_shared<ListContactEntity>(std::move(values)));
            });
        }
        runOnMainThreadAsync([self, owner, contacts = std::move(contacts), fields = std::move(fields)]() mutable {
            if (!self)
                return;
            {
                std::lock_guard lock(owner->m_mutex);
                owner->m_contacts = std::move(contacts);
                owner->m_fields = std::move(fields);
            }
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
    if (row < 0 || row >= m_contacts.size())
        return;
    m_removed.append(m_contacts.takeAt(row));
}

qsizetype OpenedListModel::contactCount() const
{
    std::lock_guard lock(m_mutex);
    return m_contacts.size();
}

QList<std::shared_ptr<ListContactEntity>> OpenedListModel::contacts() const
{
    std::lock_guard lock(m_mutex);
    return m_contacts;
}

void OpenedListModel::setEdits(const QList<std::shared_ptr<ListContactEntity>>& contacts,
                               const QList<std::shared_ptr<ListContactEntity>>& removed)
{
    std::lock_guard lock(m_mutex);
    m_contacts = contacts;
    QSet<const ListContactEntity*> listed;
    listed.reserve(m_removed.size() + removed.size());
    for (const auto& contact : std::as_const(m_removed))
        listed.insert(contact.get());
    for (const auto& contact : removed) {
        if (!listed.contains(contact.get())) {
            listed.insert(contact.get());
            m_removed.append(contact);
        }
    }
}

void OpenedListModel::importEndedAfterLeaving(bool replaced, const QList<std::shared_ptr<ListContactEntity>>& stored,
                                              const QList<std::shared_ptr<ListContactFieldEntity>>& fields)
{
    std::lock_guard lock(m_mutex);
    if (replaced) {
        m_contacts.clear();
        m_removed.clear();
    }
    m_contacts.reserve(m_contacts.size() + stored.size());
    for (const auto& contact : stored) {
        contact->update = contact->isNewContact = false;
        m_contacts.append(contact);
    }
    m_fields = fields;
}

ListSaveData OpenedListModel::contactsDataToSave()
{
    std::lock_guard lock(m_mutex);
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
    if (!success)
        return;
    std::lock_guard lock(m_mutex);
    for (const auto& contact : std::as_const(m_contacts))
        contact->update = contact->isNewContact = false;
    m_removed.clear();
}
