// A campaign's activity database: opening, bulk writes, counts and their kept totals,
// batched lookups and event queries.
#include "ActivityFixtureWriter.h"
#include "StatisticsTestSupport.h"
#include "statistics/ActivityConsolidationWriter.h"
#include "storage/QVResultSet.h"

#include <QFileInfo>

#include <tuple>

using namespace statisticstest;

namespace {

const QString kCampaign = QStringLiteral("cmp1-aaaaaaaaaaaaaaaaaa");

class ActivityCampaign : public ActivityGlobalFixture
{
protected:
    // Members of the base class are built first and destroyed last, so the temporary home exists
    // before this repository and outlives it.
    ActivityCampaignRepository m_activity{kCampaign, QStringLiteral("acc1")};

    // Goes through the repository's own queue and accepts several statements separated by
    // semicolons. A failed ASSERT returns from this helper alone, so the calling test carries on
    // with the failure recorded.
    void sql(const QString& statement)
    {
        ASSERT_TRUE(m_activity.databaseQueue()->inDatabase([&](QVDatabase& db) {
            EXPECT_TRUE(db.executeStatements(statement)) << db.lastErrorMessage().toStdString();
        }));
    }
    // The scanning counts next to the kept totals.
    void expectTotalsMatchTheRows()
    {
        // Read once for both passes: index 0 holds the ordinary rows and index 1 the test sends.
        const auto totals = m_activity.emailTotalsByTest();
        for (bool withTest : {false, true}) {
            SCOPED_TRACE(withTest);
            const auto sum = [&](qint64 ActivityCampaignRepository::EmailTotals::*field) {
                // Asking with test means ordinary and test rows together, not test rows alone.
                // With 3 ordinary opens and 2 test opens, false gives 3 and true gives 5.
                return totals[0].*field + (withTest ? totals[1].*field : 0);
            };
            using E = ActivityCampaignRepository::EmailTotals;
            EXPECT_EQ(sum(&E::openCount), m_activity.openCountIsTest(withTest));
            EXPECT_EQ(sum(&E::openDistinctCount), m_activity.openDistinctCountIsTest(withTest));
            EXPECT_EQ(sum(&E::clickCount), m_activity.clickCountIsTest(withTest));
            EXPECT_EQ(sum(&E::clickDistinctCount), m_activity.clickDistinctCountIsTest(withTest));
            EXPECT_EQ(sum(&E::bounceCount), m_activity.bounceCountIsTest(withTest));
            EXPECT_EQ(sum(&E::abuseCount), m_activity.abuseCountIsTest(withTest));
            EXPECT_EQ(sum(&E::recipientCount), m_activity.recipientCountIsTest(withTest));
            EXPECT_EQ(sum(&E::desktopCount), m_activity.desktopCountIsTest(withTest));
            EXPECT_EQ(sum(&E::mobileCount), m_activity.mobileCountIsTest(withTest));
        }
    }
};

// Unlike eventRow, passes the date as a QDateTime and keeps the send number at 1 for test events
// too. An open has no link, so its missing URL is stored as null.
QVariantMap event(qint64 email, std::optional<qint64> url, const QDateTime& date, qint64 kind, bool test = false)
{
    return {{"ShortSendID", 1},
            {"EmailID", email},
            {"UrlID", url ? QVariant(*url) : QVariant()},
            {"ShortGeolocationID", QVariant()},
            {"ShortListID", QVariant()},
            {"OperatingSystem", QVariant()},
            {"SoftwareOrBrowser", QVariant()},
            {"Date", date},
            {"Kind", kind},
            {"Test", test ? 1 : 0}};
}

} // namespace

TEST_F(ActivityCampaign, OpensInTheCampaignsFolderOnlyWithBothIdentifiers)
{
    ASSERT_TRUE(m_activity.databaseQueue());
    EXPECT_TRUE(QFileInfo::exists(ActivityGlobalRepository::campaignActivityFolder(QStringLiteral("acc1"), kCampaign) +
                                  QStringLiteral("/ActivityCampaign.db")));
    EXPECT_EQ(m_activity.ID(), kCampaign);
    // Opens the same campaign a second time while the first repository still holds it, which must
    // work.
    ActivityCampaignRepository again(kCampaign, QStringLiteral("acc1"));
    EXPECT_TRUE(again.databaseQueue());
    // An empty campaign, an empty account and a campaign name that would climb out of its folder
    // are each refused.
    for (const auto& [campaign, account] :
         {std::pair{QString(), QStringLiteral("acc1")}, std::pair{kCampaign, QString()},
          std::pair{QStringLiteral("../x"), QStringLiteral("acc1")}}) {
        ActivityCampaignRepository missing(campaign, account);
        EXPECT_FALSE(missing.databaseQueue());
        // A repository without a database stays usable: its counts are 0 and its writes answer
        // false.
        EXPECT_EQ(missing.openCountIsTest(true), 0);
        EXPECT_FALSE(missing.insertOrReplaceEmails({emailRow({.emailID = 1})}));
    }
}

