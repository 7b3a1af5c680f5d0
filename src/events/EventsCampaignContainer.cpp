#include "EventsCampaignContainer.h"

#include "EventsGlobal.h"
#include "EventsGlobalRows.h"

#include "core/Log.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistImport.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "lists/BlacklistManager.h"
#include "lists/EmailAddress.h"
#include "lists/MetadataLock.h"
#include "statistics/ActivityCampaignRepository.h"

#include <QElapsedTimer>
#include <QTimeZone>

namespace {

enum Kind : qint64 { OPEN = 0, CLICK = 3, UNSUBSCRIBESHOW = 18, UNSUBSCRIBEREAL = 19, BOUNCE = 21, ABUSE = 22, TECHNO = 26 };

const QString kOpenCount = QStringLiteral("OpenCount");
const QString kOpenDistinct = QStringLiteral("OpenDistinctCount");
const QString kClickCount = QStringLiteral("ClickCount");
const QString kClickDistinct = QStringLiteral("ClickDistinctCount");
const QString kOS = QStringLiteral("OperatingSystem");
const QString kSoftware = QStringLiteral("SoftwareOrBrowser");
const QString kTest = QStringLiteral("Test");

void inc(QVariantMap& record, const QString& key)
{
    record.insert(key, record.value(key).toLongLong() + 1);
}

QString testText(bool test)
{
    return test ? QStringLiteral("1") : QStringLiteral("0");
}

QVariant codeOrNull(int code)
{
    return code == TechnologyNotGiven ? QVariant() : QVariant(code);
}

// A record from what was touched, else from what is stored, else a new one; marked touched.
QVariantMap& touch(QHash<QString, QVariantMap>& records, QSet<QString>& touched, const QString& key,
                   const QVariantMap& fresh)
{
    auto it = records.find(key);
    if (it == records.end())
        it = records.insert(key, fresh);
    touched.insert(key);
    return it.value();
}

QList<QVariantMap> touchedRecords(const QHash<QString, QVariantMap>& records, const QSet<QString>& keys)
{
    QList<QVariantMap> rows;
    rows.reserve(keys.size());
    for (const QString& key : keys)
        rows.append(records.value(key));
    return rows;
}

} // namespace

struct EventsCampaignContainer::Counting
{
    bool test = false;
    qint64 shortSendID = 0;
    std::shared_ptr<StatCampaignsTotal> total;
    std::shared_ptr<SplitStat> split;
};

EventsCampaignContainer::EventsCampaignContainer(QString campaignID, std::shared_ptr<EventsGlobal> eventsGlobal,
                                                 EventsCampaignFacts facts, EventsLogContext context,
                                                 QString migrationsBundle)
    : EventsContainer(std::move(campaignID), std::move(context)), m_global(std::move(eventsGlobal)),
      m_facts(std::move(facts)), m_migrationsBundle(std::move(migrationsBundle))
{
}

EventsCampaignContainer::~EventsCampaignContainer() = default;

QString EventsCampaignContainer::prefix() const
{
    return context().parentPrefix(ID());
}

