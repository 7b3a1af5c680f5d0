/*
 * Counts the events of a campaign's items into counters per address, link, hour and campaign, then
 * feeds the addresses that unsubscribed, complained or bounced to the lists. consolidate() calls
 * load() for the stored rows and the leftovers of a stopped run, consolidateItem() for each item,
 * then save(). Inside an item, readRecordsNamedBy() resolves a slice's identifiers in bulk before
 * countEvent() counts them. Rows sit in maps with a touched flag, so save() writes back just those
 * changed. The writing order is what makes a stopped run resumable: campaign rows with their
 * journal, global records, lists, and item versions last.
 */
#include "EventsCampaignContainer.h"

#include "EventsGlobal.h"
#include "EventsGlobalRows.h"

#include "core/EmailAddress.h"
#include "core/JsonText.h"
#include "core/Log.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistImport.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "lists/MetadataLock.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityConsolidationWriter.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

// Kinds are compared as plain numbers, so an event may carry one without an enumerator.
// countEvent() treats CLICK through UNSUBSCRIBESHOW, and also 20, as clicks; a kind that matches
// no branch is still stored as an event row but moves no counter.
enum Kind : qint64
{
    OPEN = 0,
    CLICK = 3,
    UNSUBSCRIBESHOW = 18,
    UNSUBSCRIBEREAL = 19,
    BOUNCE = 21,
    ABUSE = 22,
    TECHNO = 26
};

// Puts the test flag in the lowest bit, so an address has separate records for test and real
// sends: ID 7 gives 14 for real and 15 for test.
qint64 emailKey(qint64 emailID, bool test)
{
    return emailID * 2 + (test ? 1 : 0);
}

// Packs the parts in mixed radix, each factor larger than the highest value of the next part, so
// two different hours cannot share a key. hour + 1 leaves room for the -1 an invalid time returns.
// For 2024-05-17, 9h, not test: 2024 * 13 + 5 = 26317, then 842161, then 21054035, and finally
// 42108070.
qint64 timeframeKey(int year, int month, int day, int hour, bool test)
{
    return ((((qint64(year) * 13 + month) * 32 + day) * 25 + (hour + 1)) * 2) + (test ? 1 : 0);
}

// The hours since the epoch, rounded down.
qint64 hourOf(qint64 msecs)
{
    constexpr qint64 hour = 3'600'000;
    // Integer division truncates towards zero, which would put the hour before the epoch into the
    // same bucket as the hour after it. Rounding the magnitude up gives -1 for -1 ms, and still -1
    // for exactly -3'600'000 ms.
    return msecs >= 0 ? msecs / hour : -((-msecs + hour - 1) / hour);
}

// An ungiven code becomes null rather than a number; addOpen() relies on this to tell that an
// address has no technology yet.
std::optional<qint64> codeOrNull(int code)
{
    return code == TechnologyNotGiven ? std::nullopt : std::optional<qint64>(code);
}

// A change file's bytes as a key, without copying them (for lookups only).
QByteArray rawKey(QByteArrayView bytes)
{
    // The result points into the caller's bytes, and copying the QByteArray copies that pointer,
    // not the text. A key kept longer than the events of its slice has to be deep-copied first.
    return QByteArray::fromRawData(bytes.data(), bytes.size());
}

// The row stored or counted so far under the key, else a new one; marked touched.
template <typename Map, typename Key, typename Make> auto& touch(Map& records, const Key& key, Make&& make)
{
    // make() runs only when the key is absent, so stored counters are continued rather than
    // restarted. The returned reference points into the map and is meant for the current event; an
    // insertion into the same map may move the row.
    auto it = records.find(key);
    if (it == records.end())
        it = records.insert(key, {make(), false});
    it->touched = true;
    return it->row;
}

// Copies out the rows that touch() or countEvent() marked. Rows loaded but left unchanged are
// skipped, so a small run does not rewrite the whole campaign.
template <typename Map> auto touchedRows(const Map& records)
{
    QList<decltype(records.cbegin()->row)> rows;
    rows.reserve(records.size());
    for (const auto& record : records) {
        if (record.touched)
            rows.append(record.row);
    }
    return rows;
}

// The counters of the global records an item left, as stored with the campaign's rows.
QByteArray encodeGlobalRecords(const StatCampaignsTotal* total, const SplitStat* split)
{
    // The counters are stored by position and as absolute values, not as differences. The order
    // here must stay the same as in decodeGlobalRecords(), and a null record leaves its name out.
    QJsonObject records;
    if (total)
        records.insert(QStringLiteral("total"),
                       QJsonArray{total->openCount, total->openDistinctCount, total->clickCount,
                                  total->clickDistinctCount, total->bounceCount, total->unsubscribeCount,
                                  total->abuseCount});
    if (split)
        records.insert(QStringLiteral("split"), QJsonArray{split->openCount, split->openDistinctCount,
                                                           split->clickCount, split->clickDistinctCount});
    return QJsonDocument(records).toJson(QJsonDocument::Compact);
}

// Overwrites the counters instead of adding to them, so restoring the same text twice gives the
// same result. A name that is absent, or an array of another length, leaves that record as it was.
void decodeGlobalRecords(const QByteArray& text, StatCampaignsTotal* total, SplitStat* split)
{
    const QJsonObject records = JsonText::read(text).object();
    const QJsonArray totals = records.value(QStringLiteral("total")).toArray();
    if (total && totals.size() == 7) {
        // The pointers follow the order used by encodeGlobalRecords(). A new counter has to be
        // added in both places and to the expected size, 7 here and 4 for the split.
        qint64* fields[] = {&total->openCount,          &total->openDistinctCount, &total->clickCount,
                            &total->clickDistinctCount, &total->bounceCount,       &total->unsubscribeCount,
                            &total->abuseCount};
        for (qsizetype i = 0; i < totals.size(); ++i)
            *fields[i] = totals.at(i).toInteger();
    }
    const QJsonArray splits = records.value(QStringLiteral("split")).toArray();
    if (split && splits.size() == 4) {
        qint64* fields[] = {&split->openCount, &split->openDistinctCount, &split->clickCount,
                            &split->clickDistinctCount};
        for (qsizetype i = 0; i < splits.size(); ++i)
            *fields[i] = splits.at(i).toInteger();
    }
}

} // namespace

