/*
 * Runs consolidations of a small sent campaign and checks what each leaves in memory, in the
 * SQLite databases and on disk. Tests write change files as text, wrap them in items, add these to
 * a container and call its consolidate; they then read back the shared totals, the campaign's
 * activity, the bounce list, the blacklists and the item's stored version. That version is the
 * thread through the failure tests: it moves only once a run's work is kept, so a failed or killed
 * run is followed by another over the same events, and each must count once. Triggers that refuse
 * inserts and a killed helper process provoke those failures.
 */
#include "core/EmailAddress.h"
#include "core/FileSystem.h"
#include "events/ChangeFile.h"
#include "events/EventsCampaignContainer.h"
#include "events/EventsGlobal.h"
#include "events/EventsGlobalRows.h"
#include "events/EventsParser.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"

#include "ChangeFileFixtures.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimeZone>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <iostream>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace {

const QString Account = QStringLiteral("acc1");
const QString Campaign = QStringLiteral("camp1");

// A time on the day of the events in Changes, in UTC like their dates, so that comparisons do not
// depend on the machine's time zone.
QDateTime utc(int h, int mi)
{
    return QDateTime(QDate(2024, 3, 1), QTime(h, mi), QTimeZone::utc());
}

// A sent campaign with three recipients (r1..r3: a, b, c @x.fr) and two links (t1, t2).
class CampaignConsolidation : public ::testing::Test
{
protected:
    // The order matters: the campaign's short identifier comes first because the sends and the
    // totals are made with it, and send1 must exist before addRecipients, which looks up its short
    // identifier without checking that there is one.
    void SetUp() override
    {
        m_global = std::make_shared<EventsGlobal>(Account, std::make_shared<ActivityGlobalRepository>(Account));
        const qint64 shortCampaign = *m_global->createIfNeedNewCampaignIDWithCampaignID(Campaign, "Spring");
        ASSERT_TRUE(m_global->createIfNeedSendIDForSendID("send1", 1, shortCampaign));
        ASSERT_TRUE(m_global->createIfNeedSendIDForSendID("test1", 0, shortCampaign));
        // Kept as a pointer to the very object a run updates, so the tests read the new counts
        // from it without loading anything again.
        m_total = m_global->statCampaignsTotalWithShortCampaignID(shortCampaign, utc(9, 0), 3, false);
        // The item "lost" is stored as a send of the campaign but is given no send identifier
        // above, so a run finds its item and cannot place its events.
        ASSERT_TRUE(m_global->repository()->insertItemsBulk({
            {{"ItemID", "send1"}, {"ParentID", Campaign}, {"ServerID", "srv-send1"}, {"Type", 1}},
            {{"ItemID", "lost"}, {"ParentID", Campaign}, {"ServerID", "srv-lost"}, {"Type", 1}},
        }));
        addRecipients({{"r1", "a@x.fr"}, {"r2", "b@x.fr"}, {"r3", "c@x.fr"}});
        ActivityCampaignRepository activity(Campaign, Account);
        for (const char* name : {"First", "Second"}) {
            const auto blacklist = BlacklistMetadata::createWithAccountID(Account, name);
            ASSERT_TRUE(blacklist);
            m_blacklistIDs.append(blacklist->getID());
        }
        ASSERT_TRUE(activity.insertLinks({{{"LinkID", "t1"}, {"UrlID", 10}}, {{"LinkID", "t2"}, {"UrlID", 11}}}));
    }