const QVariantMap* EventsCampaignContainer::emailRecord(qint64 emailID, bool test) const
{
    const auto it = m_emails.constFind(QStringLiteral("%1|%2").arg(emailID).arg(testText(test)));
    return it == m_emails.constEnd() ? nullptr : &it.value();
}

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
    const auto campaign = m_global->campaignIDForCampaignID(ID());
    if (!campaign) {
        QV_LOG_ERROR("%1 Unable to find CampaignIDObject for campaignID : %2", prefix(), ID());
        return;
    }
    m_activity = std::make_unique<ActivityCampaignRepository>(ID(), m_global->accountID(), m_migrationsBundle);

    QSet<QString> emails, recipientIDs, linkIDs;
    for (const auto& item : eventsItems()) {
        if (item->type() == EventsItem::List || item->type() == EventsItem::Blacklist)
            continue;
        for (const EventsObject& event : item->events()) {
            const QString address = event.RecipientEmail();
            if (item->type() == EventsItem::Routing && !address.isNull())
                emails.insert(address.toLower());
            else if (event.has(EventsObject::Field::Recipient))
                recipientIDs.insert(event.Recipient());
            if (event.has(EventsObject::Field::TrackingID))
                linkIDs.insert(event.TrackingID());
        }
    }
    if (!emails.isEmpty())
        m_global->enumerateEmailIDWhereEmailIn(emails.values(), [&](const QVariantMap& row) {
            m_emailIDsByEmail.insert(row.value(QStringLiteral("Email")).toString().toLower(),
                                     row.value(QStringLiteral("EmailID")).toLongLong());
        });
    if (!recipientIDs.isEmpty())
        m_activity->enumerateRecipientsWhereRecipientIDIn(recipientIDs.values(), [&](const QVariantMap& row) {
            m_emailIDsByRecipientID.insert(row.value(QStringLiteral("RecipientID")).toString(),
                                           row.value(QStringLiteral("EmailID")).toLongLong());
        });
    if (!linkIDs.isEmpty())
        m_activity->enumerateLinksWhereLinkIDIn(linkIDs.values(), [&](const QVariantMap& row) {
            m_urlIDsByLinkID.insert(row.value(QStringLiteral("LinkID")).toString(),
                                    row.value(QStringLiteral("UrlID")).toLongLong());
        });

    QSet<qint64> emailIDs;
    for (qint64 id : std::as_const(m_emailIDsByEmail))
        emailIDs.insert(id);
    for (qint64 id : std::as_const(m_emailIDsByRecipientID))
        emailIDs.insert(id);
    if (!emailIDs.isEmpty())
        m_activity->enumerateEmailsWhereEmailIDIn(emailIDs.values(), [&](const QVariantMap& row) {
            m_emails.insert(QStringLiteral("%1|%2").arg(row.value(QStringLiteral("EmailID")).toLongLong())
                                .arg(testText(row.value(kTest).toBool())),
                            row);
        });
    m_activity->enumerateClicksUsingBlock([&](const QVariantMap& row) {
        m_clicks.insert(QStringLiteral("%1|%2|%3")
                            .arg(row.value(QStringLiteral("UrlID")).toLongLong())
                            .arg(row.value(QStringLiteral("EmailID")).toLongLong())
                            .arg(testText(row.value(kTest).toBool())),
                        row);
    });
    m_activity->enumerateOpenDurationsUsingBlock([&](const QVariantMap& row) {
        m_openDurations.insert(
            QStringLiteral("%1|%2").arg(row.value(QStringLiteral("Kind")).toLongLong()).arg(testText(row.value(kTest).toBool())),
            row);
    });
    m_activity->enumerateTimeFrameUsingBlock([&](const QVariantMap& row) {
        m_timeframes.insert(QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(row.value(QStringLiteral("Year")).toLongLong())
                                .arg(row.value(QStringLiteral("Month")).toLongLong())
                                .arg(row.value(QStringLiteral("Day")).toLongLong())
                                .arg(row.value(QStringLiteral("Hour")).toLongLong())
                                .arg(testText(row.value(kTest).toBool())),
                            row);
    });
    m_loaded = true;
}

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
    counting.test = send->kind == qint64(0);
    counting.shortSendID = send->shortSendID;
    const auto campaign = m_global->campaignIDForCampaignID(ID());
    counting.total = m_global->statCampaignsTotalWithShortCampaignID(campaign->shortCampaignID, counting.test);
    counting.split = m_global->splitStatWithCampaignID(ID(), item.ID());
    for (const EventsObject& event : item.events())
        countEvent(event, item, counting);
    m_global->saveDataCampaignWithStatCampaignsTotal(counting.total, counting.split);
    item.releaseEvents();
    m_countedItems.insert(item.ID());
    return true;
}

