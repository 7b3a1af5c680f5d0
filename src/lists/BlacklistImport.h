#pragma once

#include "EntryTable.h"
#include "core/TaskNotification.h"

#include <QString>

class BlacklistMetadata;
class BlacklistRepository;
class BounceListMetadata;
class BounceListRepository;

// Fills a blacklist or the bounce list from a CSV or text file: the address column is
// found (BlacklistCSVImport), every valid address becomes an entry (EntryTable's merge:
// new, revived or already there) in one transaction, then the live counts are read from
// the database into the metadata, which is saved. The target is marked locked for the
// whole import (BlacklistManager). A file that cannot be read or a failed write leaves
// the entries as they were.
namespace BlacklistImport {

enum class Target
{
    Unsubscribers,
    Complaints
};

// `notices`: the account's task area, where the reading shows its progress.
bool importFileIntoBlacklist(const QString& path, const QString& blacklistID, const QString& accountID, Target target,
                             const TaskNotificationFactory& notices, EntryTable::MergeCounts* counts = nullptr,
                             Error* error = nullptr);
bool importFileIntoBounceList(const QString& path, const QString& accountID, const TaskNotificationFactory& notices,
                              EntryTable::MergeCounts* counts = nullptr, Error* error = nullptr);

// Stores the database's live counts, the account as modifier and now in the metadata,
// and saves it.
bool storeCounts(BlacklistMetadata& metadata, BlacklistRepository& repository, const QString& accountID);
bool storeCounts(BounceListMetadata& metadata, BounceListRepository& repository, const QString& accountID);

} // namespace BlacklistImport