    // Recipients of the send (recipient identifier, address), with fresh address rows.
    void addRecipients(const QList<std::pair<QString, QString>>& who)
    {
        // Every recipient is attached to send1, whatever the test; a test that needs another send
        // replaces the address row afterwards.
        const qint64 shortSend = m_global->sendIDForSendID("send1")->shortSendID;
        QList<QVariantMap> recipients, emails;
        for (const auto& [recipientID, address] : who) {
            const qint64 id = m_global->emailIDForEmail(address);
            m_emailIDs.append(id);
            recipients.append({{"RecipientID", recipientID}, {"EmailID", id}});
            emails.append({{"EmailID", id},
                           {"ShortSendID", shortSend},
                           {"OpenCount", 0},
                           {"LastOpenDate", QVariant()},
                           {"ClickCount", 0},
                           {"LastClickDate", QVariant()},
                           {"Unsubscribe", false},
                           {"Bounce", false},
                           {"Abuse", false},
                           {"OpenDesktop", false},
                           {"OpenMobile", false},
                           {"ShortGeolocationID", QVariant()},
                           {"ShortListID", QVariant()},
                           {"OpenDurationCount", 0},
                           {"OperatingSystem", QVariant()},
                           {"SoftwareOrBrowser", QVariant()},
                           {"Test", false}});
        }
        ActivityCampaignRepository activity(Campaign, Account);
        ASSERT_TRUE(activity.insertOrReplaceRecipients(recipients));
        ASSERT_TRUE(activity.insertOrReplaceEmails(emails));
    }
    QString write(const QString& name, const QByteArray& text) { return ChangeFileFixtures::write(m_dir, name, text); }
    // Runs a statement on the campaign's activity database, past the code under test.
    static bool executeOnActivity(const char* sql)
    {
        // The statement goes through a connection of its own. A trigger created this way is part
        // of the database's schema, so the connections a run opens afterwards meet it too.
        return execute(ActivityCampaignRepository(Campaign, Account).databasePath(), sql);
    }
    // Opens the database at the path, runs the SQL and closes it again; false if either the
    // opening or the statement fails. The && keeps the statement from running on a database that
    // did not open.
    static bool execute(const QString& path, const char* sql)
    {
        sqlite3* db = nullptr;
        const bool done = sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK &&
                          sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
        // Needed on failure as well: SQLite usually hands back a handle even when opening fails,
        // and closing a null one does nothing.
        sqlite3_close(db);
        return done;
    }
    // An item as a run makes it: its local version is the one stored.
    std::shared_ptr<EventsItem> item(const QString& id, qint64 type, qint64 version, const QStringList& files)
    {
        // Read afresh for each item, so a second run in the same test starts from whatever version
        // the first one left.
        const qint64 local = localVersion(id);
        // A stored version of 0 stands for none and is passed as a null QVariant, not as the
        // number 0.
        return std::make_shared<EventsItem>(QVariantMap{{"ItemID", id},
                                                        {"ParentID", Campaign},
                                                        {"ServerID", "srv-" + id},
                                                        {"Type", type},
                                                        {"LocalVersion", local ? QVariant(local) : QVariant()},
                                                        {"ServerVersion", version}},
                                            files);
    }
    // Each run takes a new container, while m_global and its totals are shared between runs. With
    // these settings a real unsubscription also counts as a click, which the expected click counts
    // rely on.
    EventsCampaignContainer container()
    {
        return EventsCampaignContainer(Campaign, m_global, {false, 0, "Spring", m_blacklistIDs}, {});
    }
    // The version stored for the item, or 0 if the item is missing or has none, since each missing
    // step of the lookup yields an empty value. The question is keyed by the server identifier
    // with "/diffs" after it, the answer by the identifier alone.
    qint64 localVersion(const QString& id)
    {
        const auto items = m_global->itemsByServerIDForEvents({{"srv-" + id + "/diffs", QVariantMap{{"version", 1}}}});
        return items.value("srv-" + id).toMap().value("LocalVersion").toLongLong();
    }

    // Declared first, so it is set up before the members below and destroyed after them, the
    // global data included.
    TemporaryHome m_home;
    QTemporaryDir m_dir;
    std::shared_ptr<EventsGlobal> m_global;
    // Totals of the real sends only; the test-send case asks for a separate object with the last
    // argument true.
    std::shared_ptr<StatCampaignsTotal> m_total;
    QList<qint64> m_emailIDs;
    // Both blacklists are given to each run from container(), so what a run feeds must be found in
    // the two of them.
    QStringList m_blacklistIDs;
};

// Service kinds: 1 open, 0 click, 3 real unsubscription, 21 bounce, 22 abuse, 7 open duration.
const QByteArray Changes = "id=e1;kind=1;date=20240301T100000Z;recipient=r1;operatingsystem=iOS\n"
                           "id=e2;kind=0;date=20240301T103000Z;recipient=r2;trackingid=t1\n"
                           "id=e3;kind=3;date=20240301T110000Z;recipient=r3\n"
                           "id=e4;kind=3;date=20240301T110500Z;recipient=r3\n"
                           "id=e5;kind=21;kindinfo=2;date=20240301T120000Z;recipient=r1\n"
                           "id=e6;kind=21;kindinfo=5;date=20240301T120100Z;recipient=r1\n"
                           "id=e7;kind=22;date=20240301T120200Z;recipient=r2\n"
                           "id=e8;kind=7;duration=1;date=20240301T120300Z;recipient=r1\n"
                           "id=e9;kind=7;duration=3.7;date=20240301T120400Z;recipient=r1\n"
                           "id=e10;kind=7;duration=11;date=20240301T120500Z;recipient=r1\n"
                           "id=e11;kind=1;date=20240301T120600Z;recipient=r9\n"
                           "id=e12;kind=0;date=20240301T120700Z;recipient=r1;trackingid=unknown\n";

} // namespace