// What all events of one item share while they are counted. The two records belong to the global
// data and are incremented in place; either may be null, so each use checks it first.
struct EventsCampaignContainer::Counting
{
    bool test = false;
    qint64 shortSendID = 0;
    std::shared_ptr<StatCampaignsTotal> total;
    std::shared_ptr<SplitStat> split;
};

// Remembers, for one item, the global records it counts into and a copy of their values from
// before. The pointers may lead to the same record for several items, which is why save() undoes
// them in reverse order.
struct EventsCampaignContainer::GlobalRecords
{
    QString itemID;
    qint64 version = 0;
    std::shared_ptr<StatCampaignsTotal> total;
    std::optional<StatCampaignsTotal> totalBefore;
    std::shared_ptr<SplitStat> split;
    std::optional<SplitStat> splitBefore;
};

// Only takes over its arguments; the databases are opened later, in load().
EventsCampaignContainer::EventsCampaignContainer(QString campaignID, std::shared_ptr<EventsGlobal> eventsGlobal,
                                                 EventsCampaignFacts facts, EventsLogContext context,
                                                 QString migrationsBundle)
    : EventsContainer(std::move(campaignID), std::move(context))
    , m_global(std::move(eventsGlobal))
    , m_facts(std::move(facts))
    , m_migrationsBundle(std::move(migrationsBundle))
{
}

EventsCampaignContainer::~EventsCampaignContainer() = default;

QString EventsCampaignContainer::prefix() const
{
    return context().parentPrefix(ID());
}

// Finds a row among those read so far, which are the addresses named by slices already processed;
// null therefore does not prove that the campaign lacks the address. The pointer leads into
// m_emails, so it should not be kept across further counting.
const ActivityEmailRow* EventsCampaignContainer::emailRecord(qint64 emailID, bool test) const
{
    const auto it = m_emails.constFind(emailKey(emailID, test));
    return it == m_emails.constEnd() ? nullptr : &it->row;
}

// A failed load() does not end the run early: consolidateItem() then refuses each item, and save()
// has no rows to write and no item to advance, so the events remain for a later run.
void EventsCampaignContainer::consolidate()
{
    QElapsedTimer timer;
    timer.start();
    QV_LOG_INFO("%1 Consolidation Campaign started", prefix());
    load();
    for (const auto& item : eventsItems()) {
        // Items of lists and blacklists belong to another container: they are left for
        // it, checked before anything is counted so that nothing is counted twice.
        if (item->type() == EventsItem::List || item->type() == EventsItem::Blacklist) {
            QV_LOG_ERROR("%1 Events item type have to be Campaign or Routing", prefix());
            continue;
        }
        consolidateItem(*item);
    }
    save();
    QV_LOG_INFO("%1 Consolidation Campaign finished in %2s", prefix(), double(timer.nsecsElapsed()) / 1e9);
}

void EventsCampaignContainer::load()
{
    // Leaving here keeps m_loaded false and the repositories null, the two conditions that
    // consolidateItem() and save() test.
    const auto campaign = m_global->campaignIDForCampaignID(ID());
    if (!campaign) {
        QV_LOG_ERROR("%1 Unable to find CampaignIDObject for campaignID : %2", prefix(), ID());
        return;
    }
    // Two repositories on the same campaign: m_activity is handed to the writer, which receives
    // event batches while counting goes on, and m_reader serves the lookups made for each slice in
    // between.
    m_activity = std::make_unique<ActivityCampaignRepository>(ID(), m_global->accountID(), m_migrationsBundle);
    m_reader = std::make_unique<ActivityCampaignRepository>(ID(), m_global->accountID(), m_migrationsBundle);
    // Changes the campaign's rows already hold are not read again (see consolidateItem).
    m_activity->readConsolidatedItems(
        [&](ActivityConsolidatedItemRow&& row) { m_consolidated.insert(row.itemID, row); });
    // Addresses a stopped run counted but did not hand to the lists: fed with this run's.
    m_activity->readPendingListFeeds([&](const ActivityListFeedRow& row) {
        // These land in the same containers that countEvent() fills, so an address left over and
        // met again in this run is fed once. save() also writes them again as pending, together
        // with the new ones.
        if (row.kind == ActivityListFeedRow::Unsubscriber)
            m_unsubscribers.insert(row.emailID);
        else if (row.kind == ActivityListFeedRow::Complaint)
            m_complaints.insert(row.emailID);
        else if (row.kind == ActivityListFeedRow::Bounce)
            m_bounces.insert(row.emailID, row.info);
    });
    if (!m_unsubscribers.isEmpty() || !m_complaints.isEmpty() || !m_bounces.isEmpty())
        QV_LOG_INFO("%1 %2 address(es) counted by a stopped run are fed to the lists", prefix(),
                    m_unsubscribers.size() + m_complaints.size() + m_bounces.size());
    // This has to happen before any item is consolidated, because consolidateItem() reads whatever
    // files the item still holds.
    for (const auto& item : eventsItems()) {
        if (const ActivityConsolidatedItemRow* journal = alreadyCounted(*item))
            item->dropFilesUpTo(journal->version);
    }

    // Clicks, open durations and timeframes are loaded whole, whereas address rows are read as
    // slices name them. The keys must be built exactly as in countEvent() and countOpenDuration(),
    // or an existing row would be missed and counting would restart from zero. The false marks a
    // row as stored and unchanged.
    m_activity->readClicks([&](ActivityClickRow&& row) {
        const ClickKey key{row.urlID * 2 + (row.test ? 1 : 0), row.emailID};
        m_clicks.insert(key, {row, false});
    });
    m_activity->readOpenDurations([&](ActivityOpenDurationRow&& row) {
        m_openDurations.insert(row.kind * 2 + (row.test ? 1 : 0), {row, false});
    });
    m_activity->readTimeframes([&](ActivityTimeframeRow&& row) {
        m_timeframes.insert(timeframeKey(row.year, row.month, row.day, row.hour, row.test), {row, false});
    });
    m_loaded = true;
}

