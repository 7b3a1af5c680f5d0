/*
 * Follows the events data of a sent campaign from its registration to its removal, on real
 * databases in a temporary home. The fixture writes a campaign and the matching index entry, and
 * updateActivityData() turns them into items, short numbers and seeded activity rows with zero
 * counts. Change files are then imported through an EventsCampaignContainer, which adds to those
 * rows, feeds the bounce list and the blacklist, and raises the local version of the item. That
 * order matters, since events are tied to recipients and links that the first step registered. The
 * other tests settle what may be removed, which sends qualify, and how lists and blacklists become
 * items.
 */
#include "events/ChangeFile.h"
#include "events/EventsCampaignContainer.h"
#include "events/EventsGlobal.h"
#include "events/EventsGlobalRows.h"
#include "events/EventsImportDataFactory.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/DataKind.h"
#include "core/DateManager.h"
#include "core/FilePath.h"
#include "core/FileSystem.h"
#include "lists/BlacklistEntries.h"
#include "lists/BlacklistManager.h"
#include "lists/BlacklistMetadata.h"
#include "lists/BlacklistRepository.h"
#include "lists/ListMetadata.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"
#include "storage/CampaignIndex.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"

#include "ChangeFileFixtures.h"
#include "TemporaryHome.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

namespace {

const QString Account = QStringLiteral("acc1");

// The day is the one used in the change files below, so an expected time needs only its hour and
// minute.
QDateTime utc(int h, int mi = 0)
{
    return QDateTime(QDate(2024, 3, 1), QTime(h, mi), QTimeZone::utc());
}

// An ASSERT in a helper leaves only the helper, not the test that called it. A statement that
// fails is reported with the SQLite message, and the test goes on.
void execute(BaseRepository& repository, const QString& sql)
{
    ASSERT_TRUE(repository.databaseQueue());
    ASSERT_TRUE(repository.databaseQueue()->inDatabase(
        [&](QVDatabase& db) { EXPECT_TRUE(db.executeStatements(sql)) << db.lastErrorMessage().toStdString(); }));
}

// A campaign sent to a, b and c @x.fr (recipients r1..r3, links t1 and t2 to two
// addresses), and tested on a@x.fr (recipient tr1, link t3 to the first address).
class ImportOfSentCampaigns : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Created here and not in each test, so the test body and the factory work on the same
        // cached numbers.
        m_global = std::make_shared<EventsGlobal>(Account);
        const auto metadata = CampaignMetadata::createWithAccountID(Account);
        ASSERT_TRUE(metadata);
        m_campaign = metadata->getID();
        metadata->setDisplayName(QStringLiteral("Spring"));
        metadata->setMonitorEvents(1);
        ASSERT_TRUE(metadata->saveToMetadata());

        CampaignRepository campaign(m_campaign, Account);
        const QString sent = QVDatabase::stringFromDate(utc(9));
        const QString tested = QVDatabase::stringFromDate(utc(8));
        // %1 and %2 are the two sent dates, as the database stores them. Link t3 repeats the
        // address and name of t1, so that sharing of a UrlID can be checked, and 'a' is a
        // recipient of both sends. 'test1' has no routing identifier.
        execute(
            campaign,
            QStringLiteral(
                "INSERT INTO SendSetting (ID, MonitorEvents) VALUES ('ss', 1);"
                "INSERT INTO Send (ID, RoutingID, Kind, TotalEmailCount, SentDate, State, SendSetting_ID) VALUES "
                "  ('send1', 'route1', 1, 3, '%1', -106, 'ss'), ('test1', NULL, 0, 1, '%2', -106, 'ss');"
                "INSERT INTO Content (ID, Kind, Send_ID) VALUES ('c1', 1, 'send1'), ('c2', 1, 'test1');"
                "INSERT INTO Link (ID, TrackingID, Kind, URL, DisplayName, Content_ID) VALUES "
                "  ('l1', 't1', 3, 'https://a.fr', 'A', 'c1'), ('l2', 't2', 3, 'https://b.fr', 'B', 'c1'),"
                "  ('l3', 't3', 3, 'https://a.fr', 'A', 'c2');"
                "INSERT INTO Recipient (ID, State, LocalPart, Domain, Send_ID) VALUES "
                "  ('r1', 0, 'a', 'x.fr', 'send1'), ('r2', 0, 'b', 'x.fr', 'send1'), ('r3', 0, 'c', 'x.fr', 'send1');"
                "INSERT INTO TestRecipient (Recipient_ID, LocalPart, Domain, Send_ID) VALUES ('tr1', 'a', 'x.fr', "
                "'test1');")
                .arg(sent, tested));

