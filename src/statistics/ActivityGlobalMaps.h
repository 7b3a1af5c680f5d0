#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class ActivityGlobalRepository;

// The identifier maps of an account's global activity database, held in memory by
// the events synchronisation, its only writer: each distinct campaign, send, list,
// e-mail address, link target and place gets a short number once, account-wide.
//
// Numbering: campaigns and sends take 1 + the greatest number in use (stored or not
// yet saved), so removing the campaign with the greatest number lets the next one take
// it again; addresses, lists, URL keys and places are counted densely from 0.
//
// New numbers are rows "not yet saved" until saveData stores them. A table whose write
// fails keeps its rows for the next save (its numbers are already in use in memory and
// in the activity being consolidated), and saveData answers false.
//
// Thread-safe: one lock guards the maps and every save.
class ActivityGlobalMaps
{
public:
    explicit ActivityGlobalMaps(std::shared_ptr<ActivityGlobalRepository> repository);
    ~ActivityGlobalMaps();

    // Reads every map table; rows not yet saved stay mapped. False when a table could
    // not be read (the maps then hold what was read).
    bool updateData();

    // The campaign's number; a name the campaign was not yet mapped under adds a row.
    qint64 shortCampaignIDForCampaignID(const QString& campaignID, const QString& displayName);
    // The send's number; a new send records its kind and its campaign's number.
    qint64 shortSendIDForSendID(const QString& sendID, std::optional<qint64> kind, qint64 shortCampaignID);
    // The address is mapped in lower case.
    qint64 emailIDForEmail(const QString& email);
    qint64 shortListIDForListID(const QString& listID, const QString& displayName);
    // Other kinds than 3 (click) have one number each whatever the address and name;
    // kind 18 is recorded as 19.
    qint64 urlIDForUrl(const QString& url, qint64 kind, const QString& displayName);
    qint64 shortGeolocationIDForPlace(double longitude, double latitude, const QString& city);
    // Records that the campaign went to the list (once per pair).
    void addListCampaign(qint64 shortListID, const QString& campaignID);

    // Lookups in memory, without mapping.
    std::optional<qint64> findShortCampaignID(const QString& campaignID) const;
    std::optional<qint64> findShortSendID(const QString& sendID) const;
    std::optional<qint64> findEmailID(const QString& email) const;
    QString emailForEmailID(qint64 emailID) const;

    // Writes the rows not yet saved: e-mails, campaigns, URLs, sends, lists, list and
    // campaign pairs, places, each table with one bulk statement. True when all were
    // stored; a table that failed keeps its rows.
    bool saveData();
    bool hasUnsavedRows() const;

    // Removes every row of these campaigns from the global database (items, sends,
    // totals, names, split figures, list pairs), deletes their activity folders and
    // reads the maps again. Addresses, lists, URLs and places stay. False when a
    // deletion failed.
    bool removeCampaigns(const QStringList& campaignIDs);

private:
    struct Campaign
    {
        qint64 shortID = 0;
        QSet<QString> names;
    };
    struct Unsaved
    {
        QList<QVariantMap> emails, campaigns, urls, sends, lists, listCampaigns, places;
    };

    void clearMaps();
    // Puts the rows not yet saved back into freshly read maps.
    void applyUnsaved();
    void addCampaign(const QString& campaignID, qint64 shortID, const QString& name);
    void addSend(const QString& sendID, qint64 shortID);
    void addEmail(const QString& email, qint64 emailID);
    void addList(const QString& listID, qint64 shortID);
    void addUrl(const QString& key, qint64 urlID);
    void addPlace(const QString& key, qint64 placeID);

    std::shared_ptr<ActivityGlobalRepository> m_repository;
    mutable QMutex m_lock;
    QHash<QString, Campaign> m_campaigns;
    QHash<QString, qint64> m_sends;
    QHash<QString, qint64> m_emailIDs;
    QHash<qint64, QString> m_emails;
    QHash<QString, qint64> m_lists;
    QHash<QString, qint64> m_urls;
    QHash<QString, qint64> m_places;
    QSet<QString> m_listCampaigns;
    // The greatest campaign and send numbers in use; the next free address, list, URL
    // and place numbers.
    qint64 m_maxShortCampaignID = 0;
    qint64 m_maxShortSendID = 0;
    qint64 m_nextEmailID = 0;
    qint64 m_nextListID = 0;
    qint64 m_nextUrlID = 0;
    qint64 m_nextPlaceID = 0;
    Unsaved m_unsaved;
};
