// The global report over three fixture campaigns (Beta sent to 50, Alpha to 100 and 5
// testers, Trial to testers only): home totals, rows, texts and time series over
// periods of 1, 29 and 61 days; recipients merged across campaigns; content rows;
// technologies; and the removal of one campaign's statistics. These suites also run
// under Pacific/Auckland and America/New_York.
#include "ActivityFixtureWriter.h"
#include "StatisticsTestSupport.h"
#include "core/Strings.h"
#include "statistics/GlobalReportManager.h"

#include <QDir>
#include <QTimeZone>

#include <algorithm>

using namespace statisticstest;

namespace {

// The activity repositories write under this account and the manager is set to the same one in
// SetUp; the two must match for the manager to find the rows. The campaign IDs below have 22
// characters each, as have those that single tests add later.
const QString kAccount = QStringLiteral("acc1");
const QString kAlpha = QStringLiteral("AlphaAlphaAlphaAlpha01");
const QString kBeta = QStringLiteral("BetaBetaBetaBetaBeta02");
const QString kTrial = QStringLiteral("TrialTrialTrialTrial03");
using Slot = GlobalReportManager::TimeFrameSlot;

// Builds one totals row. The array is positional: opens, distinct opens, clicks, distinct clicks,
// unsubscribes, bounces, abuse. Alpha's real {50, 40, 20, 10, 2, 3, 1} thus means 50 opens by 40
// recipients and 3 bounces. Swapping two entries still compiles and shows up only as wrong sums in
// the tests.
QVariantMap totals(qint64 shortID, qint64 recipients, const QDateTime& sent, std::array<qint64, 7> c, bool test)
{
    return {{"ShortCampaignID", shortID}, {"RecipientCount", recipients}, {"SentDate", sent},
            {"OpenCount", c[0]},          {"OpenDistinctCount", c[1]},    {"ClickCount", c[2]},
            {"ClickDistinctCount", c[3]}, {"UnsubscribeCount", c[4]},     {"BounceCount", c[5]},
            {"AbuseCount", c[6]},         {"Test", test ? 1 : 0}};
}

class GlobalReport : public ActivityGlobalFixture
{
protected:
    void SetUp() override
    {
        // The percentage texts and the web copy label compared below depend on the language, so it
        // is set before anything is read.
        Strings::setLanguage(QStringLiteral("en"));
        m_manager.setAccountID(kAccount);
        writeFixture();
    }

