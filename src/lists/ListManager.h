#pragma once

#include "ListContactEntity.h"
#include "ListEntities.h"
#include "ListMetadata.h"

#include <QSet>

#include <QList>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>

// Operations on an account's lists as a whole: listing them from disk, opening one
// list's metadata, deleting a list, the process-wide set of lists queued for saving
// (guarded by one mutex; nobody waits on it: screens test the mark) and the
// synchronisation items of lists. Callable from any thread.
class ListManager
{
public:
    ListManager() = delete;

    static void lockListMetadataID(const QString& listID);
    // Also told to ListSaveNotices, once the list is let go.
    static void unlockListMetadataID(const QString& listID);
    static bool islockListMetadataID(const QString& listID);

    // Every list of the account, in folder walk order, from the ".metadata" files alone.
    static QList<std::shared_ptr<ListMetadata>> getAllListMetadataForAccountID(const QString& accountID);
    static std::shared_ptr<ListMetadata> getListMetadataWithID(const QString& listID, const QString& forAccountID);
    // The number of contacts the list's own rows hold; none when they cannot be read. When
    // the stored metadata says another number (an import or a save that ended before its
    // metadata was written, a quit in between), the list's metadata file is corrected,
    // and `list` with it. Reads the database: call it off the GUI thread.
    static std::optional<qint64> settleCount(ListMetadata& list);
    // The same for the counts of the list's saved filters: counted on the stored rows with
    // the stored columns, as a campaign that takes the list through a filter reads them;
    // a metadata file that says otherwise (a count written from columns the list did not
    // know yet) is corrected, and `list` with it. None for a list without filters, in the
    // recycle bin or whose database cannot be read. Off the GUI thread.
    static std::optional<QVariantList> settleFilterCounts(ListMetadata& list);
    // Unlocks the list, saves it with IsInRecycleBin set, keeps a copy of its metadata in
    // ".Cloud" and removes its folder (only once the copy is made). Answers whether the
    // folder is gone.
    static bool deleteList(ListMetadata& list, const QString& forAccountID);

    // API_ID to the list's synchronisation item ("ItemID", "ParentID", "ServerID",
    // "Type" 4); empty when the folder has no metadata or no API_ID.
    static QVariantMap itemsForPath(const QString& path, const QString& andAccountID);
    static QVariantMap itemsForAccountID(const QString& accountID);

    // The first field whose ID equals the text exactly; null when none.
    static std::shared_ptr<ListContactFieldEntity> listContactFieldEntityWithID(
        const QString& fieldID, const QList<std::shared_ptr<ListContactFieldEntity>>& inContactFields);

    // The filter engine on one criterion (ContactFilter).
    static QSet<const ListContactEntity*> applyCriterion(
        const ListFilterCriterionEntity& criterion, const QSet<const ListContactEntity*>& toSet,
        const QList<std::shared_ptr<ListContactFieldEntity>>& withContactFields);
};
