/*
 * Holds the SQL for the account-wide activity database and turns its results into numbers, texts,
 * dates, maps or entities. Reads go through the query helpers inherited from BaseRepository, and
 * the bulk writes pass lists of maps whose keys match the named placeholders in the statement.
 * ActivityGlobalMaps builds on the bulk and enumeration methods and adds its own lock and
 * numbering, which the methods here know nothing about. Saved report filters are stored and
 * deleted together with their criteria in one transaction. When the database has no queue, the
 * methods that ask for it themselves answer false.
 */
#include "ActivityGlobalRepository.h"

#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"
#include "storage/QV_db.h"

#include <QDir>

#include <algorithm>

namespace {

// Campaigns that have no totals row drop out of the join, and one with several names appears once
// per name. The trailing space matters, since callers append their WHERE clause directly.
const QString kCampaignWithTotals = QStringLiteral(
    "SELECT * FROM StatCampaignsTotal t1 INNER JOIN CampaignIDs t2 ON t1.ShortCampaignID=t2.ShortCampaignID ");

} // namespace

ActivityGlobalRepository::ActivityGlobalRepository(const QString& accountID, const QString& migrationsBundle)
    : BaseRepository(activityFolder(accountID), accountID, QStringLiteral("ActivityGlobal"), migrationsBundle)
{
}

// Gives <home>/Events/<account>/Activity and creates the folders on the way, so even a caller that
// only wants the path causes them to exist. An empty answer means there is no home directory, the
// account identifier cannot serve as a folder name, or the creation failed.
QString ActivityGlobalRepository::activityFolder(const QString& accountID)
{
    const QString root = FileSystem::homeDirectory();
    if (root.isEmpty() || !FilePath::isSafeComponent(accountID))
        return {};
    const QString folder = FilePath::join(FilePath::join(FilePath::join(root, QStringLiteral("Events")), accountID),
                                          QStringLiteral("Activity"));
    if (!FilePath::makePath(folder)) {
        // No folder: the repository opens no queue and every operation fails.
        QV_LOG_ERROR("FAIL CREATION ACTIVITY GLOBAL DIRECTORY : %1", folder);
        return {};
    }
    return folder;
}

QString ActivityGlobalRepository::campaignActivityFolder(const QString& accountID, const QString& campaignID)
{
    const QString folder = activityFolder(accountID);
    // Checked before joining, so that the identifier stays a single folder below the account's.
    // The campaign's folder is not created here, and the caller has to test for an empty answer,
    // as removeCampaigns does before it deletes a tree.
    if (folder.isEmpty() || !FilePath::isSafeComponent(campaignID))
        return {};
    return FilePath::join(folder, campaignID);
}

// --- Statement helpers --------------------------------------------------------------------

qint64 ActivityGlobalRepository::count(const QString& table)
{
    // SQL cannot bind a table name, so it is put into the text; the callers here pass fixed names.
    // An empty table and a query that gives no number both answer 0.
    return numberForQuery(QStringLiteral("SELECT count(*) FROM %1").arg(table), {}).value_or(0);
}

QString ActivityGlobalRepository::text(const QString& sql, const QVariantList& arguments)
{
    QString answer;
    // The flag makes the first row count even when its text is empty or null; testing the answer
    // itself would let a later row replace it. With no row at all the answer stays a null string.
    bool first = true;
    runQueryWithArguments(sql, arguments, [&](QVResultSet& rows) {
        if (first)
            answer = rows.stringForColumnIndex(0);
        first = false;
    });
    return answer;
}

QDateTime ActivityGlobalRepository::date(const QString& sql, const QVariantList& arguments)
{
    // Stays an invalid QDateTime when no row comes back, which is how callers can tell that
    // nothing is recorded.
    QDateTime answer;
    bool first = true;
    runQueryWithArguments(sql, arguments, [&](QVResultSet& rows) {
        if (first)
            answer = rows.dateForColumnIndex(0);
        first = false;
    });
    return answer;
}

// --- Bulk statements ----------------------------------------------------------------------

bool ActivityGlobalRepository::insertCampaignIDsBulk(const Rows& rows)
{
    // A plain INSERT, because a campaign rightly has several rows, one per name, all with the same
    // number. The maps make sure that a pair of campaign and name is offered once.
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO CampaignIDs (ShortCampaignID, CampaignID, "
                                                    "DisplayName) VALUES (:ShortCampaignID,:CampaignID,:DisplayName)"));
}

bool ActivityGlobalRepository::deleteCampaignIDsBulk(const Rows& rows)
{
    // Matches by number, so the rows for all of the campaign's names go together.
    return executeBulkWithData(rows, QStringLiteral("DELETE FROM CampaignIDs WHERE ShortCampaignID=:ShortCampaignID"));
}

bool ActivityGlobalRepository::insertSendIDsBulk(const Rows& rows)
{
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO SendIDs (ShortSendID, SendID, Kind, ShortCampaignID) "
                                                    "VALUES (:ShortSendID, :SendID, :Kind, :ShortCampaignID)"));
}

