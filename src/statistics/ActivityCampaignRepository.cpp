/*
 * Reads and writes the activity database of one campaign. Writes hand rows and a statement to the
 * base class's bulk execution; reads build a SELECT and pass its rows to the caller's block, or
 * reduce them to a number. Real activity has Test = 0, and the methods differ in how they treat
 * the rest: the counts add test rows on request, the totals by test keep them apart, the event
 * queries leave them out, and the selections and identifier lookups return both sorts. Column
 * lists, filters and sort orders are inserted as SQL text, whereas identifiers are passed as
 * values.
 */
#include "ActivityCampaignRepository.h"

#include "ActivityCampaignStatements.h"
#include "ActivityGlobalRepository.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "storage/QVResultSet.h"

#include <QDir>

namespace {

// Two forms of one filter: the first for a query without a condition, the second for one that
// already has a WHERE. The leading space matters because they are glued directly to the end of a
// statement.
constexpr const char* kWhereReal = " WHERE Test = 0";
constexpr const char* kAndReal = " AND Test = 0";

// A free function because its result is an argument of the base class constructor, which runs
// before the repository's own members exist. An empty result means there is no usable folder.
QString folderFor(const QString& campaignID, const QString& accountID)
{
    if (campaignID.isEmpty())
        QV_LOG_ERROR("CampaignID is null");
    if (accountID.isEmpty())
        QV_LOG_ERROR("AccountID is null");
    // Tested again after both messages, so that two missing identifiers are both logged before
    // leaving.
    if (campaignID.isEmpty() || accountID.isEmpty())
        return {};
    const QString folder = ActivityGlobalRepository::campaignActivityFolder(accountID, campaignID);
    if (!folder.isEmpty() && !FilePath::makePath(folder)) {
        QV_LOG_ERROR("FAIL CREATION ACTIVITY CAMPAIGN DIRECTORY : %1", folder);
        return {};
    }
    return folder;
}

// Wraps the texts as values to bind, so quotes inside an identifier cannot alter the SQL.
QList<QVariant> variants(const QStringList& texts)
{
    return QList<QVariant>(texts.cbegin(), texts.cend());
}

} // namespace

ActivityCampaignRepository::ActivityCampaignRepository(const QString& campaignID, const QString& accountID,
                                                       const QString& migrationsBundle)
    : BaseRepository(folderFor(campaignID, accountID), accountID, QStringLiteral("ActivityCampaign"), migrationsBundle)
{
}

// --- Bulk writes ------------------------------------------------------------------------------

bool ActivityCampaignRepository::insertOrReplaceTimeframesBulk(const Rows& rows)
{
    // The column values are matched to the statement by name, so the rows and the statement have
    // to change together.
    return executeBulkWithData(rows, ActivityCampaignStatements::timeframes());
}

bool ActivityCampaignRepository::insertOrReplaceEmails(const Rows& rows)
{
    return executeBulkWithData(rows, ActivityCampaignStatements::emails());
}

bool ActivityCampaignRepository::insertOrReplaceRecipients(const Rows& rows)
{
    // A RecipientID that is already stored has its row replaced, so writing the same recipient
    // again updates its EmailID instead of failing.
    return executeBulkWithData(
        rows,
        QStringLiteral("INSERT OR REPLACE INTO Recipients (EmailID, RecipientID) VALUES (:EmailID, :RecipientID)"));
}

bool ActivityCampaignRepository::insertLinks(const Rows& rows)
{
    // A plain INSERT, unlike the recipients above: a LinkID that is already stored breaks the key
    // and makes the statement fail. Callers should pass new links, which
    // enumerateLinksWhereLinkIDIn can help to find.
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO Links (UrlID, LinkID) VALUES (:UrlID, :LinkID)"));
}

bool ActivityCampaignRepository::insertUrlsBulk(const Rows& rows)
{
    // Also a plain INSERT, here on the pair of UrlID and Test: the same URL may be added once as
    // real and once as test, but not twice with one flag.
    return executeBulkWithData(rows, QStringLiteral("INSERT INTO Urls (UrlID, Test) VALUES (:UrlID, :Test)"));
}

bool ActivityCampaignRepository::insertOrReplaceClicks(const Rows& rows)
{
    return executeBulkWithData(rows, ActivityCampaignStatements::clicks());
}

bool ActivityCampaignRepository::insertEvents(const Rows& rows)
{
    return executeBulkWithData(rows, ActivityCampaignStatements::events());
}

bool ActivityCampaignRepository::insertOrReplaceOpenDurationsBulk(const Rows& rows)
{
    return executeBulkWithData(rows, ActivityCampaignStatements::openDurations());
}

