/*
 * Checks the account-wide maps that give addresses, links, campaigns, sends, lists and places
 * their short numbers, and the totals kept beside them. Most tests fill an EventsGlobal, which
 * keeps new rows pending in memory until a save or its destruction writes them through
 * ActivityGlobalRepository. Where storage matters, the first instance is destroyed or saved and a
 * second one is opened on the same database, so that what it serves can only come from disk. The
 * numbers expected follow from the order of the calls: a new key takes the next free number of its
 * own map, and a known key gets its old one back. The remaining tests cover refused writes,
 * batched reads, removals and allocation from several threads.
 */
#include "events/EventsGlobal.h"
#include "statistics/ActivityGlobalRepository.h"

#include "LogCapture.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QTimeZone>

#include <sqlite3.h>

#include <set>
#include <thread>
#include <vector>

namespace {

const QString Account = QStringLiteral("acc1");

QDateTime utc(int y, int mo, int d, int h = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, 0), QTimeZone::utc());
}

// Runs SQL on the database file through a connection of its own.
void runSql(const QString& path, const char* sql)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.toUtf8().constData(), &db), SQLITE_OK);
    char* message = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    // On success the message stays null, which sqlite3_free() accepts.
    sqlite3_free(message);
    sqlite3_close(db);
}

// GoogleTest builds a new fixture for each test, so each one gets its own TemporaryHome. The
// helpers keep no store: a test decides how long its instances live.
class GlobalMaps : public ::testing::Test
{
protected:
    std::shared_ptr<ActivityGlobalRepository> openStore()
    {
        return std::make_shared<ActivityGlobalRepository>(Account);
    }
    // Each call builds a new repository and a new EventsGlobal, with nothing cached from an
    // earlier instance. Two calls in one test therefore stand for two runs of the program on the
    // same account.
    std::unique_ptr<EventsGlobal> open()
    {
        auto global = std::make_unique<EventsGlobal>(Account, openStore());
        // Stands in for the lists of the account: identifiers that begin with "list" have a name,
        // others have none. A list without a name gets no number, as "gone" shows below.
        global->setListDisplayNameProvider([](const QString& listID) -> std::optional<QString> {
            if (listID.startsWith(u"list"))
                return QStringLiteral("Name of %1").arg(listID);
            return std::nullopt;
        });
        return global;
    }
    QString databasePath() { return openStore()->databasePath(); }

    TemporaryHome m_home;
};

} // namespace

TEST_F(GlobalMaps, TheDatabaseLivesInTheAccountsActivityFolder)
{
    const auto store = openStore();
    ASSERT_TRUE(store->databaseQueue());
    EXPECT_TRUE(store->databasePath().endsWith(u"/Events/acc1/Activity/ActivityGlobal.db"))
        << store->databasePath().toStdString();
    // An account identifier that would climb out of the events folder gives a null path instead of
    // a folder elsewhere.
    EXPECT_TRUE(ActivityGlobalRepository::activityFolder(QStringLiteral("../x")).isNull());
}

