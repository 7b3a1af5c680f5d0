// The home figures of the campaign report over a fixture activity: every figure in the
// four switch combinations against hand-computed values, and the time-frame slots,
// whatever the process's time zone (these suites also run under Pacific/Auckland and
// America/New_York).
#include "ActivityFixtureWriter.h"
#include "StatisticsTestSupport.h"
#include "statistics/CampaignReportManager.h"

using namespace statisticstest;

namespace {

const QString kCampaign = QStringLiteral("cmp1-aaaaaaaaaaaaaaaaaa");
// The earliest hour with activity in the fixture. Hour slots are counted from here: slot 0 is
// 08:00 and slot 15 is 23:00 of the same day.
const QDateTime kFirst = utc(2025, 3, 10, 8);

using Slot = CampaignReportManager::TimeFrameSlot;

class CampaignReportHome : public ActivityGlobalFixture
{
protected:
    // Only selects the account and the campaign. The data is left to writeFixture(), which a test
    // calls itself, so the empty campaign can be tested with the same class.
    void SetUp() override
    {
        m_manager.setAccountID(QStringLiteral("acc1"));
        m_manager.setCampaignID(kCampaign);
    }

    // Campaign 1 sent to 100 recipients and 5 testers, with URLs 0 (click), 1
    // (Facebook) and 2 (Twitter).
    void writeFixture()
    {
        ASSERT_TRUE(m_db->insertCampaignIDsBulk(
            {{{"ShortCampaignID", 1}, {"CampaignID", kCampaign}, {"DisplayName", "Spring"}}}));
        // The counters are 0 on purpose: from these rows only the recipients and the sent date
        // show up in the figures, so a report that took its opens from here would fail.
        const auto totals = [](qint64 recipients, bool test) {
            return QVariantMap{{"ShortCampaignID", 1},         {"RecipientCount", recipients},
                               {"SentDate", utc(2025, 3, 10)}, {"OpenCount", 0},
                               {"OpenDistinctCount", 0},       {"ClickCount", 0},
                               {"ClickDistinctCount", 0},      {"BounceCount", 0},
                               {"UnsubscribeCount", 0},        {"AbuseCount", 0},
                               {"Test", test ? 1 : 0}};
        };
        // These give the send count, 100 without tests and 105 with them. The recipient figure
        // comes from the address rows below and is much smaller.
        ASSERT_TRUE(m_db->insertOrReplaceStatCampaignsTotalBulk({totals(100, false), totals(5, true)}));
        ASSERT_TRUE(
            m_db->insertUrlIDsBulk({{{"UrlID", 0}, {"Url", "https://a.example"}, {"Kind", 3}, {"DisplayName", "A"}},
                                    {{"UrlID", 1}, {"Url", ""}, {"Kind", 6}, {"DisplayName", ""}},
                                    {{"UrlID", 2}, {"Url", ""}, {"Kind", 7}, {"DisplayName", ""}}}));

        ActivityCampaignRepository activity(kCampaign, QStringLiteral("acc1"));
        // Real opens are 3 + 1 + 2 = 6 from 3 addresses, and the test row adds 2, giving 8 and 4.
        // Address 1 has a real and a test row and counts twice with tests, so the recipients go
        // from 4 to 6.
        ASSERT_TRUE(activity.insertOrReplaceEmails({
            emailRow({.emailID = 1, .opens = 3, .clicks = 2, .desktop = true}),
            emailRow({.emailID = 2, .opens = 1, .mobile = true}),
            emailRow({.emailID = 3, .bounce = true}),
            emailRow({.emailID = 4, .opens = 2, .clicks = 1, .abuse = true, .mobile = true}),
            emailRow({.emailID = 1, .opens = 2, .clicks = 1, .desktop = true, .test = true}),
            emailRow({.emailID = 5, .bounce = true, .test = true}),
        }));
        // Complaints and unsubscriptions are summed from these hours: unsubscriptions 1 + 1 and
        // one complaint make 3. Only two of them carry a distinct count, so the distinct figure is
        // 2, and the test row adds 1 to both.
        ASSERT_TRUE(activity.insertOrReplaceTimeframesBulk({
            hourRow({.hour = kFirst,
                     .open = 4,
                     .openDistinct = 3,
                     .click = 2,
                     .clickDistinct = 2,
                     .unsubscribe = 1,
                     .unsubscribeDistinct = 1,
                     .bounce = 1}),
            hourRow({.hour = kFirst,
                     .open = 2,
                     .openDistinct = 1,
                     .click = 1,
                     .clickDistinct = 1,
                     .unsubscribe = 1,
                     .unsubscribeDistinct = 1,
                     .bounce = 1,
                     .test = true}),
            hourRow({.hour = utc(2025, 3, 10, 23),
                     .open = 1,
                     .click = 1,
                     .abuse = 1,
                     .abuseDistinct = 1,
                     .unsubscribe = 1}),
            hourRow({.hour = utc(2025, 3, 11, 2), .open = 2, .openDistinct = 2}),
            hourRow({.hour = utc(2025, 3, 13, 7), .open = 1, .openDistinct = 1}), // hour slot 71
            hourRow({.hour = utc(2025, 3, 13, 8), .open = 1, .openDistinct = 1}), // 72 h: no hour slot
            hourRow({.hour = utc(2025, 3, 17, 8), .open = 1, .openDistinct = 1}), // 7 days: no day slot
            hourRow({.hour = utc(2025, 3, 19, 10), .open = 1, .openDistinct = 1}), // 9 days: left out
        }));
        // The arguments are URL, address, clicks, distinct clicks and test. URL 1 gets 2 + 1 = 3
        // real clicks from 2 addresses, and its test row brings that to 6 and 3.
        ASSERT_TRUE(activity.insertOrReplaceClicks({
            clickRow(0, 1, 2, 1, false), clickRow(1, 1, 2, 1, false), clickRow(1, 4, 1, 1, false),
            clickRow(1, 1, 3, 1, true), clickRow(2, 2, 1, 1, true),
            clickRow(99, 2, 5, 1, false), // a URL of no known kind
        }));
        // The first argument selects the reading depth, followed by count, distinct count and
        // test. Depth 1 has no test row, so its figures stay 4 and 2 with tests on; depth 2 has
        // nothing else and is 0 without them.
        ASSERT_TRUE(
            activity.insertOrReplaceOpenDurationsBulk({durationRow(0, 3, 2, false), durationRow(0, 1, 1, true),
                                                       durationRow(1, 4, 2, false), durationRow(2, 1, 1, true)}));
    }