// --- Whole tables -----------------------------------------------------------------------------

void ActivityCampaignRepository::enumerateTimeFrameUsingBlock(const DictionaryBlock& block)
{
    enumerateBaseObjectWithTableName(QStringLiteral("Timeframes"), block);
}

void ActivityCampaignRepository::enumerateLinksUsingBlock(const DictionaryBlock& block)
{
    enumerateBaseObjectWithTableName(QStringLiteral("Links"), block);
}

void ActivityCampaignRepository::enumerateUrlsUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM Urls"), {}, block);
}

void ActivityCampaignRepository::enumerateClicksUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM Clicks"), {}, block);
}

void ActivityCampaignRepository::enumerateOpenDurationsUsingBlock(const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT * FROM OpenDurations"), {}, block);
}

QList<std::shared_ptr<ActivityCampaignLinksEntity>> ActivityCampaignRepository::allLinks()
{
    // Returns the whole table as typed entities held in memory, where enumerateLinksUsingBlock
    // gives the caller dictionaries through a block.
    return allBaseObjectWithTableName<ActivityCampaignLinksEntity>(QStringLiteral("Links"));
}

// --- Counts -----------------------------------------------------------------------------------

qint64 ActivityCampaignRepository::count(const QString& sql, bool isTest, const char* testFilter)
{
    // NULL (a sum over nothing) and no row read 0.
    return numberForQuery(isTest ? sql : sql + QLatin1String(testFilter), {}).value_or(0);
}

qint64 ActivityCampaignRepository::openCountIsTest(bool isTest)
{
    // With isTest false the filter is appended; with true the query runs unfiltered, so test rows
    // are added to the real ones, not counted alone. With 5 real opens and 2 test opens the
    // results are 5 and 7. The other methods that go through count follow the same rule.
    return count(QStringLiteral("SELECT SUM(OpenCount) FROM Emails"), isTest, kWhereReal);
}

qint64 ActivityCampaignRepository::openDistinctCountIsTest(bool isTest)
{
    // Counts rows, not opens: OpenCount values of 3, 0 and 1 give 2 here and 4 in openCountIsTest.
    // The query has its own WHERE, hence the AND form of the filter.
    return count(QStringLiteral("SELECT COUNT(*) FROM Emails WHERE OpenCount > 0"), isTest, kAndReal);
}

qint64 ActivityCampaignRepository::clickCountIsTest(bool isTest)
{
    return count(QStringLiteral("SELECT SUM(ClickCount) FROM Emails"), isTest, kWhereReal);
}

qint64 ActivityCampaignRepository::clickDistinctCountIsTest(bool isTest)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM Emails WHERE ClickCount > 0"), isTest, kAndReal);
}

qint64 ActivityCampaignRepository::bounceCountIsTest(bool isTest)
{
    // Bounce is a flag on the row, so this counts addresses that bounced, however many bounces
    // they had.
    return count(QStringLiteral("SELECT COUNT(*) FROM Emails WHERE Bounce = 1"), isTest, kAndReal);
}

qint64 ActivityCampaignRepository::abuseCountIsTest(bool isTest)
{
    return count(QStringLiteral("SELECT COUNT(*) FROM Emails WHERE Abuse = 1"), isTest, kAndReal);
}

qint64 ActivityCampaignRepository::unsubscribeCountIsTest(bool isTest)
{
    // Read from Timeframes because Emails holds just a yes-or-no flag for unsubscribing, which
    // cannot give a number of events.
    return count(QStringLiteral("SELECT SUM(UnsubscribeCount) FROM Timeframes"), isTest, kWhereReal);
}

qint64 ActivityCampaignRepository::unsubscribeDistinctCountIsTest(bool isTest)
{
    // Adds up the distinct figures stored for the hours; nothing is deduplicated across hours at
    // this point.
    return count(QStringLiteral("SELECT SUM(UnsubscribeDistinctCount) FROM Timeframes"), isTest, kWhereReal);
}

qint64 ActivityCampaignRepository::recipientCountIsTest(bool isTest)
{
    // Rows of Emails stand for recipients whether or not they opened. With isTest true, an address
    // that has both a real and a test row counts twice.
    return count(QStringLiteral("SELECT COUNT(*) FROM Emails"), isTest, kWhereReal);
}

qint64 ActivityCampaignRepository::desktopCountIsTest(bool isTest)
{
    // The flag is stored as 0 or 1, so its sum is the number of rows where it is set. A row can
    // have both the desktop and the mobile flag, so the two counts may add up to more than the
    // distinct opens.
    return count(QStringLiteral("SELECT SUM(OpenDesktop) FROM Emails"), isTest, kWhereReal);
}

