#pragma once

#include "BlacklistMetadata.h"

#include <QList>
#include <QVariantMap>

#include <memory>

// Operations on an account's blacklists as a whole: listing them (making the default
// blacklist when there is none), loading one, deleting one, their synchronisation items,
// and the process-wide set of blacklists being saved or imported (the bounce list under
// the empty identifier). The set only marks: nobody waits on it.
class BlacklistManager
{
public:
    BlacklistManager() = delete;

    static void lockBlacklistMetadataID(const QString& blacklistID);
    static void unlockBlacklistMetadataID(const QString& blacklistID);
    static bool islockBlacklistMetadataID(const QString& blacklistID);

    // Every blacklist in folder walk order; the default blacklist, made and written,
    // when the account has none.
    static QList<std::shared_ptr<BlacklistMetadata>> getAllBlacklistMetadataForAccountID(const QString& accountID);
    // The same as their metadata stores them, their databases left unread (a count may
    // lag a stopped run): their names, for a screen that lists them on the GUI thread.
    static QList<std::shared_ptr<BlacklistMetadata>> storedBlacklistMetadataForAccountID(const QString& accountID);
    static bool isOneBlacklistForAccountID(const QString& accountID);
    static std::shared_ptr<BlacklistMetadata> getBlacklistMetadataWithID(const QString& blacklistID,
                                                                         const QString& forAccountID);
    // The account's bounce list (made and written when it has none), its count taken
    // from its database when the two disagree.
    static std::shared_ptr<BounceListMetadata> getBounceListMetadata(const QString& accountID);
    // Unlocks it, saves it with IsInRecycleBin set, keeps a copy of its metadata in
    // ".Cloud" and removes its folder; answers whether the folder is gone.
    static bool deleteBlacklist(BlacklistMetadata& blacklist, const QString& forAccountID);

    // API_ID to {"ItemID", "ParentID", "ServerID", "Type" 5}; empty without API_ID.
    static QVariantMap itemsForPath(const QString& path, const QString& forAccountID);
    // The same for every blacklist; each item also holds its metadata under "Metadata"
    // (a std::shared_ptr<BlacklistMetadata>).
    static QVariantMap itemsForAccountID(const QString& accountID);
};

Q_DECLARE_METATYPE(std::shared_ptr<BlacklistMetadata>)