TEST_F(GlobalMaps, NumbersAreSavedAndServedAgainByANewInstance)
{
    const QDateTime sent = utc(2024, 3, 1, 9);
    const QDateTime limit = utc(2024, 3, 2, 9);
    {
        // The scope ends this instance before the second one is opened, so the expectations after
        // it rest on stored rows alone.
        auto global = open();
        EXPECT_FALSE(global->isCampaigns());
        // Addresses are compared without regard to case and numbered from 0, so both spellings of
        // Ann share 0 and Bob takes 1.
        EXPECT_EQ(global->emailIDForEmail("Ann@Example.com"), 0);
        EXPECT_EQ(global->emailIDForEmail("ann@example.COM"), 0);
        EXPECT_EQ(global->emailIDForEmail("bob@example.fr"), 1);

        // For kind 3 the address and the name together form the key, so "Home" and "Other" on one
        // address get 0 and 1. Kinds 18 and 19 share a single number, 2, whatever their address or
        // name. A null name and an empty one count as the same key, hence 3 twice.
        EXPECT_EQ(global->urlIDForUrl("https://a.fr/x", 3, "Home"), 0);
        EXPECT_EQ(global->urlIDForUrl("https://a.fr/x", 3, "Other"), 1);
        EXPECT_EQ(global->urlIDForUrl("https://unsub.fr/1", 18, "Unsubscribe"), 2);
        EXPECT_EQ(global->urlIDForUrl("https://unsub.fr/2", 19, QString()), 2);
        EXPECT_EQ(global->urlIDForUrl("https://b.fr", 3, QString()), 3);
        EXPECT_EQ(global->urlIDForUrl("https://b.fr", 3, ""), 3);

        // Campaigns are numbered from 1, unlike addresses and links. After two of them the next
        // number is 3, which the second instance gives to "camp3".
        EXPECT_EQ(global->createIfNeedNewCampaignIDWithCampaignID("camp1", "Spring"), 1);
        EXPECT_EQ(global->createIfNeedNewCampaignIDWithCampaignID("camp2", QString()), 2);
        EXPECT_EQ(global->shortCampaignID(), 3);
        EXPECT_TRUE(global->isCampaigns());
        // The arguments after the identifier are the kind and the short campaign number. True
        // means that a row was created; a repeated call returns false and uses up no number, so
        // "send2" gets 2.
        EXPECT_TRUE(global->createIfNeedSendIDForSendID("send1", 1, 1));
        EXPECT_FALSE(global->createIfNeedSendIDForSendID("send1", 1, 1));
        EXPECT_TRUE(global->createIfNeedSendIDForSendID("send2", 0, 2));
        EXPECT_EQ(global->sendIDForSendID("send2")->shortSendID, 2);

        EXPECT_EQ(global->listIDForListID("list1"), 0);
        EXPECT_FALSE(global->listIDForListID("gone").has_value());
        // The same pair is given twice on purpose: the save further down must still succeed and
        // leave nothing pending.
        global->shortListID(0, "camp1");
        global->shortListID(0, "camp1");
        EXPECT_EQ(global->geolocationIDForLongitude(2.35, 48.85, "Paris#@#IDF#@#FR"), 0);
        EXPECT_EQ(global->geolocationIDForLongitude(2.35, 48.85, "Paris#@#IDF#@#FR"), 0);
        // The apostrophe in the name has to survive both the write and the lookup by the second
        // instance, which expects 1 again.
        EXPECT_EQ(global->geolocationIDForLongitude(13.4, 42.35, "L'Aquila#@##@#IT"), 1);

        // The recipient count is added to the entry, 100 + 50 = 150, and a null date leaves the
        // sent date as it was. Both calls return the same shared object, so the open count set
        // through it below is what gets saved. The last argument selects a separate entry for test
        // sends.
        auto total = global->statCampaignsTotalWithShortCampaignID(1, sent, 100, false);
        EXPECT_EQ(global->statCampaignsTotalWithShortCampaignID(1, {}, 50, false), total);
        EXPECT_EQ(total->recipientCount, 150u);
        total->openCount = 7;
        auto tests = global->statCampaignsTotalWithShortCampaignID(1, {}, 2, true);
        EXPECT_NE(tests, total);
        // Only what is given is set: the later calls pass no count and leave 10 in place. The
        // first limit date wins, so the one five days later is ignored.
        auto split = global->splitStatWithCampaignID("camp1", "send1", 10, QDateTime());
        global->splitStatWithCampaignID("camp1", "send1", std::nullopt, limit);
        global->splitStatWithCampaignID("camp1", "send1", std::nullopt, limit.addDays(5));
        EXPECT_EQ(split->limitDate, limit);

        EXPECT_TRUE(global->saveDataCampaignWithStatCampaignsTotal(total, split));
        EXPECT_TRUE(global->saveStatCampaignsTotal(*tests));
        EXPECT_EQ(global->pendingRowCount(), 0);
    }

    auto again = open();
    EXPECT_EQ(again->emailIDForEmail("ANN@example.com"), 0);
    EXPECT_EQ(again->emailIDForEmail("bob@example.fr"), 1);
    EXPECT_EQ(again->emailIDForEmail("new@example.fr"), 2);
    // Addresses come back in lower case, and a number that was never given, such as 99, is
    // skipped.
    EXPECT_EQ(again->emailsForEmailIDs({0, 1, 99}), (QSet<QString>{"ann@example.com", "bob@example.fr"}));
    EXPECT_EQ(again->urlIDForUrl("https://a.fr/x", 3, "Other"), 1);
    // The shared number of kinds 18 and 19 is found again from the stored row, even for an address
    // and a name that row doesn't hold. The next new link then takes 4, after 0 to 3.
    EXPECT_EQ(again->urlIDForUrl("", 18, ""), 2);
    EXPECT_EQ(again->urlIDForUrl("https://other.fr", 19, "Stop"), 2);
    EXPECT_EQ(again->urlIDForUrl("https://c.fr", 3, "C"), 4);
    EXPECT_EQ(again->campaignIDForCampaignID("camp1"), (CampaignIDRow{"camp1", 1, "Spring"}));
    EXPECT_EQ(again->campaignIDForCampaignID("camp2"), (CampaignIDRow{"camp2", 2, ""}));
    EXPECT_EQ(again->createIfNeedNewCampaignIDWithCampaignID("camp3", "Summer"), 3);
    EXPECT_EQ(again->allCampaignIDs(), (QSet<QString>{"camp1", "camp2", "camp3"}));
    EXPECT_EQ(again->sendIDForSendID("send1"), (SendIDRow{"send1", 1, 1, 1}));
    EXPECT_TRUE(again->createIfNeedSendIDForSendID("send3", 3, 3));
    EXPECT_EQ(again->sendIDForSendID("send3")->shortSendID, 3);
    EXPECT_EQ(again->listIDForListID("list1"), 0);
    EXPECT_EQ(again->listIDForListID("list2"), 1);
    EXPECT_EQ(again->geolocationIDForLongitude(13.4, 42.35, "L'Aquila#@##@#IT"), 1);
    EXPECT_EQ(again->geolocationIDForLongitude(-0.5, 44.8, "Bordeaux"), 2);

    // Without a date and a count the call is a plain lookup that creates nothing, so an entry that
    // was not stored would give null here.
    const auto total = again->statCampaignsTotalWithShortCampaignID(1, false);
    ASSERT_TRUE(total);
    EXPECT_EQ(total->recipientCount, 150u);
    EXPECT_EQ(total->openCount, 7);
    EXPECT_EQ(total->sentDate, sent);
    EXPECT_EQ(again->statCampaignsTotalWithShortCampaignID(1, true)->recipientCount, 2u);
    const auto split = again->splitStatWithCampaignID("camp1", "send1");
    ASSERT_TRUE(split);
    EXPECT_EQ(split->recipientCount, 10);
    EXPECT_EQ(split->limitDate, limit);
}

