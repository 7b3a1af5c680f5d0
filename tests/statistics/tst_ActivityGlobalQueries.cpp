// The totals, split figures and saved report filters of the global activity database.
#include "StatisticsTestSupport.h"

#include "core/DateManager.h"

using namespace statisticstest;

namespace {

// Builds one row of campaign totals. The single `opens` value fills both OpenCount and
// OpenDistinctCount and the other counters stay 0, so `opens` 0 gives a campaign with no activity.
// `sentDate` is a QVariant so that a test can also store no date at all.
QVariantMap totals(qint64 shortID, const QVariant& sentDate, qint64 opens, bool test = false, qint64 recipients = 10)
{
    return {{"ShortCampaignID", shortID}, {"RecipientCount", recipients},
            {"SentDate", sentDate},       {"OpenCount", opens},
            {"OpenDistinctCount", opens}, {"ClickCount", 0},
            {"ClickDistinctCount", 0},    {"BounceCount", 0},
            {"UnsubscribeCount", 0},      {"AbuseCount", 0},
            {"Test", test ? 1 : 0}};
}

// Totals rows carry only the ShortCampaignID, while the queries under test answer with the text
// CampaignID, so a test maps its campaigns before it writes totals.
class ActivityGlobalTotals : public ActivityGlobalFixture
{
protected:
    // Campaigns 1 to `count`, campaign i sent on day i of March 2025 at noon UTC.
    void mapCampaigns(int count)
    {
        // Only the pairs of numbers and names are written here, with c1 for 1, c2 for 2 and so on;
        // the dates come from the totals a test adds itself.
        QList<QVariantMap> rows;
        for (int i = 1; i <= count; ++i)
            rows.append({{"ShortCampaignID", i}, {"CampaignID", QStringLiteral("c%1").arg(i)}, {"DisplayName", "n"}});
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_db->insertCampaignIDsBulk(rows));
    }
};

using ActivityGlobalFilters = ActivityGlobalFixture;

// Keeps the order of the rows and any repeats, so a comparison with a QStringList also checks the
// sorting.
QStringList campaignIDsOf(const QList<QVariantMap>& rows)
{
    QStringList ids;
    for (const QVariantMap& row : rows)
        ids.append(row.value(QStringLiteral("CampaignID")).toString());
    return ids;
}

} // namespace

TEST_F(ActivityGlobalTotals, LastCampaignsAreTheTenNewestWithActivity)
{
    // Two more campaigns than the loop below fills: 16 and 17 get their own rows without activity.
    mapCampaigns(17);
    QList<QVariantMap> rows;
    // Fifteen campaigns have opens, which is more than the ten that come back, so c5 to c1 must be
    // cut off.
    for (int i = 1; i <= 15; ++i)
        rows.append(totals(i, utc(2025, 3, i, 12), i));
    rows.append(totals(16, utc(2025, 4, 1), 0)); // newest, but no activity
    rows.append(totals(17, QVariant(), 0));
    ASSERT_TRUE(m_db->insertOrReplaceStatCampaignsTotalBulk(rows));

    // Newest first. Campaign 16 has the latest date, 1 April, but its counters are 0, so the list
    // starts at c15 and ends at c6.
    const QList<QVariantMap> last = m_db->lastCampaigns();
    EXPECT_EQ(campaignIDsOf(last), (QStringList{"c15", "c14", "c13", "c12", "c11", "c10", "c9", "c8", "c7", "c6"}));
    // The single newest campaign follows the same activity rule; a plain newest by date would give
    // c16.
    EXPECT_EQ(m_db->lastCampaign().value(QStringLiteral("CampaignID")).toString(), QStringLiteral("c15"));
    EXPECT_EQ(m_db->sentDateWithShortCampaignID(3), utc(2025, 3, 3, 12));
    // A row without a sent date comes first in ascending order.
    EXPECT_FALSE(m_db->firstCampaignDate().isValid());
}