// Returns true once the item's events have been counted. An item that gets false is not entered in
// m_countedItems, so save() leaves its version alone and its events come back in a later run.
bool EventsCampaignContainer::consolidateItem(EventsItem& item)
{
    const QString itemPrefix = context().itemPrefix(item.ID(), ID(), item.type());
    const auto send = m_global->sendIDForSendID(item.ID());
    if (!send) {
        QV_LOG_ERROR("%1 Unable to find SendID Object - item skipped", itemPrefix);
        return false;
    }
    if (!m_loaded) // without the campaign's record nothing can be counted: keep the events for a later run
        return false;
    Counting counting;
    // A send of kind 0 is a test. The flag becomes part of each row key and selects the campaign
    // total, which keeps test figures apart from real ones.
    counting.test = send->kind == qint64(0);
    counting.shortSendID = send->shortSendID;
    // Found again without a check: m_loaded is set only after load() got this same campaign from
    // the same lookup.
    const auto campaign = m_global->campaignIDForCampaignID(ID());
    counting.total = m_global->statCampaignsTotalWithShortCampaignID(campaign->shortCampaignID, counting.test);
    counting.split = m_global->splitStatWithCampaignID(ID(), item.ID());
    GlobalRecords records{item.ID(), item.serverVersion(), counting.total, std::nullopt, counting.split, std::nullopt};
    // The copies are taken before the journal is restored and before any event is counted, so a
    // failed save goes back to the state in which this item found the records. If an earlier item
    // shares the record, its counts are already part of this copy.
    if (counting.total)
        records.totalBefore = *counting.total;
    if (counting.split)
        records.splitBefore = *counting.split;
    m_globalRecords.push_back(std::move(records));
    // A run stopped after the campaign's rows were written and before the global ones
    // (or the item's version): those records are taken back from the campaign and the
    // changes it already holds are not counted again.
    if (const ActivityConsolidatedItemRow* journal = alreadyCounted(item)) {
        QV_LOG_INFO("%1 Changes up to %2 already counted into the campaign: their global records are restored",
                    itemPrefix, journal->version);
        decodeGlobalRecords(journal->globalRecords, counting.total.get(), counting.split.get());
    }
    // The events are read and counted slice by slice: only the counters stay.
    item.forEachEventSlice([&](EventsList&& events) {
        // Must come first: it fills m_sliceIDs, whose entries match the events by index, and loads
        // the address rows that countEvent() expects to find.
        readRecordsNamedBy(events, item);
        // The batch grows once to what the slice needs rather than by copies.
        m_eventsToInsert.reserve(std::min(EventBatchSize, m_eventsToInsert.size() + events.size()));
        for (qsizetype i = 0; i < events.size(); ++i) {
            countEvent(events.at(i), m_sliceIDs[size_t(i)], item, counting);
            // Full batches go to the writer during counting, which bounds the memory taken by
            // event rows; the remainder, smaller than a batch, is left for save().
            if (m_eventsToInsert.size() >= EventBatchSize)
                writeEvents();
        }
    });
    m_countedItems.insert(item.ID());
    return true;
}

// Returns the journal entry when the campaign's database is ahead of the item's saved version,
// otherwise null. With a journal at 14 and a local version of 10, the changes up to 14 are already
// in the campaign rows; once save() has completed, both are 14 and null is returned. An item
// without a local version counts as lowest, so a journal entry is then ahead of it.
const ActivityConsolidatedItemRow* EventsCampaignContainer::alreadyCounted(const EventsItem& item) const
{
    const auto journal = m_consolidated.constFind(item.ID());
    if (journal == m_consolidated.constEnd() ||
        journal->version <= item.localVersion().value_or(std::numeric_limits<qint64>::min()))
        return nullptr;
    return &*journal;
}

