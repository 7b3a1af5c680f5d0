#pragma once

#include "EventsContainer.h"

#include "statistics/ActivityCampaignRows.h"

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ActivityCampaignRepository;
class ActivityConsolidationWriter;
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
// blacklists. The events are read and counted slice by slice; every record touched is
// kept in memory as a typed row, and the whole is written in one transaction (the
// event rows as they are counted, the other rows at the end).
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

    const ActivityEmailRow* emailRecord(qint64 emailID, bool test) const;
    const QSet<qint64>& unsubscribers() const { return m_unsubscribers; }
    const QSet<qint64>& complaints() const { return m_complaints; }
    const QHash<qint64, qint64>& bounces() const { return m_bounces; }

private:
    struct Counting;
    // A stored or new row, and whether this run changed it (only those are written).
    template <typename Row> struct Touched
    {
        Row row;
        bool touched = false;
    };
    // (UrlID × 2 + Test, EmailID).
    using ClickKey = std::pair<qint64, qint64>;

    // What an event names, looked up once per event when its slice is read: unset when
    // not known.
    struct NamedIDs
    {
        std::optional<qint64> emailID;
        std::optional<qint64> urlID;
    };

    void countEvent(const EventsObject& event, const NamedIDs& ids, EventsItem& item, Counting& counting);
    void addOpen(ActivityEmailRow& email, ActivityTimeframeRow& timeframe, const QDateTime& date, bool split, int os,
                 int software, Counting& counting);
    void addClick(ActivityEmailRow& email, ActivityTimeframeRow& timeframe, ActivityClickRow* click,
                  const QDateTime& date, bool split, int os, int software, Counting& counting);
    void countOpenDuration(ActivityEmailRow& email, const EventsObject& event, bool test);
    qint64 urlIDForKind(qint64 kind);
    // Reads what the events name that this run has not met yet: the addresses of the
    // recipients and routing addresses, the links, and the stored rows of those
    // addresses. Leaves in m_sliceIDs what each event names.
    void readRecordsNamedBy(const EventsList& events, const EventsItem& item);
    // The address an event names (by routing address or recipient identifier).
    std::optional<qint64> emailIDNamedBy(const EventsObject& event, const EventsItem& item) const;
    std::optional<qint64> urlIDNamedBy(const EventsObject& event) const;
    // Hands the events counted so far to the writer.
    void writeEvents();
    static constexpr qsizetype EventBatchSize = 50'000;
    // False when a list could not be written.
    bool feedLists();
    // The record of changes of the item the campaign holds beyond the item's version;
    // null when there are none.
    const ActivityConsolidatedItemRow* alreadyCounted(const EventsItem& item) const;
    QString prefix() const;

    std::shared_ptr<EventsGlobal> m_global;
    EventsCampaignFacts m_facts;
    QString m_migrationsBundle;
    std::unique_ptr<ActivityCampaignRepository> m_activity;
    // A connection of its own for the reads made while counting: the writer holds
    // m_activity's in its transaction from the first batch of events on.
    std::unique_ptr<ActivityCampaignRepository> m_reader;
    // Writes the events as they are counted, then the rows touched (after m_activity:
    // it goes first).
    std::unique_ptr<ActivityConsolidationWriter> m_writer;
    bool m_loaded = false;
    // Sends whose counts were taken: only their versions are recorded.
    QSet<QString> m_countedItems;
    // The global records each counted item changed, as they were before it: stored once
    // the campaign's rows are, put back when those are not.
    struct GlobalRecords;
    std::vector<GlobalRecords> m_globalRecords;
    // Per item, the version of the changes the campaign's rows already hold and the
    // global records they left (see ActivityConsolidatedItemRow).
    QHash<QString, ActivityConsolidatedItemRow> m_consolidated;

    QHash<QString, qint64> m_emailIDsByEmail;
    // Keyed by the UTF-8 bytes the change files carry.
    QHash<QByteArray, qint64> m_emailIDsByRecipientID;
    QHash<QByteArray, qint64> m_urlIDsByLinkID;
    QHash<qint64, qint64> m_urlIDsByKind;
    // Recipient and link identifiers and routing addresses looked for and not found,
    // so that they are looked for once.
    QSet<QByteArray> m_unknownRecipientIDs;
    QSet<QByteArray> m_unknownLinkIDs;
    QSet<QString> m_unknownEmails;
    // The addresses whose stored rows were read.
    QSet<qint64> m_emailIDsRead;
    // The calendar parts of the hour of the last event counted.
    struct HourParts
    {
        qint64 bucket;
        int year, month, day, hour;
    };
    std::optional<HourParts> m_lastHour;
    // Keyed by EmailID × 2 + Test.
    QHash<qint64, Touched<ActivityEmailRow>> m_emails;
    QHash<ClickKey, Touched<ActivityClickRow>> m_clicks;
    // Keyed by the hour and the test flag (timeframeKey).
    QHash<qint64, Touched<ActivityTimeframeRow>> m_timeframes;
    // Keyed by Kind × 2 + Test.
    QHash<qint64, Touched<ActivityOpenDurationRow>> m_openDurations;
    QList<ActivityEventRow> m_eventsToInsert;
    // Per event of the slice being counted.
    std::vector<NamedIDs> m_sliceIDs;
    QHash<qint64, qint64> m_bounces;
    QSet<qint64> m_unsubscribers;
    QSet<qint64> m_complaints;
};
