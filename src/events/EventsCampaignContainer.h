#pragma once

#include "EventsContainer.h"

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class ActivityCampaignRepository;
class EventsGlobal;
struct SplitStat;
struct StatCampaignsTotal;

// What the consolidation needs of the campaign's metadata, read by the item factory.
struct EventsCampaignFacts
{
    bool isSplit = false;
    // 2: a real unsubscription is not also counted as a click.
    qint64 unsubscriptionKind = 0;
    QString displayName;
    // The blacklists that receive the campaign's unsubscribers and complaints.
    QStringList blacklistIDs;
};

// Turns the tracking events of one campaign's sends into its activity statistics: the
// address, click, hourly, open-duration and event rows of its activity database, the
// campaign totals and split figures of the global maps, the bounce list and the
// blacklists. Every record touched is kept in memory and written once at the end.
class EventsCampaignContainer : public EventsContainer
{
public:
    EventsCampaignContainer(QString campaignID, std::shared_ptr<EventsGlobal> eventsGlobal, EventsCampaignFacts facts,
                            EventsLogContext context, QString migrationsBundle = {});
    ~EventsCampaignContainer() override;

    void consolidate() override;

    // Exposed for tests: the steps of consolidate.
    void load();
    // False when the global maps hold no record of the send (the item is left as is).
    bool consolidateItem(EventsItem& item);
    void save();

    const QVariantMap* emailRecord(qint64 emailID, bool test) const;
    const QSet<qint64>& unsubscribers() const { return m_unsubscribers; }
    const QSet<qint64>& complaints() const { return m_complaints; }
    const QHash<qint64, qint64>& bounces() const { return m_bounces; }

private:
    struct Counting;
    void countEvent(const EventsObject& event, EventsItem& item, Counting& counting);
    void addOpen(QVariantMap& email, QVariantMap& timeframe, const QDateTime& date, bool split, int os, int software,
                 Counting& counting);
    void addClick(QVariantMap& email, QVariantMap& timeframe, QVariantMap* click, const QDateTime& date, bool split,
                  int os, int software, Counting& counting);
    void countOpenDuration(QVariantMap& email, const EventsObject& event, bool test);
    void feedLists();
    QString prefix() const;

    std::shared_ptr<EventsGlobal> m_global;
    EventsCampaignFacts m_facts;
    QString m_migrationsBundle;
    std::unique_ptr<ActivityCampaignRepository> m_activity;
    bool m_loaded = false;
    // Sends whose counts were taken: only their versions are recorded.
    QSet<QString> m_countedItems;

    QHash<QString, qint64> m_emailIDsByEmail;
    QHash<QString, qint64> m_emailIDsByRecipientID;
    QHash<QString, qint64> m_urlIDsByLinkID;
    QHash<QString, QVariantMap> m_emails;
    QHash<QString, QVariantMap> m_clicks;
    QHash<QString, QVariantMap> m_timeframes;
    QHash<QString, QVariantMap> m_openDurations;
    QSet<QString> m_emailsTouched;
    QSet<QString> m_clicksTouched;
    QSet<QString> m_timeframesTouched;
    QSet<QString> m_openDurationsTouched;
    QList<QVariantMap> m_eventsToInsert;
    QHash<qint64, qint64> m_bounces;
    QSet<qint64> m_unsubscribers;
    QSet<qint64> m_complaints;
};