// One run over all the kinds in Changes. The totals count an address once for unsubscriptions,
// bounces and complaints, while the hourly rows also keep the repeated events, which is why the
// same events give different numbers below.
TEST_F(CampaignConsolidation, EventsBecomeCountersRowsAndListEntries)
{
    auto run = container();
    run.addEventsItem(item("send1", 1, 42, {write("send1.diff", Changes)}));
    // r1 is a known recipient, so only the unknown send can keep this open from being counted; the
    // totals below would be 4 opens if it were.
    run.addEventsItem(item("lost", 1, 7, {write("lost.diff", "id=x;kind=1;recipient=r1\n")}));
    // An item of another type, without files, travels in the same run and must leave the send's
    // counts alone.
    run.addEventsItem(item("list1", 4, 9, {}));
    run.consolidate();

    // e1 is an open; the click e2 and the unsubscription e3 each imply the first open of their
    // recipient. That makes 3 opens by 3 addresses; e4 adds none, since r3 has already opened.
    EXPECT_EQ(m_total->openCount, 3);
    EXPECT_EQ(m_total->openDistinctCount, 3);
    EXPECT_EQ(m_total->clickCount, 3); // one click and two real unsubscriptions
    // The clicks are e2 by r2, then e3 and e4 by r3: 3 clicks from 2 addresses.
    EXPECT_EQ(m_total->clickDistinctCount, 2);
    // r3 unsubscribes twice (e3, e4) and r1 bounces twice (e5, e6); each address counts once in
    // the totals.
    EXPECT_EQ(m_total->unsubscribeCount, 1);
    EXPECT_EQ(m_total->bounceCount, 1);
    EXPECT_EQ(m_total->abuseCount, 1);

    ActivityCampaignRepository activity(Campaign, Account);
    QHash<qint64, QVariantMap> emails;
    activity.enumerateEmailsWhereEmailIDIn(
        m_emailIDs, [&](const QVariantMap& row) { emails.insert(row.value("EmailID").toLongLong(), row); });
    // The rows were gathered by address identifier because the enumeration promises no order here;
    // m_emailIDs gives back who is who.
    const QVariantMap a = emails.value(m_emailIDs[0]), b = emails.value(m_emailIDs[1]), c = emails.value(m_emailIDs[2]);
    EXPECT_EQ(a.value("OpenCount").toLongLong(), 1);
    // Stored as given, without any shift.
    EXPECT_EQ(a.value("LastOpenDate").toDateTime().toUTC(), utc(10, 0));
    EXPECT_TRUE(a.value("Bounce").toBool());
    // One per duration event of r1 (e8, e9, e10), not the sum of the durations.
    EXPECT_EQ(a.value("OpenDurationCount").toLongLong(), 3);
    // Comes from operatingsystem=iOS on e1, the only event that names a system.
    EXPECT_TRUE(a.value("OpenMobile").toBool());
    EXPECT_EQ(b.value("OpenCount").toLongLong(), 1); // the click implies an open
    EXPECT_EQ(b.value("ClickCount").toLongLong(), 1);
    // The implied open takes the date of the click, 10:30.
    EXPECT_EQ(b.value("LastOpenDate").toDateTime().toUTC(), utc(10, 30));
    EXPECT_TRUE(b.value("Abuse").toBool());
    EXPECT_TRUE(c.value("Unsubscribe").toBool());
    // Both unsubscriptions count as clicks of r3, though the address is unsubscribed only once.
    EXPECT_EQ(c.value("ClickCount").toLongLong(), 2);

    QHash<int, QVariantMap> hours;
    activity.enumerateTimeFrameUsingBlock(
        [&](const QVariantMap& row) { hours.insert(row.value("Hour").toInt(), row); });
    // Events fall in the hours 10, 11 and 12 UTC only. The skipped e11 and e12, both in hour 12,
    // would not change this number but must not add to that hour's counts.
    ASSERT_EQ(hours.size(), 3);
    // e1 at 10:00 and the open implied by e2 at 10:30.
    EXPECT_EQ(hours[10].value("OpenCount").toInt(), 2);
    EXPECT_EQ(hours[10].value("ClickDistinctCount").toInt(), 1);
    // e3 and e4 both fall in hour 11: 2 unsubscriptions, 1 distinct, and 2 clicks.
    EXPECT_EQ(hours[11].value("UnsubscribeCount").toInt(), 2);
    EXPECT_EQ(hours[11].value("UnsubscribeDistinctCount").toInt(), 1);
    EXPECT_EQ(hours[11].value("ClickCount").toInt(), 2);
    // Both bounces of r1 are counted here, against 1 in the campaign's total.
    EXPECT_EQ(hours[12].value("BounceCount").toInt(), 2);
    EXPECT_EQ(hours[12].value("AbuseCount").toInt(), 1);
    EXPECT_EQ(hours[12].value("AbuseDistinctCount").toInt(), 1);

    QHash<int, QVariantMap> durations;
    activity.enumerateOpenDurationsUsingBlock(
        [&](const QVariantMap& row) { durations.insert(row.value("Kind").toInt(), row); });
    // The durations 1, 3.7 and 11 fall into three different kinds, 0, 1 and 2, with one event
    // each.
    ASSERT_EQ(durations.size(), 3);
    for (int kind : {0, 1, 2})
        EXPECT_EQ(durations[kind].value("OpenDurationCount").toInt(), 1) << kind;
    // The distinct count goes to the kind of the address's first duration: e8 puts r1 in kind 0,
    // so e9 adds nothing distinct to kind 1.
    EXPECT_EQ(durations[0].value("OpenDurationDistinctCount").toInt(), 1);
    EXPECT_EQ(durations[1].value("OpenDurationDistinctCount").toInt(), 0);

    EXPECT_EQ(activity.countBaseObject(QString(), QStringLiteral("Events")),
              10); // the unknown recipient and the unknown link are skipped

    BounceListRepository bounceList(Account);
    const auto bounces = bounceList.allBounces();
    // e5 and e6 bounce the same address, so the list holds one row for it.
    ASSERT_EQ(bounces.size(), 1);
    EXPECT_EQ(bounces[0]->email(), "a@x.fr");
    EXPECT_EQ(bounces[0]->objectForKeyedSubscript("Kind").toInt(), 2); // the first bounce's kind
    EXPECT_EQ(bounces[0]->objectForKeyedSubscript("LastCampaign_ID").toString(), Campaign);
    // The metadata keeps a count of its own beside the rows; both are checked here, and for the
    // blacklists below, so that they cannot drift apart.
    EXPECT_EQ(BounceListMetadata(Account).Count(), 1);
    for (const QString& id : m_blacklistIDs) {
        BlacklistRepository blacklist(id, Account);
        EXPECT_EQ(blacklist.countUnsubscribers(), 1);
        EXPECT_EQ(blacklist.countComplaints(), 1);
        const auto metadata = BlacklistManager::getBlacklistMetadataWithID(id, Account);
        ASSERT_TRUE(metadata);
        EXPECT_EQ(metadata->UnsubscribersCount(), 1);
        EXPECT_EQ(metadata->ComplaintsCount(), 1);
        ASSERT_TRUE(blacklist.unsubscriberWithEmailAddress(EmailAddress("c@x.fr")));
        ASSERT_TRUE(blacklist.complaintWithEmailAddress(EmailAddress("b@x.fr")));
    }

    EXPECT_EQ(localVersion("send1"), 42);
    // A send the maps do not know keeps its version: its events come again.
    EXPECT_EQ(localVersion("lost"), 0);
}