    // Reads under each switch combination: plain, distinct, with test, distinct with test.
    template <typename Read> auto inEachVariant(Read read)
    {
        // The element type follows from what `read` returns, so one helper serves counts, rates
        // and whole slot tables.
        std::array<decltype(read()), 4> values;
        // Variants 2 and 3 include tests, and the odd ones are distinct. The manager is left with
        // both switches on afterwards, so a figure read later without this helper is the distinct
        // one with tests.
        for (int v = 0; v < 4; ++v) {
            m_manager.setIncludeTest(v >= 2);
            m_manager.setDistinct(v % 2 == 1);
            values[size_t(v)] = read();
        }
        return values;
    }

    // Destroyed and rebuilt with the fixture object of each test, so no switch setting passes from
    // one test to the next.
    CampaignReportManager m_manager;
};

} // namespace

TEST_F(CampaignReportHome, EveryFigureInTheFourSwitchCombinations)
{
    writeFixture();
    // The figures are loaded once; the switches are changed afterwards without another load.
    m_manager.loadHomeScreenData();
    m_manager.couldLoadHomeScreenData();
    using M = CampaignReportManager;
    const struct
    {
        const char* name;
        // A pointer to the getter, so one loop can run through the table with the same manager.
        qint64 (M::*read)() const;
        // In the order of inEachVariant: plain, distinct, with test, distinct with test.
        std::array<qint64, 4> expected;
    } counts[] = {
        {"opens", &M::openCount, {6, 3, 8, 4}},
        {"clicks", &M::clickCount, {3, 2, 4, 3}},
        {"bounces", &M::bounceCount, {1, 1, 2, 2}},
        {"recipients", &M::recipientCount, {4, 4, 6, 6}},
        {"desktop", &M::desktopCount, {1, 1, 2, 2}},
        {"mobile", &M::mobileCount, {2, 2, 2, 2}},
        {"sends", &M::sendCount, {100, 100, 105, 105}},
        {"overview", &M::overViewCount, {3, 2, 4, 3}},
        {"read", &M::readCount, {4, 2, 4, 2}},
        {"advanced read", &M::advancedReadCount, {0, 0, 1, 1}},
        {"facebook", &M::facebookCount, {3, 2, 6, 3}},
        {"twitter", &M::twitterCount, {0, 0, 1, 1}},
        {"google plus", &M::googlePlusCount, {0, 0, 0, 0}},
        {"complaints and unsubscriptions", &M::abuseAndUnsubscribeCount, {3, 2, 4, 3}},
    };
    for (const auto& c : counts) {
        // Adds the figure's name to a failure message, since the loop makes the line number the
        // same for every row.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(inEachVariant([&] { return (m_manager.*c.read)(); }), c.expected);
    }
    const struct
    {
        const char* name;
        float (M::*read)() const;
        // The denominator is the number of address rows, 4 or 6, not the 100 sends: 6 opens over 4
        // give 150%, so a rate may exceed 100. Reactivity divides distinct clicks by distinct
        // opens in the four variants, 2 / 3 and then 3 / 4, which is why its plain and distinct
        // values agree.
        std::array<float, 4> expected;
    } rates[] = {
        {"open rate", &M::openRate, {150.0f, 75.0f, 800.0f / 6, 400.0f / 6}},
        {"click rate", &M::clickRate, {75.0f, 50.0f, 400.0f / 6, 50.0f}},
        {"bounce rate", &M::bounceRate, {25.0f, 25.0f, 200.0f / 6, 200.0f / 6}},
        {"complaint and unsubscription rate", &M::abuseAndUnsubscribeRate, {75.0f, 50.0f, 400.0f / 6, 50.0f}},
        {"reactivity", &M::reactivityRate, {200.0f / 3, 200.0f / 3, 75.0f, 75.0f}},
    };
    for (const auto& r : rates) {
        SCOPED_TRACE(r.name);
        const auto values = inEachVariant([&] { return (m_manager.*r.read)(); });
        // Compared one by one because floats need the tolerance of EXPECT_FLOAT_EQ; comparing the
        // arrays would demand exact equality.
        for (size_t v = 0; v < 4; ++v)
            EXPECT_FLOAT_EQ(values[v], r.expected[v]) << "variant " << v;
    }
    // Midnight, from the totals row, and not the 08:00 of the first activity.
    EXPECT_EQ(m_manager.sentDate(), utc(2025, 3, 10));
    EXPECT_EQ(m_manager.displayName(), QStringLiteral("Spring"));
}