TEST_F(ActivityCampaign, KeptTotalsFollowInsertsReplacementsAndDeletions)
{
    expectTotalsMatchTheRows(); // all zero
    // Address 2 appears twice without a clash because the test flag is part of the key: one row is
    // ordinary, the other a test send.
    ASSERT_TRUE(m_activity.insertOrReplaceEmails({
        emailRow({.emailID = 1, .opens = 2, .clicks = 1, .desktop = true}),
        emailRow({.emailID = 2, .opens = 1, .bounce = true, .mobile = true}),
        emailRow({.emailID = 2, .opens = 2, .abuse = true, .test = true}),
    }));
    expectTotalsMatchTheRows();
    // 2 + 1 ordinary opens and 2 test opens make 5; without the test row, 3.
    EXPECT_EQ(m_activity.openCountIsTest(true), 5);
    EXPECT_EQ(m_activity.openCountIsTest(false), 3);
    // Replaced whole by key.
    ASSERT_TRUE(m_activity.insertOrReplaceEmails({emailRow({.emailID = 1, .opens = 5, .mobile = true})}));
    expectTotalsMatchTheRows();
    // Address 1 was replaced, not added, so there are still 3 recipients. Its new row does not
    // mention the desktop, which therefore falls from 1 to 0 instead of keeping the old flag.
    EXPECT_EQ(m_activity.recipientCountIsTest(true), 3);
    EXPECT_EQ(m_activity.desktopCountIsTest(true), 0);
    // Changes the rows directly, past the repository's write methods, so the kept totals can
    // follow only through the database's triggers.
    sql(QStringLiteral(
        "DELETE FROM Emails WHERE EmailID = 2 AND Test = 0; UPDATE Emails SET Bounce = 1 WHERE Test = 1"));
    expectTotalsMatchTheRows();

    ASSERT_TRUE(m_activity.insertOrReplaceClicks({clickRow(7, 1, 2, 1, false), clickRow(7, 2, 1, 1, true)}));
    // Same link, address and test flag as the first row above, so 4 takes the place of 2. Adding
    // them would give 6 in the totals below.
    ASSERT_TRUE(m_activity.insertOrReplaceClicks({clickRow(7, 1, 4, 1, false)}));
    QMap<qint64, qint64> clicksByTest;
    m_activity.enumerateClickTotalsByUrlUsingBlock([&](const QVariantMap& row) {
        clicksByTest[row.value(QStringLiteral("Test")).toLongLong()] +=
            row.value(QStringLiteral("ClickCount")).toLongLong();
    });
    EXPECT_EQ(clicksByTest, (QMap<qint64, qint64>{{0, 4}, {1, 1}}));
}

TEST_F(ActivityCampaign, AFailingBulkWriteStoresNothingAndSaysSo)
{
    ASSERT_TRUE(m_activity.insertLinks({{{"UrlID", 1}, {"LinkID", "L1"}}}));
    // The second link repeats the identifier L1 and is refused. L2 was valid and came first, yet
    // it must go too: the table still holds one link.
    EXPECT_FALSE(m_activity.insertLinks({{{"UrlID", 2}, {"LinkID", "L2"}}, {{"UrlID", 3}, {"LinkID", "L1"}}}));
    EXPECT_EQ(m_activity.allLinks().size(), 1);
    // An empty list is a success with nothing to do, not a failure.
    EXPECT_TRUE(m_activity.insertLinks({}));
    int clicks = 0;
    m_activity.enumerateClicksUsingBlock([&](const QVariantMap&) { ++clicks; });
    EXPECT_EQ(clicks, 0);
}