void EventsCampaignContainer::countEvent(const EventsObject& event, EventsItem& item, Counting& counting)
{
    // Dates are counted as the service gave them (UTC instants), like every other
    // activity date.
    const QDateTime date = event.Date();
    bool split = false;
    if (m_facts.isSplit && counting.split && counting.split->limitDate.isValid()) {
        const qint64 limit = counting.split->limitDate.toMSecsSinceEpoch();
        static const qint64 minDate = QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc()).toMSecsSinceEpoch();
        split = limit == 0 || limit == minDate || (date.isValid() && date.toMSecsSinceEpoch() < limit);
    }

    std::optional<qint64> emailID;
    const QString address = event.RecipientEmail();
    if (item.type() == EventsItem::Routing && !address.isNull()) {
        const auto it = m_emailIDsByEmail.constFind(address.toLower());
        if (it != m_emailIDsByEmail.constEnd())
            emailID = it.value();
    } else {
        const auto it = m_emailIDsByRecipientID.constFind(event.Recipient());
        if (it != m_emailIDsByRecipientID.constEnd())
            emailID = it.value();
    }
    if (!emailID) {
        QV_LOG_ERROR("CONSOLIDATION EVENT : CAMPAIGN_ID (%1) DOESN'T CONTAINS RECIPIENT (%2)", ID(),
                     item.type() == EventsItem::Routing ? address : event.Recipient());
        return;
    }
    const QString emailKey = QStringLiteral("%1|%2").arg(*emailID).arg(testText(counting.test));
    if (!m_emails.contains(emailKey)) {
        QV_LOG_ERROR("CONSOLIDATION EVENT : NO EMAIL FOUND FOR EmailID %1 AND TEST %2", *emailID,
                     int(counting.test));
        return;
    }
    const qint64 kind = event.Kind().value_or(-1);
    std::optional<qint64> urlID;
    if (event.has(EventsObject::Field::TrackingID)) {
        const auto it = m_urlIDsByLinkID.constFind(event.TrackingID());
        if (it == m_urlIDsByLinkID.constEnd()) {
            QV_LOG_ERROR("%1 UrlID not found for TrackingID : %2 - event skipped",
                         context().itemPrefix(item.ID(), ID(), item.type()), event.TrackingID());
            return;
        }
        urlID = it.value();
    } else if (kind != OPEN && kind != CLICK && kind != TECHNO) {
        urlID = m_global->urlIDForUrl(QString(), kind == UNSUBSCRIBESHOW ? UNSUBSCRIBEREAL : kind, QString());
    }
    QVariantMap& email = m_emails[emailKey];
    m_emailsTouched.insert(emailKey);

    QVariantMap* click = nullptr;
    if (urlID) {
        const QString key = QStringLiteral("%1|%2|%3").arg(*urlID).arg(*emailID).arg(testText(counting.test));
        click = &touch(m_clicks, m_clicksTouched, key,
                       {{QStringLiteral("UrlID"), *urlID}, {QStringLiteral("EmailID"), *emailID},
                        {kTest, counting.test}, {kClickCount, 0}, {kClickDistinct, 0}});
    }
    const QDateTime utcDate = date.toUTC();
    const QDate day = utcDate.date();
    const int hour = utcDate.time().hour();
    QVariantMap& timeframe = touch(
        m_timeframes, m_timeframesTouched,
        QStringLiteral("%1|%2|%3|%4|%5").arg(day.year()).arg(day.month()).arg(day.day()).arg(hour).arg(testText(counting.test)),
        {{QStringLiteral("Year"), day.year()}, {QStringLiteral("Month"), day.month()}, {QStringLiteral("Day"), day.day()},
         {QStringLiteral("Hour"), hour}, {kOpenCount, 0}, {kOpenDistinct, 0}, {kClickCount, 0}, {kClickDistinct, 0},
         {QStringLiteral("AbuseCount"), 0}, {QStringLiteral("AbuseDistinctCount"), 0},
         {QStringLiteral("UnsubscribeCount"), 0}, {QStringLiteral("UnsubscribeDistinctCount"), 0},
         {QStringLiteral("BounceCount"), 0}, {kTest, counting.test}});
    const int os = event.getOperatingSystemEnum();
    const int software = event.getSoftwareOrBrowserEnum();
    StatCampaignsTotal* total = counting.total.get();

    if (kind == OPEN) {
        addOpen(email, timeframe, utcDate, split, os, software, counting);
    } else if ((kind >= CLICK && kind <= UNSUBSCRIBESHOW) || kind == 20) {
        addClick(email, timeframe, click, utcDate, split, os, software, counting);
    } else if (kind == UNSUBSCRIBEREAL) {
        if (m_facts.unsubscriptionKind != 2)
            addClick(email, timeframe, click, utcDate, split, os, software, counting);
        if (!email.value(QStringLiteral("Unsubscribe")).toBool()) {
            if (total)
                ++total->unsubscribeCount;
            inc(timeframe, QStringLiteral("UnsubscribeDistinctCount"));
            m_unsubscribers.insert(*emailID);
        }
        email.insert(QStringLiteral("Unsubscribe"), true);
        inc(timeframe, QStringLiteral("UnsubscribeCount"));
    } else if (kind == BOUNCE) {
        if (!email.value(QStringLiteral("Bounce")).toBool()) {
            if (total)
                ++total->bounceCount;
            m_bounces.insert(*emailID, event.KindInfo().toLongLong());
        }
        email.insert(QStringLiteral("Bounce"), true);
        inc(timeframe, QStringLiteral("BounceCount"));
    } else if (kind == ABUSE) {
        if (!email.value(QStringLiteral("Abuse")).toBool()) {
            if (total)
                ++total->abuseCount;
            inc(timeframe, QStringLiteral("AbuseDistinctCount"));
            m_complaints.insert(*emailID);
        }
        email.insert(QStringLiteral("Abuse"), true);
        inc(timeframe, QStringLiteral("AbuseCount"));
    } else if (kind == TECHNO) {
        countOpenDuration(email, event, counting.test);
    }

    QVariant geolocation;
    if (event.Longitude() && event.Latitude() && event.has(EventsObject::Field::City))
        geolocation = m_global->geolocationIDForLongitude(*event.Longitude(), *event.Latitude(), event.placeText());
    m_eventsToInsert.append({{QStringLiteral("ShortSendID"), counting.shortSendID},
                             {QStringLiteral("EmailID"), *emailID},
                             {QStringLiteral("UrlID"), urlID ? QVariant(*urlID) : QVariant()},
                             {QStringLiteral("ShortGeolocationID"), geolocation},
                             {QStringLiteral("ShortListID"), email.value(QStringLiteral("ShortListID"))},
                             {kOS, codeOrNull(os)},
                             {kSoftware, codeOrNull(software)},
                             {QStringLiteral("Date"), utcDate},
                             {QStringLiteral("Kind"), kind},
                             {kTest, counting.test}});
}