        // The index entry repeats by hand what was just inserted: the same identifiers, states,
        // kinds, counts and dates. A change to the sends in the SQL has to be made here too.
        m_entry = std::make_shared<CampaignIndexObject>();
        m_entry->setUid(m_campaign);
        m_entry->setSends(QList<SendIndexObject>{
            {QStringLiteral("send1"), QStringLiteral("route1"), -106, 1, {}, 3, utc(9)},
            {QStringLiteral("test1"), std::nullopt, -106, 0, {}, 1, utc(8)},
        });
    }

    // Each call returns a new value, so a test can alter its copy, for instance by clearing the
    // campaigns. The global maps, the index entry and the counter remain shared with the fixture.
    EventsImportDataFactory::Sources sources()
    {
        EventsImportDataFactory::Sources s;
        s.context = EventsLogContext(Account, QStringLiteral("login"));
        s.global = m_global;
        s.campaigns.insert(m_campaign, m_entry);
        s.indexLoaded = true;
        // Counts how often the factory reports back, which lets a test see that a run without
        // changes stays silent.
        s.synchronized = [this] { ++m_synchronized; };
        return s;
    }

    // The key joins the server identifier and the type, as in "send1/1", so that two types under
    // one identifier would not overwrite each other.
    QHash<QString, QVariantMap> items()
    {
        QHash<QString, QVariantMap> rows;
        m_global->repository()->enumerateItemsUsingDictionaryBlock([&](const QVariantMap& row) {
            rows.insert(QStringLiteral("%1/%2").arg(row.value("ServerID").toString()).arg(row.value("Type").toInt()),
                        row);
        });
        return rows;
    }
    // Keyed by the test flag alone, which is enough because the fixture has a single campaign.
    // With a second one, its rows would replace those of the first.
    QHash<bool, QVariantMap> totals()
    {
        QHash<bool, QVariantMap> rows;
        m_global->repository()->enumerateStatCampaignsTotalUsingBlock(
            [&](const QVariantMap& row) { rows.insert(row.value("Test").toBool(), row); });
        return rows;
    }
    QString write(const QString& name, const QByteArray& text) { return ChangeFileFixtures::write(m_dir, name, text); }

    // Declared first, so it is built before m_global and destroyed after it. m_global writes its
    // pending rows when it goes away and still needs the folder then.
    TemporaryHome m_home;
    QTemporaryDir m_dir;
    std::shared_ptr<EventsGlobal> m_global;
    QString m_campaign;
    std::shared_ptr<CampaignIndexObject> m_entry;
    int m_synchronized = 0;
};

// Service kinds: 1 open, 0 click, 3 real unsubscription, 21 bounce, 22 abuse, 7 open duration.
const QByteArray FirstChanges = "id=e1;kind=1;date=20240301T100000Z;recipient=r1\n"
                                "id=e2;kind=0;date=20240301T103000Z;recipient=r2;trackingid=t1\n"
                                "id=e3;kind=3;date=20240301T110000Z;recipient=r3\n";
// Repeats are put in on purpose: a second unsubscription of r3 and two bounces of r1 show which
// counters take each event and which take each recipient once. The three durations, 1, 3 and 11,
// fall into three different kinds.
const QByteArray SecondChanges = "id=e4;kind=3;date=20240301T110500Z;recipient=r3\n"
                                 "id=e5;kind=21;kindinfo=2;date=20240301T120000Z;recipient=r1\n"
                                 "id=e6;kind=21;kindinfo=5;date=20240301T120100Z;recipient=r1\n"
                                 "id=e7;kind=22;date=20240301T120200Z;recipient=r2\n"
                                 "id=e8;kind=7;duration=1;date=20240301T120300Z;recipient=r1\n"
                                 "id=e9;kind=7;duration=3;date=20240301T120400Z;recipient=r1\n"
                                 "id=e10;kind=7;duration=11;date=20240301T120500Z;recipient=r1\n";

} // namespace