bool ActivityGlobalRepository::deleteSendIDsBulk(const Rows& rows)
{
    // Expects one row per send, in the form that shortSendIDsWithCampaignID returns. The method
    // below needs just the campaign's number.
    return executeBulkWithData(rows, QStringLiteral("DELETE FROM SendIDs WHERE ShortSendID=:ShortSendID"));
}

bool ActivityGlobalRepository::deleteSendIDsWithShortCampaignIDsBulk(const Rows& rows)
{
    return executeBulkWithData(rows, QStringLiteral("DELETE FROM SendIDs WHERE ShortCampaignID=:ShortCampaignID"));
}

bool ActivityGlobalRepository::insertListIDsBulk(const Rows& rows)
{
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO ListIDs (ShortListID, ListID, DisplayName) "
                                                    "VALUES (:ShortListID, :ListID, :DisplayName)"));
}

bool ActivityGlobalRepository::insertEmailIDsBulk(const Rows& rows)
{
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO EmailIDs (EmailID, Email) VALUES (:EmailID, :Email)"));
}

bool ActivityGlobalRepository::insertUrlIDsBulk(const Rows& rows)
{
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO UrlIDs (UrlID, Url, Kind, DisplayName) "
                                                    "VALUES (:UrlID, :Url, :Kind, :DisplayName)"));
}

bool ActivityGlobalRepository::insertLinkIDsBulk(const Rows& rows)
{
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO LinkIDs (UrlID, LinkID) VALUES (:UrlID, :LinkID)"));
}

bool ActivityGlobalRepository::insertGeolocationIDsBulk(const Rows& rows)
{
    return executeBulkWithData(
        rows, QStringLiteral("INSERT INTO GeolocationIDs (ShortGeolocationID, Longitude, Latitude, City) "
                             "VALUES (:ShortGeolocationID, :Longitude, :Latitude, :City)"));
}

bool ActivityGlobalRepository::insertShortListIDsCampaignIDsBulk(const Rows& rows)
{
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO ShortListIDsCampaignIDs (ShortListID, CampaignID) "
                                                    "VALUES (:ShortListID, :CampaignID)"));
}

bool ActivityGlobalRepository::deleteShortListIDsCampaignIDsBulk(const Rows& rows)
{
    // Keyed by the campaign's text identifier, unlike the send and totals tables, so it works even
    // when the campaign's number is unknown.
    return executeBulkWithData(rows,
                               QStringLiteral("DELETE FROM ShortListIDsCampaignIDs WHERE CampaignID=:CampaignID"));
}

bool ActivityGlobalRepository::insertItemsBulk(const Rows& rows)
{
    // Version is not among the columns. SQLite replaces a row by deleting the old one and
    // inserting a new one, so a replaced item falls back to the column's default version until
    // saveItemWithVersion records one.
    return insertBulkBaseObject(rows, QStringLiteral("INSERT OR REPLACE INTO Items (ItemID, ParentID, ServerID, Type) "
                                                     "VALUES (:ItemID, :ParentID, :ServerID, :Type)"));
}

bool ActivityGlobalRepository::deleteItemsBulk(const Rows& rows)
{
    // ServerID holds a campaign's identifier when removeCampaigns calls this; the method below
    // removes the items under a parent instead.
    return executeBulkWithData(rows, QStringLiteral("DELETE FROM Items WHERE ServerID=:ServerID"));
}

bool ActivityGlobalRepository::deleteItemsWithParentIDsBulk(const Rows& rows)
{
    return executeBulkWithData(rows, QStringLiteral("DELETE FROM Items WHERE ParentID=:ParentID"));
}

bool ActivityGlobalRepository::insertOrReplaceStatCampaignsTotalBulk(const Rows& rows)
{
    // Test is part of the values, as a campaign can have one row for real sends and one for test
    // sends; each map has to say which of the two it holds.
    return executeBulkWithData(
        rows, QStringLiteral(
                  "INSERT OR REPLACE INTO StatCampaignsTotal (ShortCampaignID, RecipientCount, SentDate, OpenCount, "
                  "OpenDistinctCount, ClickCount, ClickDistinctCount, BounceCount, UnsubscribeCount, AbuseCount, "
                  "Test) VALUES (:ShortCampaignID, :RecipientCount, :SentDate, :OpenCount, :OpenDistinctCount, "
                  ":ClickCount, :ClickDistinctCount, :BounceCount, :UnsubscribeCount, :AbuseCount, :Test)"));
}

bool ActivityGlobalRepository::deleteStatCampaignsTotalBulk(const Rows& rows)
{
    // Without a condition on Test, the totals of real and of test sends are both removed.
    return executeBulkWithData(rows,
                               QStringLiteral("DELETE FROM StatCampaignsTotal WHERE ShortCampaignID=:ShortCampaignID"));
}

bool ActivityGlobalRepository::insertOrReplaceSplitStatBulk(const Rows& rows)
{
    return executeBulkWithData(
        rows, QStringLiteral("INSERT OR REPLACE INTO SplitStat (CampaignID, SendID, RecipientCount, OpenCount, "
                             "OpenDistinctCount, ClickCount, ClickDistinctCount, LimitDate) VALUES (:CampaignID, "
                             ":SendID, :RecipientCount, :OpenCount, :OpenDistinctCount, :ClickCount, "
                             ":ClickDistinctCount, :LimitDate)"));
}

