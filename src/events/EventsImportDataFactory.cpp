/*
 * Seeds an account's activity databases from its campaign files and clears the activity of
 * campaigns that are gone. A run compares the campaign index with the server identifiers already
 * stored as items, opens only campaigns with new sends, adds those sends to the totals, and then
 * copies links and recipients into the campaign's own activity database. New lists and blacklists
 * are picked up from their folders. The item rows are written last, in one call, and they are what
 * makes a later run pass over a send. A run that stops earlier therefore meets the same sends
 * again, which is why the steps before it check what is already stored. The set returned names the
 * campaigns that were seeded or removed.
 */
#include "EventsImportDataFactory.h"

#include "EventsGlobal.h"
#include "EventsGlobalRows.h"
#include "EventsItem.h"
#include "EventsManager.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/DataKind.h"
#include "core/DateManager.h"
#include "core/EmailAddress.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/ObjectNull.h"
#include "lists/BlacklistManager.h"
#include "lists/ListManager.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>

namespace {

// Send kinds of the campaign store.
enum SendKind : qint64
{
    // These numbers are compared with stored values, the kind in the campaign index and the
    // SendKind column of link rows, so they must not be renumbered.
    TestKind = 0,
    NormalKind = 1,
    PreviewKind = 2,
    SplitKind = 3
};
// A kind of link, not of send: it equals SplitKind in value only, and is compared with the Kind
// column of link rows.
constexpr qint64 ClickLinkKind = 3;

double seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

// A missing or null column gives a null string, while stored empty text gives an empty one that is
// not null. addRecipient relies on that difference for ListOrigin.
QString text(const QVariantMap& row, const char* column)
{
    const QVariant value = row.value(QLatin1String(column));
    return ObjectNull::isNotNull(value) ? value.toString() : QString();
}

// "[aid:…-uid:…-pid:…|EVENTS_IMPORT]".
QString importPrefix(const EventsLogContext& context, const QString& campaignID)
{
    // Drops the closing bracket of the parent prefix to put the marker inside:
    // "[aid:1-uid:2-pid:c3]" becomes "[aid:1-uid:2-pid:c3|EVENTS_IMPORT]".
    return context.parentPrefix(campaignID).chopped(1) + QStringLiteral("|EVENTS_IMPORT]");
}

// Any kind other than test and split, unknown ones included, is registered as an ordinary send.
qint64 itemTypeOfSendKind(qint64 kind)
{
    return kind == TestKind ? EventsItem::TestSend : kind == SplitKind ? EventsItem::SplitSend : EventsItem::Send;
}

QVariantMap itemRow(const QString& itemID, const QString& parentID, const QString& serverID, qint64 type)
{
    return {{QStringLiteral("ItemID"), itemID},
            {QStringLiteral("ParentID"), parentID},
            {QStringLiteral("ServerID"), serverID},
            {QStringLiteral("Type"), type}};
}

// The split test's limit: the winner's sent date moved on by the delay, the minimum
// date while no winner is named.
QDateTime splitLimitDate(CampaignRepository& repository, const CampaignMetadata& metadata)
{
    QDateTime limit = DateManager::minDateValue();
    const QString winner = metadata.SplitWinnerSend();
    if (winner.isEmpty())
        return limit;
    // A winner that is named but has no sent date yet is treated like no winner.
    const QDateTime sent = repository.sentDateForSendID(winner);
    if (!sent.isValid())
        return limit;
    limit = sent;
    if (metadata.SplitTriggerKind() == 0)
        return limit;
    // For a winner sent at 10:00 and a delay of 4, kind 0 gives 14:00 the same day, kind 1 gives
    // 10:00 four days later and kind 2 gives 10:04. A missing delay counts as 0, and an unknown
    // delay kind leaves the sent date unchanged.
    const int delay = int(metadata.SplitDelay().value_or(0));
    switch (metadata.SplitDelayKind()) {
    case 0:
        return DateManager::dateMoreHours(sent, delay);
    case 1:
        return DateManager::dateMoreDays(sent, delay);
    case 2:
        return DateManager::dateMoreMinutes(sent, delay);
    default:
        return sent;
    }
}

// The newest modification of a list or blacklist folder or of its metadata file.
QDateTime modificationDate(const QString& folder)
{
    // A folder's own date moves when entries are added or removed, not when a file inside is
    // rewritten in place, so the metadata file's date is considered too. A folder dated 09:00 with
    // metadata saved at 11:00 counts as changed at 11:00.
    QDateTime date = QFileInfo(folder).lastModified().toUTC();
    const QFileInfo metadata(FilePath::join(folder, BaseMetadataObject::metadataFileName()));
    if (metadata.exists())
        date = std::max(date, metadata.lastModified().toUTC());
    return date;
}

// The items of the lists or blacklists below `root` changed since the last run whose
// server identifier is not an item yet.
template <typename ItemsForPath>
void collectFolderItems(const QString& root, const QDateTime& lastUpdate, const QSet<QString>& knownServerIDs,
                        ItemsForPath&& itemsForPath, QList<QVariantMap>& newItems)
{
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return;
    const QDir base(root);
    QDirIterator it(root, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Tests the path relative to the root, so a hidden folder directly below the root is
        // passed over with everything inside it: ".x" and ".x/a" both start with a dot, "a/.b"
        // does not.
        if (base.relativeFilePath(path).startsWith(QLatin1Char('.')))
            continue;
        // Only folders of a list or blacklist, and only those changed since the last run.
        if (!QFileInfo::exists(FilePath::join(path, BaseMetadataObject::metadataFileName())) ||
            (lastUpdate.isValid() && modificationDate(path) <= lastUpdate))
            continue;
        const QVariantMap items = itemsForPath(path);
        // The map is keyed by server identifier, and its first key decides for the whole folder.
        // The empty test must come first, since firstKey() requires a map that is not empty.
        if (items.isEmpty() || knownServerIDs.contains(items.firstKey()))
            continue;
        for (const QVariant& row : items)
            newItems.append(row.toMap());
    }
}

// Removes the activity of campaigns that the index no longer holds. Candidates whose
// folder is still on disk are kept: an entry missing from the index alone does not
// mean the campaign is gone.
QSet<QString> removeCampaigns(const EventsImportDataFactory::Sources& sources, QSet<QString> candidates)
{
    const QString accountID = sources.context.accountID();
    const QString campaignsFolder = FileSystem::pathForKind(DataKind::Campaigns, accountID);
    for (auto it = candidates.begin(); it != candidates.end();) {
        // Whatever cannot be checked counts as present: without a campaigns folder, or with an
        // identifier that is not a plain folder name, the campaign's activity is kept.
        const bool present = campaignsFolder.isEmpty() || !FilePath::isSafeComponent(*it) ||
                             QFileInfo::exists(FilePath::join(campaignsFolder, *it));
        // Erasing invalidates the iterator, so the loop goes on from the one that erase returns.
        it = present ? candidates.erase(it) : std::next(it);
    }
    if (candidates.isEmpty())
        return {};
    // A QSet has no stable order; sorting keeps the log line and the order of work the same from
    // run to run.
    QStringList sorted = candidates.values();
    sorted.sort();
    QV_LOG_INFO("Remove Events for CampaignIDs : %1", sorted.join(QStringLiteral(", ")));
    ActivityGlobalRepository& db = *sources.global->repository();
    QList<QVariantMap> byParentID, byCampaignID, sends, byShortCampaignID;
    for (const QString& campaignID : std::as_const(sorted)) {
        byParentID.append({{QStringLiteral("ParentID"), campaignID}});
        byCampaignID.append({{QStringLiteral("CampaignID"), campaignID}});
        const std::optional<qint64> shortID = db.shortCampaignIDWithCampaignID(campaignID);
        // Without a short number, only the deletes keyed by ParentID and CampaignID apply to this
        // campaign. Its keys for those two were added above, before this test.
        if (!shortID) {
            QV_LOG_ERROR("FAIL can't find shortCampaignID for campaignID %1", campaignID);
            continue;
        }
        // The sends are found through the campaign's short number, so they are collected here,
        // before the deletes below remove the rows that tie them together.
        sends.append(db.shortSendIDsWithCampaignID(*shortID));
        byShortCampaignID.append({{QStringLiteral("ShortCampaignID"), *shortID}});
        const QString folder = ActivityGlobalRepository::campaignActivityFolder(accountID, campaignID);
        if (!folder.isEmpty() && QFileInfo::exists(folder) && !FilePath::removeFolderTree(folder))
            QV_LOG_ERROR("FAIL remove directory events for campaign ID %1 at path %2", campaignID, folder);
    }
    db.deleteItemsWithParentIDsBulk(byParentID);
    db.deleteSendIDsBulk(sends);
    db.deleteStatCampaignsTotalBulk(byShortCampaignID);
    db.deleteCampaignIDsBulk(byShortCampaignID);
    db.deleteSplitStatBulk(byCampaignID);
    db.deleteShortListIDsCampaignIDsBulk(byCampaignID);
    sources.global->updateData();
    return candidates;
}

} // namespace

