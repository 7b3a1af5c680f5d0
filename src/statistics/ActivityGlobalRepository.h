#pragma once

#include "ActivityGlobalEntities.h"
#include "ActivityRepositoryTables.h"
#include "storage/BaseRepository.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The account's global activity database, ActivityGlobal.db in
// <data root>/Events/<account>/Activity: the maps of the service's long identifiers to
// short numbers, the campaigns' totals and split figures, the items the events
// synchronisation follows and the saved report filters. Schema: DB_ActivityGlobal.
//
// Every value from outside (identifiers, addresses, city names, dates) is bound, never
// written into a statement; WHERE, order and selection texts are written by callers.
// Bulk writes run in one transaction, roll back at the first failing row and answer
// whether they were stored, so that a writer can keep its rows for another try.
// Blocks run while the query holds the database: they must not call this repository.
class ActivityGlobalRepository : public BaseRepository
{
public:
    template <typename Row> using RowBlock = ActivityRowBlock<Row>;
    using Rows = QList<QVariantMap>;

    // Creates the activity folder with its missing parents. `migrationsBundle` empty
    // means the compiled-in ":/DB_ActivityGlobal".
    explicit ActivityGlobalRepository(const QString& accountID, const QString& migrationsBundle = QString());

    // <data root>/Events/<account>/Activity, created when missing; null without a data
    // root, for an unsafe account identifier or when it cannot be created.
    static QString activityFolder(const QString& accountID);
    // The folder of one campaign's activity database in it; null for an unsafe
    // campaign identifier.
    static QString campaignActivityFolder(const QString& accountID, const QString& campaignID);

    QString ID() const override { return accountID(); }
    QString _databaseName() const override { return QStringLiteral("ActivityGlobal"); }

    QV_ACTIVITY_TABLE(CampaignIDs, campaignIDsByPK, ActivityGlobalCampaignIDsEntity)
    QV_ACTIVITY_TABLE(SendIDs, sendIDsByPK, ActivityGlobalSendIDsEntity)
    QV_ACTIVITY_TABLE(ListIDs, listIDsByPK, ActivityGlobalListIDsEntity)
    QV_ACTIVITY_DELETE_BULK(ListIDs, ActivityGlobalListIDsEntity)
    QV_ACTIVITY_TABLE(EmailIDs, EmailIDsByPK, ActivityGlobalEmailIDsEntity)
    QV_ACTIVITY_DELETE_BULK(EmailIDs, ActivityGlobalEmailIDsEntity)
    QV_ACTIVITY_TABLE(LinkIDs, linkIDsByPK, ActivityGlobalLinkIDsEntity)
    QV_ACTIVITY_DELETE_BULK(LinkIDs, ActivityGlobalLinkIDsEntity)
    QV_ACTIVITY_TABLE(GeolocationIDs, geolocationIDsByPK, ActivityGlobalGeolocationIDsEntity)
    QV_ACTIVITY_DELETE_BULK(GeolocationIDs, ActivityGlobalGeolocationIDsEntity)
    QV_ACTIVITY_TABLE(StatCampaignsTotal, statCampaignsTotalByPK, ActivityGlobalStatCampaignsTotalEntity)
    QV_ACTIVITY_TABLE(SplitStat, splitStatByPK, ActivityGlobalSplitStatEntity)
    bool insertSplitStatBulk(const QList<std::shared_ptr<ActivityGlobalSplitStatEntity>>& rows)
    {
        return insertBulkBaseObject(rows);
    }
    QV_ACTIVITY_TABLE(FilterStat, filterStatByPK, ActivityGlobalFilterStatEntity)
    QV_ACTIVITY_TABLE(FilterStatCriterion, filterStatCriterionByPK, ActivityGlobalFilterStatCriterionEntity)