    // An ASSERT leaves only the function it stands in. A failed insert therefore ends this helper,
    // and as SetUp calls it last and GoogleTest skips the body after a fatal failure in SetUp, no
    // test runs on a half-written fixture.
    void writeFixture()
    {
        // The short numbers tie the totals rows below to their campaigns, while the activity
        // repositories are opened by the long ID. Both must name the same campaign, or the home
        // totals and the activity figures would speak of different ones.
        ASSERT_TRUE(
            m_db->insertCampaignIDsBulk({{{"ShortCampaignID", 1}, {"CampaignID", kAlpha}, {"DisplayName", "Alpha"}},
                                         {{"ShortCampaignID", 2}, {"CampaignID", kBeta}, {"DisplayName", "Beta"}},
                                         {{"ShortCampaignID", 3}, {"CampaignID", kTrial}, {"DisplayName", "Trial"}}}));
        // Alpha has two rows under one short number, told apart by the Test value, and both must
        // survive the insert. Recipients add up to 100 + 50 = 150 without test sends and to 150 +
        // 5 + 3 = 158 with them; opens to 50 + 10 = 60 and 60 + 4 + 3 = 67.
        ASSERT_TRUE(m_db->insertOrReplaceStatCampaignsTotalBulk({
            totals(1, 100, utc(2025, 4, 10, 10), {50, 40, 20, 10, 2, 3, 1}, false),
            totals(1, 5, utc(2025, 4, 10, 12), {4, 3, 2, 1, 0, 0, 0}, true), // read before the real row
            totals(2, 50, utc(2025, 4, 20, 12), {10, 10, 5, 5, 0, 1, 0}, false),
            totals(3, 3, utc(2025, 4, 15), {3, 3, 0, 0, 0, 0, 0}, true),
        }));
        ASSERT_TRUE(m_db->insertEmailIDsBulk({{{"EmailID", 1}, {"Email", "ann@example.com"}},
                                              {{"EmailID", 2}, {"Email", "bea@example.com"}},
                                              {{"EmailID", 3}, {"Email", "cid@example.com"}},
                                              {{"EmailID", 4}, {"Email", "dan@example.com"}}}));
        // Short number 0 belongs to a real list: Ann's row in Alpha carries it and must come out
        // as L0, so zero can't stand for a missing list.
        ASSERT_TRUE(m_db->insertListIDsBulk({{{"ShortListID", 0}, {"ListID", "L0"}, {"DisplayName", "Zero"}},
                                             {{"ShortListID", 1}, {"ListID", "L1"}, {"DisplayName", "One"}}}));
        // Links 0, 1, 5 and 6 share kind 3, so one kind row gathers several links. Link 5 is known
        // here but no campaign has a URL row for it, which is why it must stay out of the content
        // rows.
        ASSERT_TRUE(m_db->insertUrlIDsBulk({
            {{"UrlID", 0}, {"Url", "https://a.example"}, {"Kind", 3}, {"DisplayName", "A"}},
            {{"UrlID", 1}, {"Url", "https://t.example"}, {"Kind", 3}, {"DisplayName", "T"}},
            {{"UrlID", 2}, {"Url", "https://w.example"}, {"Kind", 20}, {"DisplayName", ""}},
            {{"UrlID", 5}, {"Url", "https://never.example"}, {"Kind", 3}, {"DisplayName", ""}},
            {{"UrlID", 6}, {"Url", "https://b.example"}, {"Kind", 3}, {"DisplayName", "B"}},
        }));

        ActivityCampaignRepository alpha(kAlpha, kAccount);
        // Address 1 has a real and a test row in the same campaign, and both must be kept. With
        // Beta's 2 opens she comes to 5 + 2 = 7 opens without test sends and 8 with them. The real
        // row is inserted first, which decides her technology.
        ASSERT_TRUE(alpha.insertOrReplaceEmails({
            emailRow({.emailID = 1,
                      .opens = 5,
                      .clicks = 1,
                      .shortListID = 0,
                      .operatingSystem = 1,
                      .softwareOrBrowser = 2}),
            emailRow({.emailID = 2, .bounce = true}),
            emailRow({.emailID = 1, .opens = 1, .test = true, .operatingSystem = 3, .softwareOrBrowser = 4}),
        }));
        // Link IDs belong to a campaign: link 0 is lnk-a here and lnk-a2 in Beta. A click in Alpha
        // must therefore give the recipient lnk-a alone.
        ASSERT_TRUE(alpha.insertLinks({{{"UrlID", 0}, {"LinkID", "lnk-a"}}}));
        ASSERT_TRUE(alpha.insertUrlsBulk({{{"UrlID", 0}, {"Test", 0}}, {{"UrlID", 0}, {"Test", 1}}}));
        // The arguments are the link, the address, the clicks, the distinct clicks and the test
        // flag: address 1 clicked link 0 twice, which counts as one distinct click.
        ASSERT_TRUE(alpha.insertOrReplaceClicks({clickRow(0, 1, 2, 1, false)}));
        // The real and the test hour are adjacent, so a day bucket holds both (5 + 1 = 6 distinct
        // opens with test sends), while hour buckets keep them apart.
        ASSERT_TRUE(alpha.insertOrReplaceTimeframesBulk({
            hourRow({.hour = utc(2025, 4, 10, 10),
                     .openDistinct = 5,
                     .clickDistinct = 2,
                     .abuseDistinct = 1,
                     .unsubscribeDistinct = 1,
                     .bounce = 1}),
            hourRow({.hour = utc(2025, 4, 10, 11), .openDistinct = 1, .test = true}),
        }));

        ActivityCampaignRepository beta(kBeta, kAccount);
        ASSERT_TRUE(beta.insertOrReplaceEmails(
            {emailRow({.emailID = 1, .opens = 2, .shortListID = 1}), emailRow({.emailID = 3, .opens = 1})}));
        ASSERT_TRUE(beta.insertLinks({{{"UrlID", 0}, {"LinkID", "lnk-a2"}},
                                      {{"UrlID", 2}, {"LinkID", "lnk-w"}},
                                      {{"UrlID", 6}, {"LinkID", "lnk-b"}}}));
        ASSERT_TRUE(beta.insertUrlsBulk(
            {{{"UrlID", 0}, {"Test", 0}}, {{"UrlID", 2}, {"Test", 0}}, {{"UrlID", 6}, {"Test", 0}}}));
        ASSERT_TRUE(beta.insertOrReplaceTimeframesBulk({hourRow({.hour = utc(2025, 4, 20, 12), .openDistinct = 3})}));

        ActivityCampaignRepository trial(kTrial, kAccount);
        // Address 3 also has a real row in Beta, while address 4 appears only here. Without test
        // sends the recipients are thus 1, 2 and 3, and with them 1 to 4.
        ASSERT_TRUE(trial.insertOrReplaceEmails({
            emailRow({.emailID = 3, .opens = 1, .test = true, .operatingSystem = 7, .softwareOrBrowser = 8}),
            emailRow({.emailID = 4, .test = true}),
        }));
        ASSERT_TRUE(trial.insertLinks({{{"UrlID", 1}, {"LinkID", "lnk-t"}}}));
        ASSERT_TRUE(trial.insertUrlsBulk({{{"UrlID", 1}, {"Test", 1}}}));
        ASSERT_TRUE(trial.insertOrReplaceClicks({clickRow(1, 3, 1, 1, true)}));
    }