TEST_F(CampaignReportHome, SlotsStartAtTheFirstActivityInUtc)
{
    writeFixture();
    m_manager.loadHomeScreenData();
    EXPECT_EQ(m_manager.firstDateEvent(), kFirst);
    const auto hours = inEachVariant([&] { return m_manager.hoursTimeFrameData(); });
    const auto days = inEachVariant([&] { return m_manager.daysTimeFrameData(); });
    for (size_t v = 0; v < 4; ++v) {
        // A fatal check, because the lookups below index the tables by fixed slot numbers.
        ASSERT_EQ(hours[v].size(), 72);
        ASSERT_EQ(days[v].size(), 7);
    }
    // Slots with activity: series opens, clicks, bounces, unsubscriptions, complaints.
    const struct
    {
        // Hours since the first activity: 11 March 02:00 is 9 hours after 23:00 and lands in 18,
        // and 13 March 07:00 is 3 days less one hour, 71.
        int slot;
        // In slot 15 the distinct variants keep only the complaint, because that hour was stored
        // without distinct opens, clicks or unsubscriptions.
        std::array<Slot, 4> expected;
    } hourSlots[] = {
        {0, {Slot{4, 2, 1, 1, 0}, Slot{3, 2, 1, 1, 0}, Slot{6, 3, 2, 2, 0}, Slot{4, 3, 2, 2, 0}}},
        {15, {Slot{1, 1, 0, 1, 1}, Slot{0, 0, 0, 0, 1}, Slot{1, 1, 0, 1, 1}, Slot{0, 0, 0, 0, 1}}},
        {18, {Slot{2, 0, 0, 0, 0}, Slot{2, 0, 0, 0, 0}, Slot{2, 0, 0, 0, 0}, Slot{2, 0, 0, 0, 0}}},
        {71, {Slot{1, 0, 0, 0, 0}, Slot{1, 0, 0, 0, 0}, Slot{1, 0, 0, 0, 0}, Slot{1, 0, 0, 0, 0}}},
    };
    const struct
    {
        // Days are UTC calendar days from the date of the first activity, not spans of 24 hours.
        // 11 March 02:00 is only 18 hours after the start and yet belongs to day 1. Day 3 adds up
        // 07:00 and 08:00 of 13 March, including the hour that is past the last hour slot.
        int slot;
        // Day 0 is the sum of 08:00 and 23:00: opens 4 + 1 = 5, clicks 2 + 1 = 3, unsubscriptions
        // 1 + 1 = 2.
        std::array<Slot, 4> expected;
    } daySlots[] = {
        {0, {Slot{5, 3, 1, 2, 1}, Slot{3, 2, 1, 1, 1}, Slot{7, 4, 2, 3, 1}, Slot{4, 3, 2, 2, 1}}},
        {1, {Slot{2, 0, 0, 0, 0}, Slot{2, 0, 0, 0, 0}, Slot{2, 0, 0, 0, 0}, Slot{2, 0, 0, 0, 0}}},
        {3, {Slot{2, 0, 0, 0, 0}, Slot{2, 0, 0, 0, 0}, Slot{2, 0, 0, 0, 0}, Slot{2, 0, 0, 0, 0}}},
    };
    // `expected` is generic because the hour and day tables are arrays of two different unnamed
    // types.
    const auto check = [](const std::array<CampaignReportManager::TimeFrameSlots, 4>& tables, const auto& expected,
                          const char* which) {
        // Remembers the slots that were listed, so that the others can be required to be zero.
        // Without that second pass, activity counted in a wrong extra slot would go unnoticed.
        QSet<int> active;
        for (const auto& e : expected) {
            active.insert(e.slot);
            for (size_t v = 0; v < 4; ++v)
                EXPECT_EQ(tables[v].at(e.slot), e.expected[v]) << which << " slot " << e.slot << " variant " << v;
        }
        for (size_t v = 0; v < 4; ++v) {
            for (int i = 0; i < tables[v].size(); ++i) {
                if (!active.contains(i)) {
                    EXPECT_EQ(tables[v].at(i), Slot{}) << which << " slot " << i << " variant " << v;
                }
            }
        }
    };
    check(hours, hourSlots, "hour");
    check(days, daySlots, "day");
}

