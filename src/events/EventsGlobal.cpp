/*
 * Keeps one account's global activity maps in memory and hands out the short numbers that stand
 * for addresses, campaigns, sends, links, lists and places. The constructor loads the maps from
 * the repository; a method that meets a new value numbers it at once, adds it to its map and
 * queues it, and the save methods write the queues later. Each map and its queue share one mutex,
 * while m_saveLock covers the database writes and the reloads; where both are needed they are
 * taken together. Totals and split figures are shared objects without a queue, written by save
 * methods of their own.
 */
#include "EventsGlobal.h"

#include "core/Log.h"
#include "core/ObjectNull.h"
#include "statistics/ActivityGlobalRepository.h"

#include <QLocale>

#include <algorithm>

namespace {

// Kind 3 is an ordinary link, counted per address and name; every other kind has one
// entry, and the two unsubscription kinds share it.
constexpr qint64 ClickKind = 3;

// Joins the three parts that identify a link: "u", 3 and "Shop" give "u|3|Shop", while a kind
// other than 3, once normalised, gives a key such as "|19|".
QString urlKey(const QString& url, qint64 kind, const QString& displayName)
{
    return QStringLiteral("%1|%2|%3").arg(url).arg(kind).arg(displayName);
}

struct UrlParts
{
    QString url;
    qint64 kind;
    QString displayName;
};

// Brings a link to the form used for both its key and its stored row. Kind 18 becomes 19, and any
// kind but 3 loses its address and name, so ("u", 18, "Leave") and ("v", 19, "") both end as ("",
// 19, ""). Null texts of an ordinary link become empty ones.
UrlParts normalisedUrl(const QString& url, qint64 kind, const QString& displayName)
{
    if (kind == 18)
        kind = 19;
    if (kind != ClickKind)
        return {QStringLiteral(""), kind, QStringLiteral("")};
    return {url.isNull() ? QStringLiteral("") : url, kind, displayName.isNull() ? QStringLiteral("") : displayName};
}

// The same text for a coordinate whether it comes from an event or from the database.
QString coordinateText(double value)
{
    // The shortest text that reads back as the same double: 2.50 gives "2.5", with no rounding
    // that could merge two places.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Places are the same only when both coordinates and the city match exactly: 2.5, 48.25 and
// "Paris" give "2.5|48.25|Paris". A null city and an empty one give the same key.
QString geolocationKey(double longitude, double latitude, const QString& city)
{
    return QStringLiteral("%1|%2|%3").arg(coordinateText(longitude), coordinateText(latitude), city);
}

QString listCampaignKey(qint64 shortListID, const QString& campaignID)
{
    return QStringLiteral("%1|%2").arg(shortListID).arg(campaignID);
}

// A missing column gives a null QString, not an empty one; callers that need empty text convert it
// themselves.
QString text(const QVariantMap& row, const char* column)
{
    const QVariant value = row.value(QLatin1String(column));
    return ObjectNull::isNotNull(value) ? value.toString() : QString();
}

// A missing or null column reads as 0, so a column where null differs from 0, such as a send's
// Kind, must be tested before it is converted.
qint64 integer(const QVariantMap& row, const char* column)
{
    return row.value(QLatin1String(column)).toLongLong();
}

const QString DiffsSuffix = QStringLiteral("/diffs");

} // namespace

EventsGlobal::EventsGlobal(const QString& accountID)
    : EventsGlobal(accountID, std::make_shared<ActivityGlobalRepository>(accountID))
{
}

EventsGlobal::EventsGlobal(const QString& accountID, std::shared_ptr<ActivityGlobalRepository> repository)
    : m_accountID(accountID)
    , m_repository(std::move(repository))
{
    // Loads the maps before the object can be used, so that no number is given out while the
    // stored ones are unknown.
    updateData();
}

EventsGlobal::~EventsGlobal()
{
    // Identifiers that containers handed out after the last save must reach the
    // database, or their numbers would be given to other addresses next session.
    if (m_repository && pendingRowCount() > 0)
        flush();
}

// Writes the identifiers, then the places, which saveData leaves out. The place write stands on
// the left of && so that it runs even when the identifiers failed; the result is true only when
// both succeeded.
bool EventsGlobal::flush()
{
    const bool identifiers = saveData();
    return writePending(m_geolocationIDsLock, m_geolocationIDsToInsert,
                        &ActivityGlobalRepository::insertGeolocationIDsBulk) &&
           identifiers;
}

void EventsGlobal::setListDisplayNameProvider(ListDisplayNameProvider provider)
{
    // The lists' own lock guards the provider because listIDForListID calls it while holding that
    // lock. The provider must therefore not call back into a method that takes it: the mutex is
    // not recursive and the thread would wait for itself.
    std::lock_guard lock(m_listIDsLock);
    m_listDisplayNameProvider = std::move(provider);
}

// --- Loading ------------------------------------------------------------------------------

void EventsGlobal::updateData()
{
    // Each map is rebuilt under its own lock, then the save lock, so that a lookup or
    // a removal never sees it half built. Pending rows are not in the database yet:
    // they are put back, and counters continue above every number in use.
    ActivityGlobalRepository* db = m_repository.get();
    {
        std::scoped_lock lock(m_emailIDsLock, m_saveLock);
        m_emailIDs.clear();
        m_emailForEmailIDs.clear();
        // Ends one above the highest identifier met: stored rows 0 to 41 and a pending row 42 make
        // the next one 43. With no rows at all, numbering starts at 0.
        qint64 next = 0;
        auto add = [&](qint64 id, const QString& email) {
            m_emailIDs.insert(email, id);
            m_emailForEmailIDs.insert(id, email);
            next = std::max(next, id + 1);
        };
        if (db)
            db->readEmailIDs(add);
        for (const QVariantMap& row : std::as_const(m_emailIDsToInsert))
            add(integer(row, "EmailID"), text(row, "Email"));
        m_emailIDsCount = next;
    }
    {
        std::scoped_lock lock(m_campaignIDsLock, m_saveLock);
        // The campaign queues hold identifiers only, so their rows must be copied out of the map
        // before it is cleared. A queued campaign that was removed from the map is not brought
        // back from here.
        QHash<QString, CampaignIDRow> pending;
        for (const QString& id : std::as_const(m_campaignIDsToInsert) + m_campaignIDsToRename.values()) {
            if (m_campaignIDs.contains(id))
                pending.insert(id, m_campaignIDs.value(id));
        }
        m_campaignIDs.clear();
        if (db)
            db->enumerateCampaignIDsUsingBlock([&](const QVariantMap& row) {
                const QString id = text(row, "CampaignID");
                m_campaignIDs.insert(id, {id, integer(row, "ShortCampaignID"), text(row, "DisplayName")});
            });
        // Put back after the stored rows, so that a name changed but not yet written replaces the
        // one just read. No counter is set: nextShortCampaignIDLocked works out the next number
        // each time.
        m_campaignIDs.insert(pending);
    }
    {
        std::scoped_lock lock(m_urlIDsLock, m_saveLock);
        m_urlIDs.clear();
        qint64 next = 0;
        auto add = [&](const QVariantMap& row) {
            // Stored rows go through the same normalisation as lookups. A row saved with kind 18
            // is thus found under the key of kind 19; if several rows reduce to one key, the last
            // one read gives the identifier.
            const UrlParts parts = normalisedUrl(text(row, "Url"), integer(row, "Kind"), text(row, "DisplayName"));
            const qint64 id = integer(row, "UrlID");
            m_urlIDs.insert(urlKey(parts.url, parts.kind, parts.displayName), id);
            next = std::max(next, id + 1);
        };
        if (db)
            db->enumerateUrlIDsUsingBlock(add);
        for (const QVariantMap& row : std::as_const(m_urlIDsToInsert))
            add(row);
        m_urlIDsCount = next;
    }
    {
        std::scoped_lock lock(m_sendIDsLock, m_saveLock);
        m_sendIDs.clear();
        auto add = [&](const QVariantMap& row) {
            // A null Kind stays unset instead of turning into kind 0.
            const QVariant kind = row.value(QStringLiteral("Kind"));
            const QString id = text(row, "SendID");
            m_sendIDs.insert(id, {id, integer(row, "ShortSendID"),
                                  ObjectNull::isNotNull(kind) ? std::optional<qint64>(kind.toLongLong()) : std::nullopt,
                                  integer(row, "ShortCampaignID")});
        };
        if (db)
            db->enumerateSendIDsUsingBlock(add);
        for (const QVariantMap& row : std::as_const(m_sendIDsToInsert))
            add(row);
    }
    {
        std::scoped_lock lock(m_listIDsLock, m_saveLock);
        m_listIDs.clear();
        qint64 next = 0;
        auto add = [&](const QVariantMap& row) {
            const qint64 id = integer(row, "ShortListID");
            m_listIDs.insert(text(row, "ListID"), id);
            next = std::max(next, id + 1);
        };
        if (db)
            db->enumerateListIDsUsingBlock(add);
        for (const QVariantMap& row : std::as_const(m_listIDsToInsert))
            add(row);
        m_listIDsCount = next;
    }
    {
        std::scoped_lock lock(m_shortListIDsCampaignIDsLock, m_saveLock);
        m_shortListIDsCampaignIDs.clear();
        auto add = [&](const QVariantMap& row) {
            m_shortListIDsCampaignIDs.insert(listCampaignKey(integer(row, "ShortListID"), text(row, "CampaignID")));
        };
        if (db)
            db->enumerateShortListIDsCampaignIDsUsingBlock(add);
        for (const QVariantMap& row : std::as_const(m_shortListIDsCampaignIDsToInsert))
            add(row);
    }
    {
        std::scoped_lock lock(m_geolocationIDsLock, m_saveLock);
        m_geolocationIDs.clear();
        qint64 next = 0;
        auto add = [&](const QVariantMap& row) {
            const qint64 id = integer(row, "ShortGeolocationID");
            // The coordinates go through double and coordinateText, as in
            // geolocationIDForLongitude, so that a reloaded place is met again under the same key
            // and gets no second number.
            m_geolocationIDs.insert(geolocationKey(row.value(QStringLiteral("Longitude")).toDouble(),
                                                   row.value(QStringLiteral("Latitude")).toDouble(), text(row, "City")),
                                    id);
            next = std::max(next, id + 1);
        };
        if (db)
            db->enumerateGeolocationIDsUsingBlock(add);
        for (const QVariantMap& row : std::as_const(m_geolocationIDsToInsert))
            add(row);
        m_geolocationIDsCount = next;
    }
    {
        std::scoped_lock lock(m_statCampaignsTotalLock, m_saveLock);
        // Totals have no queue, so the map is filled from the database alone. Pointers handed out
        // before a reload stay valid but are no longer the objects in the map.
        m_statCampaignsTotalInDB.clear();
        if (db)
            db->enumerateStatCampaignsTotalUsingBlock([&](const QVariantMap& row) {
                auto total = std::make_shared<StatCampaignsTotal>(StatCampaignsTotal::fromRow(row));
                m_statCampaignsTotalInDB.insert(total->key(), total);
            });
    }
    {
        std::scoped_lock lock(m_splitStatLock, m_saveLock);
        // As for the totals, new objects replace those in the map, and holders of older pointers
        // keep the former ones.
        m_splitStatInDB.clear();
        if (db)
            db->enumerateSplitStatUsingBlock([&](const QVariantMap& row) {
                auto split = std::make_shared<SplitStat>(SplitStat::fromRow(row));
                m_splitStatInDB.insert(split->key(), split);
            });
    }
}

// --- Saving -------------------------------------------------------------------------------

bool EventsGlobal::writePending(std::mutex& mapLock, QList<QVariantMap>& pending,
                                bool (ActivityGlobalRepository::*write)(const QList<QVariantMap>&))
{
    // `mapLock` must be the mutex that guards `pending`. Holding it through the write keeps a
    // lookup from queuing a row between the write and the clear, which would drop that row
    // unwritten. Lookups on this map wait meanwhile.
    std::scoped_lock lock(mapLock, m_saveLock);
    // Nothing to write counts as success, even without a repository.
    if (pending.isEmpty())
        return true;
    if (!m_repository || !(m_repository.get()->*write)(pending))
        return false; // kept for the next save
    pending.clear();
    return true;
}

// Campaigns do not use writePending because their queues hold identifiers: the rows are built here
// from the map, so the insert carries the name as it is now. For example, a campaign created as
// "A" and renamed "B" before the first save is inserted once, as "B".
bool EventsGlobal::writeCampaigns()
{
    std::scoped_lock lock(m_campaignIDsLock, m_saveLock);
    if (m_campaignIDsToInsert.isEmpty() && m_campaignIDsToRename.isEmpty())
        return true;
    if (!m_repository)
        return false;
    // A campaign removed meanwhile is not written back.
    QList<QVariantMap> inserts;
    for (const QString& id : std::as_const(m_campaignIDsToInsert)) {
        if (const auto it = m_campaignIDs.constFind(id); it != m_campaignIDs.constEnd())
            inserts.append(it->toRow());
    }
    // A name changed before the first write travels with the insert.
    QList<QVariantMap> renames;
    for (const QString& id : std::as_const(m_campaignIDsToRename)) {
        const auto it = m_campaignIDs.constFind(id);
        if (it != m_campaignIDs.constEnd() && !m_campaignIDsToInsert.contains(id))
            renames.append({{QStringLiteral("CampaignID"), id}, {QStringLiteral("DisplayName"), it->displayName}});
    }
    if (!m_repository->insertCampaignIDsBulk(inserts))
        return false;
    // Cleared before the renames are tried. If those fail, the next save repeats only them and
    // does not insert the same campaigns again.
    m_campaignIDsToInsert.clear();
    if (!m_repository->updateCampaignIDsDisplayNameBulk(renames))
        return false;
    m_campaignIDsToRename.clear();
    return true;
}

// Writes every queue except the places, which flush and saveDataCampaignWithStatCampaignsTotal
// add. Each write stands on the left of `&& all`, so one failure does not keep the later queues
// from being tried; those that failed keep their rows.
bool EventsGlobal::saveData()
{
    bool all = writePending(m_emailIDsLock, m_emailIDsToInsert, &ActivityGlobalRepository::insertEmailIDsBulk);
    all = writeCampaigns() && all;
    all = writePending(m_urlIDsLock, m_urlIDsToInsert, &ActivityGlobalRepository::insertUrlIDsBulk) && all;
    all = writePending(m_sendIDsLock, m_sendIDsToInsert, &ActivityGlobalRepository::insertSendIDsBulk) && all;
    all = writePending(m_listIDsLock, m_listIDsToInsert, &ActivityGlobalRepository::insertListIDsBulk) && all;
    all = writePending(m_shortListIDsCampaignIDsLock, m_shortListIDsCampaignIDsToInsert,
                       &ActivityGlobalRepository::insertShortListIDsCampaignIDsBulk) &&
          all;
    if (!all)
        QV_LOG_ERROR("Global activity identifiers of account %1 not saved: kept for the next save", m_accountID);
    return all;
}

// Saves what a consolidated campaign needs in the global tables: identifiers, then its total and
// split figures, then places. A null total or split is passed over, and each step runs whatever
// the earlier ones gave, with the result true only if all of them succeeded.
bool EventsGlobal::saveDataCampaignWithStatCampaignsTotal(const std::shared_ptr<StatCampaignsTotal>& total,
                                                          const std::shared_ptr<SplitStat>& split)
{
    bool all = saveData();
    if (total)
        all = saveStatCampaignsTotal(*total) && all;
    if (split)
        all = saveSplitStat(*split) && all;
    return writePending(m_geolocationIDsLock, m_geolocationIDsToInsert,
                        &ActivityGlobalRepository::insertGeolocationIDsBulk) &&
           all;
}

bool EventsGlobal::saveStatCampaignsTotal(const StatCampaignsTotal& total)
{
    std::scoped_lock lock(m_statCampaignsTotalLock, m_saveLock);
    const bool written = m_repository && m_repository->insertOrReplaceStatCampaignsTotalBulk({total.toRow()});
    // The map receives a copy, so later changes to the caller's object do not reach it. This
    // happens whether or not the row was written; only the returned value tells the two cases
    // apart.
    m_statCampaignsTotalInDB.insert(total.key(), std::make_shared<StatCampaignsTotal>(total));
    return written;
}

bool EventsGlobal::saveSplitStat(const SplitStat& split)
{
    std::scoped_lock lock(m_splitStatLock, m_saveLock);
    const bool written = m_repository && m_repository->insertOrReplaceSplitStatBulk({split.toRow()});
    // A copy here too, replacing the object that was under this campaign and send.
    m_splitStatInDB.insert(split.key(), std::make_shared<SplitStat>(split));
    return written;
}

// Takes the locks one after the other, so with other threads at work the sum is not a picture of
// one moment. A campaign both new and renamed counts twice, once in each queue. Totals and split
// figures are not counted.
qsizetype EventsGlobal::pendingRowCount() const
{
    qsizetype count = 0;
    auto add = [&count](std::mutex& lock, const auto& pending) {
        std::lock_guard guard(lock);
        count += pending.size();
    };
    add(m_emailIDsLock, m_emailIDsToInsert);
    {
        std::lock_guard guard(m_campaignIDsLock);
        count += m_campaignIDsToInsert.size() + m_campaignIDsToRename.size();
    }
    add(m_urlIDsLock, m_urlIDsToInsert);
    add(m_sendIDsLock, m_sendIDsToInsert);
    add(m_listIDsLock, m_listIDsToInsert);
    add(m_shortListIDsCampaignIDsLock, m_shortListIDsCampaignIDsToInsert);
    add(m_geolocationIDsLock, m_geolocationIDsToInsert);
    return count;
}

// --- E-mail addresses ----------------------------------------------------------------------

qint64 EventsGlobal::emailIDForEmail(const QString& email)
{
    const QString lower = email.toLower();
    std::lock_guard lock(m_emailIDsLock);
    if (const auto it = m_emailIDs.constFind(lower); it != m_emailIDs.constEnd())
        return *it;
    // Takes the number and moves the counter under the same lock, so two threads cannot receive
    // the same one. With the counter at 42, the new address gets 42 and the next one 43.
    const qint64 id = m_emailIDsCount++;
    m_emailIDs.insert(lower, id);
    m_emailForEmailIDs.insert(id, lower);
    // The row is only queued here. Until a save succeeds the number lives in memory alone, which
    // is why the destructor flushes.
    m_emailIDsToInsert.append({{QStringLiteral("EmailID"), id}, {QStringLiteral("Email"), lower}});
    return id;
}

// Asks the repository directly, without the maps or their locks, so addresses still waiting in the
// queue are not found by it. The addresses are passed on as given, not lowered, and without a
// repository `block` is not called.
void EventsGlobal::enumerateEmailIDWhereEmailIn(const QStringList& emails,
                                                const std::function<void(const QVariantMap&)>& block)
{
    if (m_repository)
        m_repository->enumerateEmailIDsWhereEmailIn(emails, block);
}

QSet<QString> EventsGlobal::emailsForEmailIDs(const QList<qint64>& emailIDs) const
{
    QSet<QString> emails;
    std::lock_guard lock(m_emailIDsLock);
    // Unknown identifiers are passed over and repeated ones merge, so the set can be smaller than
    // the list given.
    for (const qint64 id : emailIDs) {
        if (const auto it = m_emailForEmailIDs.constFind(id); it != m_emailForEmailIDs.constEnd())
            emails.insert(*it);
    }
    return emails;
}

QHash<qint64, QString> EventsGlobal::emailsForEmailIDs() const
{
    std::lock_guard lock(m_emailIDsLock);
    // The returned hash shares its data with the map until one of them changes. While a caller
    // keeps it, the next new address makes the map copy itself once.
    return m_emailForEmailIDs;
}

// --- Campaigns and sends ------------------------------------------------------------------

std::optional<CampaignIDRow> EventsGlobal::campaignIDForCampaignID(const QString& campaignID) const
{
    std::lock_guard lock(m_campaignIDsLock);
    const auto it = m_campaignIDs.constFind(campaignID);
    return it == m_campaignIDs.constEnd() ? std::nullopt : std::optional<CampaignIDRow>(*it);
}

// The caller must hold m_campaignIDsLock and insert the number before releasing it, or another
// thread could work out the same one. With 7 as the database's highest and 9 in memory the result
// is 10; with no repository and an empty map it is 1.
qint64 EventsGlobal::nextShortCampaignIDLocked()
{
    // Above the database's highest, every number in memory and every pending one, so
    // that a failed read of the database never hands out a number in use.
    qint64 candidate = (m_repository ? m_repository->maxShortCampaignID() : 0) + 1;
    for (const CampaignIDRow& row : std::as_const(m_campaignIDs))
        candidate = std::max(candidate, row.shortCampaignID + 1);
    return candidate;
}

// Returns the campaign's short number, creating it on first sight. A known campaign keeps its
// number and at most has its name changed and queued as a rename; an empty identifier gives
// nullopt and changes nothing.
std::optional<qint64> EventsGlobal::createIfNeedNewCampaignIDWithCampaignID(const QString& campaignID,
                                                                            const QString& displayName,
                                                                            const QDateTime& /*sentDate*/)
{
    if (campaignID.isEmpty()) {
        QV_LOG_ERROR("createIfNeedNewCampaignIDWithCampaignID ERROR");
        return std::nullopt;
    }
    const QString name = displayName.isNull() ? QStringLiteral("") : displayName;
    std::lock_guard lock(m_campaignIDsLock);
    if (const auto it = m_campaignIDs.find(campaignID); it != m_campaignIDs.end()) {
        if (it->displayName != name) {
            it->displayName = name;
            m_campaignIDsToRename.insert(campaignID);
        }
        return it->shortCampaignID;
    }
    const qint64 shortID = nextShortCampaignIDLocked();
    m_campaignIDs.insert(campaignID, {campaignID, shortID, name});
    // Only the identifier is queued: writeCampaigns reads the row from the map at save time and so
    // takes in a rename or removal made before then.
    m_campaignIDsToInsert.append(campaignID);
    return shortID;
}

// Tells the number the next new campaign would get without reserving it: two calls with no
// creation between them give the same answer.
qint64 EventsGlobal::shortCampaignID()
{
    std::lock_guard lock(m_campaignIDsLock);
    return nextShortCampaignIDLocked();
}

bool EventsGlobal::isCampaigns() const
{
    std::lock_guard lock(m_campaignIDsLock);
    return !m_campaignIDs.isEmpty();
}

QSet<QString> EventsGlobal::allCampaignIDs() const
{
    std::lock_guard lock(m_campaignIDsLock);
    QSet<QString> ids;
    ids.reserve(m_campaignIDs.size());
    for (auto it = m_campaignIDs.constBegin(); it != m_campaignIDs.constEnd(); ++it)
        ids.insert(it.key());
    return ids;
}

void EventsGlobal::removeCampaignIDForCampaignID(const QString& campaignID)
{
    // Changes the map alone. A queued insert or rename of this campaign is dropped at the next
    // save, because writeCampaigns no longer finds its row; a row still in the database returns
    // with the next updateData.
    std::lock_guard lock(m_campaignIDsLock);
    m_campaignIDs.remove(campaignID);
}

std::optional<SendIDRow> EventsGlobal::sendIDForSendID(const QString& sendID) const
{
    std::lock_guard lock(m_sendIDsLock);
    const auto it = m_sendIDs.constFind(sendID);
    return it == m_sendIDs.constEnd() ? std::nullopt : std::optional<SendIDRow>(*it);
}

// Same rule as for campaigns: the caller holds m_sendIDsLock until the number is in the map. The
// scan covers every send in memory, since pending ones are not yet in the database.
qint64 EventsGlobal::nextShortSendIDLocked()
{
    qint64 candidate = (m_repository ? m_repository->maxShortSendID() : 0) + 1;
    for (const SendIDRow& row : std::as_const(m_sendIDs))
        candidate = std::max(candidate, row.shortSendID + 1);
    return candidate;
}

// True only when the send was new. For a known send it returns false and leaves the kind and
// campaign already recorded as they are, even if the arguments differ.
bool EventsGlobal::createIfNeedSendIDForSendID(const QString& sendID, std::optional<qint64> kind,
                                               qint64 shortCampaignID)
{
    std::lock_guard lock(m_sendIDsLock);
    if (m_sendIDs.contains(sendID))
        return false;
    const SendIDRow row{sendID, nextShortSendIDLocked(), kind, shortCampaignID};
    m_sendIDs.insert(sendID, row);
    // Unlike a campaign, a send queues its complete row: nothing here changes a send's row after
    // it is created.
    m_sendIDsToInsert.append(row.toRow());
    return true;
}

qint64 EventsGlobal::shortSendID()
{
    std::lock_guard lock(m_sendIDsLock);
    return nextShortSendIDLocked();
}

// The map is keyed by SendID and one campaign may have several sends, so every entry is tested by
// the campaign number in its value.
void EventsGlobal::removeSendIDForShortCampaignID(qint64 shortCampaignID)
{
    std::lock_guard lock(m_sendIDsLock);
    m_sendIDs.removeIf(
        [shortCampaignID](const auto& entry) { return entry.value().shortCampaignID == shortCampaignID; });
}

// --- URLs, lists, places -------------------------------------------------------------------

qint64 EventsGlobal::urlIDForUrl(const QString& url, qint64 kind, const QString& displayName)
{
    // Normalising before the lookup gives every link of a special kind one identifier: calls with
    // kinds 18 and 19 return the same number whatever address and name come with them, while two
    // ordinary links with one address but different names get two.
    const UrlParts parts = normalisedUrl(url, kind, displayName);
    const QString key = urlKey(parts.url, parts.kind, parts.displayName);
    std::lock_guard lock(m_urlIDsLock);
    if (const auto it = m_urlIDs.constFind(key); it != m_urlIDs.constEnd())
        return *it;
    const qint64 id = m_urlIDsCount++;
    m_urlIDs.insert(key, id);
    m_urlIDsToInsert.append({{QStringLiteral("UrlID"), id},
                             {QStringLiteral("Url"), parts.url},
                             {QStringLiteral("Kind"), parts.kind},
                             {QStringLiteral("DisplayName"), parts.displayName}});
    return id;
}

// Gives a list its number on first use, but only if the provider knows a name for it. Without a
// provider or a name it returns nullopt and remembers nothing, so the provider is asked again on
// the next call.
std::optional<qint64> EventsGlobal::listIDForListID(const QString& listID)
{
    std::lock_guard lock(m_listIDsLock);
    if (const auto it = m_listIDs.constFind(listID); it != m_listIDs.constEnd())
        return *it;
    const std::optional<QString> name = m_listDisplayNameProvider ? m_listDisplayNameProvider(listID) : std::nullopt;
    if (!name)
        return std::nullopt;
    // Reached only once a name is known, so an unknown list uses up no number.
    const qint64 id = m_listIDsCount++;
    m_listIDs.insert(listID, id);
    m_listIDsToInsert.append({{QStringLiteral("ShortListID"), id},
                              {QStringLiteral("ListID"), listID},
                              {QStringLiteral("DisplayName"), name->isNull() ? QStringLiteral("") : *name}});
    return id;
}

// Records that a campaign and a list belong together, once per pair: repeating (7, "c1") finds the
// key "7|c1" and queues nothing more.
void EventsGlobal::shortListID(qint64 shortListID, const QString& campaignID)
{
    const QString key = listCampaignKey(shortListID, campaignID);
    std::lock_guard lock(m_shortListIDsCampaignIDsLock);
    if (m_shortListIDsCampaignIDs.contains(key))
        return;
    m_shortListIDsCampaignIDs.insert(key);
    m_shortListIDsCampaignIDsToInsert.append(
        {{QStringLiteral("ShortListID"), shortListID}, {QStringLiteral("CampaignID"), campaignID}});
}

qint64 EventsGlobal::geolocationIDForLongitude(double longitude, double latitude, const QString& city)
{
    const QString key = geolocationKey(longitude, latitude, city);
    std::lock_guard lock(m_geolocationIDsLock);
    if (const auto it = m_geolocationIDs.constFind(key); it != m_geolocationIDs.constEnd())
        return *it;
    // A first sighting takes the next number and queues the coordinates as doubles, not as the
    // text of the key; updateData builds the same key from them again.
    const qint64 id = m_geolocationIDsCount++;
    m_geolocationIDs.insert(key, id);
    m_geolocationIDsToInsert.append({{QStringLiteral("ShortGeolocationID"), id},
                                     {QStringLiteral("Longitude"), longitude},
                                     {QStringLiteral("Latitude"), latitude},
                                     {QStringLiteral("City"), city.isNull() ? QStringLiteral("") : city}});
    return id;
}

// --- Totals and split figures ---------------------------------------------------------------

std::shared_ptr<StatCampaignsTotal> EventsGlobal::statCampaignsTotalWithShortCampaignID(qint64 shortCampaignID,
                                                                                        bool test) const
{
    std::lock_guard lock(m_statCampaignsTotalLock);
    // Hands out the map's own object, or null when there is none, and creates no entry. What a
    // caller changes through the pointer shows in the map at once, and the lock no longer covers
    // it after the return.
    return m_statCampaignsTotalInDB.value(StatCampaignsTotal::key(shortCampaignID, test));
}

std::shared_ptr<StatCampaignsTotal> EventsGlobal::statCampaignsTotalWithShortCampaignID(
    qint64 shortCampaignID, const QDateTime& sentDate, std::optional<qint64> recipientCount, bool test)
{
    const QString key = StatCampaignsTotal::key(shortCampaignID, test);
    std::lock_guard lock(m_statCampaignsTotalLock);
    // operator[] adds a null pointer for a missing key, and the reference lets the code below fill
    // that same entry before the lock is released.
    std::shared_ptr<StatCampaignsTotal>& total = m_statCampaignsTotalInDB[key];
    if (total) {
        // Each call adds its recipients, so a send must be passed once only: 100 and then 50 give
        // 150. An absent count adds 0, and the sent date stays that of the first call.
        total->recipientCount += quint64(recipientCount.value_or(0));
        return total;
    }
    total = std::make_shared<StatCampaignsTotal>();
    total->shortCampaignID = shortCampaignID;
    total->recipientCount = quint64(recipientCount.value_or(0));
    total->sentDate = sentDate;
    total->test = test;
    return total;
}

void EventsGlobal::removeStatCampaignsTotalForShortCampaignID(qint64 shortCampaignID)
{
    // The real and the test figures are separate entries, so both keys are removed. Pointers
    // already handed out stay usable but are no longer in the map.
    std::lock_guard lock(m_statCampaignsTotalLock);
    m_statCampaignsTotalInDB.remove(StatCampaignsTotal::key(shortCampaignID, false));
    m_statCampaignsTotalInDB.remove(StatCampaignsTotal::key(shortCampaignID, true));
}

std::shared_ptr<SplitStat> EventsGlobal::splitStatWithCampaignID(const QString& campaignID, const QString& sendID) const
{
    std::lock_guard lock(m_splitStatLock);
    // Null when the pair is not known; as with the totals, no entry is created and the object is
    // the shared one.
    return m_splitStatInDB.value(SplitStat::key(campaignID, sendID));
}

// Finds or creates the split figures of one send. An existing entry keeps its recipient count,
// unlike a campaign total, which adds to it; the limit date is filled in only while it has no
// valid one.
std::shared_ptr<SplitStat> EventsGlobal::splitStatWithCampaignID(const QString& campaignID, const QString& sendID,
                                                                 std::optional<qint64> recipientCount,
                                                                 const QDateTime& limitDate)
{
    std::lock_guard lock(m_splitStatLock);
    std::shared_ptr<SplitStat>& split = m_splitStatInDB[SplitStat::key(campaignID, sendID)];
    if (split) {
        if (!split->limitDate.isValid())
            split->limitDate = limitDate;
        return split;
    }
    split = std::make_shared<SplitStat>();
    split->campaignID = campaignID;
    split->sendID = sendID;
    split->recipientCount = recipientCount;
    split->limitDate = limitDate;
    return split;
}

void EventsGlobal::removeSplitStatWithCampaignID(const QString& campaignID)
{
    std::lock_guard lock(m_splitStatLock);
    // One campaign has an entry per split send, hence the scan by value. Reading through the
    // pointer relies on no entry being null, which splitStatWithCampaignID ensures by filling a
    // new one under the same lock.
    m_splitStatInDB.removeIf([&campaignID](const auto& entry) { return entry.value()->campaignID == campaignID; });
}

// --- Items --------------------------------------------------------------------------------

bool EventsGlobal::saveItemWithVersion(qint64 version, const QString& itemID, qint64 type)
{
    std::lock_guard lock(m_saveLock);
    return m_repository && m_repository->saveItemWithVersion(version, itemID, type);
}

// Joins the service's versions with the stored items, keyed by server identifier. An answer
// {"s1/diffs": {"version": 12}} and a stored item "s1" at version 9 give an entry "s1" with
// ServerVersion 12 and LocalVersion 9. Identifiers for which the repository gives no row are left
// out.
QVariantMap EventsGlobal::itemsByServerIDForEvents(const QVariantMap& events)
{
    QHash<QString, QVariant> serverVersions;
    QStringList serverIDs;
    serverIDs.reserve(events.size());
    for (auto it = events.constBegin(); it != events.constEnd(); ++it) {
        QString serverID = it.key();
        // Only a trailing "/diffs" is cut, so "s1/diffs" becomes "s1"; a key without it is used as
        // it stands. The stored rows are looked up by this bare identifier.
        if (serverID.endsWith(DiffsSuffix))
            serverID.chop(DiffsSuffix.size());
        // An entry without a "version" leaves an invalid QVariant here, which is passed on as
        // ServerVersion instead of being turned into 0.
        serverVersions.insert(serverID, it.value().toMap().value(QStringLiteral("version")));
        serverIDs.append(serverID);
    }
    QVariantMap items;
    if (!m_repository || serverIDs.isEmpty())
        return items;
    m_repository->enumerateItemsWhereServerIDIn(serverIDs, [&](const QVariantMap& row) {
        const QString serverID = text(row, "ServerID");
        items.insert(serverID, QVariantMap{{QStringLiteral("LocalVersion"), row.value(QStringLiteral("Version"))},
                                           {QStringLiteral("ItemID"), row.value(QStringLiteral("ItemID"))},
                                           {QStringLiteral("Type"), row.value(QStringLiteral("Type"))},
                                           {QStringLiteral("ServerID"), serverID},
                                           {QStringLiteral("ParentID"), row.value(QStringLiteral("ParentID"))},
                                           {QStringLiteral("ServerVersion"), serverVersions.value(serverID)}});
    });
    return items;
}