    // The period has to be chosen first, as the home data is loaded for the campaigns found in it.
    // Campaigns count by their sent date: all three fall in April 2025 and none in January 2026.
    void loadPeriod(const QDateTime& from, const QDateTime& to)
    {
        m_manager.loadCampaignsBetweenDate(from, to);
        m_manager.loadHomeScreenData();
    }

    GlobalReportManager m_manager;
};

} // namespace

TEST_F(GlobalReport, HomeTotalsRowsAndTexts)
{
    // Without test sends the campaign count is 2, yet the ID list still names Trial: the IDs cover
    // every campaign of the period, whichever variant is shown.
    loadPeriod(utc(2025, 4, 1), utc(2025, 4, 30));
    const QStringList campaigns = m_manager.campaignIDs();
    EXPECT_EQ(QSet<QString>(campaigns.cbegin(), campaigns.cend()), (QSet<QString>{kAlpha, kBeta, kTrial}));
    EXPECT_EQ(m_manager.campaignCount(), 2);
    EXPECT_EQ(m_manager.emailsDistinctCount(), 150);
    EXPECT_EQ(m_manager.openCount(), 60);
    EXPECT_EQ(m_manager.bounceDistinctCount(), 4);
    // The percentages are over the 150 real recipients: 60 / 150 = 40%, 50 / 150 = 33.3% and 1 /
    // 150 = 0.67%, shown rounded as 0.7%.
    EXPECT_EQ(m_manager.openPercentString(), QStringLiteral("60 (40%)"));
    EXPECT_EQ(m_manager.openDistinctPercentString(), QStringLiteral("50 (33.3%)"));
    EXPECT_EQ(m_manager.abuseDistinctPercentString(), QStringLiteral("1 (0.7%)"));
    // Reactivity is distinct clicks over distinct opens, not over recipients: (10 + 5) / (40 + 10)
    // = 30%.
    EXPECT_EQ(m_manager.reactivityPercentString(), QStringLiteral("30%"));
    const auto rows = m_manager.entitiesForGraphHome();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].campaignID, kBeta); // newest first
    EXPECT_EQ(rows[1].recipient, 100);

    // The switch takes effect without another load call, so the manager must answer for both
    // variants from what one load has read. The later tests rely on this too.
    m_manager.setIncludeTest(true);
    EXPECT_EQ(m_manager.campaignCount(), 3);
    EXPECT_EQ(m_manager.emailsDistinctCount(), 158);
    EXPECT_EQ(m_manager.openCount(), 67);
    for (const auto& row : m_manager.entitiesForGraphHome()) {
        // Alpha's two totals rows make one graph row: 100 + 5 = 105 recipients. Its test row is
        // dated 12:00 and read first, so taking the first or the latest date would give the wrong
        // one.
        if (row.campaignID == kAlpha) {
            EXPECT_EQ(row.recipient, 105);
            EXPECT_EQ(row.sentDate, utc(2025, 4, 10, 10)); // the real send's date
        }
        // With no real send to take a date from, the date of the test send is used.
        if (row.campaignID == kTrial) {
            EXPECT_EQ(row.sentDate, utc(2025, 4, 15));
        }
    }
}