    // --- Bulk statements: one map of named parameters per row -----------------------------
    bool insertCampaignIDsBulk(const Rows& rows);
    bool deleteCampaignIDsBulk(const Rows& rows); // ShortCampaignID
    bool insertSendIDsBulk(const Rows& rows);
    bool deleteSendIDsBulk(const Rows& rows); // ShortSendID
    bool deleteSendIDsWithShortCampaignIDsBulk(const Rows& rows); // ShortCampaignID
    bool insertListIDsBulk(const Rows& rows);
    bool insertEmailIDsBulk(const Rows& rows);
    bool insertUrlIDsBulk(const Rows& rows);
    bool insertLinkIDsBulk(const Rows& rows);
    // Longitude and Latitude bound as REAL, City as text.
    bool insertGeolocationIDsBulk(const Rows& rows);
    bool insertShortListIDsCampaignIDsBulk(const Rows& rows);
    bool deleteShortListIDsCampaignIDsBulk(const Rows& rows); // CampaignID
    // Insert or replace by (ItemID, Type): a replaced row's Version starts again at 0.
    bool insertItemsBulk(const Rows& rows);
    bool deleteItemsBulk(const Rows& rows); // ServerID
    bool deleteItemsWithParentIDsBulk(const Rows& rows); // ParentID
    bool insertOrReplaceStatCampaignsTotalBulk(const Rows& rows);
    bool deleteStatCampaignsTotalBulk(const Rows& rows); // ShortCampaignID
    bool insertOrReplaceSplitStatBulk(const Rows& rows);
    bool deleteSplitStatBulk(const Rows& rows); // CampaignID

    // --- Campaigns ------------------------------------------------------------------------
    // 0 for an empty table.
    qint64 maxShortCampaignID();
    qint64 newShortCampaignID();
    qint64 countCampaignIDs();
    std::optional<qint64> shortCampaignIDWithCampaignID(const QString& campaignID);
    QString campaignIDWithShortCampaignID(qint64 shortCampaignID);
    QString displayNameWithShortCampaignID(qint64 shortCampaignID);
    QString displayNameWithCampaignID(const QString& campaignID);
    // Identifier → name; identifiers without a row are left out.
    QHash<QString, QString> campaignDisplayNameForIDfromCampaignIDs(const QStringList& campaignIDs);
    // The campaign's first row joined with its totals; empty when none.
    QVariantMap campaignForCampaignID(const QString& campaignID);
    QStringList campaignIDsWithFilter(const QString& filter);
    // {"CampaignID", "DisplayName"}: the stored name of a campaign already written.
    bool updateCampaignIDsDisplayNameBulk(const Rows& rows);
    QHash<qint64, QString> campaignIDsForShortCampaignIDsDictionary();
    void enumerateCampaignIDsUsingBlock(const DictionaryBlock& block);
    // In statements of at most 999 numbers each, in the collection's order.
    void enumerateCampaignIDsWhereShortCampaignIDs(const QList<qint64>& shortCampaignIDs, const DictionaryBlock& block);

    // --- Sends ----------------------------------------------------------------------------
    qint64 maxShortSendID();
    qint64 newShortSendID();
    std::optional<qint64> shortSendIDWithSendID(const QString& sendID);
    QString sendIDWithShortSendID(qint64 shortSendID);
    // {ShortSendID: text} per send of the campaign, ready for deleteSendIDsBulk.
    Rows shortSendIDsWithCampaignID(qint64 shortCampaignID);
    // ShortSendID → Kind (null when the row has none).
    QHash<qint64, QVariant> kindForShortSendIDsDictionary();
    void enumerateSendIDsUsingBlock(const DictionaryBlock& block);

    // --- Lists ----------------------------------------------------------------------------
    qint64 newShortListID();
    std::optional<qint64> shortListIDForListID(const QString& listID);
    QStringList campaignIDsForShortListID(qint64 shortListID);
    // Nothing when the list was never mapped.
    std::optional<QStringList> campaignIDsForListID(const QString& listID);
    void enumerateListIDsUsingBlock(const DictionaryBlock& block);
    void enumerateListIDsWithSelection(const QString& selection, const DictionaryBlock& block);
    void enumerateShortListIDsCampaignIDsUsingBlock(const DictionaryBlock& block);

    // --- E-mail addresses (stored in lower case) -------------------------------------------
    qint64 newEmailID();
    std::optional<qint64> emailIDforEmail(const QString& email);
    QString emailforEmailID(qint64 emailID);
    // Number → address, in statements of at most 999 numbers each.
    QHash<qint64, QString> emailsForEmailIDs(const QList<qint64>& emailIDs);
    // The same without a map: each known number with its address, in ascending number
    // order. Runs of near numbers are read as ranges (a report's addresses are mostly
    // most of the account's). False when a query failed.
    bool readEmailsForEmailIDs(QList<qint64> emailIDs, const std::function<void(qint64 emailID, QString email)>& block);
    void enumerateEmailIDsUsingBlock(const DictionaryBlock& block);
    // The rows {"EmailID", "Email"} of the addresses (in lower case), read in batches of
    // at most 999; unknown addresses give no call.
    void enumerateEmailIDsWhereEmailIn(const QStringList& emails, const DictionaryBlock& block);
    // Every (EmailID, Email) without building a map per row: the table may hold
    // millions of rows. False when the query failed.
    bool readEmailIDs(const std::function<void(qint64 emailID, const QString& email)>& block);