bool EventsImportDataFactory::_canImport(std::optional<qint64> state)
{
    // A send without a state is refused. A refused send gets no item row, so later runs test it
    // again and import it once its state allows.
    return state && (*state == 1 || *state == 3 || *state == CampaignIndexObject::FinishedSendState);
}

// Turns the account's callbacks into plain sources for the overload below. A callback that is not
// set is the same as one returning null: without an events manager nothing is done, and without an
// indexer no campaign is imported or removed.
QSet<QString> EventsImportDataFactory::updateActivityData(const EventsAccount& account)
{
    Sources sources;
    sources.context = EventsLogContext(account.accountID, account.loginID);
    const std::shared_ptr<EventsManager> events = account.eventsManager ? account.eventsManager() : nullptr;
    sources.global = events ? events->eventsGlobal() : nullptr;
    if (const std::shared_ptr<CampaignIndexer> index = account.campaignIndexer ? account.campaignIndexer() : nullptr) {
        // Set even if the index has no entries, so that an index that could not be obtained stays
        // distinct from an empty one. The removal step requires both a loaded index and at least
        // one campaign.
        sources.indexLoaded = true;
        for (const QString& key : index->allKeys()) {
            if (auto entry = std::dynamic_pointer_cast<CampaignIndexObject>(index->objectForKey(key)))
                sources.campaigns.insert(key, entry);
        }
    }
    sources.synchronized = account.synchronized;
    return updateActivityData(sources);
}