TEST_F(CampaignReportHome, AnEmptyCampaignHasZeroFiguresAndZeroSlots)
{
    // Taken before the load because a campaign without activity uses the current time as its first
    // date.
    const QDateTime before = QDateTime::currentDateTimeUtc();
    m_manager.loadHomeScreenData();
    const QDateTime first = m_manager.firstDateEvent();
    // One second of slack allows for a start time cut to whole seconds.
    EXPECT_GE(first, before.addSecs(-1));
    EXPECT_LE(first, QDateTime::currentDateTimeUtc());
    const auto hours = inEachVariant([&] { return m_manager.hoursTimeFrameData(); });
    const auto days = inEachVariant([&] { return m_manager.daysTimeFrameData(); });
    for (size_t v = 0; v < 4; ++v) {
        // The tables keep their full length of 72 and 7 even with nothing to show, so a chart can
        // rely on the size.
        EXPECT_EQ(hours[v], CampaignReportManager::TimeFrameSlots(72, Slot{}));
        EXPECT_EQ(days[v], CampaignReportManager::TimeFrameSlots(7, Slot{}));
    }
    EXPECT_EQ(inEachVariant([&] { return m_manager.openCount(); }), (std::array<qint64, 4>{}));
    // The recipients are 0 here as well, so this also shows that a zero denominator gives 0 and
    // not NaN, which would compare unequal.
    EXPECT_EQ(inEachVariant([&] { return m_manager.openRate(); }), (std::array<float, 4>{}));
    EXPECT_EQ(inEachVariant([&] { return m_manager.reactivityRate(); }), (std::array<float, 4>{}));
    // Read with tests included, as the helper left it, and still 0 because the campaign has no
    // totals row.
    EXPECT_EQ(m_manager.sendCount(), 0);
}