TEST_F(GlobalMaps, ARenamedCampaignIsUpdatedWithoutLosingTheBatch)
{
    {
        auto global = open();
        global->createIfNeedNewCampaignIDWithCampaignID("camp1", "Old name");
        // This first save puts "camp1" in the database. The next one then has to mix an update,
        // for its new name, with an insert for "camp2", and neither may make the other fail.
        ASSERT_TRUE(global->saveData());
        EXPECT_EQ(global->createIfNeedNewCampaignIDWithCampaignID("camp1", "New name"), 1);
        EXPECT_EQ(global->createIfNeedNewCampaignIDWithCampaignID("camp2", "Other"), 2);
        // Renamed again before its first write: one insert with the last name.
        global->createIfNeedNewCampaignIDWithCampaignID("camp2", "Other, renamed");
        EXPECT_TRUE(global->saveData());
    }
    auto again = open();
    EXPECT_EQ(again->campaignIDForCampaignID("camp1"), (CampaignIDRow{"camp1", 1, "New name"}));
    EXPECT_EQ(again->campaignIDForCampaignID("camp2"), (CampaignIDRow{"camp2", 2, "Other, renamed"}));
}

TEST_F(GlobalMaps, AFailedWriteKeepsThePendingRowsAndTheirNumbers)
{
    {
        auto global = open();
        // The trigger makes SQLite refuse inserts into one table only, so the same save meets a
        // failure on addresses and a success on the campaign.
        runSql(databasePath(), "CREATE TRIGGER RefuseEmails BEFORE INSERT ON EmailIDs "
                               "BEGIN SELECT RAISE(ABORT, 'disk full'); END;");
        global->emailIDForEmail("a@x.fr");
        global->emailIDForEmail("b@x.fr");
        global->createIfNeedNewCampaignIDWithCampaignID("camp1", "C");
        {
            LogCapture log;
            EXPECT_FALSE(global->saveData());
            EXPECT_FALSE(log.messages(QVLog::Error).isEmpty());
        }
        EXPECT_EQ(global->pendingRowCount(), 2); // the campaign was written, the addresses wait
        // A reload keeps serving the unsaved numbers and never hands them out again.
        global->updateData();
        EXPECT_EQ(global->emailIDForEmail("b@x.fr"), 1);
        EXPECT_EQ(global->emailIDForEmail("c@x.fr"), 2);
        runSql(databasePath(), "DROP TRIGGER RefuseEmails;");
        // The rows that waited are written now without being asked for again.
        EXPECT_TRUE(global->saveData());
        // Handed out after the last save: written when the instance goes away.
        EXPECT_EQ(global->emailIDForEmail("d@x.fr"), 3);
        EXPECT_EQ(global->geolocationIDForLongitude(1, 2, "Nowhere"), 0);
    }
    auto again = open();
    // Four addresses hold 0 to 3, so the next new one gets 4.
    EXPECT_EQ(again->emailsForEmailIDs().size(), 4);
    EXPECT_EQ(again->emailIDForEmail("d@x.fr"), 3);
    EXPECT_EQ(again->emailIDForEmail("e@x.fr"), 4);
    EXPECT_EQ(again->geolocationIDForLongitude(1, 2, "Nowhere"), 0);
    EXPECT_EQ(again->campaignIDForCampaignID("camp1")->shortCampaignID, 1);
}