// Works in two passes. The first takes what the caches know and gathers the rest into sets, so
// each identifier is asked for once however many events repeat it; after the bulk reads, the
// second pass fills the gaps. Identifiers the databases do not know are remembered too, and later
// slices do not ask for them again.
void EventsCampaignContainer::readRecordsNamedBy(const EventsList& events, const EventsItem& item)
{
    // Each event's identifiers are looked up once here; only those not found are looked
    // up again, once what was missing is read. The identifiers not met yet are read as
    // bytes: the events keep their file's text alive meanwhile.
    m_sliceIDs.assign(size_t(events.size()), NamedIDs{});
    QSet<QString> emails;
    QSet<QByteArray> recipientIDs, linkIDs;
    bool missing = false;
    const bool routing = item.type() == EventsItem::Routing;
    for (qsizetype i = 0; i < events.size(); ++i) {
        const EventsObject& event = events.at(i);
        NamedIDs& ids = m_sliceIDs[size_t(i)];
        // A routing event is matched by its address when it carries one, other events by recipient
        // ID. emailIDNamedBy() makes the same choice and must be changed together with this.
        if (routing && event.has(EventsObject::Field::RecipientEmail)) {
            QString email = event.RecipientEmail().toLower();
            const auto it = m_emailIDsByEmail.constFind(email);
            if (it != m_emailIDsByEmail.constEnd()) {
                ids.emailID = it.value();
            } else {
                // Set even when the identifier is already known to be absent: that costs a second
                // lookup without result, but no new database read.
                missing = true;
                if (!m_unknownEmails.contains(email))
                    emails.insert(std::move(email));
            }
        } else {
            const QByteArray recipientID = rawKey(event.utf8(EventsObject::Field::Recipient));
            const auto it = m_emailIDsByRecipientID.constFind(recipientID);
            if (it != m_emailIDsByRecipientID.constEnd()) {
                ids.emailID = it.value();
            } else {
                missing = true;
                // The set holds views into the slice's text, which is enough for the read below;
                // whatever outlives the slice is copied on insertion.
                if (event.has(EventsObject::Field::Recipient) && !m_unknownRecipientIDs.contains(recipientID))
                    recipientIDs.insert(recipientID);
            }
        }
        if (event.has(EventsObject::Field::TrackingID)) {
            const QByteArray linkID = rawKey(event.utf8(EventsObject::Field::TrackingID));
            const auto it = m_urlIDsByLinkID.constFind(linkID);
            if (it != m_urlIDsByLinkID.constEnd()) {
                ids.urlID = it.value();
            } else {
                missing = true;
                if (!m_unknownLinkIDs.contains(linkID))
                    linkIDs.insert(linkID);
            }
        }
    }
    QList<qint64> emailIDs;
    // Lets an address ID through once per run, even if it is reached both by its address and by
    // recipient IDs, or by several recipient IDs. Its rows are thus requested a single time.
    const auto newEmailID = [&](qint64 emailID) {
        if (!m_emailIDsRead.contains(emailID)) {
            m_emailIDsRead.insert(emailID);
            emailIDs.append(emailID);
        }
    };
    if (!emails.isEmpty()) {
        m_global->enumerateEmailIDWhereEmailIn(emails.values(), [&](const QVariantMap& row) {
            // Lower-cased like the addresses taken from the events; without it a stored address in
            // mixed case would not match and would be filed as unknown.
            const QString email = row.value(QStringLiteral("Email")).toString().toLower();
            const qint64 emailID = row.value(QStringLiteral("EmailID")).toLongLong();
            m_emailIDsByEmail.insert(email, emailID);
            newEmailID(emailID);
        });
        // Whatever was asked for and did not come back is unknown for the rest of the run.
        for (const QString& email : std::as_const(emails)) {
            if (!m_emailIDsByEmail.contains(email))
                m_unknownEmails.insert(email);
        }
    }
    if (!recipientIDs.isEmpty()) {
        m_reader->readRecipientsWhereRecipientIDIn(recipientIDs, [&](QByteArrayView recipientID, qint64 emailID) {
            m_emailIDsByRecipientID.insert(recipientID.toByteArray(), emailID);
            newEmailID(emailID);
        });
        // Copies: the events' text goes with the slice.
        for (const QByteArray& recipientID : std::as_const(recipientIDs)) {
            if (!m_emailIDsByRecipientID.contains(recipientID))
                m_unknownRecipientIDs.insert(QByteArray(recipientID.constData(), recipientID.size()));
        }
    }
    if (!linkIDs.isEmpty()) {
        m_reader->readLinksWhereLinkIDIn(linkIDs, [&](QByteArrayView linkID, qint64 urlID) {
            m_urlIDsByLinkID.insert(linkID.toByteArray(), urlID);
        });
        for (const QByteArray& linkID : std::as_const(linkIDs)) {
            if (!m_urlIDsByLinkID.contains(linkID))
                m_unknownLinkIDs.insert(QByteArray(linkID.constData(), linkID.size()));
        }
    }
    // Skipped when the caches answered for the whole slice, the usual case once a run has met its
    // recipients and links.
    if (missing) {
        for (qsizetype i = 0; i < events.size(); ++i) {
            const EventsObject& event = events.at(i);
            NamedIDs& ids = m_sliceIDs[size_t(i)];
            if (!ids.emailID)
                ids.emailID = emailIDNamedBy(event, item);
            if (!ids.urlID && event.has(EventsObject::Field::TrackingID))
                ids.urlID = urlIDNamedBy(event);
        }
    }
    // The stored rows of the addresses met for the first time; a row already counted
    // into is never read again.
    if (!emailIDs.isEmpty()) {
        m_emails.reserve(m_emails.size() + emailIDs.size());
        // The row's own flag chooses the key, so the test and the real record of one address are
        // kept side by side. The check on the key protects counters already raised in memory from
        // being replaced by the stored ones.
        m_reader->readEmailsWhereEmailIDIn(emailIDs, [&](ActivityEmailRow&& row) {
            const qint64 key = emailKey(row.emailID, row.test);
            if (!m_emails.contains(key))
                m_emails.insert(key, {std::move(row), false});
        });
    }
}

// Hands the filled batch to the run's writer, created on first use and kept until save() finishes
// it. Whether the writing succeeded is looked at in save(), so nothing here may be treated as
// stored yet.
void EventsCampaignContainer::writeEvents()
{
    if (!m_activity)
        return;
    if (!m_writer)
        m_writer = std::make_unique<ActivityConsolidationWriter>(*m_activity);
    m_writer->addEvents(std::exchange(m_eventsToInsert, {}));
    // A batch was filled: the next is as large.
    m_eventsToInsert.reserve(EventBatchSize);
}

// Gives events without a tracked link a URL that stands for their kind, cached to ask the global
// data once per kind. UNSUBSCRIBESHOW borrows the URL of UNSUBSCRIBEREAL: kinds 18 and 19 have
// separate cache entries but the same ID, so both are counted on one link.
qint64 EventsCampaignContainer::urlIDForKind(qint64 kind)
{
    auto it = m_urlIDsByKind.constFind(kind);
    if (it == m_urlIDsByKind.constEnd())
        it = m_urlIDsByKind.insert(
            kind, m_global->urlIDForUrl(QString(), kind == UNSUBSCRIBESHOW ? UNSUBSCRIBEREAL : kind, QString()));
    return *it;
}