TEST_F(ActivityGlobalTotals, APeriodIncludesBothEndsAndEveryRowKind)
{
    mapCampaigns(4);
    // Campaign 2 gets two rows, one real and one test, which can coexist because the Test flag
    // tells them apart.
    ASSERT_TRUE(m_db->insertOrReplaceStatCampaignsTotalBulk({
        totals(1, utc(2025, 3, 1), 1), // the first instant of the period
        totals(2, utc(2025, 3, 31, 23, 59, 59), 1), // the last one
        totals(2, utc(2025, 3, 30), 1, true), // its test row
        totals(3, utc(2025, 4, 1), 1), // after
        totals(4, DateManager::minDateValue(), 1), // never sent
    }));
    const QDateTime from = utc(2025, 3, 1);
    const QDateTime to = utc(2025, 3, 31, 23, 59, 59);
    // The answer is keyed by campaign, so the two rows of campaign 2 fold into one key. The keys
    // are compared as a set because their order is not under test.
    const auto byCampaign = m_db->campaignIDsFromStatCampaignsTotalWhereSentDateBetween(from, to);
    EXPECT_EQ(QSet<QString>(byCampaign.keyBegin(), byCampaign.keyEnd()), (QSet<QString>{"c1", "c2"}));
    QList<QVariantMap> rows;
    m_db->enumerateStatCampaignsTotalWhereSentDateBetweenDate(from, to,
                                                              [&](const QVariantMap& row) { rows.append(row); });
    // The enumeration does not fold: campaign 2 appears once for 31 March and once for its test
    // row of 30 March, then campaign 1, newest first.
    EXPECT_EQ(campaignIDsOf(rows), (QStringList{"c2", "c2", "c1"}));
    // The minimum date is a real stored value here, so it comes back as the earliest one, unlike a
    // missing date, which gives an invalid QDateTime.
    EXPECT_EQ(m_db->firstCampaignDate(), DateManager::minDateValue());
}

TEST_F(ActivityGlobalTotals, RecipientCountsAreReadPerRowKind)
{
    mapCampaigns(1);
    // Only the test row exists, so a lookup that ignored the row kind would wrongly find 4 for the
    // real send too.
    ASSERT_TRUE(m_db->insertOrReplaceStatCampaignsTotalBulk({totals(1, utc(2025, 1, 1), 0, true, 4)}));
    EXPECT_EQ(m_db->recipientCountWithShortCampaignID(1, true), std::optional<qint64>(4));
    // No row is reported as an empty optional, which a caller can tell from a stored count of 0.
    EXPECT_EQ(m_db->recipientCountWithShortCampaignID(1, false), std::nullopt);
    // An unknown campaign number is accepted and also yields an empty optional.
    EXPECT_EQ(m_db->recipientCountWithShortCampaignID(std::nullopt, true), std::nullopt);
    // Replaced whole by key.
    ASSERT_TRUE(m_db->insertOrReplaceStatCampaignsTotalBulk({totals(1, utc(2025, 1, 1), 0, true, 6)}));
    EXPECT_EQ(m_db->recipientCountWithShortCampaignID(1, true), std::optional<qint64>(6));
    // The lookup by text ID goes through the mapping and finds the campaign though it has nothing
    // but a test row.
    EXPECT_EQ(m_db->campaignForCampaignID(QStringLiteral("c1")).value(QStringLiteral("RecipientCount")).toLongLong(),
              6);
}

TEST_F(ActivityGlobalTotals, SplitFiguresOfTheTwoSends)
{
    // The three rows share campaign c1 and differ by SendID, so the send has to be part of the key
    // for them to stand side by side.
    const auto split = [](const char* send, qint64 opens) {
        return QVariantMap{
            {"CampaignID", "c1"},         {"SendID", send},  {"RecipientCount", 100},   {"OpenCount", opens},
            {"OpenDistinctCount", opens}, {"ClickCount", 0}, {"ClickDistinctCount", 0}, {"LimitDate", utc(2025, 5, 1)}};
    };
    ASSERT_TRUE(m_db->insertOrReplaceSplitStatBulk({split("A", 5), split("B", 9), split("C", 1)}));
    // Only the two sends named are read: A and B match and C is left out, hence 2 rows of 3.
    EXPECT_EQ(m_db->splitStatWhereCampaignId(QStringLiteral("c1"), QStringLiteral("A"), QStringLiteral("B")).size(), 2);
    // The key given is the campaign alone, so one entry removes its three sends.
    ASSERT_TRUE(m_db->deleteSplitStatBulk({{{"CampaignID", "c1"}}}));
    EXPECT_EQ(rowCount(QStringLiteral("SplitStat")), 0);
}