namespace {

// The device flags follow the event's system while the address's technology is unknown
// or only "others".
void updateDeviceFlags(QVariantMap& email, int eventOS)
{
    const QVariant os = email.value(kOS);
    const QVariant software = email.value(kSoftware);
    const bool unknown = os.isNull() || software.isNull()
                         || ((os.toInt() == 7 || os.toInt() == TechnologyNotGiven)
                             && (software.toInt() == 99 || software.toInt() == TechnologyNotGiven));
    if (!unknown || eventOS == TechnologyNotGiven)
        return;
    const bool mobile = eventOS >= 3 && eventOS <= 6;
    email.insert(QStringLiteral("OpenMobile"), mobile);
    email.insert(QStringLiteral("OpenDesktop"), !mobile);
}

} // namespace

void EventsCampaignContainer::addOpen(QVariantMap& email, QVariantMap& timeframe, const QDateTime& date, bool split,
                                      int os, int software, Counting& counting)
{
    StatCampaignsTotal* total = counting.total.get();
    SplitStat* splitStat = split ? counting.split.get() : nullptr;
    if (email.value(kOpenCount).toLongLong() == 0) {
        if (total)
            ++total->openDistinctCount;
        inc(timeframe, kOpenDistinct);
        if (splitStat)
            ++splitStat->openDistinctCount;
    }
    if (total)
        ++total->openCount;
    inc(email, kOpenCount);
    email.insert(QStringLiteral("LastOpenDate"), date);
    inc(timeframe, kOpenCount);
    if (splitStat)
        ++splitStat->openCount;
    if (email.value(kOS).isNull() && email.value(kSoftware).isNull()) {
        email.insert(kOS, codeOrNull(os));
        email.insert(kSoftware, codeOrNull(software));
    }
    updateDeviceFlags(email, os);
}