TEST_F(GlobalMaps, ServerItemsAreTranslatedInBatches)
{
    auto global = open();
    ASSERT_TRUE(global->repository()->insertItemsBulk(
        {{{"ItemID", "send1"}, {"ParentID", "camp1"}, {"ServerID", "srv-known"}, {"Type", 1}}}));
    QVariantMap announced;
    // Only one of the 2001 announced keys has a row. The map is sorted and "srv-known" comes after
    // the names with digits, so it is the last key and is found only if the final, partly filled
    // batch is queried as well.
    for (int i = 0; i < 2000; ++i)
        announced.insert(QStringLiteral("srv-%1/diffs").arg(i), QVariantMap{{"version", i}});
    announced.insert("srv-known/diffs", QVariantMap{{"version", 7}});

    QVariantMap items = global->itemsByServerIDForEvents(announced);
    // The result is keyed by the server identifier without the "/diffs" ending, and identifiers
    // without a stored row are left out.
    ASSERT_EQ(items.size(), 1);
    QVariantMap item = items.value("srv-known").toMap();
    EXPECT_EQ(item.value("ItemID"), "send1");
    EXPECT_EQ(item.value("ParentID"), "camp1");
    EXPECT_EQ(item.value("ServerID"), "srv-known");
    EXPECT_EQ(item.value("Type").toLongLong(), 1);
    // The server version is the announced one, while the local version is the stored one, 0 until
    // a version is saved for the item.
    EXPECT_EQ(item.value("ServerVersion").toLongLong(), 7);
    EXPECT_EQ(item.value("LocalVersion").toLongLong(), 0);

    EXPECT_TRUE(global->saveItemWithVersion(5, "send1", 1));
    EXPECT_TRUE(global->saveItemWithVersion(9, "unknown", 1)); // updates nothing, inserts nothing
    items = global->itemsByServerIDForEvents(announced);
    EXPECT_EQ(items.value("srv-known").toMap().value("LocalVersion").toLongLong(), 5);
    // The quote in the key must reach SQLite as part of a value. The lookup that follows shows
    // that the table is still there.
    EXPECT_TRUE(global->itemsByServerIDForEvents({{"srv-x'); DROP TABLE Items; --/diffs", QVariantMap{}}}).isEmpty());
    EXPECT_EQ(global->itemsByServerIDForEvents(announced).size(), 1);
}

TEST_F(GlobalMaps, AddressesAreReadByBatchesOfBoundValues)
{
    auto global = open();
    QStringList asked;
    for (int i = 0; i < 1500; ++i)
        asked.append(QStringLiteral("o'hara%1@x.fr").arg(i));
    for (int i = 0; i < 1500; i += 3)
        global->emailIDForEmail(asked.at(i));
    ASSERT_TRUE(global->saveData());
    int found = 0;
    global->enumerateEmailIDWhereEmailIn(asked, [&](const QVariantMap& row) {
        EXPECT_EQ(row.value("EmailID").toLongLong() * 3,
                  row.value("Email").toString().mid(6).section(u'@', 0, 0).toInt());
        ++found;
    });
    // 1500 addresses are asked for and 500 are stored, so those without a row must not reach the
    // callback.
    EXPECT_EQ(found, 500);
}

