#pragma once

#include "EventsGlobalRows.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class ActivityGlobalRepository;

// The in-memory front of an account's global activity database: the short numbers
// that stand for e-mail addresses, campaigns, sends, URLs, lists and places in the
// activity databases, the per-campaign totals and split-test figures being counted,
// and the versions of the events items.
//
// Numbers are handed out from memory: addresses, URLs, lists and places densely from
// 0, campaigns and sends from 1 above the highest in use. New mappings wait in
// pending lists until a save writes them in bulk; a write that fails keeps them
// pending for the next save, so a number served from memory is never handed out
// twice. Identifiers still pending when the instance goes away are written then.
//
// Each map has its own lock, held for a whole operation on it; a save holds the map's
// lock, then the save lock. No operation holds two map locks.
class EventsGlobal
{
public:
    // The account's global activity database (ActivityGlobalRepository), loaded at once.
    explicit EventsGlobal(const QString& accountID);
    // Over a given repository (tests).
    EventsGlobal(const QString& accountID, std::shared_ptr<ActivityGlobalRepository> repository);
    ~EventsGlobal();
    EventsGlobal(const EventsGlobal&) = delete;
    EventsGlobal& operator=(const EventsGlobal&) = delete;

    const QString& accountID() const { return m_accountID; }
    const std::shared_ptr<ActivityGlobalRepository>& repository() const { return m_repository; }

    // The display name of a list from its metadata; none for a list that has none.
    using ListDisplayNameProvider = std::function<std::optional<QString>(const QString& listID)>;
    void setListDisplayNameProvider(ListDisplayNameProvider provider);

    // --- Loading and saving ------------------------------------------------------------

    // Reloads every map from the database. Identifiers still pending stay served.
    void updateData();
    // Writes the pending e-mail, campaign (new and renamed), URL, send, list and
    // list-campaign rows, each table in one transaction. True when all were written.
    bool saveData();
    // After a campaign's consolidation: the pending identifiers (saveData), the
    // totals row and the split row when given, then the pending places.
    bool saveDataCampaignWithStatCampaignsTotal(const std::shared_ptr<StatCampaignsTotal>& total,
                                                const std::shared_ptr<SplitStat>& split);
    // Every pending row, places included: at the end of the session.
    bool flush();
    bool saveStatCampaignsTotal(const StatCampaignsTotal& total);
    bool saveSplitStat(const SplitStat& split);
    // Rows not yet written (tests and the session's end).
    qsizetype pendingRowCount() const;

    // --- E-mail addresses --------------------------------------------------------------

    // The EmailID of the address in lower case; a new one for an unknown address.
    qint64 emailIDForEmail(const QString& email);
    // Rows {"EmailID", "Email"} of the database for the addresses (in lower case),
    // read directly in batches; unknown addresses give no call.
    void enumerateEmailIDWhereEmailIn(const QStringList& emails, const std::function<void(const QVariantMap&)>& block);
    // The addresses known for the numbers; unknown numbers are left out.
    QSet<QString> emailsForEmailIDs(const QList<qint64>& emailIDs) const;
    QHash<qint64, QString> emailsForEmailIDs() const;

    // --- Campaigns and sends -----------------------------------------------------------

    std::optional<CampaignIDRow> campaignIDForCampaignID(const QString& campaignID) const;
    // The campaign's ShortCampaignID, a new one for an unknown campaign. A known
    // campaign given another name keeps its number and gets the name. None (logged)
    // without an identifier. The sent date is not used.
    std::optional<qint64> createIfNeedNewCampaignIDWithCampaignID(const QString& campaignID, const QString& displayName,
                                                                  const QDateTime& sentDate = {});
    // The next free ShortCampaignID, not reserved.
    qint64 shortCampaignID();
    bool isCampaigns() const;
    QSet<QString> allCampaignIDs() const;
    void removeCampaignIDForCampaignID(const QString& campaignID);

    std::optional<SendIDRow> sendIDForSendID(const QString& sendID) const;
    // True when the send was unknown and got a number.
    bool createIfNeedSendIDForSendID(const QString& sendID, std::optional<qint64> kind, qint64 shortCampaignID);
    qint64 shortSendID();
    void removeSendIDForShortCampaignID(qint64 shortCampaignID);

    // --- URLs, lists, places -----------------------------------------------------------