TEST_F(ActivityGlobalFilters, ANewFilterHasItsDefaults)
{
    // The provider is static and shared by the entities of the process. It is cleared right after
    // the construction so that later tests do not inherit the name.
    ActivityGlobalFilterStatEntity::setAccountDisplayNameProvider([] { return QStringLiteral("Ada Shop"); });
    const ActivityGlobalFilterStatEntity filter;
    ActivityGlobalFilterStatEntity::setAccountDisplayNameProvider({});
    EXPECT_EQ(filter.ID().toString().size(), 22);
    // The provider is already gone at this point, so the name must have been taken when the filter
    // was built.
    EXPECT_EQ(filter.CreationAuthor(), QStringLiteral("Ada Shop"));
    EXPECT_EQ(filter.ModificationAuthor(), QStringLiteral("Ada Shop"));
    EXPECT_TRUE(filter.CreationDate().isValid());
    // Both dates must come from one reading of the clock; two readings could differ by a
    // millisecond.
    EXPECT_EQ(filter.CreationDate(), filter.ModificationDate());
    EXPECT_EQ(ActivityGlobalFilterStatCriterionEntity().Operator(), 0);
}

TEST_F(ActivityGlobalFilters, SavingReopeningAndDeletingAreEachOneWrite)
{
    // Criteria that differ only in order and operand, so the operand is enough to recognise a row
    // later.
    const auto criterion = [](qint64 order, const QString& operand) {
        auto row = std::make_shared<ActivityGlobalFilterStatCriterionEntity>();
        row->setNumOrder(order);
        row->setKind(0);
        row->setPrimaryOperation(4);
        row->setPrimaryOperand(operand);
        return row;
    };
    ActivityGlobalFilterStatEntity filter;
    filter.setDisplayName(QStringLiteral("Readers' club"));
    ASSERT_TRUE(m_db->saveFilterStat(filter, {criterion(1, "b"), criterion(0, "a")}));
    // A second filter with one criterion, there to show that replacing or deleting the first
    // filter touches no rows but its own.
    ActivityGlobalFilterStatEntity other;
    ASSERT_TRUE(m_db->saveFilterStat(other, {criterion(0, "other")}));

    // Saved again with other criteria: only the second set is left.
    ASSERT_TRUE(m_db->saveFilterStat(filter, {criterion(0, "c")}));
    auto criteria = m_db->criteriaOfFilterStat(filter.ID().toString());
    ASSERT_EQ(criteria.size(), 1);
    EXPECT_EQ(criteria.first()->PrimaryOperand(), QStringLiteral("c"));
    EXPECT_EQ(m_db->filterStatByPK(filter)->DisplayName(), QStringLiteral("Readers' club"));

    // A criteria write that fails leaves the stored filter as it was.
    execute(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON FilterStatCriterion WHEN NEW.PrimaryOperand = "
                           "'refused' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    // The trigger lets "d" pass and aborts on "refused". The new name and the first criterion may
    // therefore be written before the failure, and both have to be rolled back.
    filter.setDisplayName(QStringLiteral("Renamed"));
    EXPECT_FALSE(m_db->saveFilterStat(filter, {criterion(0, "d"), criterion(1, "refused")}));
    // `filter` still holds "Renamed" in memory; the lookup uses its key and returns a separate
    // entity with the stored name.
    EXPECT_EQ(m_db->filterStatByPK(filter)->DisplayName(), QStringLiteral("Readers' club"));
    criteria = m_db->criteriaOfFilterStat(filter.ID().toString());
    ASSERT_EQ(criteria.size(), 1);
    EXPECT_EQ(criteria.first()->PrimaryOperand(), QStringLiteral("c"));

    // Takes the filter and its criteria together, so no criterion stays behind without an owner.
    ASSERT_TRUE(m_db->deleteFilterStatWithCriteria(filter));
    EXPECT_FALSE(m_db->filterStatByPK(filter));
    EXPECT_TRUE(m_db->criteriaOfFilterStat(filter.ID().toString()).isEmpty());
    EXPECT_EQ(m_db->criteriaOfFilterStat(other.ID().toString()).size(), 1);
    EXPECT_EQ(m_db->allFilterStatUsingBlock().size(), 1);
}