bool ActivityGlobalRepository::deleteSplitStatBulk(const Rows& rows)
{
    return executeBulkWithData(rows, QStringLiteral("DELETE FROM SplitStat WHERE CampaignID=:CampaignID"));
}

// --- Campaigns ------------------------------------------------------------------------------

qint64 ActivityGlobalRepository::maxShortCampaignID()
{
    // The maps do not ask for this: they follow the greatest number in memory, where numbers not
    // yet saved count as well.
    return numberForQuery(QStringLiteral("SELECT MAX(ShortCampaignID) FROM CampaignIDs"), {}).value_or(0);
}

qint64 ActivityGlobalRepository::newShortCampaignID()
{
    return count(QStringLiteral("CampaignIDs"));
}

qint64 ActivityGlobalRepository::countCampaignIDs()
{
    return count(QStringLiteral("CampaignIDs"));
}

std::optional<qint64> ActivityGlobalRepository::shortCampaignIDWithCampaignID(const QString& campaignID)
{
    // Several rows can match, one per name, but they carry the same number, so it does not matter
    // which one is read.
    return numberForQuery(QStringLiteral("SELECT ShortCampaignID FROM CampaignIDs WHERE CampaignID=?"), {campaignID});
}

QString ActivityGlobalRepository::campaignIDWithShortCampaignID(qint64 shortCampaignID)
{
    return text(QStringLiteral("SELECT CampaignID FROM CampaignIDs WHERE ShortCampaignID=?"), {shortCampaignID});
}

QString ActivityGlobalRepository::displayNameWithShortCampaignID(qint64 shortCampaignID)
{
    // A campaign mapped under several names has several matching rows. The statement gives no
    // order, so which name comes back is up to SQLite.
    return text(QStringLiteral("SELECT DisplayName FROM CampaignIDs WHERE ShortCampaignID=?"), {shortCampaignID});
}

QString ActivityGlobalRepository::displayNameWithCampaignID(const QString& campaignID)
{
    // In SQL a comparison with NULL is never true, so a null identifier is looked up as the empty
    // text instead.
    return text(QStringLiteral("SELECT DisplayName FROM CampaignIDs WHERE CampaignID=?"),
                {campaignID.isNull() ? QStringLiteral("") : campaignID});
}

QHash<QString, QString> ActivityGlobalRepository::campaignDisplayNameForIDfromCampaignIDs(
    const QStringList& campaignIDs)
{
    // Identifiers without a row are missing from the result, so a caller can tell an unknown
    // campaign from one whose name is empty. One query runs per identifier.
    QHash<QString, QString> names;
    for (const QString& campaignID : campaignIDs) {
        runQueryWithArguments(QStringLiteral("SELECT DisplayName FROM CampaignIDs WHERE CampaignID=? LIMIT 1"),
                              {campaignID},
                              [&](QVResultSet& rows) { names.insert(campaignID, rows.stringForColumnIndex(0)); });
    }
    return names;
}

QVariantMap ActivityGlobalRepository::campaignForCampaignID(const QString& campaignID)
{
    QVariantMap first;
    bool seen = false;
    // The join multiplies rows: two names and totals for both real and test sends make four. Only
    // the first is kept, and the map stays empty when the campaign is unknown or has no totals
    // yet.
    runQueryWithArguments(QStringLiteral("SELECT * FROM CampaignIDs t1 INNER JOIN StatCampaignsTotal t2 ON "
                                         "t1.ShortCampaignID=t2.ShortCampaignID WHERE CampaignID=?"),
                          {campaignID}, [&](QVResultSet& rows) {
                              if (!seen)
                                  first = rows.resultDictionary();
                              seen = true;
                          });
    return first;
}

QStringList ActivityGlobalRepository::campaignIDsWithFilter(const QString& filter)
{
    // The table has one row per name, so an identifier can appear more than once in the list.
    QStringList identifiers;
    runQueryWithArguments(QStringLiteral("SELECT CampaignID FROM CampaignIDs WHERE %1").arg(filter), {},
                          [&](QVResultSet& rows) { identifiers.append(rows.stringForColumnIndex(0)); });
    return identifiers;
}

bool ActivityGlobalRepository::updateCampaignIDsDisplayNameBulk(const Rows& rows)
{
    // Gives the new name to every row of the campaign. Maps already in memory go on holding the
    // old names until their next updateData.
    return executeBulkWithData(
        rows, QStringLiteral("UPDATE CampaignIDs SET DisplayName=:DisplayName WHERE CampaignID=:CampaignID"));
}

QHash<qint64, QString> ActivityGlobalRepository::campaignIDsForShortCampaignIDsDictionary()
{
    QHash<qint64, QString> identifiers;
    // Rows for further names of a campaign repeat the same pair, so overwriting an entry changes
    // nothing.
    for (const auto& row : allCampaignIDs())
        identifiers.insert(row->ShortCampaignID(), row->CampaignID());
    return identifiers;
}