// Second-pass lookup in the caches that the bulk reads have just filled; an empty result makes
// countEvent() skip the event.
std::optional<qint64> EventsCampaignContainer::emailIDNamedBy(const EventsObject& event, const EventsItem& item) const
{
    if (item.type() == EventsItem::Routing && event.has(EventsObject::Field::RecipientEmail)) {
        const auto it = m_emailIDsByEmail.constFind(event.RecipientEmail().toLower());
        return it == m_emailIDsByEmail.constEnd() ? std::nullopt : std::optional<qint64>(it.value());
    }
    const auto it = m_emailIDsByRecipientID.constFind(rawKey(event.utf8(EventsObject::Field::Recipient)));
    return it == m_emailIDsByRecipientID.constEnd() ? std::nullopt : std::optional<qint64>(it.value());
}

std::optional<qint64> EventsCampaignContainer::urlIDNamedBy(const EventsObject& event) const
{
    const auto it = m_urlIDsByLinkID.constFind(rawKey(event.utf8(EventsObject::Field::TrackingID)));
    return it == m_urlIDsByLinkID.constEnd() ? std::nullopt : std::optional<qint64>(it.value());
}

// Counts one event into the row of its address, of its link if it has one, of its hour and of the
// global records, then queues the event itself. An event whose recipient, address row or link is
// unknown is logged and left out before anything is changed, and it does not hold its item's
// version back.
void EventsCampaignContainer::countEvent(const EventsObject& event, const NamedIDs& ids, EventsItem& item,
                                         Counting& counting)
{
    // Dates are counted as the service gave them (UTC instants), like every other
    // activity date.
    const QDateTime date = event.Date();
    bool split = false;
    if (m_facts.isSplit && counting.split && counting.split->limitDate.isValid()) {
        const qint64 limit = counting.split->limitDate.toMSecsSinceEpoch();
        static const qint64 minDate = QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        // Decides whether the event also counts for the split. A limit at the epoch or at 1
        // January of year 1 means no limit; otherwise the event must be earlier than the limit, so
        // with a limit of 12:00:00 an event at 11:59:59 counts and one at 12:00:00 does not. An
        // event without a valid date counts only when there is no limit.
        split = limit == 0 || limit == minDate || (date.isValid() && date.toMSecsSinceEpoch() < limit);
    }

    const std::optional<qint64>& emailID = ids.emailID;
    if (!emailID) {
        QV_LOG_ERROR("CONSOLIDATION EVENT : CAMPAIGN_ID (%1) DOESN'T CONTAINS RECIPIENT (%2)", ID(),
                     item.type() == EventsItem::Routing ? event.RecipientEmail() : event.Recipient());
        return;
    }
    // Looked up, not created: the row holds facts that events lack, such as the list the address
    // came from, which is copied into the event row below.
    const auto emailIt = m_emails.find(emailKey(*emailID, counting.test));
    if (emailIt == m_emails.end()) {
        QV_LOG_ERROR("CONSOLIDATION EVENT : NO EMAIL FOUND FOR EmailID %1 AND TEST %2", *emailID, int(counting.test));
        return;
    }
    // -1 stands for an event without a kind and matches none of the counting branches.
    const qint64 kind = event.Kind().value_or(-1);
    std::optional<qint64> urlID;
    // A tracked link decides the URL. Without one, opens, clicks and TECHNO events stay without a
    // URL, and the other kinds get the URL of their kind.
    if (event.has(EventsObject::Field::TrackingID)) {
        if (!ids.urlID) {
            QV_LOG_ERROR("%1 UrlID not found for TrackingID : %2 - event skipped",
                         context().itemPrefix(item.ID(), ID(), item.type()), event.TrackingID());
            return;
        }
        urlID = ids.urlID;
    } else if (kind != OPEN && kind != CLICK && kind != TECHNO) {
        urlID = urlIDForKind(kind);
    }
    ActivityEmailRow& email = emailIt->row;
    // Marked only after the last check that can drop the event, so a skipped event does not cause
    // the row to be rewritten.
    emailIt->touched = true;

    // Stays null when the event has no URL, which addClick() allows for. Bounces and complaints
    // get a row here as well, through their kind's URL, but only addClick() raises its counters.
    ActivityClickRow* click = nullptr;
    if (urlID) {
        click = &touch(m_clicks, ClickKey{*urlID * 2 + (counting.test ? 1 : 0), *emailID}, [&] {
            ActivityClickRow row;
            row.urlID = *urlID;
            row.emailID = *emailID;
            row.test = counting.test;
            return row;
        });
    }
    // Events come mostly in time order: the calendar parts of the last hour are reused.
    const qint64 hourBucket = date.isValid() ? hourOf(date.toMSecsSinceEpoch()) : -1;
    // Dates are UTC, so two of them in the same bucket share year, month, day and hour, and the
    // timeframe key comes out the same without splitting the date again.
    if (!m_lastHour || m_lastHour->bucket != hourBucket || !date.isValid()) {
        const QDate day = date.date();
        m_lastHour = HourParts{hourBucket, day.year(), day.month(), day.day(), date.time().hour()};
    }
    const HourParts& parts = *m_lastHour;
    ActivityTimeframeRow& timeframe =
        touch(m_timeframes, timeframeKey(parts.year, parts.month, parts.day, parts.hour, counting.test), [&] {
            ActivityTimeframeRow row;
            row.year = parts.year;
            row.month = parts.month;
            row.day = parts.day;
            row.hour = parts.hour;
            row.test = counting.test;
            return row;
        });
    const int os = event.getOperatingSystemEnum();
    const int software = event.getSoftwareOrBrowserEnum();
    StatCampaignsTotal* total = counting.total.get();

    if (kind == OPEN) {
        addOpen(email, timeframe, date, split, os, software, counting);
    } else if ((kind >= CLICK && kind <= UNSUBSCRIBESHOW) || kind == 20) {
        addClick(email, timeframe, click, date, split, os, software, counting);
    } else if (kind == UNSUBSCRIBEREAL) {
        // With unsubscriptionKind 2 an unsubscription is not a click as well; with other values it
        // also raises the click counters and, for an address that had not opened, the open
        // counters.
        if (m_facts.unsubscriptionKind != 2)
            addClick(email, timeframe, click, date, split, os, software, counting);
        // The flag is stored with the address, so it also recognises an unsubscription from an
        // earlier run. Two such events of one address add 1 to the total and to the distinct count
        // but 2 to unsubscribeCount, and the address goes to the lists once. Complaints work the
        // same way.
        if (!email.unsubscribe) {
            if (total)
                ++total->unsubscribeCount;
            ++timeframe.unsubscribeDistinctCount;
            m_unsubscribers.insert(*emailID);
        }
        email.unsubscribe = true;
        ++timeframe.unsubscribeCount;
    } else if (kind == BOUNCE) {
        // The first bounce of an address decides: its KindInfo is what the bounce list receives,
        // and text that is not a number becomes 0. Later bounces raise only the hour's count.
        if (!email.bounce) {
            if (total)
                ++total->bounceCount;
            m_bounces.insert(*emailID, event.KindInfo().toLongLong());
        }
        email.bounce = true;
        ++timeframe.bounceCount;
    } else if (kind == ABUSE) {
        if (!email.abuse) {
            if (total)
                ++total->abuseCount;
            ++timeframe.abuseDistinctCount;
            m_complaints.insert(*emailID);
        }
        email.abuse = true;
        ++timeframe.abuseCount;
    } else if (kind == TECHNO) {
        countOpenDuration(email, event, counting.test);
    }

    ActivityEventRow row;
    row.shortSendID = counting.shortSendID;
    row.emailID = *emailID;
    row.urlID = urlID;
    // A place is recorded only when both coordinates and a city are present; otherwise the event
    // keeps no geolocation.
    if (event.Longitude() && event.Latitude() && event.has(EventsObject::Field::City))
        row.shortGeolocationID =
            m_global->geolocationIDForLongitude(*event.Longitude(), *event.Latitude(), event.placeText());
    row.shortListID = email.shortListID;
    row.operatingSystem = codeOrNull(os);
    row.softwareOrBrowser = codeOrNull(software);
    row.date = date;
    row.kind = kind;
    row.test = counting.test;
    m_eventsToInsert.append(std::move(row));
}