QSet<QString> EventsImportDataFactory::updateActivityData(const Sources& sources)
{
    QSet<QString> changed;
    if (!sources.global || !sources.global->repository())
        return changed;
    // Taken before anything is read, because it is stored as the date of this run. If a list
    // changes at 10:01 during a run from 10:00 to 10:02, the stored 10:00 makes the next run look
    // at it; the end time would hide the change.
    const QDateTime runDate = QDateTime::currentDateTimeUtc();
    QElapsedTimer timer;
    timer.start();
    EventsGlobal& global = *sources.global;
    ActivityGlobalRepository& db = *global.repository();
    const QString accountID = sources.context.accountID();

    const QDateTime lastUpdate = db.lastUpdateFromItemsInfo();
    // A snapshot from the start of the run: items found on the way are not added to it.
    QSet<QString> knownServerIDs;
    db.enumerateItemsUsingDictionaryBlock(
        [&](const QVariantMap& row) { knownServerIDs.insert(text(row, "ServerID")); });

    // Starts as every campaign known to the activity database; those named by the index are struck
    // off in the loop, and what remains may be removed.
    QSet<QString> candidates = global.allCampaignIDs();
    QList<QVariantMap> newItems;
    const QDateTime minDate = DateManager::minDateValue();
    for (auto campaign = sources.campaigns.cbegin(); campaign != sources.campaigns.cend(); ++campaign) {
        const QString& campaignID = campaign.key();
        if (campaignID.isEmpty() || !campaign.value())
            continue;
        // Comes before the sends are looked at, so a campaign with nothing new to import is still
        // struck off.
        candidates.remove(campaignID);
        // Keyed by server identifier, so each identifier gives one row. The send's row is inserted
        // after its routing row and wins if both carry the same identifier.
        QMap<QString, QVariantMap> items;
        SendsToImport sends;
        std::shared_ptr<CampaignMetadata> metadata;
        std::unique_ptr<CampaignRepository> repository;
        bool opened = false;
        // The minimum date counts as no date, like an invalid one, so such a send waits for a
        // later run.
        for (const SendIndexObject& send : campaign.value()->sends().value_or(QList<SendIndexObject>())) {
            if (send.uid.isEmpty() || knownServerIDs.contains(send.uid) || !_canImport(send.state) ||
                !send.sentDate.isValid() || send.sentDate == minDate)
                continue;
            const qint64 kind = send.kind.value_or(NormalKind);
            // A preview is only registered as an item. It is not added to `sends`, so it brings no
            // totals or recipients and does not cause the campaign's files to be opened.
            if (kind == PreviewKind) {
                items.insert(send.uid, itemRow(send.uid, campaignID, send.uid, EventsItem::Send));
                continue;
            }
            // The files are opened at most once per campaign, and only when a send needs them. The
            // flag is set before the attempt, so a failed opening is not repeated for each further
            // send.
            if (!opened) {
                opened = true;
                metadata = CampaignMetadata::withCampaignID(campaignID, accountID);
                repository = std::make_unique<CampaignRepository>(campaignID, accountID);
            }
            // The routing row carries the send's uid as ItemID but the routing identifier as
            // ServerID, so one send can own two rows.
            if (send.routingID)
                items.insert(*send.routingID, itemRow(send.uid, campaignID, *send.routingID, EventsItem::Routing));
            const qint64 type = itemTypeOfSendKind(kind);
            items.insert(send.uid, itemRow(send.uid, campaignID, send.uid, type));
            sends.insert(send.uid, {type, kind, send.uid, send.recipientsCount, send.sentDate});
        }
        if (opened) {
            if (!metadata || !repository->databaseQueue()) {
                // Without its files the campaign cannot be seeded: its sends are left
                // unregistered and looked at again on the next run.
                QV_LOG_ERROR("%1 Unable to open the campaign's files - import skipped",
                             importPrefix(sources.context, campaignID));
                // Compares the ItemID, not the map key, because a routing row is keyed by its
                // routing identifier. For send "s1" with routing "r1" both rows go; a preview "p1"
                // is not in `sends` and stays.
                items.removeIf([&](const auto& entry) {
                    return sends.contains(entry.value().value(QStringLiteral("ItemID")).toString());
                });
            } else if (const auto shortCampaignID =
                           global.createIfNeedNewCampaignIDWithCampaignID(campaignID, metadata->DisplayName())) {
                for (const SendToImport& send : std::as_const(sends)) {
                    // A send already registered was counted in when it was: its
                    // recipients are not added a second time.
                    if (global.sendIDForSendID(send.sendID))
                        continue;
                    const auto total = global.statCampaignsTotalWithShortCampaignID(
                        *shortCampaignID, send.sentDate, send.totalEmailCount, send.type == EventsItem::TestSend);
                    // A total keeps the earliest sent date of its sends.
                    if (!total->sentDate.isValid() || (send.sentDate.isValid() && send.sentDate < total->sentDate))
                        total->sentDate = send.sentDate;
                    global.saveStatCampaignsTotal(*total);
                }
                // Must follow the totals loop: this call registers the sends, after which the test
                // in that loop would find each of them and leave its recipients uncounted.
                importDataFromCampaignRepository(*repository, *metadata, sends, *shortCampaignID, sources);
                changed.insert(campaignID);
            }
        }
        // Also reached by campaigns with nothing but previews; their rows are stored although the
        // campaign is not reported as changed.
        for (const QVariantMap& row : std::as_const(items))
            newItems.append(row);
    }

    // An index that is missing or empty says nothing about which campaigns are gone.
    if (!candidates.isEmpty() && sources.indexLoaded && !sources.campaigns.isEmpty())
        changed.unite(removeCampaigns(sources, candidates));

    // While no earlier run is recorded, lastUpdate is invalid and each list folder is considered.
    collectFolderItems(
        FileSystem::pathForKind(DataKind::Lists, accountID), lastUpdate, knownServerIDs,
        [&](const QString& path) { return ListManager::itemsForPath(path, accountID); }, newItems);
    collectFolderItems(
        FileSystem::pathForKind(DataKind::Blacklists, accountID), lastUpdate, knownServerIDs,
        [&](const QString& path) { return BlacklistManager::itemsForPath(path, accountID); }, newItems);

    if (!newItems.isEmpty()) {
        // The date moves on and the callback runs only after the items are stored. After a failure
        // the old date stays, so changed list folders and the unregistered sends are taken up
        // again by the next run.
        if (db.insertItemsBulk(newItems)) {
            QV_LOG_VERBOSE("[aid:%1-uid:%2-pid] [STAT-CONSOLIDATION] Run a loop in %3s", accountID,
                           sources.context.loginID(), seconds(timer));
            db.refreshLastUpdateInItemsInfo(runDate);
            if (sources.synchronized)
                sources.synchronized();
        }
    }
    return changed;
}

