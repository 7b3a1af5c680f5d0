// The home screen's chart: one campaign hour by hour over its first day, and several
// campaigns as whole percentages of their real recipients.
#include "ActivityFixtureWriter.h"
#include "StatisticsTestSupport.h"
#include "statistics/HomeReportManager.h"

using namespace statisticstest;

namespace {

const QString kAccount = QStringLiteral("acc1");
const QString kSpring = QStringLiteral("cmp1-aaaaaaaaaaaaaaaaaa");
const QString kSummer = QStringLiteral("cmp2-bbbbbbbbbbbbbbbbbb");
using H = HomeReportManager;
using Figures = QHash<int, qint64>;

// Expected values of one chart slot. Unsubscribes and abuse share a single figure, so callers pass
// their sum.
Figures figures(qint64 open, qint64 click, qint64 unsubscribeAndAbuse, qint64 bounce)
{
    return {{H::Open, open}, {H::Click, click}, {H::UnsubscribeAndAbuse, unsubscribeAndAbuse}, {H::Bounce, bounce}};
}

class HomeReport : public ActivityGlobalFixture
{};

} // namespace

// Slot 0 is the earliest hour with activity, 10 March 08:00, and not midnight. 11 March 07:00 is
// then slot 23, the last, and 09:00 would be slot 25 and is left out. As the later day is
// delivered first, the start can't be taken from the first row read.
TEST_F(HomeReport, HourlyChartCoversTheFirstDayFromTheEarliestActivity)
{
    ActivityCampaignRepository activity(kSpring, kAccount);
    // Days 10 and 11 of one month: the repository delivers day 11 first.
    ASSERT_TRUE(activity.insertOrReplaceTimeframesBulk({
        hourRow({.hour = utc(2025, 3, 10, 8), .open = 4, .click = 2, .abuse = 1, .unsubscribe = 1, .bounce = 1}),
        hourRow({.hour = utc(2025, 3, 10, 10), .open = 1, .test = true}),
        hourRow({.hour = utc(2025, 3, 11, 7), .open = 5}), // hour 23
        hourRow({.hour = utc(2025, 3, 11, 9), .open = 7}), // past the first day
    }));

    const std::optional<H::Chart> chart = H::timeFramesForCampaignID(kAccount, kSpring);
    ASSERT_TRUE(chart);
    ASSERT_EQ(chart->timeFrames.size(), 24);
    ASSERT_EQ(chart->annotations.size(), 24);
    // One unsubscribe and one abuse make the third figure 2.
    EXPECT_EQ(chart->timeFrames.value(0), figures(4, 2, 2, 1));
    // An hour without activity still has its slot, filled with zeros, so the chart has no gaps.
    EXPECT_EQ(chart->timeFrames.value(1), figures(0, 0, 0, 0));
    // The test row counts here too, as this chart doesn't tell test activity apart.
    EXPECT_EQ(chart->timeFrames.value(2), figures(1, 0, 0, 0));
    EXPECT_EQ(chart->timeFrames.value(23), figures(5, 0, 0, 0));
    EXPECT_EQ(chart->annotations.value(0).value("SentDate").toDateTime(), utc(2025, 3, 10, 8));
    EXPECT_EQ(chart->annotations.value(23).value("SentDate").toDateTime(), utc(2025, 3, 11, 7));
    EXPECT_EQ(chart->annotations.value(0).value("2").toLongLong(), 2);

    EXPECT_FALSE(H::timeFramesForCampaignID(kAccount, kSummer)); // no activity: no chart
}

TEST_F(HomeReport, SeveralCampaignsAsPercentagesOfRealRecipients)
{
    ActivityCampaignRepository spring(kSpring, kAccount);
    ASSERT_TRUE(spring.insertOrReplaceEmails({emailRow({.emailID = 1}), emailRow({.emailID = 2}),
                                              emailRow({.emailID = 3}), emailRow({.emailID = 4, .test = true})}));
    // The rows lie in two months and are added up: 2 + 1 = 3 opens, 1 click, 1 abuse and 1
    // unsubscribe, 1 bounce.
    ASSERT_TRUE(spring.insertOrReplaceTimeframesBulk({
        hourRow({.hour = utc(2025, 3, 10, 8), .open = 2, .click = 1, .abuse = 1, .bounce = 1}),
        hourRow({.hour = utc(2025, 3, 10, 8), .open = 1, .test = true}), // counted, over real recipients only
        hourRow({.hour = utc(2025, 4, 2, 8), .unsubscribe = 1}),
    }));
    ActivityCampaignRepository summer(kSummer, kAccount); // no recipient rows: counted against 1
    ASSERT_TRUE(summer.insertOrReplaceTimeframesBulk({hourRow({.hour = utc(2025, 6, 1, 8), .open = 2})}));

    // The campaigns go in newest first and the chart runs oldest first: Spring, last in this list,
    // is position 0, and Summer is position 1.
    const QList<QVariantMap> campaigns{
        {{"CampaignID", kSummer}, {"DisplayName", "Summer"}, {"SentDate", utc(2025, 6, 1)}},
        {{"CampaignID", kSpring}, {"DisplayName", "Spring"}, {"SentDate", utc(2025, 3, 10)}},
    };
    const H::Chart chart = H::timeFramesForCampaignIDs(kAccount, campaigns);
    // Opens aren't distinct, so a percentage can pass 100: 2 opens over a count of 1 make 200.
    EXPECT_EQ(chart.timeFrames.value(1), figures(200, 0, 0, 0));
    // Spring has 3 real recipients, the tester left out: 3 / 3 = 100, 1 / 3 = 33 and 2 / 3 = 66.
    // The fraction is cut off, not rounded, or the third figure would be 67.
    EXPECT_EQ(chart.timeFrames.value(0), figures(100, 33, 66, 33));
    EXPECT_EQ(chart.annotations.value(1).value("DisplayName").toString(), QStringLiteral("Summer"));
    EXPECT_EQ(chart.annotations.value(1).value("RecipientCount").toLongLong(), 1);
    EXPECT_EQ(chart.annotations.value(0).value("RecipientCount").toLongLong(), 3);
    // The annotation keeps the plain number of opens, 3, beside the percentage in the chart.
    EXPECT_EQ(chart.annotations.value(0).value("0").toLongLong(), 3);

    const H::Chart empty = H::timeFramesForCampaignIDs(kAccount, {});
    EXPECT_TRUE(empty.timeFrames.isEmpty() && empty.annotations.isEmpty());
}