TEST_F(GlobalMaps, RemovalsDropOneCampaignsCachedEntries)
{
    auto global = open();
    global->createIfNeedNewCampaignIDWithCampaignID("camp1", "A");
    global->createIfNeedNewCampaignIDWithCampaignID("camp2", "B");
    global->createIfNeedSendIDForSendID("s1", 1, 1);
    // "s2" has another kind but the same campaign number as "s1", so a removal by campaign has to
    // take both and leave "s3", which belongs to campaign 2.
    global->createIfNeedSendIDForSendID("s2", 3, 1);
    global->createIfNeedSendIDForSendID("s3", 1, 2);
    global->statCampaignsTotalWithShortCampaignID(1, {}, 5, false);
    global->statCampaignsTotalWithShortCampaignID(1, {}, 1, true);
    global->statCampaignsTotalWithShortCampaignID(2, {}, 5, false);
    global->splitStatWithCampaignID("camp1", "s1", 1, {});
    global->splitStatWithCampaignID("camp1", "s2", 1, {});
    global->splitStatWithCampaignID("camp2", "s3", 1, {});

    // Each map is cleared by its own call, some by the short number and some by the identifier.
    // The real and the test totals of a campaign go together.
    global->removeStatCampaignsTotalForShortCampaignID(1);
    global->removeSendIDForShortCampaignID(1);
    global->removeSplitStatWithCampaignID("camp1");
    global->removeCampaignIDForCampaignID("camp1");

    EXPECT_FALSE(global->statCampaignsTotalWithShortCampaignID(1, false));
    EXPECT_FALSE(global->statCampaignsTotalWithShortCampaignID(1, true));
    EXPECT_TRUE(global->statCampaignsTotalWithShortCampaignID(2, false));
    EXPECT_FALSE(global->sendIDForSendID("s1"));
    EXPECT_FALSE(global->sendIDForSendID("s2"));
    EXPECT_TRUE(global->sendIDForSendID("s3"));
    EXPECT_FALSE(global->splitStatWithCampaignID("camp1", "s1"));
    EXPECT_TRUE(global->splitStatWithCampaignID("camp2", "s3"));
    EXPECT_EQ(global->allCampaignIDs(), QSet<QString>{"camp2"});
    // Never written: a removed campaign does not come back with the next save.
    ASSERT_TRUE(global->saveData());
    EXPECT_FALSE(open()->campaignIDForCampaignID("camp1"));
    // A null identifier gets no number at all, so no row can be created under it.
    EXPECT_FALSE(global->createIfNeedNewCampaignIDWithCampaignID(QString(), "x").has_value());
}

TEST_F(GlobalMaps, ConcurrentAllocationsNeverShareANumber)
{
    auto global = open();
    constexpr int Threads = 4;
    constexpr int PerThread = 500;
    std::vector<std::vector<qint64>> ids(Threads);
    std::vector<std::thread> threads;
    for (int t = 0; t < Threads; ++t) {
        // t is captured by value because the loop changes it while the threads run. Each thread
        // appends to its own inner vector, and the outer one already has its full size, so the
        // identifiers need no lock.
        threads.emplace_back([&, t] {
            for (int i = 0; i < PerThread; ++i) {
                // Half the addresses are shared between threads.
                const QString email =
                    i % 2 ? QStringLiteral("shared%1@x.fr").arg(i) : QStringLiteral("t%1-%2@x.fr").arg(t).arg(i);
                ids[t].push_back(global->emailIDForEmail(email));
                // i % 10 gives each thread ten campaign names, each asked for 50 times, which
                // makes 40 campaigns in all.
                global->createIfNeedNewCampaignIDWithCampaignID(QStringLiteral("c%1-%2").arg(t).arg(i % 10), "n");
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    std::set<qint64> distinct;
    for (const auto& list : ids)
        distinct.insert(list.begin(), list.end());
    // The even steps give 4 * 250 = 1000 addresses of one thread each, and the odd ones 250 that
    // the four threads share: 1250 in total.
    const qsizetype expected = Threads * PerThread / 2 + PerThread / 2;
    EXPECT_EQ(qsizetype(distinct.size()), expected);
    // 1250 different numbers with 1249 as the highest leave no gap: a thread that loses the race
    // for a shared address must not use up a number.
    EXPECT_EQ(*distinct.rbegin(), expected - 1); // dense from 0
    std::set<qint64> campaigns;
    for (const QString& id : global->allCampaignIDs())
        campaigns.insert(global->campaignIDForCampaignID(id)->shortCampaignID);
    EXPECT_EQ(campaigns.size(), size_t(Threads * 10));
    // Campaigns start at 1, so here the highest number equals their count, 40.
    EXPECT_EQ(*campaigns.rbegin(), Threads * 10);
    EXPECT_TRUE(global->saveData());
}