namespace {

// The device flags follow the event's system while the address's technology is unknown
// or only "others".
void updateDeviceFlags(ActivityEmailRow& email, int eventOS)
{
    // The technology is unknown if either part is null, or if both are unspecific: system 7 with
    // software 99 still lets the flags change, but system 7 with any specific software keeps them.
    const auto& os = email.operatingSystem;
    const auto& software = email.softwareOrBrowser;
    const bool unknown =
        !os || !software ||
        ((*os == 7 || *os == TechnologyNotGiven) && (*software == 99 || *software == TechnologyNotGiven));
    if (!unknown || eventOS == TechnologyNotGiven)
        return;
    // Systems 3 to 6 are the mobile ones and the rest are desktop. Both flags are set together, so
    // exactly one of them is true afterwards.
    const bool mobile = eventOS >= 3 && eventOS <= 6;
    email.openMobile = mobile;
    email.openDesktop = !mobile;
}

} // namespace

// Called for opens and also by addClick() for an address that clicks without a recorded open. The
// split record takes part only when the event fell within the split's limit.
void EventsCampaignContainer::addOpen(ActivityEmailRow& email, ActivityTimeframeRow& timeframe, const QDateTime& date,
                                      bool split, int os, int software, Counting& counting)
{
    StatCampaignsTotal* total = counting.total.get();
    SplitStat* splitStat = split ? counting.split.get() : nullptr;
    // Tested before openCount is raised, since zero is what identifies the address's first open.
    // Moving the increment above it would stop the distinct counters.
    if (email.openCount == 0) {
        if (total)
            ++total->openDistinctCount;
        ++timeframe.openDistinctCount;
        if (splitStat)
            ++splitStat->openDistinctCount;
    }
    if (total)
        ++total->openCount;
    ++email.openCount;
    email.lastOpenDate = date;
    ++timeframe.openCount;
    if (splitStat)
        ++splitStat->openCount;
    // Both parts must be empty, so the pair comes from one event and is not mixed from two
    // devices; later opens leave it as it is.
    if (!email.operatingSystem && !email.softwareOrBrowser) {
        email.operatingSystem = codeOrNull(os);
        email.softwareOrBrowser = codeOrNull(software);
    }
    updateDeviceFlags(email, os);
}

// Counts a click for the address, its hour, the link if known, and the global records. All
// first-time tests are made before the counters they look at are raised.
void EventsCampaignContainer::addClick(ActivityEmailRow& email, ActivityTimeframeRow& timeframe,
                                       ActivityClickRow* click, const QDateTime& date, bool split, int os, int software,
                                       Counting& counting)
{
    StatCampaignsTotal* total = counting.total.get();
    SplitStat* splitStat = split ? counting.split.get() : nullptr;
    if (email.clickCount == 0) {
        // The implied open takes the click's date and technology. An address without opens that
        // clicks twice ends with 1 open, 1 distinct open, 2 clicks and 1 distinct click, so
        // clicking addresses do not outnumber opening ones.
        if (email.openCount == 0) // a click implies an open
            addOpen(email, timeframe, date, split, os, software, counting);
        if (total)
            ++total->clickDistinctCount;
        ++timeframe.clickDistinctCount;
        if (splitStat)
            ++splitStat->clickDistinctCount;
    }
    // The row belongs to one link and one address, so its distinct count goes from 0 to 1 on the
    // first click and stays there.
    if (click && click->clickCount == 0)
        ++click->clickDistinctCount;
    if (total)
        ++total->clickCount;
    ++email.clickCount;
    email.lastClickDate = date;
    ++timeframe.clickCount;
    if (splitStat)
        ++splitStat->clickCount;
    if (click)
        ++click->clickCount;
    updateDeviceFlags(email, os);
}