// The container is made for a campaign that was never created, while its item and events are good
// ones. The item must keep its version, so that its events are still to be counted by a run that
// finds its campaign.
TEST_F(CampaignConsolidation, ARunWithoutTheCampaignRecordCountsAndRecordsNothing)
{
    EventsCampaignContainer run(QStringLiteral("other"), m_global, {}, {});
    run.addEventsItem(item("send1", 1, 42, {write("send1.diff", Changes)}));
    run.consolidate();
    EXPECT_EQ(m_total->openCount, 0);
    EXPECT_EQ(localVersion("send1"), 0);
}

// Test sends and real sends have totals of their own and address rows told apart by the Test
// column; two opens by one address must show in the test ones alone.
TEST_F(CampaignConsolidation, ATestSendCountsOnlyIntoTestRecords)
{
    // Puts a test row for r1's address in place, with its counters at 0, so that the run has a
    // test record to count into.
    ActivityCampaignRepository(Campaign, Account)
        .insertOrReplaceEmails({{{"EmailID", m_emailIDs[0]},
                                 {"ShortSendID", 1},
                                 {"OpenCount", 0},
                                 {"ClickCount", 0},
                                 {"Unsubscribe", false},
                                 {"Bounce", false},
                                 {"Abuse", false},
                                 {"OpenDesktop", false},
                                 {"OpenMobile", false},
                                 {"OpenDurationCount", 0},
                                 {"Test", true}}});
    // Asked for before the run, since the run updates the object handed out here.
    const auto testTotal = m_global->statCampaignsTotalWithShortCampaignID(
        m_global->campaignIDForCampaignID(Campaign)->shortCampaignID, utc(9, 0), 1, true);
    auto run = container();
    run.addEventsItem(item("test1", 3, 5,
                           {write("test1.diff", "id=t1;kind=1;date=20240301T100000Z;recipient=r1\n"
                                                "id=t2;kind=1;date=20240301T100100Z;recipient=r1\n")}));
    run.consolidate();
    // Both opens come from r1: 2 opens, 1 distinct.
    EXPECT_EQ(testTotal->openCount, 2);
    EXPECT_EQ(testTotal->openDistinctCount, 1);
    EXPECT_EQ(m_total->openCount, 0);
    ActivityCampaignRepository activity(Campaign, Account);
    // The same separation in the campaign's own database, where the opens are summed by the Test
    // column.
    EXPECT_EQ(activity.openCountIsTest(false), 0);
    EXPECT_EQ(activity.openCountIsTest(true), 2);
}