void EventsCampaignContainer::addClick(QVariantMap& email, QVariantMap& timeframe, QVariantMap* click,
                                       const QDateTime& date, bool split, int os, int software, Counting& counting)
{
    StatCampaignsTotal* total = counting.total.get();
    SplitStat* splitStat = split ? counting.split.get() : nullptr;
    if (email.value(kClickCount).toLongLong() == 0) {
        if (email.value(kOpenCount).toLongLong() == 0) // a click implies an open
            addOpen(email, timeframe, date, split, os, software, counting);
        if (total)
            ++total->clickDistinctCount;
        inc(timeframe, kClickDistinct);
        if (splitStat)
            ++splitStat->clickDistinctCount;
    }
    if (click && click->value(kClickCount).toLongLong() == 0)
        inc(*click, kClickDistinct);
    if (total)
        ++total->clickCount;
    inc(email, kClickCount);
    email.insert(QStringLiteral("LastClickDate"), date);
    inc(timeframe, kClickCount);
    if (splitStat)
        ++splitStat->clickCount;
    if (click)
        inc(*click, kClickCount);
    updateDeviceFlags(email, os);
}

void EventsCampaignContainer::countOpenDuration(QVariantMap& email, const EventsObject& event, bool test)
{
    const auto duration = event.Duration();
    if (!duration || qint64(*duration) < 1)
        return;
    const qint64 seconds = qint64(*duration);
    const qint64 durationClass = seconds < 3 ? 0 : seconds <= 10 ? 1 : 2;
    QVariantMap& record = touch(m_openDurations, m_openDurationsTouched,
                                QStringLiteral("%1|%2").arg(durationClass).arg(testText(test)),
                                {{QStringLiteral("Kind"), durationClass},
                                 {QStringLiteral("OpenDurationCount"), 0},
                                 {QStringLiteral("OpenDurationDistinctCount"), 0},
                                 {kTest, test}});
    if (email.value(QStringLiteral("OpenDurationCount")).toLongLong() == 0)
        inc(record, QStringLiteral("OpenDurationDistinctCount"));
    inc(email, QStringLiteral("OpenDurationCount"));
    inc(record, QStringLiteral("OpenDurationCount"));
}