TEST_F(GlobalReport, TimeSeriesBucketsByPeriodLength)
{
    // 29 days: day buckets 0 to 30, from 00:00 UTC of the first day.
    loadPeriod(utc(2025, 4, 1), utc(2025, 4, 30));
    // The series has two buckets more than the period has days, 29 + 2 = 31. Bucket 9 is 10 April
    // (Alpha) and bucket 19 is 20 April (Beta); a slot starts with distinct opens and distinct
    // clicks, here 5 and 2.
    auto series = m_manager.timeFrameData();
    ASSERT_EQ(series.size(), 31);
    EXPECT_EQ(series[9], (Slot{5, 2, 1, 1, 1}));
    EXPECT_EQ(series[19], (Slot{3, 0, 0, 0, 0}));
    EXPECT_EQ(series[10], Slot{});
    // Alpha's test hour at 11:00 falls on the same day, so only the first figure of bucket 9
    // changes, from 5 to 6. The flag is put back because the checks that follow expect figures
    // without test sends.
    m_manager.setIncludeTest(true);
    EXPECT_EQ(m_manager.timeFrameData()[9], (Slot{6, 2, 1, 1, 1}));
    m_manager.setIncludeTest(false);

    // One day: 26 hour buckets.
    loadPeriod(utc(2025, 4, 10), utc(2025, 4, 11));
    series = m_manager.timeFrameData();
    ASSERT_EQ(series.size(), 26);
    // Bucket 10 is the hour from 10:00. The test open one hour later must leave bucket 11 empty
    // while test sends are excluded.
    EXPECT_EQ(series[10], (Slot{5, 2, 1, 1, 1}));
    EXPECT_EQ(series[11], Slot{});

    // 61 days: 2 whole months, 4 month buckets (March to June).
    loadPeriod(utc(2025, 3, 1), utc(2025, 5, 1));
    series = m_manager.timeFrameData();
    ASSERT_EQ(series.size(), 4);
    // Bucket 1 is April and adds Alpha and Beta: 5 + 3 = 8 distinct opens, while the other four
    // figures come from Alpha alone.
    EXPECT_EQ(series[1], (Slot{8, 2, 1, 1, 1}));

    // One instant: one bucket; an empty period: zero totals and texts.
    loadPeriod(utc(2026, 1, 1), utc(2026, 1, 1));
    EXPECT_EQ(m_manager.timeFrameData().size(), 1);
    // With no campaign in the period the recipients and the distinct opens are both 0. The texts
    // must show 0% instead of the result of a division by zero.
    EXPECT_EQ(m_manager.campaignCount(), 0);
    EXPECT_EQ(m_manager.openPercentString(), QStringLiteral("0 (0%)"));
    EXPECT_EQ(m_manager.reactivityPercentString(), QStringLiteral("0%"));
}

