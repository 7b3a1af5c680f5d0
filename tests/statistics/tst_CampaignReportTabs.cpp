// The recipients, content and technology figures of the campaign report and the
// per-address maps of its export, over one fixture campaign with a test send.
#include "ActivityFixtureWriter.h"
#include "LogCapture.h"
#include "StatisticsTestSupport.h"
#include "core/Strings.h"
#include "statistics/CampaignReportManager.h"
#include "storage/Enums.h"

#include <algorithm>

using namespace statisticstest;

namespace {

// The manager and the activity repositories must be given the same ID, or the manager would read a
// campaign without data.
const QString kCampaign = QStringLiteral("cmp1-aaaaaaaaaaaaaaaaaa");
using Entries = CampaignReportManager::LookupEntries;

// Shortens the expected sets of IDs and names; a set is used where the order of the values carries
// no meaning.
QSet<QString> texts(std::initializer_list<const char*> list)
{
    QSet<QString> set;
    for (const char* text : list)
        set.insert(QString::fromUtf8(text));
    return set;
}

class CampaignReportTabs : public ActivityGlobalFixture
{
protected:
    // The language is fixed first because labels and sorted lookups depend on it. The data is
    // written here but not loaded: a test does that itself, so it can still add rows beforehand.
    void SetUp() override
    {
        Strings::setLanguage(QStringLiteral("en"));
        m_manager.setAccountID(QStringLiteral("acc1"));
        m_manager.setCampaignID(kCampaign);
        writeFixture();
    }