TEST_F(ActivityCampaign, OpenDurationsAreSummedOverTheChosenRows)
{
    ASSERT_TRUE(m_activity.insertOrReplaceOpenDurationsBulk({durationRow(1, 4, 3, false), durationRow(1, 2, 1, true)}));
    // Both rows count: 4 + 2 = 6.
    EXPECT_EQ(m_activity.openDurationCountForKind(1, true, false), std::optional<qint64>(6));
    EXPECT_EQ(m_activity.openDurationCountForKind(1, false, false), std::optional<qint64>(4));
    // The last argument chooses the distinct column: 3 + 1 = 4. It equals the result above by
    // coincidence, since that one is the plain count of the ordinary row alone.
    EXPECT_EQ(m_activity.openDurationCountForKind(1, true, true), std::optional<qint64>(4));
    // A kind without rows gives no value rather than 0, so "never measured" differs from "measured
    // as nothing".
    EXPECT_EQ(m_activity.openDurationCountForKind(2, true, false), std::nullopt);
}

TEST_F(ActivityCampaign, LooksRowsUpInBatchesOfIdentifiers)
{
    QList<QVariantMap> emails, recipients;
    QList<qint64> emailIDs;
    QStringList recipientIDs;
    // 2500 identifiers exceed 999, SQLite's long-standing default limit on bound parameters. A
    // lookup binding them all in one statement could fail, so the rows have to be gathered over
    // several.
    for (int i = 0; i < 2500; ++i) {
        emails.append(emailRow({.emailID = i}));
        recipients.append({{"EmailID", i}, {"RecipientID", QStringLiteral("r%1").arg(i)}});
        emailIDs.append(i);
        recipientIDs.append(QStringLiteral("r%1").arg(i));
    }
    ASSERT_TRUE(m_activity.insertOrReplaceEmails(emails));
    ASSERT_TRUE(m_activity.insertOrReplaceRecipients(recipients));
    // An identifier that is not stored gives no call and no error, so the count below stays at
    // 2500.
    emailIDs.append(99999);
    int found = 0;
    m_activity.enumerateEmailsWhereEmailIDIn(emailIDs, [&](const QVariantMap&) { ++found; });
    EXPECT_EQ(found, 2500);
    found = 0;
    m_activity.enumerateRecipientsWhereRecipientIDIn(recipientIDs, [&](const QVariantMap&) { ++found; });
    EXPECT_EQ(found, 2500);
    found = 0;
    // No identifiers means no rows. An empty condition must not turn into a reading of the whole
    // table.
    m_activity.enumerateLinksWhereLinkIDIn({}, [&](const QVariantMap&) { ++found; });
    EXPECT_EQ(found, 0);
}

TEST_F(ActivityCampaign, TimeFramesComeInTheCallersOrder)
{
    // Written out of order on purpose, so that the order read below comes from the sorting and not
    // from the insertion.
    ASSERT_TRUE(m_activity.insertOrReplaceTimeframesBulk({hourRow({.hour = utc(2025, 3, 2, 5)}),
                                                          hourRow({.hour = utc(2025, 3, 1, 0)}),
                                                          hourRow({.hour = utc(2025, 3, 1, 23)})}));
    QStringList order;
    // The text passed names no direction, yet hour 23 comes before hour 0 while day 1 still comes
    // before day 2.
    m_activity.enumerateTimeFramesWithOrderBy(QStringLiteral("YEAR, MONTH, DAY, HOUR"), [&](const QVariantMap& row) {
        order.append(row.value(QStringLiteral("Day")).toString() + QLatin1Char('/') +
                     row.value(QStringLiteral("Hour")).toString());
    });
    // DESC applies to the hour only.
    EXPECT_EQ(order, (QStringList{"1/23", "1/0", "2/5"}));
    int rows = 0;
    // The empty arguments leave the selection unrestricted. The three rows share the year 2025 and
    // all come back, so equal values are not merged.
    m_activity.enumerateTimeFramesWithSelection(QStringLiteral("Year"), QString(), QString(),
                                                [&](const QVariantMap&) { ++rows; });
    EXPECT_EQ(rows, 3);
}

