#pragma once

#include "storage/BaseRepository.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

#include <functional>
#include <optional>

// The statements that the global activity maps run on the account's global activity
// database, ActivityGlobal.db in <root>/Events/<account>/Activity. Rows travel as
// dictionaries keyed by column name (null for NULL); every value is bound, never
// written into a statement. Bulk writes run in one transaction and answer whether it
// committed: on false nothing of the call was written.
class EventsGlobalStore : public BaseRepository
{
public:
    using RowBlock = std::function<void(const QVariantMap&)>;

    // The account's database; `migrationsBundle` empty means the application's
    // ":/DB_ActivityGlobal". Without a data root or with an unsafe account identifier
    // the store has no queue and every operation fails.
    explicit EventsGlobalStore(const QString& accountID, const QString& migrationsBundle = QString());

    // <root>/Events/<account>/Activity; null without a data root or for an account
    // identifier that is not one folder name.
    static QString folderForAccount(const QString& accountID);
    // Whether the application carries the schema of the database.
    static bool hasDefaultMigrations();

    // Every row of one of the tables below, in storage order. False when the read failed.
    enum class Table {
        EmailIDs,
        CampaignIDs,
        UrlIDs,
        SendIDs,
        ListIDs,
        ShortListIDsCampaignIDs,
        GeolocationIDs,
        StatCampaignsTotal,
        SplitStat,
        Items
    };
    bool enumerate(Table table, const RowBlock& block);

    bool insertEmailIDsBulk(const QList<QVariantMap>& rows);
    bool insertCampaignIDsBulk(const QList<QVariantMap>& rows);
    // {"CampaignID", "DisplayName"}: the stored name of campaigns already written.
    bool updateCampaignIDsDisplayNameBulk(const QList<QVariantMap>& rows);
    bool insertUrlIDsBulk(const QList<QVariantMap>& rows);
    bool insertSendIDsBulk(const QList<QVariantMap>& rows);
    bool insertListIDsBulk(const QList<QVariantMap>& rows);
    bool insertShortListIDsCampaignIDsBulk(const QList<QVariantMap>& rows);
    bool insertGeolocationIDsBulk(const QList<QVariantMap>& rows);
    bool insertItemsBulk(const QList<QVariantMap>& rows);
    bool insertOrReplaceStatCampaignsTotalBulk(const QList<QVariantMap>& rows);
    bool insertOrReplaceSplitStatBulk(const QList<QVariantMap>& rows);

    // The highest stored number, 0 for an empty table; none when the read failed.
    std::optional<qint64> maxShortCampaignID();
    std::optional<qint64> maxShortSendID();

    // The rows whose column holds one of the values, read in batches of at most 999
    // bound values. False when a read failed.
    bool enumerateEmailIDsWhereEmailIn(const QStringList& emails, const RowBlock& block);
    bool enumerateItemsWhereServerIDIn(const QStringList& serverIDs, const RowBlock& block);

    // "UPDATE Items SET Version=? WHERE ItemID=? AND Type=?"; never inserts.
    bool updateItemVersion(qint64 version, const QString& itemID, qint64 type);

    static constexpr int MaximumBoundValues = 999;

private:
    bool enumerateWhereIn(const QString& table, const QString& column, const QStringList& values,
                          const RowBlock& block);
    std::optional<qint64> maxOf(const QString& sql);
};