    // Addresses 1 carol (real and test send), 2 alice (bounced), 3 bob (unsubscribed),
    // 4 dave (test send only). URLs: 0 and 2 plain links, 1 unsubscribe, 3 web copy,
    // 4 a link of the test send only.
    void writeFixture()
    {
        // The numbers deliberately do not follow the alphabet: carol is 1 and alice is 2, so a
        // list sorted by number would differ from one sorted by address.
        ASSERT_TRUE(m_db->insertEmailIDsBulk({{{"EmailID", 1}, {"Email", "carol@example.com"}},
                                              {{"EmailID", 2}, {"Email", "alice@example.com"}},
                                              {{"EmailID", 3}, {"Email", "bob@example.com"}},
                                              {{"EmailID", 4}, {"Email", "dave@example.com"}}}));
        // The VIP list is used only by carol's test row, so its name may appear only when tests
        // are included.
        ASSERT_TRUE(m_db->insertListIDsBulk({{{"ShortListID", 0}, {"ListID", "L-news"}, {"DisplayName", "Newsletter"}},
                                             {{"ShortListID", 1}, {"ListID", "L-vip"}, {"DisplayName", "VIP"}}}));
        // City packs three parts separated by #@#: city, region code and country name. "San
        // Francisco#@#ca#@#United States" is read back as a city, US and US_CA, while Atlantis
        // matches no country.
        ASSERT_TRUE(m_db->insertGeolocationIDsBulk({{{"ShortGeolocationID", 0},
                                                     {"Longitude", -122.4},
                                                     {"Latitude", 37.7},
                                                     {"City", "San Francisco#@#ca#@#United States"}},
                                                    {{"ShortGeolocationID", 1},
                                                     {"Longitude", 2.35},
                                                     {"Latitude", 48.85},
                                                     {"City", "Paris#@#A8#@#Atlantis"}}}));
        // The two special links have an empty DisplayName and so no category.
        ASSERT_TRUE(m_db->insertUrlIDsBulk({
            {{"UrlID", 0}, {"Url", "https://a.example"}, {"Kind", 3}, {"DisplayName", "Header"}},
            {{"UrlID", 1}, {"Url", "https://u.example"}, {"Kind", 19}, {"DisplayName", ""}},
            {{"UrlID", 2}, {"Url", "https://b.example"}, {"Kind", 3}, {"DisplayName", "Footer"}},
            {{"UrlID", 3}, {"Url", "https://w.example"}, {"Kind", 20}, {"DisplayName", ""}},
            {{"UrlID", 4}, {"Url", "https://t.example"}, {"Kind", 3}, {"DisplayName", "TestOnly"}},
        }));

        ActivityCampaignRepository activity(kCampaign, QStringLiteral("acc1"));
        // Carol has two rows with the same number, told apart by the test flag. The system and
        // software pair 1 and 2 occurs on her two rows and on dave's, so it counts 1 without tests
        // and 3 with them.
        ASSERT_TRUE(activity.insertOrReplaceEmails({
            emailRow({.emailID = 1,
                      .opens = 3,
                      .clicks = 2,
                      .desktop = true,
                      .shortListID = 0,
                      .shortGeolocationID = 0,
                      .operatingSystem = 1,
                      .softwareOrBrowser = 2}),
            emailRow({.emailID = 1,
                      .opens = 1,
                      .mobile = true,
                      .test = true,
                      .shortListID = 1,
                      .operatingSystem = 1,
                      .softwareOrBrowser = 2}),
            emailRow({.emailID = 2, .bounce = true, .shortListID = 0}),
            emailRow({.emailID = 3,
                      .opens = 1,
                      .clicks = 1,
                      .mobile = true,
                      .unsubscribe = true,
                      .shortGeolocationID = 1,
                      .operatingSystem = 3,
                      .softwareOrBrowser = 4}),
            emailRow({.emailID = 4, .opens = 1, .test = true, .operatingSystem = 1, .softwareOrBrowser = 2}),
        }));
        ASSERT_TRUE(activity.insertLinks({{{"UrlID", 0}, {"LinkID", "lnk-a"}},
                                          {{"UrlID", 1}, {"LinkID", "lnk-u"}},
                                          {{"UrlID", 2}, {"LinkID", "lnk-b"}},
                                          {{"UrlID", 3}, {"LinkID", "lnk-w"}},
                                          {{"UrlID", 4}, {"LinkID", "lnk-t"}}}));
        // The Test flag here decides whether a link belongs to the real content: link 4 appears
        // only when tests are included.
        ASSERT_TRUE(activity.insertUrlsBulk({{{"UrlID", 0}, {"Test", 0}},
                                             {{"UrlID", 1}, {"Test", 0}},
                                             {{"UrlID", 2}, {"Test", 0}},
                                             {{"UrlID", 3}, {"Test", 0}},
                                             {{"UrlID", 4}, {"Test", 1}}}));
        ASSERT_TRUE(activity.insertOrReplaceClicks({
            clickRow(0, 1, 2, 1, false), clickRow(2, 3, 1, 1, false), clickRow(4, 1, 1, 1, true),
            clickRow(99, 3, 1, 1, false), // no link and no global row: skipped
        }));
        // The first argument is the kind of event, 3 for a click and 0 for an open; then come the
        // address, the link and the time. Opens have no link, hence the null QVariant.
        ASSERT_TRUE(activity.insertEvents({
            eventRow(3, 1, 0, "2025-03-10 09:00:00.000Z"),
            eventRow(3, 1, 0, "2025-03-10 11:00:00.000Z"),
            eventRow(3, 1, 4, "2025-03-10 12:00:00.000Z", true), // test sends are not exported
            eventRow(0, 1, QVariant(), "2025-03-10 08:30:00.000Z"),
            eventRow(0, 1, QVariant(), "2025-03-10 10:00:00.000Z"),
        }));
    }

    // Reads the list again under the current switch setting and returns a copy, so a row fetched
    // earlier does not follow a later change of the switch.
    ReportRecipientTableViewEntity recipient(qint64 emailID)
    {
        for (const auto& row : m_manager.recipients()) {
            if (row.emailID == emailID)
                return row;
        }
        // ADD_FAILURE because an ASSERT cannot be used in a function that returns a value. The
        // test goes on with an empty row, so further failures after this one are consequences.
        ADD_FAILURE() << "no row for " << emailID;
        return {};
    }