TEST_F(ActivityCampaign, EventQueriesLeaveTestSendsOut)
{
    const QDateTime t = utc(2025, 3, 1, 12);
    QList<QVariantMap> events;
    // Each address clicks each link twice, an hour apart, and opens twice: 8 clicks and 4 opens
    // before the test events are added.
    for (qint64 email : {1, 2}) {
        for (qint64 url : {10, 11}) {
            // Address and link both enter the offset, which gives each pair a date of its own:
            // address 1 with link 10 falls at 70 seconds, address 2 with link 11 at 131.
            events.append(event(email, url, t.addSecs(email * 60 + url), 3));
            events.append(event(email, url, t.addSecs(3600 + email * 60 + url), 3));
        }
        events.append(event(email, std::nullopt, t.addSecs(email), 0));
        // An earlier open added after the later one, so the first date cannot be found by
        // insertion order.
        events.append(event(email, std::nullopt, t.addSecs(-email), 0));
    }
    // Dated before all the clicks, so a test click let through would show in the first row of the
    // query by first date as well as in the counts.
    events.append(event(3, 10, t, 3, true));
    events.append(event(3, std::nullopt, t, 0, true));
    ASSERT_TRUE(m_activity.insertEvents(events));

    QList<QVariantMap> rows;
    const auto collect = [&rows](const QVariantMap& row) { rows.append(row); };
    m_activity.enumerateEventsByDateUsingBlock(collect);
    // 8 is the clicks alone: neither the 4 opens nor the 2 test events are listed.
    ASSERT_EQ(rows.size(), 8);
    EXPECT_GE(rows.first().value(QStringLiteral("Date")).toString(),
              rows.last().value(QStringLiteral("Date")).toString());
    rows.clear();
    m_activity.enumerateEventsByFirstDateGroupByUrlIDandEmailIDUsingBlock(collect);
    ASSERT_EQ(rows.size(), 4);
    // One row for each pair of link and address, holding its first click. The list starts with the
    // earliest of these, address 1 on link 10 at 70 seconds.
    EXPECT_EQ(QVDatabase::dateFromString(rows.first().value(QStringLiteral("Date")).toString()), t.addSecs(60 + 10));
    rows.clear();
    m_activity.enumerateEventsByLastDateGroupByUrlIDandEmailIDUsingBlock(collect);
    ASSERT_EQ(rows.size(), 4);
    // The same pair leads again, now with its second click an hour later: the last dates are also
    // listed from the earliest on.
    EXPECT_EQ(QVDatabase::dateFromString(rows.first().value(QStringLiteral("Date")).toString()),
              t.addSecs(3600 + 60 + 10));
    rows.clear();
    m_activity.enumerateOpensEventsUsingBlock(collect);
    ASSERT_EQ(rows.size(), 2);
    // Each address keeps its earliest open, 1 second before t for address 1 and 2 seconds before
    // for address 2. The first row is that of address 1.
    EXPECT_EQ(QVDatabase::dateFromString(rows.first().value(QStringLiteral("Date")).toString()), t.addSecs(-1));
}

