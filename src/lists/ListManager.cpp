#include "ListManager.h"

#include "ContactFilter.h"
#include "ListRepository.h"
#include "ListSaveNotices.h"
#include "ListSaveQueue.h"
#include "MetadataFolders.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"

#include <QHash>
#include <QSet>

#include <mutex>

namespace {

struct LockedLists
{
    std::mutex mutex;
    QSet<QString> ids;
};

// Never destroyed: a count settling in the background may still ask it as the process
// ends, after static destructors have run.
LockedLists& lockedLists()
{
    static LockedLists* const instance = new LockedLists;
    return *instance;
}

QVariantMap synchronisationItem(const ListMetadata& list)
{
    return {{QStringLiteral("ItemID"), list.API_ID()},
            {QStringLiteral("ParentID"), list.getID()},
            {QStringLiteral("ServerID"), list.API_ID()},
            {QStringLiteral("Type"), 4}};
}

} // namespace

void ListManager::lockListMetadataID(const QString& listID)
{
    std::lock_guard lock(lockedLists().mutex);
    lockedLists().ids.insert(listID);
}

void ListManager::unlockListMetadataID(const QString& listID)
{
    {
        std::lock_guard lock(lockedLists().mutex);
        lockedLists().ids.remove(listID);
    }
    emit ListSaveNotices::instance().listUnlocked(listID);
}

bool ListManager::islockListMetadataID(const QString& listID)
{
    std::lock_guard lock(lockedLists().mutex);
    return lockedLists().ids.contains(listID);
}

QList<std::shared_ptr<ListMetadata>> ListManager::getAllListMetadataForAccountID(const QString& accountID)
{
    return metadatafolders::loadAllUnder<ListMetadata>(FileSystem::pathForKind(DataKind::Lists, accountID), accountID);
}

std::shared_ptr<ListMetadata> ListManager::getListMetadataWithID(const QString& listID, const QString& forAccountID)
{
    if (listID.isEmpty())
        return nullptr;
    const QString folder = FileSystem::objectFolder(DataKind::Lists, forAccountID, listID);
    if (folder.isEmpty())
        return nullptr;
    return ListMetadata::withPath(FilePath::join(folder, BaseMetadataObject::metadataFileName()), forAccountID);
}

namespace {

// A count settled in the background and a deletion never meet on one list's files: the
// count would open the database of a folder being removed, or write its metadata back
// into it and bring the deleted list back.
std::mutex& listFilesMutex()
{
    // Never destroyed: a count still running as the process ends may hold it.
    static auto* const mutex = new std::mutex;
    return *mutex;
}

} // namespace

std::optional<qint64> ListManager::settleCount(ListMetadata& list)
{
    if (list.getID().isEmpty())
        return std::nullopt;
    std::lock_guard lock(listFilesMutex());
    // The file is read again: the count compared is the one every reader will see, and
    // a list deleted meanwhile is left deleted.
    const auto stored = getListMetadataWithID(list.getID(), list.accountID());
    if (!stored || stored->IsInRecycleBin())
        return std::nullopt;
    const qint64 rows = ListRepository(list.getID(), list.accountID()).countContacts();
    if (rows < 0)
        return std::nullopt;
    if (stored->Count() != rows) {
        stored->setCount(rows);
        Error error;
        if (!stored->saveToMetadataWithError(&error))
            QV_LOG_ERROR("The count of list %1 could not be stored: %2", list.getID(), error);
    }
    list.setCount(rows);
    return rows;
}

std::optional<QVariantList> ListManager::settleFilterCounts(ListMetadata& list)
{
    if (list.getID().isEmpty())
        return std::nullopt;
    std::lock_guard lock(listFilesMutex());
    const auto stored = getListMetadataWithID(list.getID(), list.accountID());
    if (!stored || stored->IsInRecycleBin() || stored->ListFilters().isEmpty())
        return std::nullopt;
    ListRepository repository(list.getID(), list.accountID());
    if (!repository.databaseQueue())
        return std::nullopt;
    const qint64 storedRows = repository.countContacts();
    ListRepository::ContactList rows;
    repository.enumerateContactUsingDictionaryBlock(
        [&rows](const QVariantMap& row) { rows.append(std::make_shared<ListContactEntity>(row)); });
    // A read that failed or was cut short decides nothing: the stored counts stay.
    if (storedRows < 0 || rows.size() != storedRows)
        return std::nullopt;
    QHash<QString, QVariant> counted;
    for (const QVariant& entry :
         ListSaveQueue::filterCounts(repository, list.getID(), rows, repository.allContactFields()))
        counted.insert(entry.toList().value(2).toString(), entry.toList().value(0));
    // Only the counts change here: the filters offered are those the metadata names.
    QVariantList counts = stored->ListFilters();
    for (QVariant& entry : counts) {
        QVariantList values = entry.toList();
        const auto found = counted.constFind(values.value(2).toString());
        if (found == counted.cend() || values.isEmpty())
            continue;
        values[0] = *found;
        entry = values;
    }
    if (stored->ListFilters() != counts) {
        stored->setListFilters(counts);
        Error error;
        if (!stored->saveToMetadataWithError(&error))
            QV_LOG_ERROR("The filter counts of list %1 could not be stored: %2", list.getID(), error);
    }
    list.setListFilters(counts);
    return counts;
}

bool ListManager::deleteList(ListMetadata& list, const QString& forAccountID)
{
    Q_UNUSED(forAccountID)
    std::lock_guard lock(listFilesMutex());
    unlockListMetadataID(list.getID());
    list.setIsInRecycleBin(true);
    // The copy kept in ".Cloud" must say the list is deleted; a failed save is logged by
    // the save, and the deletion goes on.
    const QString file = FilePath::join(list.path(), BaseMetadataObject::metadataFileName());
    if (!list.path().isEmpty())
        list.saveToMetadataFile(file);
    if (metadatafolders::recycle(list))
        return true;
    // The list stays: its file must not say it is deleted.
    list.setIsInRecycleBin(false);
    if (!list.path().isEmpty())
        list.saveToMetadataFile(file);
    return false;
}

QVariantMap ListManager::itemsForPath(const QString& path, const QString& andAccountID)
{
    const auto list =
        ListMetadata::withPath(FilePath::join(path, BaseMetadataObject::metadataFileName()), andAccountID);
    if (!list || list->API_ID().isEmpty())
        return {};
    return {{list->API_ID(), synchronisationItem(*list)}};
}

QVariantMap ListManager::itemsForAccountID(const QString& accountID)
{
    QVariantMap items;
    for (const auto& list : getAllListMetadataForAccountID(accountID)) {
        if (!list->API_ID().isEmpty())
            items.insert(list->API_ID(), synchronisationItem(*list));
    }
    return items;
}

std::shared_ptr<ListContactFieldEntity> ListManager::listContactFieldEntityWithID(
    const QString& fieldID, const QList<std::shared_ptr<ListContactFieldEntity>>& inContactFields)
{
    for (const auto& field : inContactFields) {
        if (field && field->ID().toString() == fieldID)
            return field;
    }
    return nullptr;
}

QSet<const ListContactEntity*> ListManager::applyCriterion(
    const ListFilterCriterionEntity& criterion, const QSet<const ListContactEntity*>& toSet,
    const QList<std::shared_ptr<ListContactFieldEntity>>& withContactFields)
{
    return ContactFilter::applyCriterion(criterion, toSet, withContactFields);
}