TEST_F(ImportOfSentCampaigns, SentCampaignsBecomeItemsWithSeededActivity)
{
    // The returned set names the campaigns whose data changed.
    EXPECT_EQ(EventsImportDataFactory::updateActivityData(sources()), QSet<QString>{m_campaign});
    EXPECT_EQ(m_synchronized, 1);

    const auto registered = items();
    // The real send gives two items, one of type 0 under its routing identifier and one of type 1
    // under its own. The test send has no routing identifier and gives one, of type 3, which makes
    // three.
    ASSERT_EQ(registered.size(), 3);
    EXPECT_EQ(registered.value("route1/0").value("ItemID").toString(), "send1");
    EXPECT_EQ(registered.value("send1/1").value("ParentID").toString(), m_campaign);
    EXPECT_EQ(registered.value("test1/3").value("ItemID").toString(), "test1");
    EXPECT_TRUE(m_global->repository()->lastUpdateFromItemsInfo().isValid());

    const auto campaign = m_global->campaignIDForCampaignID(m_campaign);
    ASSERT_TRUE(campaign);
    EXPECT_EQ(campaign->displayName, "Spring");
    const auto stored = totals();
    // One total for the real send and one for the test, each with its own recipient count, 3 and
    // 1.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored.value(false).value("RecipientCount").toLongLong(), 3);
    EXPECT_EQ(stored.value(true).value("RecipientCount").toLongLong(), 1);
    EXPECT_EQ(QVDatabase::dateFromString(QStringView(stored.value(false).value("SentDate").toString())), utc(9));
    EXPECT_EQ(m_global->sendIDForSendID("send1")->kind, 1);
    EXPECT_EQ(m_global->sendIDForSendID("test1")->kind, 0);

    ActivityCampaignRepository activity(m_campaign, Account);
    QHash<QString, qint64> links;
    activity.enumerateLinksUsingBlock(
        [&](const QVariantMap& row) { links.insert(row.value("LinkID").toString(), row.value("UrlID").toLongLong()); });
    ASSERT_EQ(links.size(), 3);
    EXPECT_EQ(links.value("t1"), links.value("t3")); // one address, one UrlID
    EXPECT_NE(links.value("t1"), links.value("t2"));
    QSet<QString> urls;
    activity.enumerateUrlsUsingBlock([&](const QVariantMap& row) {
        urls.insert(QStringLiteral("%1|%2").arg(row.value("UrlID").toLongLong()).arg(row.value("Test").toInt()));
    });
    // Rows are kept for each address and test flag. The address of t1 and t3 appears once for the
    // real send and once for the test, and that of t2 once, which makes three.
    EXPECT_EQ(urls, (QSet<QString>{QStringLiteral("%1|0").arg(links.value("t1")),
                                   QStringLiteral("%1|0").arg(links.value("t2")),
                                   QStringLiteral("%1|1").arg(links.value("t1"))}));

    const qint64 a = m_global->emailIDForEmail("a@x.fr");
    QList<QVariantMap> emails;
    activity.enumerateEmailsWhereEmailIDIn(
        {a, m_global->emailIDForEmail("b@x.fr"), m_global->emailIDForEmail("c@x.fr")},
        [&](const QVariantMap& row) { emails.append(row); });
    ASSERT_EQ(emails.size(), 4);
    for (const QVariantMap& row : emails) {
        const bool test = row.value("Test").toBool();
        EXPECT_EQ(row.value("ShortSendID").toLongLong(),
                  m_global->sendIDForSendID(test ? "test1" : "send1")->shortSendID);
        EXPECT_EQ(row.value("OpenCount").toLongLong(), 0);
        // Seeded rows start without activity: no opens, place 0 and no list, which is stored as
        // NULL and not as 0.
        EXPECT_EQ(row.value("ShortGeolocationID").toLongLong(), 0);
        EXPECT_TRUE(row.value("ShortListID").isNull());
        if (test) {
            EXPECT_EQ(row.value("EmailID").toLongLong(), a);
        }
    }
    int recipients = 0;
    activity.enumerateRecipientsWhereRecipientIDIn({"r1", "r2", "r3", "tr1"},
                                                   [&](const QVariantMap&) { ++recipients; });
    EXPECT_EQ(recipients, 4);

    // Nothing new: nothing registered, imported or dated again.
    const QDateTime lastUpdate = m_global->repository()->lastUpdateFromItemsInfo();
    EXPECT_TRUE(EventsImportDataFactory::updateActivityData(sources()).isEmpty());
    EXPECT_EQ(m_synchronized, 1);
    EXPECT_EQ(items().size(), 3);
    // Recipient counts are added to a total, so importing the send a second time would give 6
    // here.
    EXPECT_EQ(totals().value(false).value("RecipientCount").toLongLong(), 3);
    EXPECT_EQ(m_global->repository()->lastUpdateFromItemsInfo(), lastUpdate);
}