TEST_F(ActivityCampaign, AConsolidationIsWrittenInOneTransactionFromTypedRows)
{
    ActivityEmailRow stored;
    stored.emailID = 1;
    stored.shortSendID = 1;
    ASSERT_TRUE(m_activity.saveConsolidation({{}, {}, {stored}, {}, {}, {}, {}}));

    ActivityConsolidationRows rows;
    // Starts from the stored row to keep its key, so the save updates that row instead of adding
    // one.
    ActivityEmailRow opened = stored;
    opened.openCount = 2;
    opened.lastOpenDate = utc(2024, 3, 1, 10, 0, 0);
    opened.operatingSystem = 4;
    opened.openMobile = true;
    ActivityEmailRow missing; // a row no longer stored is written whole
    missing.emailID = 2;
    missing.shortSendID = 1;
    missing.bounce = true;
    missing.test = true;
    rows.emails = {opened, missing};
    rows.clicks = {{7, 1, 3, 1, false}};
    ActivityTimeframeRow hour;
    hour.year = 2024;
    hour.month = 3;
    hour.day = 1;
    hour.hour = 10;
    hour.openCount = 2;
    hour.openDistinctCount = 1;
    rows.timeframes = {hour};
    rows.openDurations = {{1, 2, 1, false}};
    ActivityEventRow open;
    open.shortSendID = 1;
    open.emailID = 1;
    open.date = utc(2024, 3, 1, 10, 0, 0);
    // The same event twice: events have no key that merges equal ones, so both are stored and the
    // table counts 2 below.
    rows.events = {open, open};
    ASSERT_TRUE(m_activity.saveConsolidation(rows));

    QHash<qint64, ActivityEmailRow> emails;
    ASSERT_TRUE(
        m_activity.readEmailsWhereEmailIDIn({1, 2}, [&](ActivityEmailRow&& row) { emails.insert(row.emailID, row); }));
    ASSERT_EQ(emails.size(), 2);
    EXPECT_EQ(emails[1].openCount, 2);
    EXPECT_EQ(emails[1].lastOpenDate, utc(2024, 3, 1, 10, 0, 0));
    EXPECT_EQ(emails[1].operatingSystem, 4);
    // A value that was not set comes back empty, not as 0.
    EXPECT_FALSE(emails[1].softwareOrBrowser);
    EXPECT_TRUE(emails[2].bounce);
    EXPECT_TRUE(emails[2].test);
    expectTotalsMatchTheRows();
    int clicks = 0, hours = 0, durations = 0;
    // Adds up the clicks and not the rows, so the expected 3 is the count written in the single
    // click row.
    m_activity.readClicks([&](ActivityClickRow&& row) { clicks += int(row.clickCount); });
    m_activity.readTimeframes([&](ActivityTimeframeRow&& row) { hours += int(row.openCount); });
    m_activity.readOpenDurations([&](ActivityOpenDurationRow&& row) { durations += int(row.openDurationCount); });
    EXPECT_EQ(clicks, 3);
    EXPECT_EQ(hours, 2);
    EXPECT_EQ(durations, 2);
    EXPECT_EQ(m_activity.countBaseObject(QString(), QStringLiteral("Events")), 2);

    // A row that cannot be written leaves nothing of the call behind.
    ActivityEventRow broken = open;
    // ABORT undoes the refused statement but not the earlier ones of the same transaction. The
    // click and the good event can therefore vanish only if saveConsolidation rolls everything
    // back.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Events WHEN NEW.Kind = 99 BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END;"));
    broken.kind = 99;
    ActivityConsolidationRows more;
    more.clicks = {{8, 1, 1, 1, false}};
    // The valid event comes first, so some writing has been done by the time the second is
    // refused.
    more.events = {open, broken};
    EXPECT_FALSE(m_activity.saveConsolidation(more));
    EXPECT_EQ(m_activity.countBaseObject(QString(), QStringLiteral("Events")), 2);
    clicks = 0;
    // Counts rows this time: the one for link 7 remains, the one for link 8 is gone.
    m_activity.readClicks([&](ActivityClickRow&&) { ++clicks; });
    EXPECT_EQ(clicks, 1);
}

TEST_F(ActivityCampaign, AWriterStoresTheEventsGivenInBatchesOnlyOnceFinished)
{
    ActivityEventRow open;
    open.shortSendID = 1;
    open.emailID = 1;
    open.date = utc(2024, 3, 1, 10, 0, 0);
    const auto events = [&](int count) { return QList<ActivityEventRow>(count, open); };
    {
        // Leaves its scope without finish being called, so its three events must not be stored.
        ActivityConsolidationWriter abandoned(m_activity);
        abandoned.addEvents(events(3));
    }
    EXPECT_EQ(m_activity.countBaseObject(QString(), QStringLiteral("Events")), 0);

    ActivityConsolidationWriter writer(m_activity);
    writer.addEvents(events(3));
    writer.addEvents(events(2));
    // finish takes the last rows together with the other tables. With the batches of 3 and 2, this
    // last event makes 6.
    ActivityConsolidationRows rest;
    rest.events = events(1);
    rest.openDurations = {{0, 1, 1, false}};
    writer.finish(std::move(rest));
    // The outcome is asked for after finish, since the rows given before are not kept until then.
    EXPECT_TRUE(writer.result());
    EXPECT_EQ(m_activity.countBaseObject(QString(), QStringLiteral("Events")), 6);
    EXPECT_EQ(m_activity.openDurationCountForKind(0, false, false), 1);
}