qint64 ActivityCampaignRepository::mobileCountIsTest(bool isTest)
{
    return count(QStringLiteral("SELECT SUM(OpenMobile) FROM Emails"), isTest, kWhereReal);
}

std::optional<qint64> ActivityCampaignRepository::openDurationCountForKind(int kind, bool isTest, bool isDistinct)
{
    // A class has a real and a test row: with test rows, their sum; no row, nothing.
    const QString column =
        isDistinct ? QStringLiteral("OpenDurationDistinctCount") : QStringLiteral("OpenDurationCount");
    // An aggregate without GROUP BY yields a row even when nothing matches; HAVING drops it, so a
    // class that was not recorded differs from one whose sum is 0. The filter's leading space also
    // keeps it apart from the "?" placeholder.
    return numberForQuery(QStringLiteral("SELECT SUM(%1) FROM OpenDurations WHERE Kind = ?%2 HAVING COUNT(*) > 0")
                              .arg(column, isTest ? QString() : QLatin1String(kAndReal)),
                          {kind});
}

// Fetches in one query the figures that the separate counts read one by one from Emails. Slot 0
// holds the real rows and slot 1 the test rows alone, so a figure that includes tests is the sum
// of both slots.
std::array<ActivityCampaignRepository::EmailTotals, 2> ActivityCampaignRepository::emailTotalsByTest()
{
    std::array<EmailTotals, 2> totals;
    runQueryWithArguments(
        QStringLiteral("SELECT Test, OpenCount, OpenDistinctCount, ClickCount, ClickDistinctCount, BounceCount, "
                       "AbuseCount, RecipientCount, DesktopCount, MobileCount FROM EmailTotals"),
        {}, [&](QVResultSet& rows) {
            // Values are read by position, so the order of the columns in the SELECT and the
            // indexes 0 to 9 must stay in step.
            EmailTotals& t = totals[rows.longLongIntForColumnIndex(0) != 0 ? 1 : 0];
            t.openCount = rows.longLongIntForColumnIndex(1);
            t.openDistinctCount = rows.longLongIntForColumnIndex(2);
            t.clickCount = rows.longLongIntForColumnIndex(3);
            t.clickDistinctCount = rows.longLongIntForColumnIndex(4);
            t.bounceCount = rows.longLongIntForColumnIndex(5);
            t.abuseCount = rows.longLongIntForColumnIndex(6);
            t.recipientCount = rows.longLongIntForColumnIndex(7);
            t.desktopCount = rows.longLongIntForColumnIndex(8);
            t.mobileCount = rows.longLongIntForColumnIndex(9);
        });
    return totals;
}

void ActivityCampaignRepository::enumerateClickTotalsByUrlUsingBlock(const DictionaryBlock& block)
{
    // Test is returned with each row, so a URL can arrive twice and the caller decides whether to
    // add the two.
    enumerateRows(QStringLiteral("SELECT UrlID, Test, ClickCount, ClickDistinctCount FROM ClickTotals"), {}, block);
}

// --- Selections -------------------------------------------------------------------------------

void ActivityCampaignRepository::enumerateEmailsWithSelection(const QString& selection, const DictionaryBlock& block)
{
    // The selection is the text between SELECT and FROM: "EmailID, OpenCount" gives "SELECT
    // EmailID, OpenCount FROM Emails". It has to include Test if the block needs to tell real rows
    // from test rows.
    enumerateRows(QStringLiteral("SELECT %1 FROM Emails").arg(selection), {}, block);
}

bool ActivityCampaignRepository::readEmailsWithSelection(const QString& selection,
                                                         const std::function<void(QVResultSet&)>& block)
{
    // Gives the block the result set itself instead of a dictionary and returns whether the query
    // ran. A block that reads by column index depends on the order of the names in the selection.
    return runQueryWithArguments(QStringLiteral("SELECT %1 FROM Emails").arg(selection), {}, block);
}

void ActivityCampaignRepository::enumerateClicksWithSelection(const QString& selection, const DictionaryBlock& block)
{
    enumerateRows(QStringLiteral("SELECT %1 FROM Clicks").arg(selection), {}, block);
}

bool ActivityCampaignRepository::readClicksWithSelection(const QString& selection,
                                                         const std::function<void(QVResultSet&)>& block)
{
    return runQueryWithArguments(QStringLiteral("SELECT %1 FROM Clicks").arg(selection), {}, block);
}