TEST_F(ImportOfSentCampaigns, ImportedEventsAreCountedAndTheirItemsCaughtUp)
{
    // Registers the send, its recipients and its links first. Without it the lookup of the item
    // below would find nothing.
    ASSERT_FALSE(EventsImportDataFactory::updateActivityData(sources()).isEmpty());
    const auto blacklist = BlacklistMetadata::createWithAccountID(Account, QStringLiteral("Unsubscribed"));
    ASSERT_TRUE(blacklist);

    const QStringList files = {write("00000000000000000041.diff", FirstChanges),
                               write("00000000000000000057.diff", SecondChanges)};
    // The file names carry the versions, 41 and 57, and the highest one stands for the whole set.
    const qint64 serverVersion = ChangeFile::versionFromFiles(files);
    ASSERT_EQ(serverVersion, 57);
    // The announcement has the shape the lookup expects, the server identifier followed by
    // "/diffs". The version in it comes back as the ServerVersion of the item.
    const QVariantMap announced = {{"send1/diffs", QVariantMap{{"version", serverVersion}}}};
    const QVariantMap record = m_global->itemsByServerIDForEvents(announced).value("send1").toMap();
    ASSERT_FALSE(record.isEmpty());
    // The blacklist passed here is the one that receives c's unsubscription and b's complaint,
    // both checked further down.
    EventsCampaignContainer run(m_campaign, m_global, {false, 0, "Spring", {blacklist->getID()}}, {});
    run.addEventsItem(std::make_shared<EventsItem>(record, files));
    run.consolidate();

    const auto total = m_global->statCampaignsTotalWithShortCampaignID(
        m_global->campaignIDForCampaignID(m_campaign)->shortCampaignID, false);
    ASSERT_TRUE(total);
    EXPECT_EQ(total->openCount, 3); // a's open; b's click and c's unsubscription each imply one
    EXPECT_EQ(total->openDistinctCount, 3);
    EXPECT_EQ(total->clickCount, 3); // b's click and c's two unsubscriptions
    EXPECT_EQ(total->clickDistinctCount, 2);
    // c unsubscribed twice, at 11:00 and 11:05, but counts once here, and so do a's two bounces.
    // The click count above does take both unsubscriptions: 1 + 2 = 3.
    EXPECT_EQ(total->unsubscribeCount, 1);
    EXPECT_EQ(total->bounceCount, 1);
    EXPECT_EQ(total->abuseCount, 1);
    // Read from the database and not from the cached object, which shows that consolidate() also
    // saved the total.
    EXPECT_EQ(totals().value(false).value("OpenCount").toLongLong(), 3);

    ActivityCampaignRepository activity(m_campaign, Account);
    QHash<int, QVariantMap> hours;
    activity.enumerateTimeFrameUsingBlock(
        [&](const QVariantMap& row) { hours.insert(row.value("Hour").toInt(), row); });
    // Events fall into three hours. Hour 10 holds a's open at 10:00 and b's click at 10:30, which
    // implies an open, hence 2.
    ASSERT_EQ(hours.size(), 3);
    EXPECT_EQ(hours[10].value("OpenCount").toInt(), 2);
    EXPECT_EQ(hours[10].value("OpenDistinctCount").toInt(), 2);
    // Unlike the totals, the hourly rows count each event, so the repeated unsubscription and the
    // repeated bounce give 2.
    EXPECT_EQ(hours[11].value("UnsubscribeCount").toInt(), 2);
    EXPECT_EQ(hours[12].value("BounceCount").toInt(), 2);
    QHash<int, int> durations;
    activity.enumerateOpenDurationsUsingBlock([&](const QVariantMap& row) {
        durations.insert(row.value("Kind").toInt(), row.value("OpenDurationCount").toInt());
    });
    EXPECT_EQ(durations, (QHash<int, int>{{0, 1}, {1, 1}, {2, 1}}));
    // Three events from the first file and seven from the second, repeats included.
    EXPECT_EQ(activity.countBaseObject(QString(), QStringLiteral("Events")), 10);
    QList<QVariantMap> emails;
    activity.enumerateEmailsWhereEmailIDIn({m_global->emailIDForEmail("b@x.fr")},
                                           [&](const QVariantMap& row) { emails.append(row); });
    ASSERT_EQ(emails.size(), 1);
    EXPECT_EQ(emails[0].value("LastOpenDate").toDateTime().toUTC(), utc(10, 30)); // as the service dated it

    // Two bounces of the same address leave one entry.
    EXPECT_EQ(BounceListRepository(Account).allBounces().size(), 1);
    BlacklistRepository unsubscribed(blacklist->getID(), Account);
    EXPECT_EQ(unsubscribed.countUnsubscribers(), 1);
    EXPECT_EQ(unsubscribed.countComplaints(), 1);
    // The count kept in the blacklist's metadata has to follow its database.
    EXPECT_EQ(BlacklistManager::getBlacklistMetadataWithID(blacklist->getID(), Account)->UnsubscribersCount(), 1);

    // The item has caught up: the next exchange asks nothing for it.
    const QVariantMap after = m_global->itemsByServerIDForEvents(announced).value("send1").toMap();
    EXPECT_EQ(after.value("LocalVersion").toLongLong(), serverVersion);
    EXPECT_EQ(after.value("LocalVersion").toLongLong(), after.value("ServerVersion").toLongLong());
}