TEST_F(ActivityCampaign, EventsAreStoredAsGivenAndInOrderWhateverTheirNumber)
{
    const QDateTime t = utc(2024, 3, 1, 10, 0, 0);
    // The different divisors change which optional columns are empty from one row to the next, so
    // a value carried over from the previous row would show. Row 1 has a link and a geolocation
    // but no list; row 2 has a link and a list but no geolocation. Row 0 has operating system 0,
    // which must not come back as empty.
    const auto events = [&](int count) {
        QList<ActivityEventRow> rows;
        for (int i = 0; i < count; ++i) {
            ActivityEventRow row;
            row.shortSendID = 1 + i % 2;
            row.emailID = 1000 + i;
            if (i % 3 != 0)
                row.urlID = i;
            if (i % 4 == 1)
                row.shortGeolocationID = 50 + i;
            if (i % 5 == 2)
                row.shortListID = 70 + i;
            if (i % 2 == 0)
                row.operatingSystem = i % 7;
            if (i % 3 == 1)
                row.softwareOrBrowser = i % 11;
            row.date = t.addSecs(i * 61);
            row.kind = i % 6;
            row.test = i % 4 == 3;
            rows.append(row);
        }
        return rows;
    };
    const auto stored = [&] {
        QList<ActivityEventRow> rows;
        m_activity.databaseQueue()->inDatabase([&](QVDatabase& db) {
            // The indexes 0 to 9 used below follow the order of this column list, so both must
            // change together. Sorting by rowid gives back the order of insertion.
            QVResultSet row = db.executeQuery(
                QStringLiteral("SELECT ShortSendID, EmailID, UrlID, ShortGeolocationID, ShortListID, OperatingSystem, "
                               "SoftwareOrBrowser, Date, Kind, Test FROM Events ORDER BY rowid"));
            // Holds a reference to the result and so reads whichever row is current when it is
            // called. Null becomes an empty value, which keeps it distinct from a stored 0.
            const auto optional = [&](int column) {
                return row.columnIndexIsNull(column) ? std::nullopt
                                                     : std::optional<qint64>(row.longLongIntForColumnIndex(column));
            };
            while (row.next()) {
                ActivityEventRow event;
                event.shortSendID = row.longLongIntForColumnIndex(0);
                event.emailID = row.longLongIntForColumnIndex(1);
                event.urlID = optional(2);
                event.shortGeolocationID = optional(3);
                event.shortListID = optional(4);
                event.operatingSystem = optional(5);
                event.softwareOrBrowser = optional(6);
                event.date = QVDatabase::dateFromString(row.stringForColumnIndex(7));
                event.kind = row.longLongIntForColumnIndex(8);
                event.test = row.boolForColumnIndex(9);
                rows.append(event);
            }
        });
        return rows;
    };
    // Compares all ten fields through tuples of references. A field added to the event row has to
    // be added on both sides here, or a difference in it would go unseen.
    const auto same = [](const ActivityEventRow& a, const ActivityEventRow& b) {
        return std::tie(a.shortSendID, a.emailID, a.urlID, a.shortGeolocationID, a.shortListID, a.operatingSystem,
                        a.softwareOrBrowser, a.date, a.kind,
                        a.test) == std::tie(b.shortSendID, b.emailID, b.urlID, b.shortGeolocationID, b.shortListID,
                                            b.operatingSystem, b.softwareOrBrowser, b.date, b.kind, b.test);
    };
    // From a single row to 1000, which with ten columns means 10,000 values. However the writer
    // divides them into statements, no row may be lost, repeated or moved where one group ends and
    // the next begins.
    for (const int count : {1, 2, 70, 1000}) {
        SCOPED_TRACE(count);
        // Clears the previous round, whose rows would otherwise be read back along with the new
        // ones.
        sql(QStringLiteral("DELETE FROM Events"));
        ActivityConsolidationRows rows;
        rows.events = events(count);
        ASSERT_TRUE(m_activity.saveConsolidation(rows));
        const QList<ActivityEventRow> read = stored();
        ASSERT_EQ(read.size(), count);
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(same(read.at(i), rows.events.at(i))) << "row " << i;
    }

    // A row refused, first, amid or last, leaves none of them.
    sql(QStringLiteral("DELETE FROM Events"));
    // The generated addresses start at 1000, so 99 occurs only in the row that a case marks for
    // refusal.
    sql(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Events WHEN NEW.EmailID = 99 BEGIN "
                       "SELECT RAISE(ABORT, 'refused'); END;"));
    // The first, a middle and the last of the 70 rows. With 69, all the others have been handed
    // over before the refusal, and still none may stay.
    for (const int refused : {0, 40, 69}) {
        SCOPED_TRACE(refused);
        ActivityConsolidationRows rows;
        rows.events = events(70);
        rows.events[refused].emailID = 99;
        EXPECT_FALSE(m_activity.saveConsolidation(rows));
        EXPECT_EQ(m_activity.countBaseObject(QString(), QStringLiteral("Events")), 0);
    }
}

