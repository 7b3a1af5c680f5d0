// The identifier maps of the global activity database: numbering, lookups both ways,
// removal of a campaign's data and saves that fail.
#include "StatisticsTestSupport.h"
#include "statistics/ActivityGlobalMaps.h"

#include <QDir>
#include <QFileInfo>

using namespace statisticstest;

namespace {

QString campaign(int i) { return QStringLiteral("campaign%1-aaaaaaaaaaaaa").arg(i); }
QString send(int i) { return QStringLiteral("send%1-bbbbbbbbbbbbbbbbb").arg(i); }
QString address(int i) { return QStringLiteral("Reader%1@Example.org").arg(i); }

class ActivityGlobalMapsTest : public ActivityGlobalFixture
{
protected:
    // This initializer runs after the base fixture is constructed and before SetUp, so it takes
    // m_db as the base constructor left it. Tests that call both m_maps and m_db are working on
    // the same database.
    ActivityGlobalMaps m_maps{m_db};
};

} // namespace

TEST_F(ActivityGlobalMapsTest, TheDatabaseLivesInTheAccountsActivityFolder)
{
    const QString folder = ActivityGlobalRepository::activityFolder(QStringLiteral("acc1"));
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Events/acc1/Activity"))) << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/ActivityGlobal.db")));
    EXPECT_EQ(m_db->_databaseName(), QStringLiteral("ActivityGlobal"));
    // A name that would step out of the folder tree yields a null string, not merely an empty one;
    // isNull() is false for a QString that is empty but not null.
    EXPECT_TRUE(ActivityGlobalRepository::activityFolder(QStringLiteral("../other")).isNull());
    EXPECT_TRUE(ActivityGlobalRepository::campaignActivityFolder(QStringLiteral("acc1"), QStringLiteral("..")).isNull());
}