TEST_F(ImportOfSentCampaigns, ACampaignIsRemovedOnlyWhenTheIndexIsLoadedAndItsFolderIsGone)
{
    ASSERT_FALSE(EventsImportDataFactory::updateActivityData(sources()).isEmpty());
    // Worked out while the campaign is still known, as the path is needed again once the campaign
    // has been removed.
    const QString activityFolder = ActivityGlobalRepository::campaignActivityFolder(Account, m_campaign);
    ASSERT_TRUE(QDir(activityFolder).exists());
    const QString campaignFolder = FilePath::join(FileSystem::pathForKind(DataKind::Campaigns, Account), m_campaign);

    // Builds sources without the campaign. The extra entry "other" has no sends and only makes the
    // index not empty, so that each condition for a removal can be tested apart from the rest.
    auto without = [&](bool loaded, bool otherCampaign) {
        EventsImportDataFactory::Sources s = sources();
        s.campaigns.clear();
        s.indexLoaded = loaded;
        if (otherCampaign)
            s.campaigns.insert(QStringLiteral("other"), std::make_shared<CampaignIndexObject>());
        return s;
    };
    // An empty index, an index not loaded, a campaign whose folder is still there.
    EXPECT_TRUE(EventsImportDataFactory::updateActivityData(without(true, false)).isEmpty());
    EXPECT_TRUE(EventsImportDataFactory::updateActivityData(without(false, true)).isEmpty());
    EXPECT_TRUE(EventsImportDataFactory::updateActivityData(without(true, true)).isEmpty());
    // None of the three runs may touch the stored data, since an index that is empty or not loaded
    // says nothing about a campaign having been deleted.
    EXPECT_EQ(items().size(), 3);
    EXPECT_TRUE(m_global->campaignIDForCampaignID(m_campaign));

    ASSERT_TRUE(QDir(campaignFolder).removeRecursively());
    // The same sources as in the last refused run. Only the missing folder differs, and now the
    // campaign is removed and reported as changed.
    EXPECT_EQ(EventsImportDataFactory::updateActivityData(without(true, true)), QSet<QString>{m_campaign});
    EXPECT_TRUE(items().isEmpty());
    EXPECT_TRUE(totals().isEmpty());
    EXPECT_FALSE(m_global->campaignIDForCampaignID(m_campaign));
    EXPECT_FALSE(m_global->sendIDForSendID("send1"));
    // Asks the repository as well as the maps: a row left in the database would bring the campaign
    // back with the next instance.
    EXPECT_FALSE(m_global->repository()->shortCampaignIDWithCampaignID(m_campaign));
    EXPECT_FALSE(QDir(activityFolder).exists());
}