namespace {

// Every row of a table as text, types included (a total turned real or text shows).
QStringList tableText(ActivityCampaignRepository& repository, const QString& table, const QString& order)
{
    // Table name and sort columns are put into the SQL text as they are, so they must be plain
    // identifiers. The sorting matters because SQLite promises no row order without it, and two
    // equal tables could then differ as lists.
    QStringList rows;
    repository.databaseQueue()->inDatabase([&](QVDatabase& db) {
        QVResultSet result = db.executeQuery(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, order));
        while (result.next()) {
            QStringList cells;
            for (int column = 0; column < result.columnCount(); ++column)
                cells.append(result.columnIndexIsNull(column) ? QStringLiteral("NULL")
                                                              : result.stringForColumnIndex(column));
            rows.append(cells.join(QLatin1Char('|')));
        }
    });
    return rows;
}

// Uses the same send number rule as emailRow, 2 for a test and 1 otherwise. Otherwise the two
// files would differ in that column whatever happened to the totals.
ActivityEmailRow consolidatedEmail(qint64 emailID, qint64 opens, qint64 clicks, bool bounce, bool desktop, bool test)
{
    ActivityEmailRow row;
    row.emailID = emailID;
    row.shortSendID = test ? 2 : 1;
    row.openCount = opens;
    row.clickCount = clicks;
    row.bounce = bounce;
    row.openDesktop = desktop;
    row.test = test;
    return row;
}

} // namespace