    CampaignReportManager m_manager;
};

} // namespace

TEST_F(CampaignReportTabs, RecipientRowsWithAndWithoutTests)
{
    m_manager.loadRecipientScreenData();
    m_manager.couldLoadRecipientScreenData();

    // Keeps the row order, so the comparisons below also check the sorting by address.
    const auto emails = [](const QList<ReportRecipientTableViewEntity>& rows) {
        QStringList list;
        for (const auto& row : rows)
            list << row.email;
        return list;
    };
    EXPECT_EQ(emails(m_manager.recipients()),
              QStringList({"alice@example.com", "bob@example.com", "carol@example.com"}));

    // Carol's real send alone; a click of the test send still marks her row.
    ReportRecipientTableViewEntity carol = recipient(1);
    // Her test row is left out of the counts: one send, 3 opens and 2 clicks.
    EXPECT_EQ(carol.countSendEmail, 1);
    EXPECT_EQ(carol.openCount, 3);
    EXPECT_EQ(carol.clickCount, 2);
    EXPECT_EQ(carol.openDistinctCount, 1);
    EXPECT_EQ(carol.openDesktopCount, 1);
    EXPECT_EQ(carol.openDistinctDesktopCount, 1);
    EXPECT_EQ(carol.openMobileCount, 0);
    // Total clicks over total opens, 2 / 3. The distinct counts would give 100%, so the row works
    // differently here from the home screen's reactivity.
    EXPECT_EQ(carol.reactivityRate(), QStringLiteral("66.7%"));
    // Clicks over sends, 2 / 1, with no cap at 100%.
    EXPECT_EQ(carol.clickRate(), QStringLiteral("200%"));
    EXPECT_EQ(carol.listIDs, texts({"L-news"}));
    EXPECT_EQ(carol.campaignIDs, QSet<QString>{kCampaign});
    EXPECT_EQ(carol.campaignIDsOpen, QSet<QString>{kCampaign});
    // Link 4 comes from the click of the test send. It is part of the sets although the click
    // count above does not include it.
    EXPECT_EQ(carol.urlIDs, (QSet<qint64>{0, 4}));
    EXPECT_EQ(carol.linkIDs, texts({"lnk-a", "lnk-t"}));
    // One kind for two links, since both are plain.
    EXPECT_EQ(carol.linkKinds, QSet<qint64>{3});
    EXPECT_EQ(carol.linkCategories, texts({"Header", "TestOnly"}));
    EXPECT_EQ(carol.city, QStringLiteral("San Francisco"));
    EXPECT_EQ(carol.country, QStringLiteral("US"));
    // The stored region "ca" is put in upper case behind the country code.
    EXPECT_EQ(carol.state, QStringLiteral("US_CA"));
    // Both values are optional, so they have to be checked before they are dereferenced below.
    ASSERT_TRUE(carol.latitude && carol.longitude);
    EXPECT_DOUBLE_EQ(*carol.latitude, 37.7);
    EXPECT_DOUBLE_EQ(*carol.longitude, -122.4);

    // A place whose country is unknown has neither country nor region.
    const ReportRecipientTableViewEntity bob = recipient(3);
    EXPECT_EQ(bob.city, QStringLiteral("Paris"));
    EXPECT_TRUE(bob.country.isEmpty());
    EXPECT_TRUE(bob.state.isEmpty());
    EXPECT_EQ(bob.unsubscribeCampaignIDs, QSet<QString>{kCampaign});
    // Bob's other click is on URL 99, which has no link ID, so it adds nothing to the set.
    EXPECT_EQ(bob.linkIDs, texts({"lnk-b"}));
    EXPECT_EQ(recipient(2).bounceCampaignIDs, QSet<QString>{kCampaign});
    // Only lists that occur on the counted rows are offered: VIP is stored too but belongs to a
    // test row.
    EXPECT_EQ(m_manager.listDisplayNameForListID(), (QHash<QString, QString>{{"L-news", "Newsletter"}}));

    // The switch takes effect on data already loaded; there is no second load.
    m_manager.setIncludeTest(true);
    EXPECT_EQ(emails(m_manager.recipients()),
              QStringList({"alice@example.com", "bob@example.com", "carol@example.com", "dave@example.com"}));
    // Fetched again because `carol` is a copy made under the old setting.
    carol = recipient(1);
    EXPECT_EQ(carol.countSendEmail, 2);
    // The two rows are merged into one: 3 + 1 opens, one desktop and one mobile.
    EXPECT_EQ(carol.openCount, 4);
    EXPECT_EQ(carol.openDistinctCount, 2);
    EXPECT_EQ(carol.openMobileCount, 1);
    // The open rate uses distinct opens, 2 over 2 sends; the 4 total opens would give 200%.
    EXPECT_EQ(carol.openRate(), QStringLiteral("100%"));
    EXPECT_EQ(carol.clickDistinctRate(), QStringLiteral("50%"));
    // The clicks stay at 2 while the opens rise to 4, so the rate drops from 66.7%.
    EXPECT_EQ(carol.reactivityRate(), QStringLiteral("50%"));
    EXPECT_EQ(carol.listIDs, texts({"L-news", "L-vip"}));
    EXPECT_EQ(carol.state, QStringLiteral("US_CA")); // the test row has no place
    EXPECT_EQ(m_manager.listDisplayNameForListID(),
              (QHash<QString, QString>{{"L-news", "Newsletter"}, {"L-vip", "VIP"}}));
}

