/*
 * Gives out short numbers for long identifiers and keeps both in memory, so that each lookup costs
 * a hash access instead of a query. updateData fills the maps from the repository. The lookup
 * methods then answer from them, and for something new they take the next number, map it at once
 * and append a row to m_unsaved. saveData later writes those rows table by table, while
 * removeCampaigns deletes from the database and then reloads. The public methods take m_lock and
 * the private helpers do not, so a helper may run only while its caller holds the lock.
 */
#include "ActivityGlobalMaps.h"
#include "core/FilePath.h"

#include "ActivityGlobalRepository.h"
#include "core/Log.h"

#include <QDir>

#include <algorithm>

namespace {

// The one kind for which UrlKey lets the address and the name tell two entries apart.
constexpr qint64 kClickKind = 3;

// These names serve twice: as keys of the rows read from the repository, and as the named
// placeholders (":ShortCampaignID") of its bulk statements. A spelling that differs from the SQL
// would leave a placeholder without its value.
const QString kShortCampaignID = QStringLiteral("ShortCampaignID");
const QString kCampaignID = QStringLiteral("CampaignID");
const QString kDisplayName = QStringLiteral("DisplayName");
const QString kShortSendID = QStringLiteral("ShortSendID");
const QString kSendID = QStringLiteral("SendID");
const QString kEmailID = QStringLiteral("EmailID");
const QString kEmail = QStringLiteral("Email");
const QString kShortListID = QStringLiteral("ShortListID");
const QString kListID = QStringLiteral("ListID");
const QString kUrlID = QStringLiteral("UrlID");
const QString kUrl = QStringLiteral("Url");
const QString kKind = QStringLiteral("Kind");
const QString kShortGeolocationID = QStringLiteral("ShortGeolocationID");
const QString kLongitude = QStringLiteral("Longitude");
const QString kLatitude = QStringLiteral("Latitude");
const QString kCity = QStringLiteral("City");

// Qt treats a null and an empty QString as equal, so the maps would not notice the difference. The
// rows handed to the repository would, which is why texts that may be null pass through here
// first.
QString emptyIfNull(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

// The URL key with the kind rules applied: the address and name count for clicks only.
struct UrlKey
{
    // The normalised values, not the caller's: urlIDForUrl stores them in the new row, so building
    // a key from that row again gives the same text.
    QString url;
    qint64 kind;
    QString name;

    UrlKey(const QString& address, qint64 linkKind, const QString& displayName)
        : kind(linkKind == 18 ? 19 : linkKind)
    {
        // Tests the member, which the initialiser has already set, and not the parameter. Kind 18
        // arrives here as 19 and ends with both texts empty, giving the key "19:0:".
        if (kind == kClickKind) {
            url = emptyIfNull(address);
            name = emptyIfNull(displayName);
        } else {
            url = name = QStringLiteral("");
        }
    }
    // The address's length keeps "a" + "bc" apart from "ab" + "c".
    QString text() const
    {
        // Worked example for kind 3: address "a" with name "bc" gives "3:1:abc", while "ab" with
        // "c" gives "3:2:abc". Without the length both would read "3:abc" and share one number.
        return QString::number(kind) + QLatin1Char(':') + QString::number(url.size()) + QLatin1Char(':') + url + name;
    }
};

QString placeKey(double longitude, double latitude, const QString& city)
{
    // Seventeen significant digits identify a double exactly, so a place read back from the
    // database yields the key it was first mapped under; 2.35 becomes "2.3500000000000001". The
    // city comes last, so a colon inside it cannot be confused with the separators.
    return QString::number(longitude, 'g', 17) + QLatin1Char(':') + QString::number(latitude, 'g', 17) +
           QLatin1Char(':') + emptyIfNull(city);
}

QString listCampaignKey(qint64 shortListID, const QString& campaignID)
{
    // The number comes first and holds no colon, so the first colon ends it whatever the campaign
    // identifier contains.
    return QString::number(shortListID) + QLatin1Char(':') + campaignID;
}

} // namespace

ActivityGlobalMaps::ActivityGlobalMaps(std::shared_ptr<ActivityGlobalRepository> repository)
    : m_repository(std::move(repository))
{
}

// Nothing is written on destruction: rows still waiting in m_unsaved are lost unless saveData
// stored them before.
ActivityGlobalMaps::~ActivityGlobalMaps() = default;

// Leaves m_unsaved alone, because applyUnsaved needs it after the reload. The counters restart so
// that an empty database gives campaigns and sends the number 1 (0 + 1) and the other maps the
// number 0.
void ActivityGlobalMaps::clearMaps()
{
    m_campaigns.clear();
    m_sends.clear();
    m_emailIDs.clear();
    m_emails.clear();
    m_lists.clear();
    m_urls.clear();
    m_places.clear();
    m_listCampaigns.clear();
    m_maxShortCampaignID = m_maxShortSendID = 0;
    m_nextEmailID = m_nextListID = m_nextUrlID = m_nextPlaceID = 0;
}

void ActivityGlobalMaps::addCampaign(const QString& campaignID, qint64 shortID, const QString& name)
{
    // operator[] creates the entry on first sight. Further rows of the same campaign add their
    // name to the set, so one campaign mapped under two names is one entry with two names.
    Campaign& campaign = m_campaigns[campaignID];
    campaign.shortID = shortID;
    campaign.names.insert(emptyIfNull(name));
    m_maxShortCampaignID = std::max(m_maxShortCampaignID, shortID);
}

void ActivityGlobalMaps::addSend(const QString& sendID, qint64 shortID)
{
    m_sends.insert(sendID, shortID);
    m_maxShortSendID = std::max(m_maxShortSendID, shortID);
}

void ActivityGlobalMaps::addEmail(const QString& email, qint64 emailID)
{
    m_emailIDs.insert(email, emailID);
    // Kept in both directions, since emailForEmailID needs the way back from number to address.
    m_emails.insert(emailID, email);
    // Taking the maximum makes the order of the rows irrelevant. Numbers 4, 0 and 1 leave the
    // counter at 5, and the gap at 2 and 3 is not filled again.
    m_nextEmailID = std::max(m_nextEmailID, emailID + 1);
}

void ActivityGlobalMaps::addList(const QString& listID, qint64 shortID)
{
    m_lists.insert(listID, shortID);
    m_nextListID = std::max(m_nextListID, shortID + 1);
}

void ActivityGlobalMaps::addUrl(const QString& key, qint64 urlID)
{
    m_urls.insert(key, urlID);
    m_nextUrlID = std::max(m_nextUrlID, urlID + 1);
}

void ActivityGlobalMaps::addPlace(const QString& key, qint64 placeID)
{
    m_places.insert(key, placeID);
    m_nextPlaceID = std::max(m_nextPlaceID, placeID + 1);
}

bool ActivityGlobalMaps::updateData()
{
    // Held for the whole reload, so no other thread sees half-filled maps or draws a number from
    // counters that are still being rebuilt. The callbacks below run under it and therefore use
    // the add helpers; a public method would block on the same non-recursive mutex.
    QMutexLocker locker(&m_lock);
    clearMaps();
    if (!m_repository)
        return false;
    ActivityGlobalRepository& db = *m_repository;
    bool ok = db.readEmailIDs([this](qint64 emailID, const QString& email) { addEmail(email, emailID); });
    db.enumerateCampaignIDsUsingBlock([this](const QVariantMap& row) {
        addCampaign(row.value(kCampaignID).toString(), row.value(kShortCampaignID).toLongLong(),
                    row.value(kDisplayName).toString());
    });
    db.enumerateUrlIDsUsingBlock([this](const QVariantMap& row) {
        // Stored rows pass through the same rules as new ones, so both sides compare equal keys.
        const UrlKey key(row.value(kUrl).toString(), row.value(kKind).toLongLong(), row.value(kDisplayName).toString());
        addUrl(key.text(), row.value(kUrlID).toLongLong());
    });
    db.enumerateSendIDsUsingBlock([this](const QVariantMap& row) {
        addSend(row.value(kSendID).toString(), row.value(kShortSendID).toLongLong());
    });
    db.enumerateListIDsUsingBlock([this](const QVariantMap& row) {
        addList(row.value(kListID).toString(), row.value(kShortListID).toLongLong());
    });
    db.enumerateShortListIDsCampaignIDsUsingBlock([this](const QVariantMap& row) {
        m_listCampaigns.insert(listCampaignKey(row.value(kShortListID).toLongLong(), row.value(kCampaignID).toString()));
    });
    db.enumerateGeolocationIDsUsingBlock([this](const QVariantMap& row) {
        addPlace(placeKey(row.value(kLongitude).toDouble(), row.value(kLatitude).toDouble(),
                          row.value(kCity).toString()),
                 row.value(kShortGeolocationID).toLongLong());
    });
    ok = ok && db.databaseQueue() != nullptr;
    // Has to follow the reads. If the database ends at address 9 and address 10 still waits to be
    // saved, the counter stands at 10 after the reads and would hand out 10 a second time;
    // reapplying the waiting row moves it to 11.
    applyUnsaved();
    return ok;
}

void ActivityGlobalMaps::applyUnsaved()
{
    // Each list is replayed with the helper that its freshly read table uses. A new list in
    // Unsaved needs a loop here as well as its place in saveData and hasUnsavedRows.
    for (const QVariantMap& row : std::as_const(m_unsaved.emails))
        addEmail(row.value(kEmail).toString(), row.value(kEmailID).toLongLong());
    for (const QVariantMap& row : std::as_const(m_unsaved.campaigns))
        addCampaign(row.value(kCampaignID).toString(), row.value(kShortCampaignID).toLongLong(),
                    row.value(kDisplayName).toString());
    for (const QVariantMap& row : std::as_const(m_unsaved.urls)) {
        const UrlKey key(row.value(kUrl).toString(), row.value(kKind).toLongLong(), row.value(kDisplayName).toString());
        addUrl(key.text(), row.value(kUrlID).toLongLong());
    }
    for (const QVariantMap& row : std::as_const(m_unsaved.sends))
        addSend(row.value(kSendID).toString(), row.value(kShortSendID).toLongLong());
    for (const QVariantMap& row : std::as_const(m_unsaved.lists))
        addList(row.value(kListID).toString(), row.value(kShortListID).toLongLong());
    for (const QVariantMap& row : std::as_const(m_unsaved.listCampaigns))
        m_listCampaigns.insert(listCampaignKey(row.value(kShortListID).toLongLong(), row.value(kCampaignID).toString()));
    for (const QVariantMap& row : std::as_const(m_unsaved.places))
        addPlace(placeKey(row.value(kLongitude).toDouble(), row.value(kLatitude).toDouble(), row.value(kCity).toString()),
                 row.value(kShortGeolocationID).toLongLong());
}

qint64 ActivityGlobalMaps::shortCampaignIDForCampaignID(const QString& campaignID, const QString& displayName)
{
    QMutexLocker locker(&m_lock);
    const QString name = emptyIfNull(displayName);
    const auto known = m_campaigns.constFind(campaignID);
    // A known campaign keeps its number under a new name. With 7 as the greatest number, a new
    // campaign gets 8, while campaign 5 seen under another name stays 5 and gets one more row. The
    // number is copied here because addCampaign may change the hash and invalidate the iterator.
    const qint64 shortID = known != m_campaigns.cend() ? known->shortID : m_maxShortCampaignID + 1;
    if (known != m_campaigns.cend() && known->names.contains(name))
        return shortID;
    addCampaign(campaignID, shortID, name);
    m_unsaved.campaigns.append({{kShortCampaignID, shortID}, {kCampaignID, campaignID}, {kDisplayName, name}});
    return shortID;
}

qint64 ActivityGlobalMaps::shortSendIDForSendID(const QString& sendID, std::optional<qint64> kind,
                                                 qint64 shortCampaignID)
{
    QMutexLocker locker(&m_lock);
    // For a known send the kind and the campaign number passed in are ignored; the row made at its
    // first appearance stands.
    const auto known = m_sends.constFind(sendID);
    if (known != m_sends.cend())
        return *known;
    const qint64 shortID = m_maxShortSendID + 1;
    addSend(sendID, shortID);
    // An absent kind is kept as a null QVariant, which stays distinct from kind 0.
    m_unsaved.sends.append({{kShortSendID, shortID},
                            {kSendID, sendID},
                            {kKind, kind ? QVariant(*kind) : QVariant()},
                            {kShortCampaignID, shortCampaignID}});
    return shortID;
}

qint64 ActivityGlobalMaps::emailIDForEmail(const QString& email)
{
    // Folded before the lookup and stored folded, so two spellings that differ only in case share
    // one number. findEmailID folds the same way.
    const QString address = email.toLower();
    QMutexLocker locker(&m_lock);
    const auto known = m_emailIDs.constFind(address);
    if (known != m_emailIDs.cend())
        return *known;
    const qint64 emailID = m_nextEmailID;
    addEmail(address, emailID);
    m_unsaved.emails.append({{kEmailID, emailID}, {kEmail, address}});
    return emailID;
}

qint64 ActivityGlobalMaps::shortListIDForListID(const QString& listID, const QString& displayName)
{
    QMutexLocker locker(&m_lock);
    // A list already mapped keeps its first display name; unlike a campaign, it gets no second row
    // for a new one.
    const auto known = m_lists.constFind(listID);
    if (known != m_lists.cend())
        return *known;
    const qint64 shortID = m_nextListID;
    addList(listID, shortID);
    m_unsaved.lists.append({{kShortListID, shortID}, {kListID, listID}, {kDisplayName, emptyIfNull(displayName)}});
    return shortID;
}

qint64 ActivityGlobalMaps::urlIDForUrl(const QString& url, qint64 kind, const QString& displayName)
{
    // Built before the lock is taken, as it touches no shared state.
    const UrlKey key(url, kind, displayName);
    const QString text = key.text();
    QMutexLocker locker(&m_lock);
    const auto known = m_urls.constFind(text);
    if (known != m_urls.cend())
        return *known;
    const qint64 urlID = m_nextUrlID;
    addUrl(text, urlID);
    // The row takes the values from the key: a link of kind 18 is recorded with kind 19 and empty
    // texts.
    m_unsaved.urls.append({{kUrlID, urlID}, {kUrl, key.url}, {kKind, key.kind}, {kDisplayName, key.name}});
    return urlID;
}

qint64 ActivityGlobalMaps::shortGeolocationIDForPlace(double longitude, double latitude, const QString& city)
{
    // Matching is exact: coordinates that differ in the last digit, or the same coordinates with
    // another city, are another place with a number of its own.
    const QString key = placeKey(longitude, latitude, city);
    QMutexLocker locker(&m_lock);
    const auto known = m_places.constFind(key);
    if (known != m_places.cend())
        return *known;
    const qint64 placeID = m_nextPlaceID;
    addPlace(key, placeID);
    m_unsaved.places.append({{kShortGeolocationID, placeID},
                             {kLongitude, longitude},
                             {kLatitude, latitude},
                             {kCity, emptyIfNull(city)}});
    return placeID;
}

void ActivityGlobalMaps::addListCampaign(qint64 shortListID, const QString& campaignID)
{
    const QString key = listCampaignKey(shortListID, campaignID);
    QMutexLocker locker(&m_lock);
    // The set covers stored and waiting pairs alike, so a repeated pair adds no second row.
    if (m_listCampaigns.contains(key))
        return;
    m_listCampaigns.insert(key);
    m_unsaved.listCampaigns.append({{kShortListID, shortListID}, {kCampaignID, campaignID}});
}

std::optional<qint64> ActivityGlobalMaps::findShortCampaignID(const QString& campaignID) const
{
    QMutexLocker locker(&m_lock);
    const auto known = m_campaigns.constFind(campaignID);
    return known != m_campaigns.cend() ? std::optional<qint64>(known->shortID) : std::nullopt;
}

std::optional<qint64> ActivityGlobalMaps::findShortSendID(const QString& sendID) const
{
    QMutexLocker locker(&m_lock);
    const auto known = m_sends.constFind(sendID);
    return known != m_sends.cend() ? std::optional<qint64>(*known) : std::nullopt;
}

std::optional<qint64> ActivityGlobalMaps::findEmailID(const QString& email) const
{
    QMutexLocker locker(&m_lock);
    const auto known = m_emailIDs.constFind(email.toLower());
    return known != m_emailIDs.cend() ? std::optional<qint64>(*known) : std::nullopt;
}

QString ActivityGlobalMaps::emailForEmailID(qint64 emailID) const
{
    QMutexLocker locker(&m_lock);
    // An unknown number gives a null string.
    return m_emails.value(emailID);
}

bool ActivityGlobalMaps::hasUnsavedRows() const
{
    QMutexLocker locker(&m_lock);
    const Unsaved& u = m_unsaved;
    return !(u.emails.isEmpty() && u.campaigns.isEmpty() && u.urls.isEmpty() && u.sends.isEmpty() &&
             u.lists.isEmpty() && u.listCampaigns.isEmpty() && u.places.isEmpty());
}

bool ActivityGlobalMaps::saveData()
{
    // Held during the writes too, so no row can be appended between the moment a list is written
    // and the moment it is cleared. Lookups in other threads wait for as long as the writes take.
    QMutexLocker locker(&m_lock);
    if (!m_repository)
        return false;
    ActivityGlobalRepository& db = *m_repository;
    bool all = true;
    // A table's rows are forgotten only once stored.
    const auto save = [&all](QList<QVariantMap>& rows, auto write) {
        if (rows.isEmpty())
            return;
        // A failure is noted but does not stop the tables that follow. If only the URLs fail, the
        // other lists are emptied, the URL rows wait, and the answer is false.
        if (write(rows))
            rows.clear();
        else
            all = false;
    };
    save(m_unsaved.emails, [&](const auto& rows) { return db.insertEmailIDsBulk(rows); });
    save(m_unsaved.campaigns, [&](const auto& rows) { return db.insertCampaignIDsBulk(rows); });
    save(m_unsaved.urls, [&](const auto& rows) { return db.insertUrlIDsBulk(rows); });
    save(m_unsaved.sends, [&](const auto& rows) { return db.insertSendIDsBulk(rows); });
    save(m_unsaved.lists, [&](const auto& rows) { return db.insertListIDsBulk(rows); });
    save(m_unsaved.listCampaigns, [&](const auto& rows) { return db.insertShortListIDsCampaignIDsBulk(rows); });
    save(m_unsaved.places, [&](const auto& rows) { return db.insertGeolocationIDsBulk(rows); });
    if (!all)
        QV_LOG_ERROR("[EVENTS_GLOBAL] Identifier maps not all saved; their new rows are kept for the next save");
    return all;
}

bool ActivityGlobalMaps::removeCampaigns(const QStringList& campaignIDs)
{
    if (campaignIDs.isEmpty() || !m_repository)
        return true;
    ActivityGlobalRepository& db = *m_repository;
    QV_LOG_INFO("Remove Events for CampaignIDs : %1", campaignIDs.join(QStringLiteral(", ")));
    QList<QVariantMap> byCampaignID, byServerID, sends, byShortCampaignID;
    QSet<QString> removed;
    for (const QString& campaignID : campaignIDs) {
        removed.insert(campaignID);
        byCampaignID.append({{kCampaignID, campaignID}});
        byServerID.append({{QStringLiteral("ServerID"), campaignID}});
        // Numbers and sends have to be collected before the deletions below, which remove the rows
        // they are read from.
        const std::optional<qint64> shortID = db.shortCampaignIDWithCampaignID(campaignID);
        // Without a stored number the sends, totals and folder of this campaign are left out. The
        // tables keyed by its text identifier are still handled, as those rows were appended
        // above.
        if (!shortID) {
            QV_LOG_ERROR("FAIL can't find shortCampaignID for campaignID %1", campaignID);
            continue;
        }
        sends.append(db.shortSendIDsWithCampaignID(*shortID));
        byShortCampaignID.append({{kShortCampaignID, *shortID}});
        const QString folder = ActivityGlobalRepository::campaignActivityFolder(db.accountID(), campaignID);
        if (!folder.isEmpty() && QDir(folder).exists() && !FilePath::removeFolderTree(folder))
            QV_LOG_ERROR("FAIL remove directory events for campaign ID %1 at path %2", campaignID, folder);
    }
    // Each call stands to the left of "&& ok", so it runs even after an earlier one has failed;
    // the other way round, the first failure would skip the rest.
    bool ok = db.deleteItemsBulk(byServerID);
    ok = db.deleteSendIDsBulk(sends) && ok;
    ok = db.deleteStatCampaignsTotalBulk(byShortCampaignID) && ok;
    ok = db.deleteCampaignIDsBulk(byShortCampaignID) && ok;
    ok = db.deleteSplitStatBulk(byCampaignID) && ok;
    ok = db.deleteShortListIDsCampaignIDsBulk(byCampaignID) && ok;
    {
        // Rows of the removed campaigns that were never saved go with them.
        QMutexLocker locker(&m_lock);
        const auto ofRemoved = [&removed](const QVariantMap& row) {
            return removed.contains(row.value(kCampaignID).toString());
        };
        m_unsaved.campaigns.removeIf(ofRemoved);
        m_unsaved.listCampaigns.removeIf(ofRemoved);
        // Waiting sends carry only the campaign's number, so they are matched by number. Left
        // behind, they could join a stranger: if removed campaign 7 had the greatest number, the
        // next new campaign becomes 7 too.
        QSet<qint64> removedNumbers;
        for (const QVariantMap& row : std::as_const(byShortCampaignID))
            removedNumbers.insert(row.value(kShortCampaignID).toLongLong());
        // A campaign that was never saved has no number in the database, only in the map, so that
        // number is added here.
        for (const QString& campaignID : campaignIDs) {
            const auto known = m_campaigns.constFind(campaignID);
            if (known != m_campaigns.cend())
                removedNumbers.insert(known->shortID);
        }
        m_unsaved.sends.removeIf([&removedNumbers](const QVariantMap& row) {
            return removedNumbers.contains(row.value(kShortCampaignID).toLongLong());
        });
    }
    // The lock was released with the block above because updateData takes it itself. The reload
    // comes first in the expression, so it also happens after a failed deletion.
    return updateData() && ok;
}