// Sorts reading times into three classes: under 3 seconds is 0, 3 to 10 seconds is 1, longer is 2.
// A missing duration, or one below a whole second, is ignored, though the event row is still
// stored.
void EventsCampaignContainer::countOpenDuration(ActivityEmailRow& email, const EventsObject& event, bool test)
{
    const auto duration = event.Duration();
    if (!duration || qint64(*duration) < 1)
        return;
    const qint64 seconds = qint64(*duration);
    const qint64 durationClass = seconds < 3 ? 0 : seconds <= 10 ? 1 : 2;
    ActivityOpenDurationRow& record = touch(m_openDurations, durationClass * 2 + (test ? 1 : 0), [&] {
        ActivityOpenDurationRow row;
        row.kind = durationClass;
        row.test = test;
        return row;
    });
    // An address is distinct once over all classes, in the class of its first duration. With 2
    // seconds and then 12, class 0 gets a count and a distinct count, class 2 a count alone.
    if (email.openDurationCount == 0)
        ++record.openDurationDistinctCount;
    ++email.openDurationCount;
    ++record.openDurationCount;
}

// Writes in an order where each step can be repeated if the run stops after it. The journal and
// the pending addresses travel with the campaign's rows; from them the next run restores the
// global records and feeds the lists. Item versions come last, because alreadyCounted() compares
// the journal with them.
void EventsCampaignContainer::save()
{
    QElapsedTimer timer;
    timer.start();
    if (m_activity) {
        ActivityConsolidationRows rows;
        rows.clicks = touchedRows(m_clicks);
        rows.timeframes = touchedRows(m_timeframes);
        rows.emails = touchedRows(m_emails);
        // Just the events since the last full batch; earlier ones are already with the writer.
        rows.events = std::exchange(m_eventsToInsert, {});
        rows.openDurations = touchedRows(m_openDurations);
        // The records are encoded now, after all items were counted, and each item's entry carries
        // the service version reached. That version is what alreadyCounted() will compare.
        for (const GlobalRecords& records : m_globalRecords)
            rows.items.append(
                {records.itemID, records.version, encodeGlobalRecords(records.total.get(), records.split.get())});
        // Includes the addresses that load() took over from a stopped run, so they stay pending if
        // this run does not reach the lists either.
        for (qint64 emailID : std::as_const(m_unsubscribers))
            rows.listFeeds.append({ActivityListFeedRow::Unsubscriber, emailID, 0});
        for (qint64 emailID : std::as_const(m_complaints))
            rows.listFeeds.append({ActivityListFeedRow::Complaint, emailID, 0});
        for (auto it = m_bounces.cbegin(); it != m_bounces.cend(); ++it)
            rows.listFeeds.append({ActivityListFeedRow::Bounce, it.key(), it.value()});
        QV_LOG_VERBOSE("%1 %2 clicksToInsertOrReplace to save", prefix(), rows.clicks.size());
        QV_LOG_VERBOSE("%1 %2 timeframesToInsertOrReplace to save", prefix(), rows.timeframes.size());
        QV_LOG_VERBOSE("%1 %2 emailsToInsertOrReplace to save", prefix(), rows.emails.size());
        QV_LOG_VERBOSE("%1 %2 eventsToInsert to save", prefix(), rows.events.size());
        QV_LOG_VERBOSE("%1 %2 openDurationsToInsertOrReplace to save", prefix(), rows.openDurations.size());
        // The activity database and the list stores are separate files: the lists are
        // fed while the activity is written.
        if (!m_writer)
            m_writer = std::make_unique<ActivityConsolidationWriter>(*m_activity);
        m_writer->finish(std::move(rows));
    }
    if (m_writer && !m_writer->result()) {
        // Nothing of the run is kept: the global records go back to what they were and
        // no item advances, so the next run counts these events once.
        QV_LOG_ERROR("%1 Activity of the consolidation not saved: its items keep their versions", prefix());
        // Backwards, because items may share a record. If a total of 10 became 15 with the first
        // item and 18 with the second, the copies are 10 and 15: undoing the second and then the
        // first ends at 10, while the forward order would end at 15.
        for (auto it = m_globalRecords.crbegin(); it != m_globalRecords.crend(); ++it) {
            if (it->total && it->totalBefore)
                *it->total = *it->totalBefore;
            if (it->split && it->splitBefore)
                *it->split = *it->splitBefore;
        }
        m_globalRecords.clear();
        return;
    }
    // The global records follow the campaign's rows, then the items' versions.
    for (const GlobalRecords& records : std::as_const(m_globalRecords))
        m_global->saveDataCampaignWithStatCampaignsTotal(records.total, records.split);
    m_globalRecords.clear();
    // The addresses stay pending until every list holds them; meanwhile the items keep
    // their versions, so that the next run comes back to them and feeds them again.
    if (!feedLists()) {
        QV_LOG_ERROR("%1 The lists were not fed: the addresses stay pending and the items keep their versions",
                     prefix());
        return;
    }
    const bool fedAny = !m_unsubscribers.isEmpty() || !m_complaints.isEmpty() || !m_bounces.isEmpty();
    // A failure here is only logged and the items still advance: feeding the addresses again looks
    // up the same entries and stamps them once more.
    if (m_activity && fedAny && !m_activity->clearPendingListFeeds())
        QV_LOG_ERROR("%1 Pending list feeds not cleared: they will be fed again", prefix());
    // Only items whose events were counted advance: the events of the others are
    // fetched again once their campaign or send is known.
    for (const auto& item : eventsItems()) {
        if (!m_countedItems.contains(item->ID()))
            continue;
        m_global->saveItemWithVersion(item->serverVersion(), item->ID(), item->type());
        QV_LOG_VERBOSE("%1 Item %2 saved with LocalVersion:%3 and ServerVersion:%4", prefix(), item->ID(),
                       item->localVersion() ? QString::number(*item->localVersion()) : QStringLiteral("(null)"),
                       item->serverVersion());
    }
    QV_LOG_VERBOSE("%1 All data saved in %2s", prefix(), double(timer.nsecsElapsed()) / 1e9);
}

