// The account's global activity database: where it lives, all-or-nothing bulk
// statements and the item table.
#include "StatisticsTestSupport.h"

#include <QFileInfo>

#include <algorithm>

using namespace statisticstest;

namespace {

// Gives a distinct SendID for each number, so rows do not clash by key.
QString send(int i)
{
    return QStringLiteral("send%1-bbbbbbbbbbbbbbbbb").arg(i);
}

using ActivityGlobalRepositoryTest = ActivityGlobalFixture;

} // namespace

TEST_F(ActivityGlobalRepositoryTest, TheDatabaseLivesInTheAccountsActivityFolder)
{
    // The folder ends with the account ID, so that ID becomes part of a path.
    const QString folder = ActivityGlobalRepository::activityFolder(QStringLiteral("acc1"));
    EXPECT_TRUE(folder.endsWith(QStringLiteral("/Events/acc1/Activity"))) << folder.toStdString();
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/ActivityGlobal.db")));
    EXPECT_EQ(m_db->_databaseName(), QStringLiteral("ActivityGlobal"));
    // An ID that would climb out of its parent folder gives a null string instead of a path; the
    // next check holds the campaign ID to the same rule.
    EXPECT_TRUE(ActivityGlobalRepository::activityFolder(QStringLiteral("../other")).isNull());
    EXPECT_TRUE(
        ActivityGlobalRepository::campaignActivityFolder(QStringLiteral("acc1"), QStringLiteral("..")).isNull());
}

TEST_F(ActivityGlobalRepositoryTest, ABulkStatementIsAllOrNothing)
{
    // The row that cannot be stored sits in the middle: one valid row comes before it and one
    // after it.
    const QList<QVariantMap> rows = {
        {{"ShortSendID", 1}, {"SendID", send(1)}, {"Kind", 1}, {"ShortCampaignID", 1}},
        {{"ShortSendID", 2}, {"Kind", 1}, {"ShortCampaignID", 1}}, // no SendID
        {{"ShortSendID", 3}, {"SendID", send(3)}, {"Kind", 1}, {"ShortCampaignID", 1}},
    };
    EXPECT_FALSE(m_db->insertSendIDsBulk(rows));
    // Zero rows shows that the first one, valid in itself, was undone and that the third was not
    // written after the failure.
    EXPECT_EQ(rowCount(QStringLiteral("SendIDs")), 0);
    // An empty list counts as success, so callers need not test for it first.
    EXPECT_TRUE(m_db->insertSendIDsBulk({}));
    // With no rows the highest number is 0.
    EXPECT_EQ(m_db->maxShortSendID(), 0);
}

TEST_F(ActivityGlobalRepositoryTest, ItemsAreReplacedByKeyAndTheLastUpdateIsKept)
{
    EXPECT_FALSE(m_db->lastUpdateFromItemsInfo().isValid());
    // The item names no Version, so an insert leaves that column at its default.
    const QVariantMap item = {{"ItemID", "c1"}, {"ParentID", "c1"}, {"ServerID", "s1"}, {"Type", 0}};
    ASSERT_TRUE(m_db->insertItemsBulk({item}));
    // Marks the stored row. If the second insert kept or merged the old row, the 7 would survive;
    // reading 0 shows that the row was replaced whole.
    execute(QStringLiteral("UPDATE Items SET Version=7 WHERE ItemID='c1' AND Type=0"));
    ASSERT_TRUE(m_db->insertItemsBulk({item}));
    int rows = 0;
    m_db->enumerateItemsUsingDictionaryBlock([&](const QVariantMap& row) {
        ++rows;
        EXPECT_EQ(row.value(QStringLiteral("Version")).toLongLong(), 0);
    });
    EXPECT_EQ(rows, 1);
    const QDateTime scan = utc(2025, 3, 4, 5, 6, 7);
    // Two refreshes with different dates must end in one ItemsInfo row holding the later call's
    // value, not in a row for each call.
    ASSERT_TRUE(m_db->refreshLastUpdateInItemsInfo(scan));
    ASSERT_TRUE(m_db->refreshLastUpdateInItemsInfo(scan.addSecs(60)));
    EXPECT_EQ(m_db->lastUpdateFromItemsInfo(), scan.addSecs(60));
    EXPECT_EQ(rowCount(QStringLiteral("ItemsInfo")), 1);
}

TEST_F(ActivityGlobalRepositoryTest, AddressesAreReadForRunsOfNumbersAndScatteredNumbersAlike)
{
    // Numbers 0..2999 are stored, but 1500 is not: a run is read as a range, whose rows
    // between the numbers asked for must not come back.
    QList<QVariantMap> stored;
    // The address is derived from its number, so the callback can check that each pair belongs
    // together.
    for (int id = 0; id < 3000; ++id) {
        if (id != 1500)
            stored.append({{"EmailID", id}, {"Email", QStringLiteral("r%1@example.com").arg(id)}});
    }
    ASSERT_TRUE(m_db->insertEmailIDsBulk(stored));
    struct Case
    {
        const char* name;
        QList<qint64> asked;
    };
    // Three shapes of request: one unbroken run, a dense one with gaps, and a sparse one.
    QList<qint64> run, everyOther, scattered;
    // Asked in descending order, while the answer is expected in ascending order.
    for (qint64 id = 2999; id >= 0; --id)
        run.append(id);
    // A range over these would also return the odd numbers, which nobody asked for.
    for (qint64 id = 0; id < 3000; id += 2)
        everyOther.append(id);
    for (qint64 id = 0; id < 3000; id += 7)
        scattered.append(id);
    // 7 is already in the list as a multiple of 7 and must be read once. 1500 was not stored, and
    // the last two lie outside the stored range.
    scattered.append({7, 1500, 5'000'000, -3}); // a repeat, unknown numbers
    const Case cases[] = {{"run", run}, {"every other", everyOther}, {"scattered", scattered}, {"none", {}}};
    for (const Case& c : cases) {
        QList<qint64> read;
        ASSERT_TRUE(m_db->readEmailsForEmailIDs(c.asked, [&](qint64 id, const QString& email) {
            EXPECT_EQ(email, QStringLiteral("r%1@example.com").arg(id)) << c.name;
            read.append(id);
        }));
        QList<qint64> expected;
        // Works out the answer independently: asked for, stored, and each number once. From the
        // run of 3000 numbers 2999 remain.
        for (const qint64 id : c.asked) {
            if (id >= 0 && id < 3000 && id != 1500 && !expected.contains(id))
                expected.append(id);
        }
        // The comparison is by position, so the rows must arrive sorted by number whatever the
        // order of the request.
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(read, expected) << c.name;
    }
    // The hash form has no entry for the missing 1500, rather than an entry with an empty address.
    EXPECT_EQ(m_db->emailsForEmailIDs({2, 1500, 4}),
              (QHash<qint64, QString>{{2, "r2@example.com"}, {4, "r4@example.com"}}));
}