void ActivityCampaignRepository::enumerateTimeFramesWithSelection(const QString& selection, const QString& filter,
                                                                  const QString& orderBy, const DictionaryBlock& block)
{
    // The filter comes without its WHERE and the sort without its ORDER BY; an empty text leaves
    // the clause out. "Hour", "Test = 0" and "Hour" give "SELECT Hour FROM Timeframes WHERE Test =
    // 0 ORDER BY Hour DESC".
    QString sql = QStringLiteral("SELECT %1 FROM Timeframes").arg(selection);
    if (!filter.isEmpty())
        sql += QStringLiteral(" WHERE ") + filter;
    // DESC follows the whole text and so applies to its last term: "Year, Month" would sort years
    // upwards and months downwards.
    if (!orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY %1 DESC").arg(orderBy);
    enumerateRows(sql, {}, block);
}

bool ActivityCampaignRepository::readTimeFramesWithSelection(const QString& selection,
                                                             const std::function<void(QVResultSet&)>& block)
{
    return runQueryWithArguments(QStringLiteral("SELECT %1 FROM Timeframes").arg(selection), {}, block);
}

void ActivityCampaignRepository::enumerateTimeFramesWithOrderBy(const QString& orderBy, const DictionaryBlock& block)
{
    enumerateTimeFramesWithSelection(QStringLiteral("*"), QString(), orderBy, block);
}

// --- Rows by identifiers ------------------------------------------------------------------------

void ActivityCampaignRepository::enumerateEmailsWhereEmailIDIn(const QList<qint64>& emailIDs,
                                                               const DictionaryBlock& block)
{
    // The %1 is left in place for enumerateInBatches, which receives the values separately.
    // Batches matter because SQLite limits the number of bound parameters in a statement. One
    // address can give two rows, real and test.
    enumerateInBatches(QStringLiteral("SELECT * FROM Emails WHERE EmailID IN (%1)"),
                       QList<QVariant>(emailIDs.cbegin(), emailIDs.cend()), block);
}

void ActivityCampaignRepository::enumerateRecipientsWhereRecipientIDIn(const QStringList& recipientIDs,
                                                                       const DictionaryBlock& block)
{
    // Identifiers without a row are simply absent from the results, and IN promises no order, so
    // the block should match rows by their RecipientID and not by position.
    enumerateInBatches(QStringLiteral("SELECT * FROM Recipients WHERE RecipientID IN (%1)"), variants(recipientIDs),
                       block);
}

void ActivityCampaignRepository::enumerateLinksWhereLinkIDIn(const QStringList& linkIDs, const DictionaryBlock& block)
{
    enumerateInBatches(QStringLiteral("SELECT * FROM Links WHERE LinkID IN (%1)"), variants(linkIDs), block);
}

// --- Events -----------------------------------------------------------------------------------

void ActivityCampaignRepository::enumerateEventsByDateUsingBlock(const DictionaryBlock& block)
{
    // One row per event, newest first: an address that comes back to the same URL appears again,
    // unlike in the two grouped queries below.
    enumerateRows(
        QStringLiteral("SELECT UrlID, EmailID, Date FROM Events WHERE Kind = 3 AND Test = 0 ORDER BY Date DESC"), {},
        block);
}

void ActivityCampaignRepository::enumerateEventsByFirstDateGroupByUrlIDandEmailIDUsingBlock(
    const DictionaryBlock& block)
{
    // One row per URL and address with the earliest date: events at 100 and 250 give 100. The
    // alias keeps the column name Date, so a block can read the rows as it does those of the
    // ungrouped query.
    enumerateRows(QStringLiteral("SELECT UrlID, EmailID, MIN(Date) AS Date FROM Events WHERE Kind = 3 AND Test = 0 "
                                 "GROUP BY UrlID, EmailID"),
                  {}, block);
}

void ActivityCampaignRepository::enumerateEventsByLastDateGroupByUrlIDandEmailIDUsingBlock(const DictionaryBlock& block)
{
    // The counterpart of the query above with the latest date: the same two events give 250.
    enumerateRows(QStringLiteral("SELECT UrlID, EmailID, MAX(Date) AS Date FROM Events WHERE Kind = 3 AND Test = 0 "
                                 "GROUP BY UrlID, EmailID"),
                  {}, block);
}

void ActivityCampaignRepository::enumerateOpensEventsUsingBlock(const DictionaryBlock& block)
{
    // Grouped by address alone, so an address with several such events gives one row with the
    // earliest date, and there is no UrlID to read.
    enumerateRows(QStringLiteral("SELECT EmailID, MIN(Date) AS Date FROM Events WHERE Kind = 0 AND Test = 0 "
                                 "GROUP BY EmailID"),
                  {}, block);
}