namespace {

// Brings an entry up to date with this campaign as its latest source. The address parts are set on
// new entries alone; a stored one was found by them.
template <typename Entry>
void stamp(Entry& entry, const EmailAddress& address, const QString& campaignID, const QString& campaignName)
{
    if (entry.newObj) {
        entry.setObject(address.localpart(), QStringLiteral("LocalPart"));
        entry.setObject(address.domain(), QStringLiteral("Domain"));
    }
    // Also revives an entry that was marked deleted: a new unsubscription, complaint or bounce
    // puts the address back on the list.
    entry.setObject(false, QStringLiteral("Deleted"));
    entry.setObject(QDateTime::currentDateTimeUtc(), QStringLiteral("FeedbackDate"));
    entry.setObject(campaignID, QStringLiteral("LastCampaign_ID"));
    entry.setObject(campaignName, QStringLiteral("LastCampaignName"));
}

// The stored entries of the addresses (looked up all at once), stamped, or new ones.
template <typename Entry, typename FindAll>
QList<std::shared_ptr<Entry>> entriesFor(const QSet<QString>& addresses, FindAll&& findAll, const QString& campaignID,
                                         const QString& campaignName)
{
    QList<EmailAddress> parsed;
    parsed.reserve(addresses.size());
    for (const QString& text : addresses)
        parsed.append(EmailAddress(text));
    // findAll must return one element per address, in the same order, with null where nothing is
    // stored. The set is walked once into a list because the pairing below goes by index.
    QList<std::shared_ptr<Entry>> entries = findAll(parsed);
    for (qsizetype i = 0; i < parsed.size(); ++i) {
        auto& entry = entries[i];
        if (!entry)
            entry = std::make_shared<Entry>();
        stamp(*entry, parsed.at(i), campaignID, campaignName);
    }
    return entries;
}

} // namespace

// Returns true when every write succeeded. A failed write does not stop the others, but the result
// then makes save() keep all addresses pending, so the next run feeds each list again, including
// those that succeeded.
bool EventsCampaignContainer::feedLists()
{
    bool fed = true;
    const QString accountID = m_global->accountID();
    QV_LOG_VERBOSE("%1 %2 bouncesToInsertOrReplace to save", prefix(), m_bounces.size());
    if (!m_bounces.isEmpty()) {
        BounceListRepository repository(accountID);
        const QHash<qint64, QString> emails = m_global->emailsForEmailIDs();
        QList<EmailAddress> addresses;
        addresses.reserve(m_bounces.size());
        // Walks m_bounces in the same order as the loop below; the hash is not changed in between,
        // so position i is the same address in addresses, rows and the hash.
        for (auto it = m_bounces.cbegin(); it != m_bounces.cend(); ++it)
            addresses.append(EmailAddress(emails.value(it.key())));
        // Looked up all at once: one call on the file rather than one per address.
        BounceListRepository::Bounces rows = repository.bouncesWithEmailAddresses(addresses);
        qsizetype i = 0;
        for (auto it = m_bounces.cbegin(); it != m_bounces.cend(); ++it, ++i) {
            auto& entry = rows[i];
            if (!entry)
                entry = std::make_shared<BounceListBounceEntity>();
            stamp(*entry, addresses.at(i), ID(), m_facts.displayName);
            entry->setObject(it.value(), QStringLiteral("Kind"));
        }
        // The write stands before && fed on purpose: the other way round, an earlier failure would
        // short-circuit and skip the call. The blacklist writes below follow the same pattern.
        fed = repository.insertOrReplaceBounces(rows) && fed;
        // The file is read and its counts taken again under the lock, so that two
        // containers saving at once leave the latest counts.
        withMetadataLock(QStringLiteral("BounceList|%1").arg(accountID), [&] {
            BounceListMetadata metadata(accountID);
            BlacklistImport::storeCounts(metadata, repository, accountID);
        });
    }
    QV_LOG_VERBOSE("%1 %2 unsubscriberToInsertOrReplace %3, complaintToInsertOrReplace to save", prefix(),
                   m_unsubscribers.size(), m_complaints.size());
    if (m_unsubscribers.isEmpty() && m_complaints.isEmpty())
        return fed;
    // Addresses are resolved once and reused for each blacklist. They come as sets, so two IDs
    // with the same address give one entry.
    const QSet<QString> unsubscribers = m_global->emailsForEmailIDs(m_unsubscribers.values());
    const QSet<QString> complaints = m_global->emailsForEmailIDs(m_complaints.values());
    for (const QString& blacklistID : m_facts.blacklistIDs) {
        // A blacklist deleted meanwhile receives nothing (and holds nothing up).
        if (!BlacklistManager::getBlacklistMetadataWithID(blacklistID, accountID)) {
            QV_LOG_ERROR("%1 Blacklist %2 not found: its unsubscribers and complaints are not fed", prefix(),
                         blacklistID);
            continue;
        }
        BlacklistRepository repository(blacklistID, accountID);
        fed = repository.insertOrReplaceUnsubscribers(entriesFor<BlacklistUnsubscriberEntity>(
                  unsubscribers,
                  [&](const QList<EmailAddress>& a) { return repository.unsubscribersWithEmailAddresses(a); }, ID(),
                  m_facts.displayName)) &&
              fed;
        fed = repository.insertOrReplaceComplaints(entriesFor<BlacklistComplaintEntity>(
                  complaints, [&](const QList<EmailAddress>& a) { return repository.complaintsWithEmailAddresses(a); },
                  ID(), m_facts.displayName)) &&
              fed;
        withMetadataLock(QStringLiteral("Blacklist|%1|%2").arg(accountID, blacklistID), [&] {
            // Read again inside the lock rather than reusing the check above, since the blacklist
            // may have been changed or deleted since then; if it is gone, there are no counts to
            // store.
            if (const auto metadata = BlacklistManager::getBlacklistMetadataWithID(blacklistID, accountID))
                BlacklistImport::storeCounts(*metadata, repository, accountID);
        });
    }
    return fed;
}