void ActivityGlobalRepository::enumerateCampaignIDsUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM CampaignIDs"), {}, block);
}

void ActivityGlobalRepository::enumerateCampaignIDsWhereShortCampaignIDs(const QList<qint64>& shortCampaignIDs,
                                                                         const DictionaryBlock& block)
{
    // The %1 is left in the text on purpose: enumerateInBatches receives the statement and the
    // values separately and fills the list in.
    enumerateInBatches(QStringLiteral("SELECT * FROM CampaignIDs WHERE ShortCampaignID IN (%1)"),
                       QVariantList(shortCampaignIDs.cbegin(), shortCampaignIDs.cend()), block);
}

// --- Sends ----------------------------------------------------------------------------------

qint64 ActivityGlobalRepository::maxShortSendID()
{
    return numberForQuery(QStringLiteral("SELECT MAX(ShortSendID) FROM SendIDs"), {}).value_or(0);
}

qint64 ActivityGlobalRepository::newShortSendID()
{
    return count(QStringLiteral("SendIDs"));
}

std::optional<qint64> ActivityGlobalRepository::shortSendIDWithSendID(const QString& sendID)
{
    return numberForQuery(QStringLiteral("SELECT ShortSendID FROM SendIDs WHERE SendID=?"), {sendID});
}

QString ActivityGlobalRepository::sendIDWithShortSendID(qint64 shortSendID)
{
    return text(QStringLiteral("SELECT SendID FROM SendIDs WHERE ShortSendID=?"), {shortSendID});
}

ActivityGlobalRepository::Rows ActivityGlobalRepository::shortSendIDsWithCampaignID(qint64 shortCampaignID)
{
    // Each map is already in the shape deleteSendIDsBulk binds, with ShortSendID as its key, so
    // removeCampaigns can pass the result on unchanged. Null numbers are skipped, as no deletion
    // could match them. The number travels as text.
    Rows rows;
    runQueryWithArguments(QStringLiteral("SELECT ShortSendID FROM SendIDs WHERE ShortCampaignID = ?"),
                          {shortCampaignID}, [&](QVResultSet& result) {
                              if (!result.columnIndexIsNull(0))
                                  rows.append({{QStringLiteral("ShortSendID"), result.stringForColumnIndex(0)}});
                          });
    return rows;
}

QHash<qint64, QVariant> ActivityGlobalRepository::kindForShortSendIDsDictionary()
{
    QHash<qint64, QVariant> kinds;
    // Kind is an optional column, so it is fetched as a QVariant rather than through a plain
    // integer, which has no way to express an absent kind.
    for (const auto& row : allSendIDs())
        kinds.insert(row->ShortSendID(), row->value(QStringLiteral("Kind")));
    return kinds;
}

void ActivityGlobalRepository::enumerateSendIDsUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM SendIDs"), {}, block);
}

// --- Lists ----------------------------------------------------------------------------------

qint64 ActivityGlobalRepository::newShortListID()
{
    // List numbers run densely from 0, so the count is the next free one: with lists 0 to 4 stored
    // it gives 5. This holds only while no row is missing from the sequence, and numbers the maps
    // have not saved yet are not counted.
    return count(QStringLiteral("ListIDs"));
}

std::optional<qint64> ActivityGlobalRepository::shortListIDForListID(const QString& listID)
{
    return numberForQuery(QStringLiteral("SELECT ShortListID FROM ListIDs WHERE ListID=?"), {listID});
}

QStringList ActivityGlobalRepository::campaignIDsForShortListID(qint64 shortListID)
{
    QStringList identifiers;
    runQueryWithArguments(QStringLiteral("SELECT CampaignID FROM ShortListIDsCampaignIDs WHERE ShortListID=?"),
                          {shortListID}, [&](QVResultSet& rows) { identifiers.append(rows.stringForColumnIndex(0)); });
    return identifiers;
}

std::optional<QStringList> ActivityGlobalRepository::campaignIDsForListID(const QString& listID)
{
    const std::optional<qint64> shortListID = shortListIDForListID(listID);
    // Keeps two cases apart: nullopt for a list that was never mapped, and an empty list for a
    // known one that no recorded campaign went to.
    if (!shortListID)
        return std::nullopt;
    return campaignIDsForShortListID(*shortListID);
}

void ActivityGlobalRepository::enumerateListIDsUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM ListIDs"), {}, block);
}

void ActivityGlobalRepository::enumerateListIDsWithSelection(const QString& selection, const DictionaryBlock& block)
{
    // The selection is the column part of the statement, so the maps given to the block hold just
    // those columns.
    enumerateRows(QStringLiteral("SELECT %1 FROM ListIDs").arg(selection), {}, block);
}

void ActivityGlobalRepository::enumerateShortListIDsCampaignIDsUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM ShortListIDsCampaignIDs"), {}, block);
}

// --- E-mail addresses -----------------------------------------------------------------------

qint64 ActivityGlobalRepository::newEmailID()
{
    // The count equals the next address number for the same reason as in newShortListID, and under
    // the same condition.
    return count(QStringLiteral("EmailIDs"));
}