// The opens are at 10:00 and 11:00, and each case moves the limit around them. The limit itself is
// excluded: at 10:30 only the first open counts, and at 10:00 none does.
TEST_F(CampaignConsolidation, ASplitSendCountsTheEventsBeforeItsLimitDate)
{
    const QByteArray opens = "id=o1;kind=1;date=20240301T100000Z;recipient=r1\n"
                             "id=o2;kind=1;date=20240301T110000Z;recipient=r2\n";
    struct Case
    {
        const char* name;
        bool isSplit;
        QDateTime limit;
        qint64 expectedOpens;
    };
    // A limit at the epoch means that none is set yet, so both opens count. The last case has the
    // same limit but a campaign that is not split, and the split record must stay at 0.
    const Case cases[] = {
        {"no limit yet", true, QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()), 2},
        {"limit between the opens", true, utc(10, 30), 1},
        {"limit on the first open", true, utc(10, 0), 0},
        {"not a split campaign", false, QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()), 0},
    };
    for (const Case& c : cases) {
        // Drops the record of the previous case, so that the next one starts from 0 opens and with
        // its own limit.
        m_global->removeSplitStatWithCampaignID(Campaign);
        const auto split = m_global->splitStatWithCampaignID(Campaign, "send1", 3, c.limit);
        ASSERT_TRUE(split);
        EventsCampaignContainer run(Campaign, m_global, {c.isSplit, 0, "Spring", {}}, {});
        run.addEventsItem(item("send1", 2, 1, {write(QStringLiteral("%1.diff").arg(c.name), opens)}));
        run.consolidate();
        EXPECT_EQ(split->openCount, c.expectedOpens) << c.name;
        // Reset the addresses so that every case counts first opens.
        ActivityCampaignRepository activity(Campaign, Account);
        // The rows are collected during the enumeration and written back once it has ended, so the
        // table is not changed while it is being read.
        QList<QVariantMap> rows;
        activity.enumerateEmailsWhereEmailIDIn(m_emailIDs, [&](const QVariantMap& row) {
            QVariantMap fresh = row;
            fresh.insert("OpenCount", 0);
            rows.append(fresh);
        });
        ASSERT_TRUE(activity.insertOrReplaceEmails(rows));
        // And forget the changes counted: each case counts them as new.
        ASSERT_TRUE(executeOnActivity("DELETE FROM ConsolidatedItems"));
    }
}

// A change file large enough to be counted in several slices, with event rows handed to
// the writer before its last slice names recipients met for the first time: they are
// read while the writer holds the activity's transaction, and every event counts once.
TEST_F(CampaignConsolidation, RecipientsMetInALateSliceAreReadWhileTheEventsAreWritten)
{
    // Each line is at most 53 bytes long, so 110,000 of them make about 5.7 million bytes; the 56
    // bytes reserved for each leave room for the two last lines.
    constexpr int kOpens = 110'000;
    QByteArray changes;
    changes.reserve(kOpens * 56);
    for (int i = 0; i < kOpens; ++i)
        changes += "id=o" + QByteArray::number(i) + ";kind=1;date=20240301T100000Z;recipient=r1\n";
    // r2 and r3 appear nowhere before these lines, so their rows have to be looked up at the very
    // end of the file.
    changes += "id=late2;kind=1;date=20240301T110000Z;recipient=r2\n"
               "id=late3;kind=0;date=20240301T110000Z;recipient=r3;trackingid=t2\n";
    // Guards the premise: above two slices there are at least three, so r2 and r3 are met well
    // after the first. If the slice size grows, this fails instead of letting the test pass
    // without testing anything.
    ASSERT_GT(changes.size(), 2 * EventsParser::StreamSliceBytes);
    auto run = container();
    run.addEventsItem(item("send1", 1, 42, {write("send1.diff", changes)}));
    run.consolidate();
    // The click of r3 implies an open, so the two late lines add 2 opens to the 110,000.
    EXPECT_EQ(m_total->openCount, kOpens + 2);
    EXPECT_EQ(m_total->openDistinctCount, 3);
    EXPECT_EQ(m_total->clickCount, 1);
    // One row for each line of the file; the open implied by the click has no row of its own.
    EXPECT_EQ(ActivityCampaignRepository(Campaign, Account).countBaseObject(QString(), QStringLiteral("Events")),
              kOpens + 2);
    EXPECT_EQ(localVersion("send1"), 42);
}