TEST_F(GlobalReport, TimeSeriesBucketsAreThoseOfTheInterfacesTimeZone)
{
    // Delta, sent on 5 April 2025, has activity near the edges of local days and months;
    // the rows are UTC hours, marked by their distinct opens.
    const QString delta = QStringLiteral("DeltaDeltaDeltaDelta04");
    ASSERT_TRUE(
        m_db->insertCampaignIDsBulk({{{"ShortCampaignID", 4}, {"CampaignID", delta}, {"DisplayName", "Delta"}}}));
    ASSERT_TRUE(m_db->insertOrReplaceStatCampaignsTotalBulk(
        {totals(4, 10, utc(2025, 4, 5, 12), {1, 1, 0, 0, 0, 0, 0}, false)}));
    ActivityCampaignRepository activity(delta, kAccount);
    // Each row has its own decimal place, so a bucket's sum tells which hours landed in it: 1010
    // means those of 5 April at 12:00 and 14:00 UTC, and neither 02:00 nor 6 April.
    ASSERT_TRUE(activity.insertOrReplaceTimeframesBulk({
        hourRow({.hour = utc(2025, 2, 28, 12), .openDistinct = 10000}),
        hourRow({.hour = utc(2025, 4, 5, 2), .openDistinct = 1}),
        hourRow({.hour = utc(2025, 4, 5, 12), .openDistinct = 10}),
        hourRow({.hour = utc(2025, 4, 5, 14), .openDistinct = 1000}),
        hourRow({.hour = utc(2025, 4, 6, 13), .openDistinct = 100}),
        hourRow({.hour = utc(2025, 5, 31, 13), .openDistinct = 20000}),
    }));
    // Alpha adds 5 on 10 April 10:00 UTC, Beta 3 on 20 April 12:00 UTC.

    struct Case
    {
        const char* zone;
        QDate from, to; // local midnights
        int fromHour;
        qsizetype buckets;
        QMap<int, qint64> opens; // bucket → distinct opens; the other buckets hold none
    };
    // A worked row: 5 April 02:00 UTC is 22:00 on the 4th in New York, before the period, so
    // bucket 0 holds 1010 and not 1011. In Auckland 5 April 12:00 and 14:00 UTC are 01:00 and
    // 02:00 on the 6th, which puts 1010 in bucket 1. April as a month holds 1 + 10 + 1000 + 100 +
    // 5 + 3 = 1119.
    const Case cases[] = {
        // Days, from 5 to 14 April: Auckland and Adelaide leave summer time on the 6th.
        {"UTC", {2025, 4, 5}, {2025, 4, 14}, 0, 11, {{0, 1011}, {1, 100}, {5, 5}}},
        {"America/New_York", {2025, 4, 5}, {2025, 4, 14}, 0, 11, {{0, 1010}, {1, 100}, {5, 5}}},
        {"Pacific/Auckland", {2025, 4, 5}, {2025, 4, 14}, 0, 11, {{0, 1}, {1, 1010}, {2, 100}, {5, 5}}},
        {"Asia/Kolkata", {2025, 4, 5}, {2025, 4, 14}, 0, 11, {{0, 1011}, {1, 100}, {5, 5}}},
        {"Australia/Adelaide", {2025, 4, 5}, {2025, 4, 14}, 0, 11, {{0, 11}, {1, 1100}, {5, 5}}},
        // Months, March to May: New York enters summer time on 9 March.
        {"UTC", {2025, 3, 1}, {2025, 5, 31}, 0, 4, {{1, 1119}, {2, 20000}}},
        {"America/New_York", {2025, 3, 1}, {2025, 5, 31}, 0, 4, {{1, 1119}, {2, 20000}}},
        {"Pacific/Auckland", {2025, 3, 1}, {2025, 5, 31}, 0, 4, {{0, 10000}, {1, 1119}, {3, 20000}}},
        {"Asia/Kolkata", {2025, 3, 1}, {2025, 5, 31}, 0, 4, {{1, 1119}, {2, 20000}}},
        {"Australia/Adelaide", {2025, 3, 1}, {2025, 5, 31}, 0, 4, {{1, 1119}, {2, 20000}}},
        // Hours: a local day of 24 hours at half an hour from UTC, and Auckland's day of
        // 25 hours as summer time ends (the last bucket lies just past the period).
        {"Asia/Kolkata", {2025, 4, 10}, {2025, 4, 11}, 0, 26, {{15, 5}}},
        {"Pacific/Auckland", {2025, 4, 6}, {2025, 4, 7}, 0, 27, {{1, 10}, {3, 1000}, {26, 100}}},
        // A period that starts at 03:00 has its first bucket at that local hour.
        {"America/New_York", {2025, 4, 10}, {2025, 4, 11}, 3, 23, {{3, 5}}},
    };
    for (const Case& c : cases) {
        const QTimeZone zone(c.zone);
        ASSERT_TRUE(zone.isValid()) << c.zone;
        SCOPED_TRACE(
            QStringLiteral("%1 from %2").arg(QLatin1String(c.zone), c.from.toString(Qt::ISODate)).toStdString());
        // The manager keeps this provider after the turn of the loop ends, so the zone is captured
        // by copy; a reference to the local would dangle. It is set before the load, so that the
        // period's bounds and the buckets use the same zone.
        m_manager.setTimeZoneProvider([zone] { return zone; });
        loadPeriod(QDateTime(c.from, QTime(c.fromHour, 0), zone), QDateTime(c.to, QTime(0, 0), zone));
        const QList<Slot> series = m_manager.timeFrameData();
        ASSERT_EQ(series.size(), c.buckets);
        // Buckets the case doesn't list are compared with 0, so an hour that lands in a wrong
        // bucket fails there as well as in the one that misses it.
        for (qsizetype i = 0; i < series.size(); ++i)
            EXPECT_EQ(series[i][0], c.opens.value(int(i), 0)) << "bucket " << i;
    }
}