TEST_F(CampaignReportTabs, FilterLookupsAndTechnologies)
{
    m_manager.loadRecipientScreenData();
    // The technology figures are read after a load of the recipient data alone.
    m_manager.couldLoadTechnologyScreenData();

    const QString unsubscribe = Strings::text(QStringLiteral("ItemActivityKindEnum_UNSUBSCRIBEREAL"));
    const QString webCopy = Strings::text(QStringLiteral("ItemActivityKindEnum_WEBCOPY"));
    // The unsubscribe and web copy links are shown by their label instead of their URL. Link 4 is
    // missing because tests are off.
    EXPECT_EQ(m_manager.urlForUrlID(),
              (Entries{{1, unsubscribe}, {3, webCopy}, {0, "https://a.example"}, {2, "https://b.example"}}));
    // Links 1 and 3 have no category and are left out; the rest are ordered by name, so Footer
    // precedes Header.
    EXPECT_EQ(m_manager.urlCategoryForUrlID(), (Entries{{2, "Footer"}, {0, "Header"}}));
    // The keys here are kind numbers and not URL numbers, so the plain links share the single
    // entry 3.
    Entries kinds{
        {3, Enums::stringForUrlKind(3)}, {19, Enums::stringForUrlKind(19)}, {20, Enums::stringForUrlKind(20)}};
    // The labels come from the translated texts, so their order is worked out rather than written
    // down.
    std::sort(kinds.begin(), kinds.end(), [](const auto& a, const auto& b) { return a.text < b.text; });
    EXPECT_EQ(m_manager.urlKindForUrlID(), kinds);

    // Keyed by the pair as text, for example "1|2", so the order of the entries does not matter.
    const auto technologies = [this] {
        QMap<QString, qint64> counts;
        for (const auto& entry : m_manager.allTechnologies())
            counts.insert(QStringLiteral("%1|%2").arg(entry.operatingSystem).arg(entry.softwareOrBrowser), entry.count);
        return counts;
    };
    // Carol's real row and bob's. Alice bounced and has no technology, and no entry is made for
    // her.
    EXPECT_EQ(technologies(), (QMap<QString, qint64>{{"1|2", 1}, {"3|4", 1}}));

    m_manager.setIncludeTest(true);
    EXPECT_EQ(m_manager.urlForUrlID().size(), 5);
    EXPECT_EQ(m_manager.urlCategoryForUrlID(), (Entries{{2, "Footer"}, {0, "Header"}, {4, "TestOnly"}}));
    // Unchanged with tests, because link 4 is another plain link of kind 3.
    EXPECT_EQ(m_manager.urlKindForUrlID(), kinds);
    EXPECT_EQ(technologies(), (QMap<QString, qint64>{{"1|2", 3}, {"3|4", 1}}));
}