// A run whose activity cannot be written keeps nothing: the totals stay as they were,
// in memory and on disk, and the item keeps its version; the next run counts the same
// events once.
TEST_F(CampaignConsolidation, AFailedActivityWriteKeepsTheVersionAndCountsOnceLater)
{
    // Makes the item anew on each call, so the second run reads the stored version again and is
    // given the same file and the same events.
    auto runOnce = [&] {
        auto run = container();
        run.addEventsItem(item("send1", 1, 42, {write("send1.diff", Changes)}));
        run.consolidate();
    };
    // Aborts every insert into Events, which makes the writing of the activity fail partway
    // through the run.
    ASSERT_TRUE(
        executeOnActivity("CREATE TRIGGER refuse BEFORE INSERT ON Events BEGIN SELECT RAISE(ABORT, 'full'); END"));
    runOnce();
    EXPECT_EQ(m_total->openCount, 0);
    EXPECT_EQ(m_total->clickCount, 0);
    EXPECT_EQ(localVersion("send1"), 0);
    EXPECT_EQ(ActivityCampaignRepository(Campaign, Account).countBaseObject(QString(), QStringLiteral("Events")), 0);
    // The lists must not run ahead of the activity: with no event kept, no address may have been
    // fed to them.
    EXPECT_EQ(BlacklistRepository(m_blacklistIDs[0], Account).countUnsubscribers(), 0);

    ASSERT_TRUE(executeOnActivity("DROP TRIGGER refuse"));
    runOnce();
    EXPECT_EQ(m_total->openCount, 3);
    EXPECT_EQ(m_total->clickCount, 3);
    EXPECT_EQ(localVersion("send1"), 42);
    EXPECT_EQ(ActivityCampaignRepository(Campaign, Account).countBaseObject(QString(), QStringLiteral("Events")), 10);
    // What the global database holds agrees with the campaign.
    EventsGlobal reread(Account, std::make_shared<ActivityGlobalRepository>(Account));
    const auto stored =
        reread.statCampaignsTotalWithShortCampaignID(reread.campaignIDForCampaignID(Campaign)->shortCampaignID, false);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->openCount, 3);
}