std::optional<qint64> ActivityGlobalRepository::emailIDforEmail(const QString& email)
{
    // Compares the address as it is given. The maps store addresses in lower case, so the caller
    // has to pass lower case to find them; findEmailID in the maps does that folding itself.
    return numberForQuery(QStringLiteral("SELECT EmailID FROM EmailIDs WHERE Email=?"), {email});
}

QString ActivityGlobalRepository::emailforEmailID(qint64 emailID)
{
    return text(QStringLiteral("SELECT Email FROM EmailIDs WHERE EmailID=?"), {emailID});
}

QHash<qint64, QString> ActivityGlobalRepository::emailsForEmailIDs(const QList<qint64>& emailIDs)
{
    QHash<qint64, QString> emails;
    // Sized for the case that each number is found. Numbers without a row are simply absent from
    // the result, and a failed read leaves whatever had arrived by then.
    emails.reserve(emailIDs.size());
    readEmailsForEmailIDs(emailIDs,
                          [&emails](qint64 emailID, QString email) { emails.insert(emailID, std::move(email)); });
    return emails;
}

bool ActivityGlobalRepository::readEmailsForEmailIDs(QList<qint64> emailIDs,
                                                     const std::function<void(qint64, QString)>& block)
{
    // A run of numbers spread over at most twice its length is read as one range (and
    // the rows between filtered out); others in statements of at most 999 numbers.
    constexpr qsizetype rangeSize = 8192, batchSize = 999;
    // A list already in strictly ascending order is read as it is, shared, not copied.
    if (std::adjacent_find(emailIDs.cbegin(), emailIDs.cend(), std::greater_equal<qint64>()) != emailIDs.cend()) {
        // Both branches below depend on ascending, distinct numbers: the range test takes the
        // first and last as the bounds, and the binary search needs the order. The list was passed
        // by value, so sorting leaves the caller's copy as it was.
        std::sort(emailIDs.begin(), emailIDs.end());
        emailIDs.erase(std::unique(emailIDs.begin(), emailIDs.end()), emailIDs.end());
    }
    bool ok = true;
    // Start advances by a whole window or by a batch, so one list can mix both ways of reading,
    // and an empty list runs no query and answers true.
    for (qsizetype start = 0; start < emailIDs.size();) {
        // The window is taken afresh at each pass. After a batch of 999 scattered numbers, the
        // next up to 8192 are tested again and may well be read as a range.
        const qsizetype end = std::min(emailIDs.size(), start + rangeSize);
        const qint64 first = emailIDs.at(start), last = emailIDs.at(end - 1);
        // Numbers 10, 12 and 14 spread over 4, which is less than 2 * 3, so 10 to 14 is read and
        // 11 and 13 are dropped. Numbers 1 and 100 spread over 99, not less than 4, and go to the
        // IN list. Subtracting as unsigned avoids signed overflow when the ends lie far apart.
        if (quint64(last) - quint64(first) < quint64(2 * (end - start))) {
            // These iterators stay valid during the query because the list is no longer changed
            // once the loop has begun.
            const auto begin = emailIDs.cbegin() + start, stop = emailIDs.cbegin() + end;
            // The query stands before "&& ok", so a failed part does not keep the later ones from
            // being read; the final answer is still false.
            ok = runQueryWithArguments(
                     QStringLiteral("SELECT EmailID, Email FROM EmailIDs WHERE EmailID BETWEEN ? AND ?"), {first, last},
                     [&](QVResultSet& row) {
                         const qint64 emailID = row.longLongIntForColumnIndex(0);
                         if (std::binary_search(begin, stop, emailID))
                             block(emailID, row.stringForColumnIndex(1));
                     }) &&
                 ok;
            start = end;
            continue;
        }
        const QList<qint64> batch = emailIDs.mid(start, batchSize);
        // One question mark per number in the batch, so the last batch, which may be shorter, gets
        // a statement of matching length.
        const QStringList placeholders(batch.size(), QStringLiteral("?"));
        ok = runQueryWithArguments(
                 QStringLiteral("SELECT EmailID, Email FROM EmailIDs WHERE EmailID IN (%1)")
                     .arg(placeholders.join(QLatin1Char(','))),
                 QVariantList(batch.cbegin(), batch.cend()),
                 [&](QVResultSet& row) { block(row.longLongIntForColumnIndex(0), row.stringForColumnIndex(1)); }) &&
             ok;
        // Advances by what was really taken: mid returns fewer than 999 numbers at the end of the
        // list.
        start += batch.size();
    }
    return ok;
}

void ActivityGlobalRepository::enumerateEmailIDsUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM EmailIDs"), {}, block);
}

void ActivityGlobalRepository::enumerateEmailIDsWhereEmailIn(const QStringList& emails, const DictionaryBlock& block)
{
    // The addresses have to be in lower case to match what the maps store. Those without a row are
    // passed over without a call to the block.
    enumerateInBatches(QStringLiteral("SELECT * FROM EmailIDs WHERE Email IN (%1)"),
                       QVariantList(emails.cbegin(), emails.cend()), block);
}