TEST_F(CampaignReportTabs, ContentLinkAndKindRowsWithTotals)
{
    m_manager.loadContentScreenData();
    m_manager.couldLoadContentScreenData();

    auto links = m_manager.urlDataDictionary();
    // Taken from the links of the campaign and not from the clicks: 1 and 3 are present though
    // nobody clicked them, and the clicked URL 99 is not.
    EXPECT_EQ(QSet<qint64>(links.keyBegin(), links.keyEnd()), (QSet<qint64>{0, 1, 2, 3}));
    EXPECT_EQ(links[0].click, 2);
    EXPECT_EQ(links[0].clickDistinct, 1);
    EXPECT_EQ(links[0].url, QStringLiteral("https://a.example"));
    EXPECT_EQ(links[0].category, QStringLiteral("Header"));
    EXPECT_EQ(links[0].campaigns, QSet<QString>{kCampaign});
    // A link without clicks has an empty optional, which differs from a count of 0.
    EXPECT_FALSE(links[1].click.has_value()); // nobody clicked it
    EXPECT_TRUE(links[3].category.isEmpty());
    auto kinds = m_manager.kindUrlDataDictionary();
    EXPECT_EQ(QSet<qint64>(kinds.keyBegin(), kinds.keyEnd()), (QSet<qint64>{3, 19, 20}));
    // Links 0 and 2 together, 2 + 1 clicks from two click rows. URL 99 has no known kind and is
    // not added anywhere.
    EXPECT_EQ(kinds[3].click, 3);
    EXPECT_EQ(kinds[3].clickDistinct, 2);
    // A kind row stands for several links, so it names none of them.
    EXPECT_FALSE(kinds[3].urlID.has_value());
    EXPECT_EQ(m_manager.contentClickUrl(), 3);
    EXPECT_EQ(m_manager.contentClickDistinctUrl(), 2);

    m_manager.setIncludeTest(true);
    // Copied again, since the earlier maps were taken without tests. Link 4 adds one click and one
    // distinct click to its kind and to the totals.
    links = m_manager.urlDataDictionary();
    EXPECT_EQ(links.size(), 5);
    EXPECT_EQ(links[4].click, 1);
    kinds = m_manager.kindUrlDataDictionary();
    EXPECT_EQ(kinds[3].click, 4);
    EXPECT_EQ(kinds[3].clickDistinct, 3);
    EXPECT_EQ(m_manager.contentClickUrl(), 4);
    EXPECT_EQ(m_manager.contentClickDistinctUrl(), 3);
}

TEST_F(CampaignReportTabs, PerAddressClickAndOpenMaps)
{
    // No load comes first: these maps are read on demand. The key is URL, then address. URL 99 is
    // included because the counts need no known link, while the test click "4|1" is absent.
    EXPECT_EQ(m_manager.clicksCount(), (QHash<QString, qint64>{{"0|1", 2}, {"2|3", 1}, {"99|3", 1}}));
    // Dates come from the events and not from the click rows, so only the pair that has events
    // appears.
    EXPECT_EQ(m_manager.clicksFirstDate(), (QHash<QString, QDateTime>{{"0|1", utc(2025, 3, 10, 9)}}));
    EXPECT_EQ(m_manager.clicksLastDate(), (QHash<QString, QDateTime>{{"0|1", utc(2025, 3, 10, 11)}}));
    // Newest first. The test click at 12:00 is not among them.
    EXPECT_EQ(m_manager.clicksAllDates(),
              (QHash<QString, QList<QDateTime>>{{"0|1", {utc(2025, 3, 10, 11), utc(2025, 3, 10, 9)}}}));
    // The earliest of the two opens, 08:30 rather than 10:00, keyed by the address number alone.
    EXPECT_EQ(m_manager.opensDate(), (QHash<qint64, QDateTime>{{1, utc(2025, 3, 10, 8, 30)}}));
}