// Consolidations killed (-9) at random points, each followed by a run to its end: every
// event is counted once, in the campaign's rows, in the global totals and in the lists
// (unsubscribers and complaints in both blacklists, bounces in the bounce list), and the
// item reaches the last version.
TEST_F(CampaignConsolidation, KilledRunsCountEveryEventOnce)
{
    // Each round adds one change file, kills a run over it at a random moment, lets a second run
    // finish, then checks the sums so far. An error in one round would therefore also show in the
    // later ones.
    constexpr int kRuns = 4;
    constexpr int kOpensPerVersion = 3000;
    // Each version unsubscribes, complains about and bounces addresses of its own.
    constexpr int kListedPerVersion = 40;
    QList<std::pair<QString, QString>> listed;
    // 4 versions of 3 kinds with 40 addresses each: 480 recipients, l0 to l479. No address is
    // listed twice, so the expected counts are plain products.
    for (int i = 0; i < kRuns * 3 * kListedPerVersion; ++i)
        listed.append({QStringLiteral("l%1").arg(i), QStringLiteral("l%1@y.fr").arg(i)});
    addRecipients(listed);
    // The addresses and the totals stored, for the runs' processes to read.
    ASSERT_TRUE(m_global->saveDataCampaignWithStatCampaignsTotal(m_total, nullptr));
    // A fixed seed repeats the same delays from one execution to the next, though where in the
    // work a kill lands still depends on the speed of the machine.
    std::mt19937 random(20240301);
    QStringList files;
    int counts = 0;
    int differences = 0;
    for (int version = 1; version <= kRuns; ++version) {
        QByteArray changes;
        // Event identifiers carry the version and the index, so none repeats across files. For i =
        // 125 the open is at 10:02:05 by r3.
        for (int i = 0; i < kOpensPerVersion; ++i)
            changes += QStringLiteral("id=v%1e%2;kind=1;date=20240301T10%3%4Z;recipient=r%5\n")
                           .arg(version)
                           .arg(i)
                           .arg(i / 60 % 60, 2, 10, QLatin1Char('0'))
                           .arg(i % 60, 2, 10, QLatin1Char('0'))
                           .arg(1 + i % 3)
                           .toUtf8();
        // Service kinds: 3 real unsubscription, 22 complaint, 21 bounce.
        const char* kinds[] = {"kind=3", "kind=22", "kind=21;kindinfo=2"};
        // The recipient's number runs on across versions and kinds: version 2, k = 1, i = 5 gives
        // (3 + 1) * 40 + 5, so l165. The last one, version 4, k = 2, i = 39, is l479.
        for (int k = 0; k < 3; ++k) {
            for (int i = 0; i < kListedPerVersion; ++i)
                changes += QStringLiteral("id=v%1l%2x%3;%4;date=20240301T110000Z;recipient=l%5\n")
                               .arg(version)
                               .arg(k)
                               .arg(i)
                               .arg(QLatin1String(kinds[k]))
                               .arg(((version - 1) * 3 + k) * kListedPerVersion + i)
                               .toUtf8();
        }
        // The version is in the file's name, which is where ChangeFile reads it; the files grow
        // from 2024000001 to 2024000004.
        files.append(write(QStringLiteral("%1.diff").arg(2024000000 + version), changes));
        QStringList arguments{Account, Campaign, QStringLiteral("send1")};
        for (const QString& id : std::as_const(m_blacklistIDs))
            arguments.prepend(QStringLiteral("--blacklist=") + id);
        // Each process gets all the files so far and itself leaves out those up to the stored
        // version, so a file already consolidated is not read again.
        arguments += files;

        // The run killed at a random point of its work.
        QProcess killed;
        killed.setStandardOutputFile(QProcess::nullDevice());
        killed.setStandardErrorFile(QProcess::nullDevice());
        killed.start(QStringLiteral(TARVONEL_CONSOLIDATION_RUN), arguments);
        ASSERT_TRUE(killed.waitForStarted());
        // Between 5 and 400 milliseconds, so kills can fall early or late in the work. If the
        // first run has already finished, the next one finds no newer file and ends at once, and
        // the counts must hold all the same.
        std::this_thread::sleep_for(std::chrono::milliseconds(std::uniform_int_distribution<int>(5, 400)(random)));
        ::kill(pid_t(killed.processId()), SIGKILL);
        killed.waitForFinished();

        // The next run, to its end.
        QProcess next;
        next.setStandardOutputFile(QProcess::nullDevice());
        next.setStandardErrorFile(QProcess::nullDevice());
        next.start(QStringLiteral(TARVONEL_CONSOLIDATION_RUN), arguments);
        // Also starts the wait for a process still launching; the two minutes only bound a run
        // that hangs.
        ASSERT_TRUE(next.waitForFinished(120000));
        ASSERT_EQ(next.exitStatus(), QProcess::NormalExit);
        // The helper returns 0 whenever its arguments are complete, so this shows that it reached
        // its end; the counts below tell whether its work is right.
        ASSERT_EQ(next.exitCode(), 0);

        const qint64 listedSoFar = qint64(version) * kListedPerVersion;
        // 3,000 opens and 3 times 40 listed events for each version: 3,120 rows after the first,
        // 12,480 after the fourth.
        const qint64 expectedRows = qint64(version) * (kOpensPerVersion + 3 * kListedPerVersion);
        // Only the opens of r1 to r3: the helper's settings do not count an unsubscription as a
        // click, so it implies no open either.
        const qint64 expectedOpens = qint64(version) * kOpensPerVersion;
        // The counting was done in other processes, so the totals held by m_global are stale; a
        // new object reads what they stored.
        EventsGlobal reread(Account, std::make_shared<ActivityGlobalRepository>(Account));
        const auto total = reread.statCampaignsTotalWithShortCampaignID(
            reread.campaignIDForCampaignID(Campaign)->shortCampaignID, false);
        ASSERT_TRUE(total);
        struct Count
        {
            const char* what;
            qint64 found;
            qint64 expected;
        };
        QList<Count> checked{
            {"event rows",
             ActivityCampaignRepository(Campaign, Account).countBaseObject(QString(), QStringLiteral("Events")),
             expectedRows},
            {"global opens", total->openCount, expectedOpens},
            {"global unsubscriptions", total->unsubscribeCount, listedSoFar},
            {"global complaints", total->abuseCount, listedSoFar},
            {"global bounces", total->bounceCount, listedSoFar},
            {"bounce list rows", BounceListRepository(Account).countBounces(), listedSoFar},
        };
        for (const QString& id : std::as_const(m_blacklistIDs)) {
            BlacklistRepository blacklist(id, Account);
            checked.append({"blacklist unsubscribers", blacklist.countUnsubscribers(), listedSoFar});
            checked.append({"blacklist complaints", blacklist.countComplaints(), listedSoFar});
        }
        checked.append({"item version", localVersion("send1"), ChangeFile::versionFromFiles(files)});
        // Expectations that do not stop the test, so one bad count still lets the others of the
        // round be reported. There are 11 for each version, 44 in all.
        for (const Count& count : std::as_const(checked)) {
            EXPECT_EQ(count.found, count.expected) << count.what << ", version " << version;
            ++counts;
            differences += int(count.found != count.expected);
        }
    }
    std::cout << "[ kill loop ] runs " << kRuns << ", counts checked " << counts << ", differences " << differences
              << std::endl;
}