bool ActivityGlobalRepository::readEmailIDs(const std::function<void(qint64, const QString&)>& block)
{
    // Reads two columns by index and builds no map per row, which counts in a table with one row
    // per address. Unlike the enumerate methods it reports success, and updateData builds its
    // answer on that.
    return runQueryWithArguments(QStringLiteral("SELECT EmailID, Email FROM EmailIDs"), {}, [&](QVResultSet& rows) {
        block(rows.longLongIntForColumnIndex(0), rows.stringForColumnIndex(1));
    });
}

// --- URLs -------------------------------------------------------------------------------------

std::optional<qint64> ActivityGlobalRepository::kindForUrlID(qint64 urlID)
{
    // Gives the kind as recorded, so a link that was passed to the maps with kind 18 comes back as
    // 19.
    return numberForQuery(QStringLiteral("SELECT Kind FROM UrlIDs WHERE UrlID = ?"), {urlID});
}

QVariantMap ActivityGlobalRepository::urlIDsWithUrlID(qint64 urlID)
{
    // An unknown number leaves the map empty.
    QVariantMap first;
    bool seen = false;
    runQueryWithArguments(QStringLiteral("SELECT * FROM UrlIDs WHERE UrlID = ? LIMIT 1"), {urlID},
                          [&](QVResultSet& rows) {
                              if (!seen)
                                  first = rows.resultDictionary();
                              seen = true;
                          });
    return first;
}

void ActivityGlobalRepository::enumerateUrlIDsUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM UrlIDs"), {}, block);
}

void ActivityGlobalRepository::enumerateUrlIDsWithSelection(const QString& selection, const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT %1 FROM UrlIDs").arg(selection), {}, block);
}

// --- Links and places -------------------------------------------------------------------------

qint64 ActivityGlobalRepository::newShortLinkID()
{
    return count(QStringLiteral("LinkIDs"));
}

std::optional<qint64> ActivityGlobalRepository::shortLinkIDForLinkID(const QString& linkID)
{
    return numberForQuery(QStringLiteral("SELECT ShortLinkID FROM LinkIDs WHERE LinkID=?"), {linkID});
}

void ActivityGlobalRepository::enumerateLinkIDsUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM LinkIDs"), {}, block);
}

qint64 ActivityGlobalRepository::newShortGeolocationID()
{
    // Places are numbered densely from 0 like the lists, so the count is the next free number
    // while the sequence has no gap.
    return count(QStringLiteral("GeolocationIDs"));
}

std::optional<qint64> ActivityGlobalRepository::shortGeolocationIDforLatitude(double latitude, double longitude,
                                                                              const QString& city)
{
    // Bound: a city name comes from the readers' geolocation and may hold any text.
    return numberForQuery(
        QStringLiteral("SELECT ShortGeolocationID FROM GeolocationIDs WHERE Latitude=? AND Longitude=? "
                       "AND City=?"),
        {latitude, longitude, city.isNull() ? QStringLiteral("") : city});
}

void ActivityGlobalRepository::enumerateGeolocationIDsUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM GeolocationIDs"), {}, block);
}

// --- Items ------------------------------------------------------------------------------------

void ActivityGlobalRepository::enumerateItemsUsingDictionaryBlock(const DictionaryBlock& block)
{
    enumerateBaseObjectWithTableName(QStringLiteral("Items"), block);
}

void ActivityGlobalRepository::enumerateItemsWhereServerIDIn(const QStringList& serverIDs, const DictionaryBlock& block)
{
    enumerateInBatches(QStringLiteral("SELECT * FROM Items WHERE ServerID IN (%1)"),
                       QVariantList(serverIDs.cbegin(), serverIDs.cend()), block);
}

bool ActivityGlobalRepository::saveItemWithVersion(qint64 version, const QString& itemID, qint64 type)
{
    const std::shared_ptr<QVDatabaseQueue> queue = databaseQueue();
    bool ok = false;
    if (queue) {
        queue->inDatabase([&](QVDatabase& db) {
            // Changes an existing item only and never creates one. An UPDATE that matches no row
            // still counts as successful in SQLite, so true does not prove that the item is there.
            ok = db.executeUpdateWithArguments(QStringLiteral("UPDATE Items SET Version=? WHERE ItemID=? AND Type=?"),
                                               {version, itemID, type});
            if (!ok)
                QV_LOG_ERROR("Unable to record the version of item %1 (type %2): %3", itemID, type,
                             db.lastErrorMessage());
        });
    }
    return ok;
}

QDateTime ActivityGlobalRepository::lastUpdateFromItemsInfo()
{
    // Row 1 is the one refreshLastUpdateInItemsInfo writes. Before its first call there is nothing
    // to read and the date is invalid.
    return date(QStringLiteral("SELECT LastUpdate FROM ItemsInfo WHERE ID = 1"), {});
}