// A link the campaign no longer knows is warned once, whatever the number of its clicks.
TEST_F(CampaignReportTabs, AnUnknownLinkIsWarnedOncePerLoad)
{
    ActivityCampaignRepository activity(kCampaign, QStringLiteral("acc1"));
    // Together with the fixture's click by address 3, URL 99 now has three rows.
    ASSERT_TRUE(activity.insertOrReplaceClicks({clickRow(99, 1, 1, 1, false), clickRow(99, 2, 1, 1, false)}));

    // Has to exist before the load, as it can capture only what is logged during its lifetime.
    LogCapture log;
    m_manager.loadRecipientScreenData();

    const QStringList unknown = log.messages(QVLog::Warn).filter(QStringLiteral("Unknown"));
    ASSERT_EQ(unknown.size(), 1) << unknown.join(u'\n').toStdString();
    // The one message carries the number of rows, so nothing is lost by not repeating it.
    EXPECT_TRUE(unknown.first().contains(QStringLiteral("linkIDforUrlID : 99 (3 rows)")))
        << unknown.first().toStdString();
}

TEST_F(CampaignReportTabs, CountryAndRegionLookups)
{
    // The names are keyed in lower case, so a lookup has to lower its text first.
    EXPECT_EQ(CampaignReportManager::countryCodesByCountryName().value("united states"), QStringLiteral("US"));
    const auto states = CampaignReportManager::stateCodesByStateName();
    EXPECT_EQ(states.value("california"), QStringLiteral("US_CA"));
    // The table also holds an entry for all regions, under its translated label in lower case,
    // with a marker in place of a region code.
    EXPECT_EQ(states.value(Strings::text(QStringLiteral("UcStatAllRecipients_FilterAllTheCountry")).toLower()),
              QStringLiteral("__ALL_REGION"));
}

TEST(ReportRows, RateTextsRoundToOneDecimalAsEveryScreen)
{
    // Whole numbers drop the decimal, 8 / 1785 is 0.448% and rounds to 0.4%, and a zero
    // denominator gives 0%. A share that is not zero but would round to nothing is shown as less
    // than 0.1%, with a no-break space, so it is not mistaken for none.
    const struct
    {
        qint64 count, denominator;
        const char* text;
    } cases[] = {{1, 2, "50%"},     {3, 2, "150%"}, {1, 3, "33.3%"}, {2, 3, "66.7%"},
                 {8, 1785, "0.4%"}, {3, 0, "0%"},   {0, 5, "0%"},    {1, 100000, "<\u00a00.1%"}};
    for (const auto& c : cases) {
        EXPECT_EQ(ReportRates::percentText(c.count, c.denominator), QString::fromUtf8(c.text))
            << c.count << "/" << c.denominator;
    }
    // Only three counters are set. openCount stays 0, so the 50% must come from the distinct
    // opens, 1 over 2 sends, and the reactivity has a zero denominator.
    ReportRecipientTableViewEntity row;
    row.countSendEmail = 2;
    row.openDistinctCount = 1;
    row.clickCount = 3;
    EXPECT_EQ(row.openRate(), QStringLiteral("50%"));
    EXPECT_EQ(row.clickRate(), QStringLiteral("150%"));
    EXPECT_EQ(row.reactivityRate(), QStringLiteral("0%")); // clicks without a recorded open
}