// A run whose lists cannot be written keeps the addresses pending and the item's
// version; the next run feeds them, and counts nothing twice.
TEST_F(CampaignConsolidation, AddressesTheListsRefusedAreFedByTheNextRun)
{
    // Only the second blacklist will refuse, so the feeding fails after or beside lists that
    // accept their addresses, and the next run must not add to those twice.
    const QString blacklistDatabase = BlacklistRepository(m_blacklistIDs[1], Account).databasePath();
    auto runOnce = [&] {
        auto run = container();
        run.addEventsItem(item("send1", 1, 42, {write("send1.diff", Changes)}));
        run.consolidate();
    };
    ASSERT_TRUE(execute(blacklistDatabase,
                        "CREATE TRIGGER refuse BEFORE INSERT ON Complaint BEGIN SELECT RAISE(ABORT, 'full'); END"));
    runOnce();
    // The version stays back although the events themselves could be written, because the item is
    // not done until its addresses are in the lists.
    EXPECT_EQ(localVersion("send1"), 0);
    EXPECT_EQ(BlacklistRepository(m_blacklistIDs[1], Account).countComplaints(), 0);

    ASSERT_TRUE(execute(blacklistDatabase, "DROP TRIGGER refuse"));
    runOnce();
    EXPECT_EQ(localVersion("send1"), 42);
    // The second run was given the same events with the same old version, and the totals are still
    // those of a single run.
    EXPECT_EQ(m_total->unsubscribeCount, 1);
    EXPECT_EQ(m_total->abuseCount, 1);
    EXPECT_EQ(ActivityCampaignRepository(Campaign, Account).countBaseObject(QString(), QStringLiteral("Events")), 10);
    EXPECT_EQ(BounceListRepository(Account).countBounces(), 1);
    for (const QString& id : m_blacklistIDs) {
        BlacklistRepository blacklist(id, Account);
        EXPECT_EQ(blacklist.countUnsubscribers(), 1);
        EXPECT_EQ(blacklist.countComplaints(), 1);
        EXPECT_TRUE(blacklist.complaintWithEmailAddress(EmailAddress("b@x.fr")));
    }
    // Nothing is left pending.
    sqlite3* db = nullptr;
    // Read directly from the campaign's database, where the addresses still owed to the lists are
    // kept.
    ASSERT_EQ(
        sqlite3_open(QFile::encodeName(ActivityCampaignRepository(Campaign, Account).databasePath()).constData(), &db),
        SQLITE_OK);
    sqlite3_stmt* statement = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT COUNT(*) FROM PendingListFeeds", -1, &statement, nullptr), SQLITE_OK);
    // A COUNT gives one row even for an empty table, so a row is expected here and the number in
    // it must be 0.
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(statement, 0), 0);
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

namespace {

using FileModesOfASession = CampaignConsolidation;

} // namespace

// Everything a consolidation leaves under the data folders (the global and campaign
// activity, the bounce list, the blacklists) is its owner's only.
TEST_F(FileModesOfASession, FoldersAre0700AndFiles0600)
{
    // A full run first, so that the folders walked hold the databases and whatever else it
    // creates.
    auto run = container();
    run.addEventsItem(item("send1", 1, 42, {write("send1.diff", Changes)}));
    run.consolidate();
    QStringList wrong;
    // Hidden and system entries are included, so that dot files, sockets and broken links are not
    // passed over.
    QDirIterator walk(FileSystem::homeDirectory(),
                      QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    int seen = 0;
    while (walk.hasNext()) {
        const QString path = walk.next();
        // The word struct is required, because the function stat has the same name as the type.
        // lstat looks at a link itself and does not follow it.
        struct stat info
        {};
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
        const int expected = S_ISDIR(info.st_mode) ? 0700 : 0600;
        // The mask keeps the nine permission bits and drops the file type. A wrong mode is noted
        // in octal with its path, so that one failure names every entry concerned.
        if (int(info.st_mode & 0777) != expected)
            wrong.append(QStringLiteral("%1 %2").arg(int(info.st_mode & 0777), 0, 8).arg(path));
        ++seen;
    }
    // An empty or nearly empty walk would find nothing wrong; this makes sure that there was
    // something to check.
    EXPECT_GT(seen, 10);
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
}