TEST_F(GlobalReport, RecipientsMergedAcrossCampaigns)
{
    m_manager.loadCampaignsBetweenDate(utc(2025, 4, 1), utc(2025, 4, 30));
    m_manager.loadRecipientScreenData();
    // Looks the row up again at each call and returns a copy, so it follows the variant now shown.
    // An absent address gives a default row, whose counts and sets then fail the comparison.
    const auto byID = [this](qint64 emailID) {
        for (const auto& row : m_manager.recipients()) {
            if (row.emailID == emailID)
                return row;
        }
        return ReportRecipientTableViewEntity{};
    };
    EXPECT_EQ(m_manager.recipients().size(), 3);
    ReportRecipientTableViewEntity ann = byID(1);
    EXPECT_EQ(ann.email, QStringLiteral("ann@example.com"));
    EXPECT_EQ(ann.countSendEmail, 2);
    // Alpha's 5 opens and Beta's 2 make 7, while distinct opens count the sends that were opened,
    // here 2.
    EXPECT_EQ(ann.openCount, 7);
    EXPECT_EQ(ann.openDistinctCount, 2);
    EXPECT_EQ(ann.campaignIDs, (QSet<QString>{kAlpha, kBeta}));
    EXPECT_EQ(ann.listIDs, (QSet<QString>{"L0", "L1"}));
    EXPECT_EQ(ann.linkIDs, QSet<QString>{"lnk-a"});
    EXPECT_EQ(byID(3).countSendEmail, 1);
    // The order is checked too, and it isn't that of the identifiers. Link 2 shows the localized
    // web copy text in place of its address, and link 1 is missing because only Trial's test send
    // has it.
    EXPECT_EQ(m_manager.urlForUrlID(), (ReportLookupEntries{{2, Strings::text("ItemActivityKindEnum_WEBCOPY")},
                                                            {0, "https://a.example"},
                                                            {6, "https://b.example"}}));
    EXPECT_EQ(m_manager.campaignDisplayNameForCampaignID().value(kTrial), QStringLiteral("Trial"));

    // The technologies need their own load step after the recipients. It isn't repeated when test
    // sends are switched on below.
    m_manager.couldLoadTechnologyScreenData();
    const auto technologies = [this] {
        QSet<QPair<qint64, qint64>> pairs;
        for (const auto& entry : m_manager.allTechnologies())
            pairs.insert({entry.operatingSystem, entry.softwareOrBrowser});
        return pairs;
    };
    EXPECT_EQ(technologies(), (QSet<QPair<qint64, qint64>>{{1, 2}})); // one entry per address, its first row

    m_manager.setIncludeTest(true);
    EXPECT_EQ(m_manager.recipients().size(), 4);
    ann = byID(1);
    EXPECT_EQ(ann.countSendEmail, 3);
    EXPECT_EQ(ann.openCount, 8);
    EXPECT_EQ(byID(3).countSendEmail, 2);
    EXPECT_EQ(byID(3).linkIDs, QSet<QString>{"lnk-t"});
    EXPECT_EQ(m_manager.urlForUrlID().size(), 4);
    EXPECT_EQ(technologies(), (QSet<QPair<qint64, qint64>>{{1, 2}, {7, 8}}));
}