TEST_F(ImportOfSentCampaigns, SendsNotYetSentOrPreviewsAreNotImported)
{
    // items is the number of rows the send adds, and registered tells whether it also gets a short
    // send number. The two are apart because a preview gets an item but no number.
    struct Case
    {
        const char* name;
        std::optional<qint64> state;
        qint64 kind;
        QDateTime sentDate;
        qsizetype items;
        bool registered;
    };
    const Case cases[] = {
        {"state 2", 2, 1, utc(9), 0, false},
        {"no state", std::nullopt, 1, utc(9), 0, false},
        {"no sent date", -106, 1, QDateTime(), 0, false},
        {"minimum date", -106, 1, DateManager::minDateValue(), 0, false},
        {"routing (state 1)", 1, 1, utc(9), 2, true}, // a routing item and a send item
        {"preview", 3, 2, utc(9), 1, false},
    };
    for (const Case& c : cases) {
        // Each case replaces the sends of the entry. The case name is part of both identifiers, so
        // rows left by an earlier case can't satisfy a later one.
        m_entry->setSends(QList<SendIndexObject>{{QStringLiteral("s-%1").arg(c.name),
                                                  QStringLiteral("r-%1").arg(c.name),
                                                  c.state,
                                                  c.kind,
                                                  {},
                                                  1,
                                                  c.sentDate}});
        // Counted as a difference because items of earlier cases stay: the preview starts from the
        // 2 rows of the routing case and must add exactly 1.
        const qsizetype before = items().size();
        EventsImportDataFactory::updateActivityData(sources());
        EXPECT_EQ(items().size() - before, c.items) << c.name;
        EXPECT_EQ(bool(m_global->sendIDForSendID(QStringLiteral("s-%1").arg(c.name))), c.registered) << c.name;
    }
    EXPECT_TRUE(EventsImportDataFactory::_canImport(1));
    EXPECT_TRUE(EventsImportDataFactory::_canImport(3));
    EXPECT_FALSE(EventsImportDataFactory::_canImport(0));
    // The preview gave its campaign no totals.
    EXPECT_EQ(totals().value(false).value("RecipientCount").toLongLong(), 1);
}

TEST_F(ImportOfSentCampaigns, ListsAndBlacklistsWithAServerIdentifierBecomeItems)
{
    const auto list = ListMetadata::createWithAccountID(Account);
    ASSERT_TRUE(list);
    ASSERT_FALSE(list->API_ID().isEmpty());
    const auto unsynchronised = ListMetadata::createWithAccountID(Account);
    // Without a server identifier there is nothing to ask the service for, so this list is
    // expected to be left out.
    unsynchronised->setAPI_ID(QString());
    ASSERT_TRUE(unsynchronised->saveToMetadata());
    const auto blacklist = BlacklistMetadata::createWithAccountID(Account, QStringLiteral("Blocked"));
    ASSERT_TRUE(blacklist);

    EventsImportDataFactory::Sources s = sources();
    // Leaves only the lists and blacklists as a source of items. As the removal test shows, an
    // empty index removes no campaign either.
    s.campaigns.clear();
    EventsImportDataFactory::updateActivityData(s);
    const auto registered = items();
    // Lists are registered with type 4 and blacklists with type 5, under their server identifier
    // and with the local one as parent.
    EXPECT_EQ(registered.value(list->API_ID() + "/4").value("ParentID").toString(), list->getID());
    ASSERT_FALSE(blacklist->API_ID().isEmpty());
    EXPECT_EQ(registered.value(blacklist->API_ID() + "/5").value("ParentID").toString(), blacklist->getID());
    // The list that was left out is looked for by its local identifier, as it has no server
    // identifier to form a key with.
    for (const QVariantMap& row : registered)
        EXPECT_NE(row.value("ParentID").toString(), unsynchronised->getID());
}