    // The UrlID of a link. Links of every kind but 3 (an ordinary link) share one number
    // per kind, whatever their address and name; kind 18 counts as 19.
    qint64 urlIDForUrl(const QString& url, qint64 kind, const QString& displayName);
    // The ShortListID of a list; a new one for a list with metadata; none otherwise.
    std::optional<qint64> listIDForListID(const QString& listID);
    // Records that the list was a recipient source of the campaign.
    void shortListID(qint64 shortListID, const QString& campaignID);
    qint64 geolocationIDForLongitude(double longitude, double latitude, const QString& city);

    // --- Totals and split figures ------------------------------------------------------

    std::shared_ptr<StatCampaignsTotal> statCampaignsTotalWithShortCampaignID(qint64 shortCampaignID, bool test) const;
    // The row, created when missing; an existing row gets the recipients added.
    std::shared_ptr<StatCampaignsTotal> statCampaignsTotalWithShortCampaignID(qint64 shortCampaignID,
                                                                              const QDateTime& sentDate,
                                                                              std::optional<qint64> recipientCount,
                                                                              bool test);
    void removeStatCampaignsTotalForShortCampaignID(qint64 shortCampaignID);

    std::shared_ptr<SplitStat> splitStatWithCampaignID(const QString& campaignID, const QString& sendID) const;
    // The row, created when missing; an existing row takes a limit date only when it
    // has none yet.
    std::shared_ptr<SplitStat> splitStatWithCampaignID(const QString& campaignID, const QString& sendID,
                                                       std::optional<qint64> recipientCount,
                                                       const QDateTime& limitDate);
    void removeSplitStatWithCampaignID(const QString& campaignID);

    // --- Items -------------------------------------------------------------------------

    // Records the version applied locally; an item without a row keeps none.
    bool saveItemWithVersion(qint64 version, const QString& itemID, qint64 type);
    // For the announced items ("<ServerID>/diffs" → {"version"}) that the item table
    // holds: ServerID → {"LocalVersion", "ItemID", "Type", "ServerID", "ParentID",
    // "ServerVersion"}. Items this computer does not know are left out.
    QVariantMap itemsByServerIDForEvents(const QVariantMap& events);

private:
    qint64 nextShortCampaignIDLocked();
    qint64 nextShortSendIDLocked();
    bool writePending(std::mutex& mapLock, QList<QVariantMap>& pending,
                      bool (ActivityGlobalRepository::*write)(const QList<QVariantMap>&));
    bool writeCampaigns();

    QString m_accountID;
    std::shared_ptr<ActivityGlobalRepository> m_repository;

    mutable std::mutex m_saveLock;

    mutable std::mutex m_emailIDsLock;
    QHash<QString, qint64> m_emailIDs;
    QHash<qint64, QString> m_emailForEmailIDs;
    qint64 m_emailIDsCount = 0;
    QList<QVariantMap> m_emailIDsToInsert;

    mutable std::mutex m_campaignIDsLock;
    QHash<QString, CampaignIDRow> m_campaignIDs;
    QStringList m_campaignIDsToInsert;
    QSet<QString> m_campaignIDsToRename;

    mutable std::mutex m_urlIDsLock;
    QHash<QString, qint64> m_urlIDs;
    qint64 m_urlIDsCount = 0;
    QList<QVariantMap> m_urlIDsToInsert;

    mutable std::mutex m_sendIDsLock;
    QHash<QString, SendIDRow> m_sendIDs;
    QList<QVariantMap> m_sendIDsToInsert;

    mutable std::mutex m_listIDsLock;
    QHash<QString, qint64> m_listIDs;
    qint64 m_listIDsCount = 0;
    QList<QVariantMap> m_listIDsToInsert;
    ListDisplayNameProvider m_listDisplayNameProvider;

    mutable std::mutex m_shortListIDsCampaignIDsLock;
    QSet<QString> m_shortListIDsCampaignIDs;
    QList<QVariantMap> m_shortListIDsCampaignIDsToInsert;

    mutable std::mutex m_geolocationIDsLock;
    QHash<QString, qint64> m_geolocationIDs;
    qint64 m_geolocationIDsCount = 0;
    QList<QVariantMap> m_geolocationIDsToInsert;

    mutable std::mutex m_statCampaignsTotalLock;
    QHash<QString, std::shared_ptr<StatCampaignsTotal>> m_statCampaignsTotalInDB;

    mutable std::mutex m_splitStatLock;
    QHash<QString, std::shared_ptr<SplitStat>> m_splitStatInDB;
};