void EventsCampaignContainer::save()
{
    QElapsedTimer timer;
    timer.start();
    if (m_activity) {
        const auto write = [&](const char* name, const QList<QVariantMap>& rows,
                               bool (ActivityCampaignRepository::*op)(const QList<QVariantMap>&)) {
            QV_LOG_VERBOSE("%1 %2 %3 to save", prefix(), rows.size(), name);
            if (!rows.isEmpty())
                (m_activity.get()->*op)(rows);
        };
        write("clicksToInsertOrReplace", touchedRecords(m_clicks, m_clicksTouched),
              &ActivityCampaignRepository::insertOrReplaceClicks);
        write("timeframesToInsertOrReplace", touchedRecords(m_timeframes, m_timeframesTouched),
              &ActivityCampaignRepository::insertOrReplaceTimeframesBulk);
        write("emailsToInsertOrReplace", touchedRecords(m_emails, m_emailsTouched),
              &ActivityCampaignRepository::insertOrReplaceEmails);
        write("eventsToInsert", m_eventsToInsert, &ActivityCampaignRepository::insertEvents);
        write("openDurationsToInsertOrReplace", touchedRecords(m_openDurations, m_openDurationsTouched),
              &ActivityCampaignRepository::insertOrReplaceOpenDurationsBulk);
    }
    feedLists();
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

template <typename Entry>
void stamp(Entry& entry, const EmailAddress& address, const QString& campaignID, const QString& campaignName)
{
    if (entry.newObj) {
        entry.setObject(address.localpart(), QStringLiteral("LocalPart"));
        entry.setObject(address.domain(), QStringLiteral("Domain"));
    }
    entry.setObject(false, QStringLiteral("Deleted"));
    entry.setObject(QDateTime::currentDateTimeUtc(), QStringLiteral("FeedbackDate"));
    entry.setObject(campaignID, QStringLiteral("LastCampaign_ID"));
    entry.setObject(campaignName, QStringLiteral("LastCampaignName"));
}

template <typename Entry, typename Find>
QList<std::shared_ptr<Entry>> entriesFor(const QSet<QString>& addresses, Find&& find, const QString& campaignID,
                                         const QString& campaignName)
{
    QList<std::shared_ptr<Entry>> entries;
    for (const QString& text : addresses) {
        const EmailAddress address(text);
        auto entry = find(address);
        if (!entry)
            entry = std::make_shared<Entry>();
        stamp(*entry, address, campaignID, campaignName);
        entries.append(entry);
    }
    return entries;
}

} // namespace

void EventsCampaignContainer::feedLists()
{
    const QString accountID = m_global->accountID();
    QV_LOG_VERBOSE("%1 %2 bouncesToInsertOrReplace to save", prefix(), m_bounces.size());
    if (!m_bounces.isEmpty()) {
        BounceListRepository repository(accountID);
        const QHash<qint64, QString> addresses = m_global->emailsForEmailIDs();
        BounceListRepository::Bounces rows;
        for (auto it = m_bounces.cbegin(); it != m_bounces.cend(); ++it) {
            const EmailAddress address(addresses.value(it.key()));
            auto entry = repository.bounceWithEmailAddress(address);
            if (!entry)
                entry = std::make_shared<BounceListBounceEntity>();
            stamp(*entry, address, ID(), m_facts.displayName);
            entry->setObject(it.value(), QStringLiteral("Kind"));
            rows.append(entry);
        }
        repository.insertOrReplaceBounces(rows);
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
        return;
    const QSet<QString> unsubscribers = m_global->emailsForEmailIDs(m_unsubscribers.values());
    const QSet<QString> complaints = m_global->emailsForEmailIDs(m_complaints.values());
    for (const QString& blacklistID : m_facts.blacklistIDs) {
        BlacklistRepository repository(blacklistID, accountID);
        repository.insertOrReplaceUnsubscribers(entriesFor<BlacklistUnsubscriberEntity>(
            unsubscribers, [&](const EmailAddress& a) { return repository.unsubscriberWithEmailAddress(a); }, ID(),
            m_facts.displayName));
        repository.insertOrReplaceComplaints(entriesFor<BlacklistComplaintEntity>(
            complaints, [&](const EmailAddress& a) { return repository.complaintWithEmailAddress(a); }, ID(),
            m_facts.displayName));
        withMetadataLock(QStringLiteral("Blacklist|%1|%2").arg(accountID, blacklistID), [&] {
            if (const auto metadata = BlacklistManager::getBlacklistMetadataWithID(blacklistID, accountID))
                BlacklistImport::storeCounts(*metadata, repository, accountID);
        });
    }
}