    // --- URLs -----------------------------------------------------------------------------
    std::optional<qint64> kindForUrlID(qint64 urlID);
    // The row's columns; empty when none.
    QVariantMap urlIDsWithUrlID(qint64 urlID);
    void enumerateUrlIDsUsingBlock(const DictionaryBlock& block);
    void enumerateUrlIDsWithSelection(const QString& selection, const DictionaryBlock& block);

    // --- Links and places -----------------------------------------------------------------
    qint64 newShortLinkID();
    std::optional<qint64> shortLinkIDForLinkID(const QString& linkID);
    void enumerateLinkIDsUsingBlock(const DictionaryBlock& block);
    qint64 newShortGeolocationID();
    // The place whose stored coordinates equal these (bound as REAL) and whose city
    // is this text (bound).
    std::optional<qint64> shortGeolocationIDforLatitude(double latitude, double longitude, const QString& city);
    void enumerateGeolocationIDsUsingBlock(const DictionaryBlock& block);

    // --- Items ----------------------------------------------------------------------------
    void enumerateItemsUsingDictionaryBlock(const DictionaryBlock& block);
    // The rows of the items whose ServerID is one of these, in batches of at most 999.
    void enumerateItemsWhereServerIDIn(const QStringList& serverIDs, const DictionaryBlock& block);
    // "UPDATE Items SET Version=? WHERE ItemID=? AND Type=?": never inserts.
    bool saveItemWithVersion(qint64 version, const QString& itemID, qint64 type);
    QDateTime lastUpdateFromItemsInfo();
    bool refreshLastUpdateInItemsInfo(const QDateTime& date);

    // --- Totals and split figures ---------------------------------------------------------
    // Nothing when the number is missing or no row of that Test kind exists.
    std::optional<qint64> recipientCountWithShortCampaignID(std::optional<qint64> shortCampaignID, bool isTest);
    QDateTime sentDateWithShortCampaignID(qint64 shortCampaignID);
    // The up to 10 campaigns with any activity, newest SentDate first (a campaign once
    // per name row); lastCampaign the first of them or an empty map.
    QVariantMap lastCampaign();
    Rows lastCampaigns();
    // Both ends included; CampaignID → its last row read.
    QHash<QString, QVariantMap> campaignIDsFromStatCampaignsTotalWhereSentDateBetween(const QDateTime& from,
                                                                                      const QDateTime& to);
    // Every row, real and test, newest first; both ends included.
    void enumerateStatCampaignsTotalWhereSentDateBetweenDate(const QDateTime& from, const QDateTime& to,
                                                             const DictionaryBlock& block);
    void enumerateStatCampaignsTotalUsingBlock(const DictionaryBlock& block);
    // The earliest SentDate; invalid when the table is empty or a row has none.
    QDateTime firstCampaignDate();
    Rows splitStatWhereCampaignId(const QString& campaignID, const QString& sendIDInSendA, const QString& sendB);
    void enumerateSplitStatUsingBlock(const DictionaryBlock& block);

    // --- Saved report filters -------------------------------------------------------------
    QList<std::shared_ptr<ActivityGlobalFilterStatEntity>> allFilterStatUsingBlock(
        const RowBlock<ActivityGlobalFilterStatEntity>& block = {});
    // Gives a row without ID a fresh one first.
    bool insertOrReplaceFilterStat(ActivityGlobalFilterStatEntity& filter);
    void enumerateFilterStatCriterionWithFilter(const QString& filter,
                                                const RowBlock<ActivityGlobalFilterStatCriterionEntity>& block);
    // The criteria of one filter (its identifier bound), in NumOrder order.
    QList<std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>> criteriaOfFilterStat(const QString& filterStatID);
    bool insertOrReplaceBulkFilterStatCriterion(
        const QList<std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>>& criteria);
    bool deleteAllFilterStatCriterionWithFilterStatID(const QString& filter);
    // The filter row, then its criteria in place of the stored ones (each given the
    // filter's ID as FilterStat_ID), in one transaction: all or nothing.
    bool saveFilterStat(ActivityGlobalFilterStatEntity& filter,
                        const QList<std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>>& criteria);
    // The filter row and its criteria, in one transaction.
    bool deleteFilterStatWithCriteria(const ActivityGlobalFilterStatEntity& filter);

private:
    qint64 count(const QString& table);
    QString text(const QString& sql, const QVariantList& arguments);
    QDateTime date(const QString& sql, const QVariantList& arguments);
};