// Numbers are handed out in memory first, written by one saveData, then checked through m_db and
// finally through a second maps object. The later expectations rest on the exact order of the
// calls at the top, so adding or moving a mapping shifts the numbers below it.
TEST_F(ActivityGlobalMapsTest, MapsEveryKindOfIdentifierAndLooksItUpBothWays)
{
    ASSERT_TRUE(m_maps.updateData());
    QList<qint64> campaigns;
    for (int i = 1; i <= 3; ++i)
        campaigns.append(m_maps.shortCampaignIDForCampaignID(campaign(i), QStringLiteral("Campaign %1").arg(i)));
    // Campaigns and sends are numbered from 1, while addresses, lists, links and places start at
    // 0.
    EXPECT_EQ(campaigns, (QList<qint64>{1, 2, 3}));
    QList<qint64> sends;
    // Send 5 is the one without a kind. The index (i - 1) % 3 spreads the five sends over
    // campaigns 1, 2, 3, 1 and 2.
    for (int i = 1; i <= 5; ++i)
        sends.append(m_maps.shortSendIDForSendID(send(i), i == 5 ? std::nullopt : std::optional<qint64>(1),
                                                 campaigns.at((i - 1) % 3)));
    EXPECT_EQ(sends, (QList<qint64>{1, 2, 3, 4, 5}));
    for (int i = 0; i < 1000; ++i)
        ASSERT_EQ(m_maps.emailIDForEmail(address(i)), i);
    // A different spelling of a mapped address must find number 7 again instead of taking the next
    // free number, 1000.
    EXPECT_EQ(m_maps.emailIDForEmail(QStringLiteral("READER7@example.ORG")), 7); // lower-cased
    EXPECT_EQ(m_maps.shortListIDForListID(QStringLiteral("list-a"), QStringLiteral("Customers")), 0);
    EXPECT_EQ(m_maps.shortListIDForListID(QStringLiteral("list-b"), QStringLiteral("Prospects")), 1);
    // The repeated pair must count once: list-a is expected to return campaigns 1 and 2 without a
    // duplicate after the save.
    m_maps.addListCampaign(0, campaign(1));
    m_maps.addListCampaign(0, campaign(1));
    m_maps.addListCampaign(0, campaign(2));

    // Clicks are keyed by address and name; other kinds have one number each.
    const qint64 click = m_maps.urlIDForUrl(QStringLiteral("https://shop.example/a"), 3, QStringLiteral("Shop"));
    const qint64 clickRenamed = m_maps.urlIDForUrl(QStringLiteral("https://shop.example/a"), 3, QStringLiteral("Buy"));
    // Kinds 18 and 19 share a single number whatever the address or name, so the next two calls
    // return this one too. The row keeps the kind that came first, which is why kindForUrlID gives
    // 19 further down.
    const qint64 unsubscribe = m_maps.urlIDForUrl(QStringLiteral("https://u.example/1"), 19, QStringLiteral("a"));
    EXPECT_EQ(m_maps.urlIDForUrl(QStringLiteral("https://u.example/2"), 19, QStringLiteral("b")), unsubscribe);
    EXPECT_EQ(m_maps.urlIDForUrl(QStringLiteral("https://u.example/3"), 18, QString()), unsubscribe);
    const qint64 webCopy = m_maps.urlIDForUrl(QString(), 20, QString());
    EXPECT_EQ((QList<qint64>{click, clickRenamed, unsubscribe, webCopy}), (QList<qint64>{0, 1, 2, 3}));

    // The quotes and SQL in this place name must be stored and matched as plain text. The later
    // count of two rows in GeolocationIDs shows that the table is still there and that the
    // repeated place added nothing.
    const QString hostile = QStringLiteral("x' OR '1'='1'); DROP TABLE GeolocationIDs; --");
    // Longitude comes first in this call, whereas shortGeolocationIDforLatitude takes latitude
    // first. Swapping them compiles without complaint, since both are plain numbers.
    EXPECT_EQ(m_maps.shortGeolocationIDForPlace(13.3995, 42.3498, QStringLiteral("L'Aquila")), 0);
    EXPECT_EQ(m_maps.shortGeolocationIDForPlace(2.3522, 48.8566, hostile), 1);
    EXPECT_EQ(m_maps.shortGeolocationIDForPlace(13.3995, 42.3498, QStringLiteral("L'Aquila")), 0);
    ASSERT_TRUE(m_maps.saveData());
    EXPECT_FALSE(m_maps.hasUnsavedRows());

    // Both ways through the database.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(m_db->shortCampaignIDWithCampaignID(campaign(i)), std::optional<qint64>(i));
        EXPECT_EQ(m_db->campaignIDWithShortCampaignID(i), campaign(i));
        EXPECT_EQ(m_db->displayNameWithShortCampaignID(i), QStringLiteral("Campaign %1").arg(i));
    }
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(m_db->shortSendIDWithSendID(send(i)), std::optional<qint64>(i));
        EXPECT_EQ(m_db->sendIDWithShortSendID(i), send(i));
    }
    // A send mapped without a kind reads back as an empty QVariant, distinct from a kind of 0.
    EXPECT_EQ(m_db->kindForShortSendIDsDictionary().value(5), QVariant());
    EXPECT_EQ(m_db->kindForShortSendIDsDictionary().value(1).toLongLong(), 1);
    EXPECT_EQ(m_db->emailIDforEmail(QStringLiteral("reader999@example.org")), std::optional<qint64>(999));
    EXPECT_EQ(m_db->emailforEmailID(0), QStringLiteral("reader0@example.org"));
    EXPECT_EQ(m_db->emailIDforEmail(QStringLiteral("nobody@example.org")), std::nullopt);
    EXPECT_EQ(m_db->kindForUrlID(unsubscribe), std::optional<qint64>(19));
    EXPECT_EQ(m_db->urlIDsWithUrlID(clickRenamed).value(QStringLiteral("DisplayName")).toString(),
              QStringLiteral("Buy"));
    EXPECT_TRUE(m_db->urlIDsWithUrlID(99).isEmpty());
    EXPECT_EQ(m_db->shortGeolocationIDforLatitude(42.3498, 13.3995, QStringLiteral("L'Aquila")),
              std::optional<qint64>(0));
    EXPECT_EQ(m_db->shortGeolocationIDforLatitude(48.8566, 2.3522, hostile), std::optional<qint64>(1));
    EXPECT_EQ(rowCount(QStringLiteral("GeolocationIDs")), 2);
    // Three outcomes are kept apart here: a list with campaigns, a mapped list with none, which
    // gives an empty list, and an unknown list, which gives nullopt.
    EXPECT_EQ(m_db->campaignIDsForListID(QStringLiteral("list-a")), (QStringList{campaign(1), campaign(2)}));
    EXPECT_EQ(m_db->campaignIDsForListID(QStringLiteral("list-b")), QStringList());
    EXPECT_EQ(m_db->campaignIDsForListID(QStringLiteral("never-mapped")), std::nullopt);

    // 2,000 numbers: batches of at most 999 parameters.
    QList<qint64> numbers;
    // Numbers 1999 to 1000 match no address, so 1,000 of the 2,000 are found. At 999 parameters a
    // batch, the query takes three rounds (999, 999 and 2), whose results must be merged.
    for (qint64 n = 1999; n >= 0; --n)
        numbers.append(n);
    const QHash<qint64, QString> emails = m_db->emailsForEmailIDs(numbers);
    EXPECT_EQ(emails.size(), 1000);
    EXPECT_EQ(emails.value(512), QStringLiteral("reader512@example.org"));
    int campaignRows = 0;
    m_db->enumerateCampaignIDsWhereShortCampaignIDs(numbers, [&](const QVariantMap&) { ++campaignRows; });
    EXPECT_EQ(campaignRows, 3);

    // A second session reads the maps and goes on numbering after them.
    ActivityGlobalMaps reopened(openRepository());
    ASSERT_TRUE(reopened.updateData());
    EXPECT_EQ(reopened.findShortSendID(send(4)), std::optional<qint64>(4));
    EXPECT_EQ(reopened.emailForEmailID(321), QStringLiteral("reader321@example.org"));
    // The stored addresses end at 999, so the next is 1000. The other maps continue in the same
    // way: links at 4, lists at 2, campaigns at 4 and sends at 6.
    EXPECT_EQ(reopened.emailIDForEmail(QStringLiteral("new@example.org")), 1000);
    EXPECT_EQ(reopened.urlIDForUrl(QString(), 18, QStringLiteral("x")), unsubscribe);
    EXPECT_EQ(reopened.urlIDForUrl(QString(), 5, QString()), 4);
    EXPECT_EQ(reopened.shortListIDForListID(QStringLiteral("list-c"), QString()), 2);
    EXPECT_EQ(reopened.shortGeolocationIDForPlace(2.3522, 48.8566, hostile), 1);
    EXPECT_EQ(reopened.shortCampaignIDForCampaignID(campaign(4), QString()), 4);
    EXPECT_EQ(reopened.shortSendIDForSendID(send(6), 0, 4), 6);
}