// Works in stages: registers the sends, collects links and URLs, collects recipients and
// addresses, then writes all of it to the campaign's activity database. The caller must have
// checked that `sources.global` is set and that the campaign's queue opens. `sends` may include
// sends registered by an earlier run.
void EventsImportDataFactory::importDataFromCampaignRepository(CampaignRepository& repository,
                                                               const CampaignMetadata& metadata,
                                                               const SendsToImport& sends, qint64 shortCampaignID,
                                                               const Sources& sources)
{
    EventsGlobal& global = *sources.global;
    const QString campaignID = repository.ID();
    const QString accountID = sources.context.accountID();
    const QString prefix = sources.context.parentPrefix(campaignID);
    const QString logPrefix = importPrefix(sources.context, campaignID);
    ActivityCampaignRepository activity(campaignID, accountID);
    QElapsedTimer timer;
    timer.start();

    // Test recipients are read by a different query from the others, hence two lists. Split sends
    // go with the normal ones.
    QStringList testSends, normalSends;
    for (const SendToImport& send : sends) {
        if (!global.createIfNeedSendIDForSendID(send.sendID, send.kind, shortCampaignID))
            continue;
        if (send.kind == SplitKind) {
            // The limit comes from the campaign's metadata, so all split sends of a campaign get
            // the same one. The send's own date stands in only for an invalid limit, not for the
            // minimum date.
            const QDateTime limit = splitLimitDate(repository, metadata);
            const auto split = global.splitStatWithCampaignID(campaignID, send.sendID, send.totalEmailCount,
                                                              limit.isValid() ? limit : send.sentDate);
            global.saveSplitStat(*split);
        }
        (send.kind == TestKind ? testSends : normalSends).append(send.sendID);
    }
    QV_LOG_VERBOSE("%1 Sends created in %2s", prefix, seconds(timer));
    // Restarted after each stage, so that a log line reports that stage alone.
    timer.restart();

    // Links of every send given, those registered before included: a link or URL row
    // that the activity database already holds is not written again (the plain
    // inserts would refuse the whole batch).
    QSet<QString> storedLinks, storedUrls;
    activity.enumerateLinksUsingBlock([&](const QVariantMap& row) { storedLinks.insert(text(row, "LinkID")); });
    activity.enumerateUrlsUsingBlock([&](const QVariantMap& row) {
        // The same "UrlID|Test" form as urlKey below; the two must stay alike or stored URLs would
        // not be recognised. URL 12 of a test send gives "12|1".
        storedUrls.insert(QStringLiteral("%1|%2")
                              .arg(row.value(QStringLiteral("UrlID")).toLongLong())
                              .arg(row.value(QStringLiteral("Test")).toLongLong()));
    });
    // MonitorEvents is a bit mask whose lowest bit decides here: 5 tracks clicks, 4 does not.
    const bool clickLinksTracked = (metadata.MonitorEvents() & 1) != 0;
    QMap<QString, QVariantMap> links, urls;
    repository.enumerateLinksForActivityWithSendIDs(sends.keys(), [&](const QVariantMap& row) {
        qint64 kind = row.value(QStringLiteral("Kind")).toLongLong();
        QString url = text(row, "URL");
        QString displayName = text(row, "DisplayName");
        // Links of other kinds are told apart by kind alone. With address and name cleared, they
        // all ask for a URL number with the same arguments, whichever message they come from.
        if (kind != ClickLinkKind)
            url = displayName = QString();
        // Must precede the call to urlIDForUrl, so that kinds 18 and 19 end up under one URL
        // number.
        if (kind == 18)
            kind = 19;
        // Clicked links are followed only when the campaign tracks clicks, in the HTML
        // and in the text message alike.
        if (kind == ClickLinkKind && !clickLinksTracked)
            return;
        const qint64 urlID = global.urlIDForUrl(url, kind, displayName);
        // The tracking identifier is preferred and the row's own ID stands in for it. A row with
        // neither adds no link and no URL.
        QString linkID = text(row, "TrackingID");
        if (linkID.isEmpty())
            linkID = text(row, "ID");
        if (linkID.isEmpty())
            return;
        const qint64 test = row.value(QStringLiteral("SendKind")).toLongLong() == TestKind ? 1 : 0;
        if (!storedLinks.contains(linkID))
            links.insert(linkID, {{QStringLiteral("LinkID"), linkID}, {QStringLiteral("UrlID"), urlID}});
        // The maps drop repeats within the run: two links of a normal send that both lead to URL
        // 12 give two link rows but a single URL row, "12|0".
        const QString urlKey = QStringLiteral("%1|%2").arg(urlID).arg(test);
        if (!storedUrls.contains(urlKey))
            urls.insert(urlKey, {{QStringLiteral("UrlID"), urlID}, {QStringLiteral("Test"), test}});
    });
    QV_LOG_VERBOSE("%1 Urls created in %2s", logPrefix, seconds(timer));
    timer.restart();

    QList<QVariantMap> recipients;
    QMap<QString, QVariantMap> emails; // by "EmailID|Test"
    // Turns one recipient row into a recipient entry and an address entry with zero counts. Test
    // rows hold the recipient's identifier in another column and are not attributed to a list.
    const auto addRecipient = [&](const QVariantMap& row, bool test) {
        const QString recipientID = text(row, test ? "Recipient_ID" : "ID");
        const qint64 emailID = global.emailIDForEmail(
            EmailAddress::emailAddressStringFromLocalpart(text(row, "LocalPart"), text(row, "Domain")));
        QVariant shortListID;
        if (!test) {
            const QString listOrigin = text(row, "ListOrigin");
            // Tests for null, not for empty. Without a list origin, or without a number for the
            // list, ShortListID stays null.
            if (!listOrigin.isNull()) {
                if (const auto shortID = global.listIDForListID(listOrigin)) {
                    shortListID = *shortID;
                    global.shortListID(*shortID, campaignID);
                }
            }
        }
        const auto send = global.sendIDForSendID(text(row, "Send_ID"));
        // Registration of a send can fail in the loop above, and a recipient without a short send
        // number cannot be seeded, so the row is logged and left out.
        if (!send) {
            QV_LOG_ERROR("%1 Unable to find SendID for recipient : %2", logPrefix, recipientID);
            return;
        }
        recipients.append({{QStringLiteral("RecipientID"), recipientID}, {QStringLiteral("EmailID"), emailID}});
        // One entry per address and test flag: address 42 gives "42|0" for normal sends and "42|1"
        // for tests. If two sends of this run reach it, the later row replaces the earlier, so its
        // ShortSendID remains, while `recipients` keeps an entry for both.
        emails.insert(QStringLiteral("%1|%2").arg(emailID).arg(test ? 1 : 0),
                      {{QStringLiteral("EmailID"), emailID},
                       {QStringLiteral("ShortSendID"), send->shortSendID},
                       {QStringLiteral("OpenCount"), 0},
                       {QStringLiteral("LastOpenDate"), QVariant()},
                       {QStringLiteral("ClickCount"), 0},
                       {QStringLiteral("LastClickDate"), QVariant()},
                       {QStringLiteral("Unsubscribe"), false},
                       {QStringLiteral("Bounce"), false},
                       {QStringLiteral("Abuse"), false},
                       {QStringLiteral("OpenDesktop"), false},
                       {QStringLiteral("OpenMobile"), false},
                       {QStringLiteral("ShortGeolocationID"), 0},
                       {QStringLiteral("ShortListID"), shortListID},
                       {QStringLiteral("OpenDurationCount"), 0},
                       {QStringLiteral("OperatingSystem"), QVariant()},
                       {QStringLiteral("SoftwareOrBrowser"), QVariant()},
                       {QStringLiteral("Test"), test}});
    };
    if (!testSends.isEmpty())
        repository.enumerateTestRecipientsWithSendIDs(testSends,
                                                      [&](const QVariantMap& row) { addRecipient(row, true); });
    if (!normalSends.isEmpty())
        repository.enumerateRecipientsWithSendIDs(normalSends,
                                                  [&](const QVariantMap& row) { addRecipient(row, false); });
    // An address that already has a row (an earlier send of the campaign reached it)
    // keeps its counts: the seed would reset them.
    if (!emails.isEmpty()) {
        QList<qint64> emailIDs;
        for (const QVariantMap& row : std::as_const(emails))
            emailIDs.append(row.value(QStringLiteral("EmailID")).toLongLong());
        // The lookup goes by EmailID alone and can return rows of both flags, so the full key is
        // rebuilt: a stored test row for 42 removes "42|1" and leaves "42|0" to be seeded.
        activity.enumerateEmailsWhereEmailIDIn(emailIDs, [&](const QVariantMap& row) {
            emails.remove(QStringLiteral("%1|%2")
                              .arg(row.value(QStringLiteral("EmailID")).toLongLong())
                              .arg(row.value(QStringLiteral("Test")).toLongLong() != 0 ? 1 : 0));
        });
    }
    QV_LOG_VERBOSE("%1 %2 recipient(s) initialized from Campaign in %3s", logPrefix, recipients.size(), seconds(timer));
    timer.restart();

    // An empty list is logged but not passed on, so no statement is run for it.
    const auto write = [&](const char* name, const QList<QVariantMap>& rows,
                           bool (ActivityCampaignRepository::*op)(const QList<QVariantMap>&)) {
        QV_LOG_VERBOSE("%1 %2 %3 to save", logPrefix, rows.size(), name);
        if (!rows.isEmpty())
            (activity.*op)(rows);
    };
    // Stored links, URLs and addresses were all read before this first bulk write, so the checks
    // above compared against the state left by earlier runs.
    write("urlsToInsert", urls.values(), &ActivityCampaignRepository::insertUrlsBulk);
    write("linksToInsert", links.values(), &ActivityCampaignRepository::insertLinksBulk);
    write("recipientsToInsertOrReplace", recipients, &ActivityCampaignRepository::insertOrReplaceRecipients);
    write("emailsToInsertOrReplace", emails.values(), &ActivityCampaignRepository::insertOrReplaceEmails);
    global.saveData();
    QV_LOG_VERBOSE("%1 All data saved in %2s", logPrefix, seconds(timer));
}