bool ActivityGlobalRepository::refreshLastUpdateInItemsInfo(const QDateTime& date)
{
    const std::shared_ptr<QVDatabaseQueue> queue = databaseQueue();
    bool ok = false;
    if (queue) {
        queue->inDatabase([&](QVDatabase& db) {
            // The fixed ID makes each call replace the previous row, so the table does not grow.
            // In this method "date" is the parameter, which hides the query helper of the same
            // name.
            ok = db.executeUpdateWithArguments(
                QStringLiteral("INSERT OR REPLACE INTO ItemsInfo (ID, LastUpdate) VALUES (1, ?)"), {date});
            if (!ok)
                QV_LOG_ERROR("Unable to refresh ItemsInfo due to : %1", db.lastErrorMessage());
        });
    }
    return ok;
}

// --- Totals and split figures ---------------------------------------------------------------

std::optional<qint64> ActivityGlobalRepository::recipientCountWithShortCampaignID(std::optional<qint64> shortCampaignID,
                                                                                  bool isTest)
{
    // Accepts an absent number so that the result of shortCampaignIDWithCampaignID can be passed
    // straight in; an unknown campaign then costs no second query.
    if (!shortCampaignID)
        return std::nullopt;
    return numberForQuery(
        QStringLiteral("SELECT RecipientCount FROM StatCampaignsTotal WHERE ShortCampaignID=? AND Test=?"),
        {*shortCampaignID, isTest ? 1 : 0});
}

QDateTime ActivityGlobalRepository::sentDateWithShortCampaignID(qint64 shortCampaignID)
{
    return date(QStringLiteral("SELECT SentDate FROM StatCampaignsTotal WHERE ShortCampaignID=?"), {shortCampaignID});
}

ActivityGlobalRepository::Rows ActivityGlobalRepository::lastCampaigns()
{
    Rows rows;
    // A campaign needs at least one recorded event to appear: five zero counters are left out, a
    // single bounce is enough. The limit of 10 applies to joined rows, so a campaign with two
    // names or with test totals takes up more than one of them.
    enumerateRows(kCampaignWithTotals + QStringLiteral("WHERE (t1.OpenCount+t1.ClickCount+t1.BounceCount+t1.AbuseCount+"
                                                       "t1.UnsubscribeCount)>0 ORDER BY t1.SentDate DESC LIMIT 10"),
                  {}, [&](const QVariantMap& row) { rows.append(row); });
    return rows;
}

QVariantMap ActivityGlobalRepository::lastCampaign()
{
    // Uses the same selection, so "last" means the latest campaign with some activity; one sent
    // afterwards without any is passed over.
    const Rows rows = lastCampaigns();
    return rows.isEmpty() ? QVariantMap() : rows.first();
}

QHash<QString, QVariantMap> ActivityGlobalRepository::campaignIDsFromStatCampaignsTotalWhereSentDateBetween(
    const QDateTime& from, const QDateTime& to)
{
    QHash<QString, QVariantMap> campaigns;
    // BETWEEN includes both ends, and a period whose start lies after its end gives nothing.
    // CampaignID is selected by name because it serves as the key of the result; the display name
    // is not part of these rows.
    enumerateRows(
        QStringLiteral("SELECT c.CampaignID as CampaignID, s.* FROM StatCampaignsTotal s INNER JOIN CampaignIDs c "
                       "ON c.ShortCampaignID = s.ShortCampaignID WHERE s.SentDate BETWEEN ? AND ?"),
        {from, to},
        [&](const QVariantMap& row) { campaigns.insert(row.value(QStringLiteral("CampaignID")).toString(), row); });
    return campaigns;
}

void ActivityGlobalRepository::enumerateStatCampaignsTotalWhereSentDateBetweenDate(const QDateTime& from,
                                                                                   const QDateTime& to,
                                                                                   const DictionaryBlock& block)
{
    // Newest first, with the campaign's name and its totals in one map. A campaign with several
    // names reaches the block once for each.
    enumerateRows(kCampaignWithTotals + QStringLiteral("WHERE t1.SentDate BETWEEN ? AND ? ORDER BY t1.SentDate DESC"),
                  {from, to}, block);
}

void ActivityGlobalRepository::enumerateStatCampaignsTotalUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM StatCampaignsTotal"), {}, block);
}

QDateTime ActivityGlobalRepository::firstCampaignDate()
{
    // The oldest date over real and test sends together; invalid while there are no totals.
    return date(QStringLiteral("SELECT SentDate FROM StatCampaignsTotal ORDER BY SentDate ASC LIMIT 1"), {});
}

ActivityGlobalRepository::Rows ActivityGlobalRepository::splitStatWhereCampaignId(const QString& campaignID,
                                                                                  const QString& sendIDInSendA,
                                                                                  const QString& sendB)
{
    Rows rows;
    // Returns two rows at most per pair of figures recorded, in no promised order, so a caller has
    // to look at SendID to know which send a row belongs to.
    enumerateRows(QStringLiteral("SELECT * FROM SplitStat WHERE CampaignID=? AND SendID IN (?,?)"),
                  {campaignID, sendIDInSendA, sendB}, [&](const QVariantMap& row) { rows.append(row); });
    return rows;
}

void ActivityGlobalRepository::enumerateSplitStatUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM SplitStat"), {}, block);
}

// --- Saved report filters -------------------------------------------------------------------

QList<std::shared_ptr<ActivityGlobalFilterStatEntity>> ActivityGlobalRepository::allFilterStatUsingBlock(
    const RowBlock<ActivityGlobalFilterStatEntity>& block)
{
    return allFilterStat(block);
}