TEST_F(ActivityGlobalMapsTest, ARenamedCampaignKeepsItsNumberUnderBothNames)
{
    EXPECT_EQ(m_maps.shortCampaignIDForCampaignID(campaign(1), QStringLiteral("Spring")), 1);
    EXPECT_EQ(m_maps.shortCampaignIDForCampaignID(campaign(1), QStringLiteral("Spring sale")), 1);
    EXPECT_EQ(m_maps.shortCampaignIDForCampaignID(campaign(1), QStringLiteral("Spring")), 1);
    ASSERT_TRUE(m_maps.saveData());
    // Each distinct name has its own row, both with number 1. Going back to "Spring" added no
    // third row, so this count is of names, not of campaigns.
    EXPECT_EQ(m_db->countCampaignIDs(), 2);
    // An identifier that was never mapped, here campaign 2, is left out of the result instead of
    // appearing with an empty name.
    EXPECT_EQ(m_db->campaignDisplayNameForIDfromCampaignIDs({campaign(1), campaign(2)}).keys(), QStringList{campaign(1)});
}

// With campaigns 1, 2 and 3 mapped, a new campaign takes 1 + the greatest number left.
TEST_F(ActivityGlobalMapsTest, RemovingACampaignFollowsTheNumberReuseRule)
{
    // Removing 3 leaves 2 as the greatest, so 3 is given out again; removing 2 leaves 3, so the
    // next is 4 and the gap stays open.
    const struct
    {
        int removed;
        qint64 next;
    } cases[] = {{3, 3}, {2, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        // Each case needs an empty database, or the second would not start numbering at 1. Being
        // declared first, home is destroyed after maps and db.
        TemporaryHome home;
        auto db = openRepository();
        ActivityGlobalMaps maps(db);
        ASSERT_TRUE(maps.updateData());
        for (int i = 1; i <= 3; ++i) {
            const qint64 shortID = maps.shortCampaignIDForCampaignID(campaign(i), QString());
            maps.shortSendIDForSendID(send(i), 1, shortID);
            maps.addListCampaign(maps.shortListIDForListID(QStringLiteral("list"), QString()), campaign(i));
            maps.emailIDForEmail(address(i));
        }
        ASSERT_TRUE(maps.saveData());
        ASSERT_TRUE(db->insertItemsBulk({{{"ItemID", campaign(c.removed)}, {"ParentID", campaign(c.removed)},
                                          {"ServerID", campaign(c.removed)}, {"Type", 0}}}));
        const QString folder = ActivityGlobalRepository::campaignActivityFolder(QStringLiteral("acc1"),
                                                                               campaign(c.removed));
        // The folder has to exist beforehand, otherwise the check that removal deletes it would
        // prove nothing.
        ASSERT_TRUE(QDir().mkpath(folder));

        ASSERT_TRUE(maps.removeCampaigns({campaign(c.removed)}));
        EXPECT_FALSE(QFileInfo::exists(folder));
        EXPECT_EQ(db->shortCampaignIDWithCampaignID(campaign(c.removed)), std::nullopt);
        EXPECT_EQ(db->shortSendIDWithSendID(send(c.removed)), std::nullopt);
        EXPECT_EQ(db->campaignIDsForListID(QStringLiteral("list"))->size(), 2);
        EXPECT_EQ(db->countBaseObject(QString(), QStringLiteral("Items")), 0);
        // The three addresses took numbers 0 to 2, so 3 is still the next one.
        EXPECT_EQ(db->newEmailID(), 3); // addresses stay
        // The maps are not read again after the removal, so removeCampaigns must have brought the
        // numbering in memory up to date as well.
        EXPECT_EQ(maps.shortCampaignIDForCampaignID(campaign(9), QString()), c.next);
        EXPECT_EQ(maps.shortSendIDForSendID(send(9), 1, c.next), c.next);
    }
}

TEST_F(ActivityGlobalMapsTest, AFailedSaveIsReportedAndKeepsItsRowsForTheNextSave)
{
    ASSERT_TRUE(m_maps.updateData());
    m_maps.shortCampaignIDForCampaignID(campaign(1), QStringLiteral("One"));
    for (int i = 0; i < 3; ++i)
        m_maps.emailIDForEmail(address(i));
    // Another writer took address number 1: the whole address batch is refused.
    ASSERT_TRUE(m_db->insertEmailIDsBulk({{{"EmailID", 1}, {"Email", QStringLiteral("intruder@example.org")}}}));

    EXPECT_FALSE(m_maps.saveData());
    EXPECT_TRUE(m_maps.hasUnsavedRows());
    EXPECT_EQ(m_db->shortCampaignIDWithCampaignID(campaign(1)), std::optional<qint64>(1)); // other tables saved
    // Only the row inserted directly is stored, and none of the refused three. The result matches
    // the number of rows; the greatest number plus one would be 2.
    EXPECT_EQ(m_db->newEmailID(), 1);
    // Reading the maps again keeps the unsaved numbers in use.
    ASSERT_TRUE(m_maps.updateData());
    EXPECT_EQ(m_maps.findEmailID(address(2)), std::optional<qint64>(2));

    ActivityGlobalEmailIDsEntity intruder;
    intruder.setEmailID(1);
    intruder.setEmail(QStringLiteral("intruder@example.org"));
    // Deleting that row frees number 1, so the retained batch can now be written under its
    // original numbers.
    ASSERT_TRUE(m_db->deleteEmailIDs(intruder));
    EXPECT_TRUE(m_maps.saveData());
    EXPECT_FALSE(m_maps.hasUnsavedRows());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m_db->emailforEmailID(i), address(i).toLower());
}