// A consolidation keeps the totals itself rather than through the triggers: whatever the
// totals rows hold (wrong, missing) and whatever the stored rows hold, they end as the
// triggers leave them when the same rows are written by plain upserts.
TEST_F(ActivityCampaign, AConsolidationLeavesTheTotalsTheTriggersWouldLeave)
{
    // Each case damages the totals or the rows before the same writing takes place. A stored flag
    // of 2, for example, tells a total that adds up the column from one that counts the row once.
    const struct
    {
        const char* name;
        const char* before; // run on both files before the rows are written
    } cases[] = {
        {"totals that agree with the rows", ""},
        {"wrong address totals", "UPDATE EmailTotals SET OpenCount = -40, RecipientCount = 1000, DesktopCount = 7, "
                                 "BounceCount = 5 WHERE Test = 0"},
        {"no address totals row for the test sends", "DELETE FROM EmailTotals WHERE Test = 1"},
        {"no address totals rows at all", "DELETE FROM EmailTotals"},
        {"wrong click totals", "UPDATE ClickTotals SET ClickCount = 99, ClickDistinctCount = -3"},
        {"no click totals row for a URL whose rows are rewritten", "DELETE FROM ClickTotals WHERE UrlID = 7"},
        {"no click totals row, its first row removed meanwhile",
         "DELETE FROM Clicks WHERE UrlID = 7 AND EmailID = 1; DELETE FROM ClickTotals WHERE UrlID = 7"},
        {"stored flags beyond 0 and 1", "UPDATE Emails SET Bounce = 2, OpenDesktop = 3, Abuse = 1 WHERE EmailID = 2"},
        {"an address row removed meanwhile", "DELETE FROM Emails WHERE EmailID = 1 AND Test = 0"},
        {"a test row stored under another test number", "UPDATE Emails SET Test = 2 WHERE EmailID = 3"},
    };
    // Addresses 1, 2 and 3 replace stored rows, 5 and 6 are new, and the stored 4 is not mentioned
    // but must stay counted. With undamaged totals the ordinary opens go from 2 + 1 + 7 = 10 to 4
    // + 1 + 1 + 7 = 13. The clicks likewise mix replaced, new and untouched rows.
    ActivityConsolidationRows rows;
    rows.emails = {consolidatedEmail(1, 4, 2, false, true, false), consolidatedEmail(2, 1, 0, true, false, false),
                   consolidatedEmail(3, 2, 1, false, false, true), consolidatedEmail(5, 1, 1, false, true, false),
                   consolidatedEmail(6, 0, 0, true, false, true)};
    rows.clicks = {{7, 1, 3, 1, false}, {7, 2, 1, 1, false}, {8, 5, 1, 1, false}, {9, 3, 2, 1, true}};
    // Gives the same rows in the form the plain upserts take. Fields not copied here, such as
    // mobile or abuse, keep their defaults in both forms; a field set in the rows above would have
    // to be copied too.
    const auto asMaps = [](const ActivityConsolidationRows& written) {
        std::pair<QList<QVariantMap>, QList<QVariantMap>> maps;
        for (const ActivityEmailRow& r : written.emails)
            maps.first.append(emailRow({.emailID = r.emailID,
                                        .opens = r.openCount,
                                        .clicks = r.clickCount,
                                        .bounce = r.bounce,
                                        .desktop = r.openDesktop,
                                        .test = r.test}));
        for (const ActivityClickRow& r : written.clicks)
            maps.second.append(clickRow(r.urlID, r.emailID, r.clickCount, r.clickDistinctCount, r.test));
        return maps;
    };
    const auto [emailMaps, clickMaps] = asMaps(rows);

    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        // Each round has two campaigns of its own, so no case inherits the damage of the one
        // before. The round is padded to two digits: round 3 gives "cons03" and "upsr03".
        ActivityCampaignRepository consolidated(
            QStringLiteral("cons%1-aaaaaaaaaaaaaaaaa").arg(round, 2, 10, QChar('0')), QStringLiteral("acc1"));
        ActivityCampaignRepository upserted(QStringLiteral("upsr%1-aaaaaaaaaaaaaaaaa").arg(round, 2, 10, QChar('0')),
                                            QStringLiteral("acc1"));
        // Both files start from identical rows, written the same way, so a later difference can
        // come only from the two ways of writing being compared.
        for (ActivityCampaignRepository* file : {&consolidated, &upserted}) {
            ASSERT_TRUE(file->insertOrReplaceEmails({
                emailRow({.emailID = 1, .opens = 2, .clicks = 1, .desktop = true}),
                emailRow({.emailID = 2, .opens = 1, .mobile = true}),
                emailRow({.emailID = 3, .opens = 1, .abuse = true, .test = true}),
                emailRow({.emailID = 4, .opens = 7, .clicks = 2, .bounce = true}),
            }));
            ASSERT_TRUE(file->insertOrReplaceClicks(
                {clickRow(7, 1, 1, 1, false), clickRow(7, 4, 2, 1, false), clickRow(9, 3, 1, 1, true)}));
            // An empty text means that nothing is changed. The statements run after the rows are
            // in, so they alter totals that were already kept for these rows.
            if (*c.before) {
                ASSERT_TRUE(file->databaseQueue()->inDatabase(
                    [&](QVDatabase& db) { EXPECT_TRUE(db.executeStatements(QString::fromLatin1(c.before))); }));
            }
        }
        // One call for the consolidation against two upserts for the other file, with the same
        // addresses and clicks in each.
        ASSERT_TRUE(consolidated.saveConsolidation(rows));
        ASSERT_TRUE(upserted.insertOrReplaceEmails(emailMaps));
        ASSERT_TRUE(upserted.insertOrReplaceClicks(clickMaps));
        const auto expectSame = [&] {
            // The rows are compared as well as the totals, since equal totals could hide rows that
            // were written differently. Each table is sorted by its key columns to give a fixed
            // order.
            for (const auto& [table, order] :
                 {std::pair{"EmailTotals", "Test"}, std::pair{"ClickTotals", "UrlID, Test"},
                  std::pair{"Emails", "EmailID, Test"}, std::pair{"Clicks", "UrlID, EmailID, Test"}}) {
                SCOPED_TRACE(table);
                EXPECT_EQ(tableText(consolidated, QLatin1String(table), QLatin1String(order)),
                          tableText(upserted, QLatin1String(table), QLatin1String(order)));
            }
        };
        // Equality is all that is asked: where the totals were wrong beforehand, both files may
        // end with wrong numbers, provided they are the same ones.
        expectSame();
        // The triggers keep the totals again afterwards, on the consolidation's own
        // connection too.
        for (ActivityCampaignRepository* file : {&consolidated, &upserted}) {
            // Address 9 is new to both files. If the consolidation had left the triggers off, its
            // file would lack these 3 opens, and the 5 clicks on link 7 written next.
            ASSERT_TRUE(file->insertOrReplaceEmails({emailRow({.emailID = 9, .opens = 3, .clicks = 1})}));
            ASSERT_TRUE(file->insertOrReplaceClicks({clickRow(7, 9, 5, 1, false)}));
        }
        expectSame();
    }
}