bool ActivityGlobalRepository::insertOrReplaceFilterStat(ActivityGlobalFilterStatEntity& filter)
{
    return insertOrReplaceBaseObject(filter);
}

void ActivityGlobalRepository::enumerateFilterStatCriterionWithFilter(
    const QString& filter, const RowBlock<ActivityGlobalFilterStatCriterionEntity>& block)
{
    // The entities are delivered through the block; the list that the inherited method also
    // returns is not needed here.
    allFilterStatCriterionWithFilter(filter, block);
}

QList<std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>> ActivityGlobalRepository::criteriaOfFilterStat(
    const QString& filterStatID)
{
    QList<std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>> criteria;
    runQueryWithArguments(QStringLiteral("SELECT * FROM FilterStatCriterion WHERE FilterStat_ID=? ORDER BY NumOrder"),
                          {filterStatID}, [&](QVResultSet& rows) {
                              // A new object for each row, because the list keeps the pointers.
                              // The constructor sets its defaults first and the stored columns are
                              // loaded over it afterwards.
                              auto row = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
                              row->loadFromResultSet(rows);
                              criteria.append(row);
                          });
    return criteria;
}

bool ActivityGlobalRepository::insertOrReplaceBulkFilterStatCriterion(
    const QList<std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>>& criteria)
{
    // Writes the criteria as they are given. It neither assigns them to a filter nor removes
    // criteria that were dropped from it; saveFilterStat does both.
    return insertOrReplaceBulkBaseObject(criteria);
}

bool ActivityGlobalRepository::deleteAllFilterStatCriterionWithFilterStatID(const QString& filter)
{
    return deleteAllBaseObject(QStringLiteral("FilterStatCriterion"), filter);
}

bool ActivityGlobalRepository::saveFilterStat(
    ActivityGlobalFilterStatEntity& filter,
    const QList<std::shared_ptr<ActivityGlobalFilterStatCriterionEntity>>& criteria)
{
    const std::shared_ptr<QVDatabaseQueue> queue = databaseQueue();
    // Tested before anything is changed, so without a database the caller's objects keep their
    // values.
    if (!queue)
        return false;
    // The filter's key has to be settled before it is read on the next line, since that text links
    // each criterion to its filter.
    initPK_QV_BaseObject(filter);
    const QString filterID = filter.ID().toString();
    for (const auto& criterion : criteria) {
        initPK_QV_BaseObject(*criterion);
        // Done on the caller's own objects, which keep the link even if the transaction is rolled
        // back later.
        criterion->setFilterStat_ID(filterID);
    }
    Error error;
    const bool committed = queue->inTransaction(
        [&](QVDatabase& db, bool& rollback) {
            bool ok = db.executeUpdate(QV_db::buildRequestInsertOrReplaceObject(filter), filter.valuesDictionary());
            // Clears the stored criteria before writing the current ones. Replacing alone would
            // leave behind those the user removed: going from three criteria to two, the third
            // would still be read with the filter.
            ok = ok && db.executeUpdateWithArguments(
                           QStringLiteral("DELETE FROM FilterStatCriterion WHERE FilterStat_ID=?"), {filterID});
            // Stops at the first failure, so the error message logged below belongs to the
            // statement that failed.
            for (qsizetype i = 0; ok && i < criteria.size(); ++i)
                ok = db.executeUpdate(QV_db::buildRequestInsertOrReplaceObject(*criteria.at(i)),
                                      criteria.at(i)->valuesDictionary());
            if (!ok) {
                QV_LOG_ERROR("ERROR INSERT OR REPLACE BULK %1 : TABLE %2", db.lastErrorMessage(),
                             QStringLiteral("FilterStatCriterion"));
                // Undoes the filter and the deletion as well, so the filter stored before, with
                // its old criteria, remains.
                rollback = true;
            }
        },
        &error);
    return committed;
}

bool ActivityGlobalRepository::deleteFilterStatWithCriteria(const ActivityGlobalFilterStatEntity& filter)
{
    const std::shared_ptr<QVDatabaseQueue> queue = databaseQueue();
    if (!queue)
        return false;
    // Taken as text, the form in which saveFilterStat writes it to FilterStat_ID, so the second
    // statement finds the criteria.
    const QString filterID = filter.ID().toString();
    return queue->inTransaction([&](QVDatabase& db, bool& rollback) {
        // The second deletion runs only if the first succeeded, and a failure in either rolls both
        // back. A filter thus never loses its criteria while it remains, nor leaves them behind
        // without it.
        const bool ok =
            db.executeUpdateWithArguments(QStringLiteral("DELETE FROM FilterStat WHERE ID=?"), {filterID}) &&
            db.executeUpdateWithArguments(QStringLiteral("DELETE FROM FilterStatCriterion WHERE FilterStat_ID=?"),
                                          {filterID});
        if (!ok) {
            QV_LOG_ERROR("ERROR DELETE FILTER %1 : %2", filterID, db.lastErrorMessage());
            rollback = true;
        }
    });
}