// Each variant takes an address's technology from its own first row that names both: a
// test row read first decides the address with test sends, never the test-free one.
TEST_F(GlobalReport, TechnologyOfEachVariantFromItsOwnFirstRow)
{
    const QString gamma = QStringLiteral("GammaGammaGammaGamma04");
    ASSERT_TRUE(
        m_db->insertCampaignIDsBulk({{{"ShortCampaignID", 4}, {"CampaignID", gamma}, {"DisplayName", "Gamma"}}}));
    // Both rows belong to one campaign sent in June, outside the period of the shared fixture, so
    // the entries below come from Gamma's activity alone.
    ASSERT_TRUE(m_db->insertOrReplaceStatCampaignsTotalBulk({
        totals(4, 3, utc(2025, 6, 10, 12), {3, 3, 0, 0, 0, 0, 0}, false),
        totals(4, 2, utc(2025, 6, 10, 10), {2, 2, 0, 0, 0, 0, 0}, true),
    }));
    ActivityCampaignRepository activity(gamma, kAccount);
    // Insertion order matters here: the test row of address 1 stands before its real row. With
    // test sends the address counts as 3 and 4, and without them as 5 and 6.
    ASSERT_TRUE(activity.insertOrReplaceEmails({
        emailRow({.emailID = 1, .opens = 1, .test = true, .operatingSystem = 3, .softwareOrBrowser = 4}),
        emailRow({.emailID = 1, .opens = 1, .operatingSystem = 5, .softwareOrBrowser = 6}),
        emailRow({.emailID = 2, .opens = 1}), // names none: no entry
        emailRow({.emailID = 3, .opens = 1, .operatingSystem = 1}), // names one only: no entry
        emailRow({.emailID = 4, .opens = 1, .test = true, .operatingSystem = 7, .softwareOrBrowser = 8}),
    }));
    m_manager.loadCampaignsBetweenDate(utc(2025, 6, 1), utc(2025, 6, 30));
    m_manager.loadRecipientScreenData();
    const auto technologies = [this] {
        QList<std::array<qint64, 3>> entries;
        for (const auto& entry : m_manager.allTechnologies())
            entries.append({entry.operatingSystem, entry.softwareOrBrowser, entry.count});
        // The order of the entries isn't part of what is checked, so they are sorted before the
        // comparison.
        std::sort(entries.begin(), entries.end());
        return entries;
    };
    struct Case
    {
        bool withTest;
        QList<std::array<qint64, 3>> expected;
    };
    const Case cases[] = {
        {false, {{5, 6, 1}}},
        {true, {{3, 4, 1}, {7, 8, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withTest);
        m_manager.setIncludeTest(c.withTest);
        EXPECT_EQ(technologies(), c.expected);
    }
}

TEST_F(GlobalReport, ContentCountsEachCampaignOncePerLinkAndKind)
{
    m_manager.loadCampaignsBetweenDate(utc(2025, 4, 1), utc(2025, 4, 30));
    m_manager.loadContentScreenData();
    auto links = m_manager.urlDataDictionary();
    EXPECT_EQ(QSet<qint64>(links.keyBegin(), links.keyEnd()), (QSet<qint64>{0, 2, 6})); // 1: tests only; 5: never
    // A link counts the recipients of each campaign that has it: Alpha's 100 and Beta's 50.
    EXPECT_EQ(links[0].recipientCount, 150);
    EXPECT_EQ(links[0].row.campaigns, (QSet<QString>{kAlpha, kBeta}));
    EXPECT_EQ(links[0].row.click, 2);
    // Link 6 has no click rows at all, so its count is absent and not 0; the next test gives it a
    // row that counts none.
    EXPECT_FALSE(links[6].row.click.has_value());
    auto kinds = m_manager.kindUrlDataDictionary();
    EXPECT_EQ(kinds[3].recipientCount, 150); // Beta's two links of the kind count it once
    EXPECT_EQ(kinds[20].recipientCount, 50);
    EXPECT_EQ(m_manager.contentClickUrl(), 2);

    m_manager.setIncludeTest(true);
    // Link 1, which only testers received, gets no link row even with test sends, though its kind
    // and the totals below do count it.
    links = m_manager.urlDataDictionary();
    EXPECT_EQ(links.size(), 3);
    EXPECT_EQ(links[0].recipientCount, 155); // Alpha's real and test URL rows count it once
    // Kind 3 adds each campaign once: Alpha 105, Beta 50 and Trial 3 make 158.
    EXPECT_EQ(m_manager.kindUrlDataDictionary()[3].recipientCount, 158); // and Trial's 3 testers
    EXPECT_EQ(m_manager.contentClickUrl(), 3); // the test-only link's click counts in the total
    EXPECT_EQ(m_manager.contentClickDistinctUrl(), 2);
}

// Click rows add up per link, per kind and in the totals, whichever campaign or variant
// they come from; a link whose rows count no click shows 0, one without rows shows none.
TEST_F(GlobalReport, ContentClicksAddUpAcrossRowsCampaignsAndVariants)
{
    ActivityCampaignRepository beta(kBeta, kAccount);
    ASSERT_TRUE(beta.insertOrReplaceClicks(
        {clickRow(0, 3, 4, 1, false), clickRow(0, 1, 1, 1, true), clickRow(6, 1, 0, 0, false)}));
    m_manager.loadCampaignsBetweenDate(utc(2025, 4, 1), utc(2025, 4, 30));
    m_manager.loadContentScreenData();
    struct Case
    {
        bool withTest;
        std::optional<qint64> link0, link0Distinct, link6, link2, kind3, kind3Distinct, kind20;
        qint64 total, totalDistinct;
    };
    // Link 0 has Alpha's 2 clicks and Beta's 4, so 6, and 7 with Beta's test click. Kind 3 then
    // also takes Trial's click and comes to 8. Distinct clicks are 1 per row: 2 without test sends
    // and 4 with them.
    const Case cases[] = {
        // Alpha's click on link 0 and Beta's real ones.
        {false, 6, 2, 0, std::nullopt, 6, 2, std::nullopt, 6, 2},
        // And Beta's test click on link 0, Trial's on its test-only link 1 (of kind 3).
        {true, 7, 3, 0, std::nullopt, 8, 4, std::nullopt, 8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.withTest);
        m_manager.setIncludeTest(c.withTest);
        const auto links = m_manager.urlDataDictionary();
        const auto kinds = m_manager.kindUrlDataDictionary();
        EXPECT_EQ(links.value(0).row.click, c.link0);
        EXPECT_EQ(links.value(0).row.clickDistinct, c.link0Distinct);
        EXPECT_EQ(links.value(6).row.click, c.link6);
        EXPECT_EQ(links.value(2).row.click, c.link2);
        EXPECT_EQ(kinds.value(3).row.click, c.kind3);
        EXPECT_EQ(kinds.value(3).row.clickDistinct, c.kind3Distinct);
        EXPECT_EQ(kinds.value(20).row.click, c.kind20);
        EXPECT_EQ(m_manager.contentClickUrl(), c.total);
        EXPECT_EQ(m_manager.contentClickDistinctUrl(), c.totalDistinct);
    }
}

TEST_F(GlobalReport, DeletingACampaignRemovesItsRowsAndFolderOnly)
{
    std::optional<qint64> removedShortID;
    QString removedID;
    // The handler is how the caller learns what was removed. The short number is optional because
    // a campaign may have none in the global database.
    m_manager.setCampaignRemovedHandler([&](const QString& id, std::optional<qint64> shortID) {
        removedID = id;
        removedShortID = shortID;
    });
    const QString alphaFolder = ActivityGlobalRepository::campaignActivityFolder(kAccount, kAlpha);
    const QString activityFolder = ActivityGlobalRepository::activityFolder(kAccount);
    ASSERT_TRUE(QDir(alphaFolder).exists());

    // An empty ID, a parent folder and a relative path are refused: the call returns false,
    // Alpha's folder stays and the handler isn't called, as the empty removedID shows after the
    // loop.
    for (const QString& unsafe : {QString(), QStringLiteral(".."), QStringLiteral("../../../../etc/passwd0")}) {
        EXPECT_FALSE(m_manager.deleteDataFromCampaignID(unsafe)) << unsafe.toStdString();
        EXPECT_TRUE(QDir(alphaFolder).exists());
    }
    EXPECT_TRUE(removedID.isEmpty());

    EXPECT_TRUE(m_manager.deleteDataFromCampaignID(kAlpha));
    EXPECT_FALSE(QDir(alphaFolder).exists());
    EXPECT_TRUE(QDir(ActivityGlobalRepository::campaignActivityFolder(kAccount, kBeta)).exists());
    EXPECT_TRUE(QDir(activityFolder).exists());
    EXPECT_FALSE(m_db->shortCampaignIDWithCampaignID(kAlpha));
    EXPECT_EQ(m_db->shortCampaignIDWithCampaignID(kBeta), 2);
    // Alpha had two of the four totals rows, the real and the test one, and both must go; Beta's
    // and Trial's stay.
    EXPECT_EQ(rowCount("StatCampaignsTotal"), 2);
    EXPECT_EQ(removedID, kAlpha);
    EXPECT_EQ(removedShortID, 1);

    // A campaign without a short number still has its folder removed and is reported.
    EXPECT_TRUE(m_manager.deleteDataFromCampaignID(QStringLiteral("UnknownUnknownUnknown0")));
    EXPECT_EQ(removedShortID, std::nullopt);
}