TEST_F(ActivityGlobalMapsTest, ABulkStatementIsAllOrNothing)
{
    const QList<QVariantMap> rows = {
        {{"ShortSendID", 1}, {"SendID", send(1)}, {"Kind", 1}, {"ShortCampaignID", 1}},
        {{"ShortSendID", 2}, {"Kind", 1}, {"ShortCampaignID", 1}}, // no SendID
        {{"ShortSendID", 3}, {"SendID", send(3)}, {"Kind", 1}, {"ShortCampaignID", 1}},
    };
    // The second row lacks its SendID, and the valid rows before and after it must be refused
    // along with it.
    EXPECT_FALSE(m_db->insertSendIDsBulk(rows));
    EXPECT_EQ(rowCount(QStringLiteral("SendIDs")), 0);
    // An empty batch counts as success and writes nothing; the greatest send number of an empty
    // table is 0, in line with sends starting at 1.
    EXPECT_TRUE(m_db->insertSendIDsBulk({}));
    EXPECT_EQ(m_db->maxShortSendID(), 0);
}

TEST_F(ActivityGlobalMapsTest, ItemsAreReplacedByKeyAndTheLastUpdateIsKept)
{
    EXPECT_FALSE(m_db->lastUpdateFromItemsInfo().isValid());
    const QVariantMap item = {{"ItemID", "c1"}, {"ParentID", "c1"}, {"ServerID", "s1"}, {"Type", 0}};
    ASSERT_TRUE(m_db->insertItemsBulk({item}));
    // The item map carries no Version, so setting 7 here makes the replacement visible: after the
    // second insert the value is back to 0 and there is still one row.
    execute(QStringLiteral("UPDATE Items SET Version=7 WHERE ItemID='c1' AND Type=0"));
    ASSERT_TRUE(m_db->insertItemsBulk({item}));
    int rows = 0;
    m_db->enumerateItemsUsingDictionaryBlock([&](const QVariantMap& row) {
        ++rows;
        EXPECT_EQ(row.value(QStringLiteral("Version")).toLongLong(), 0);
    });
    EXPECT_EQ(rows, 1);
    const QDateTime scan = utc(2025, 3, 4, 5, 6, 7);
    ASSERT_TRUE(m_db->refreshLastUpdateInItemsInfo(scan));
    // The second refresh must overwrite the stored time instead of adding a row, so ItemsInfo ends
    // with one row holding the later time.
    ASSERT_TRUE(m_db->refreshLastUpdateInItemsInfo(scan.addSecs(60)));
    EXPECT_EQ(m_db->lastUpdateFromItemsInfo(), scan.addSecs(60));
    EXPECT_EQ(rowCount(QStringLiteral("ItemsInfo")), 1);
}
