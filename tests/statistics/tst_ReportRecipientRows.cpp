// The recipients' rows merged from activity rows, and the shared sets they gather their
// values in.
#include "statistics/ReportActivityTables.h"
#include "statistics/ReportRecipientsLoad.h"
#include "statistics/ReportRows.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

namespace {

using Row = ReportRecipientTableViewEntity;

// Makes a row with just the fields the merge tests vary; the rest keep their defaults. List and
// place are optional, so that "none given" differs from a number the tables don't know.
ReportActivityRow activity(qint64 emailID, bool test, qint64 opens = 0, std::optional<qint64> list = {},
                           std::optional<qint64> place = {})
{
    ReportActivityRow row;
    row.emailID = emailID;
    row.test = test;
    row.openCount = opens;
    row.shortListID = list;
    row.shortGeolocationID = place;
    return row;
}

class ReportRecipientsLoadTest : public ::testing::Test
{
protected:
    ReportRecipientsLoadTest()
    {
        m_tables.urls.insert(7, {3, QStringLiteral("Shop"), QStringLiteral("https://shop.example")});
        // Link 8 has a kind but a null name, which addClick reports as an unknown category.
        m_tables.urls.insert(8, {3, QVariant(), QStringLiteral("https://nameless.example")});
        m_tables.lists.insert(1, {QStringLiteral("L-news"), QStringLiteral("News")});
        m_tables.lists.insert(2, {QStringLiteral("L-vip"), QStringLiteral("VIP")});
        m_tables.places.insert(5, {1.0, 2.0, QStringLiteral("Lyon"), QStringLiteral("FR"), QStringLiteral("FR_ARA")});
        m_tables.places.insert(6, {3.0, 4.0, QStringLiteral("Nice"), QStringLiteral("FR"), QStringLiteral("FR_PAC")});
    }

    // Addresses 1..9 are known as "a<id>@example.com"; others are unknown.
    ReportRecipientsLoad::Result finish(ReportRecipientsLoad& load) const
    {
        return load.finish([](const QList<qint64>& ids, const std::function<void(qint64, QString)>& found) {
            for (const qint64 id : ids) {
                if (id >= 1 && id <= 9)
                    found(id, id == 9 ? QStringLiteral("a5@example.com") : QStringLiteral("a%1@example.com").arg(id));
            }
        });
    }

    static QList<qint64> ids(const QList<Row>& rows)
    {
        QList<qint64> ids;
        for (const Row& row : rows)
            ids.append(row.emailID);
        return ids;
    }

    // The load is built on these tables, so a test that changes them does so before it creates its
    // load.
    ReportActivityTables m_tables;
};

TEST_F(ReportRecipientsLoadTest, RowsAreMergedPerAddressAndOrderedByItsTextInBothVariants)
{
    // beginCampaign sets the campaign that the rows after it belong to, and finish then resolves
    // the addresses and gives both variants: recipients[1] with test rows and recipients[0]
    // without.
    ReportRecipientsLoad load(m_tables);
    load.beginCampaign(QStringLiteral("C1"));
    load.addRow(activity(3, false, 2, 1, 5));
    load.addRow(activity(9, false)); // the same text as 5: the identifiers decide
    load.addRow(activity(5, false));
    load.addRow(activity(4, true, 1, 2)); // testers only
    load.addRow(activity(42, false)); // unknown to the global database
    load.addRow(activity(2, true, 0, 2, 6)); // a tester who also got a real send
    load.beginCampaign(QStringLiteral("C2"));
    load.addRow(activity(3, false, 0, 2, 6));
    load.addRow(activity(2, false, 3, 1));
    load.addRow(activity(5, false, 0, 99, 99)); // an unknown list and place
    const ReportRecipientsLoad::Result result = finish(load);

    // The unknown address 42 has an empty text and so comes first. Addresses 5 and 9 have equal
    // texts and stand in the order of their identifiers.
    EXPECT_EQ(ids(result.recipients[1]), (QList<qint64>{42, 2, 3, 4, 5, 9}));
    // Address 4 has nothing but a test row, so the test-free list doesn't hold it at all, not even
    // as a row of zeros.
    EXPECT_EQ(ids(result.recipients[0]), (QList<qint64>{42, 2, 3, 5, 9}));
    EXPECT_TRUE(result.recipients[1].first().email.isEmpty());

    // Address 3 was sent to twice, opened in C1 only, and had place 5 and then place 6. That gives
    // 2 sends, 2 opens, 1 distinct open and the city of place 6.
    const Row& ann = result.recipients[1].at(2);
    EXPECT_EQ(ann.email, QStringLiteral("a3@example.com"));
    EXPECT_EQ(ann.countSendEmail, 2);
    EXPECT_EQ(ann.openCount, 2);
    EXPECT_EQ(ann.openDistinctCount, 1);
    EXPECT_EQ(ann.campaignIDs, (QSet<QString>{"C1", "C2"}));
    EXPECT_EQ(ann.campaignIDsOpen, QSet<QString>{"C1"});
    EXPECT_EQ(ann.listIDs, (QSet<QString>{"L-news", "L-vip"}));
    EXPECT_EQ(ann.city, QStringLiteral("Nice")) << "the last known place is kept";
    EXPECT_EQ(result.recipients[0].at(2).city, QStringLiteral("Nice"));

    // The tester with a real send: its test-free row counts the real send only.
    const Row& withTest = result.recipients[1].at(1);
    const Row& testFree = result.recipients[0].at(1);
    EXPECT_EQ(withTest.countSendEmail, 2);
    EXPECT_EQ(withTest.openCount, 3);
    EXPECT_EQ(withTest.listIDs, (QSet<QString>{"L-news", "L-vip"}));
    // The place comes from the test row in C1. The real row in C2 gives none, and a missing place
    // must not wipe out the one known before.
    EXPECT_EQ(withTest.city, QStringLiteral("Nice"));
    EXPECT_EQ(testFree.countSendEmail, 1);
    EXPECT_EQ(testFree.email, QStringLiteral("a2@example.com"));
    EXPECT_EQ(testFree.campaignIDs, QSet<QString>{"C2"});
    EXPECT_EQ(testFree.listIDs, QSet<QString>{"L-news"});
    // The test row alone knew the place, so it must not leak into the test-free row.
    EXPECT_TRUE(testFree.city.isEmpty());
    EXPECT_FALSE(testFree.latitude);

    const Row& unknownPlace = result.recipients[1].at(4);
    // Short numbers 99 are in neither table: the row still counts as a send, but adds no list and
    // no place.
    EXPECT_EQ(unknownPlace.listIDs.size(), 0);
    EXPECT_TRUE(unknownPlace.city.isEmpty());

    EXPECT_EQ(result.listNames[1], (QHash<QString, QString>{{"L-news", "News"}, {"L-vip", "VIP"}}));
    // L-vip is named by real rows too (address 3 in C2).
    EXPECT_EQ(result.listNames[0], (QHash<QString, QString>{{"L-news", "News"}, {"L-vip", "VIP"}}));
}

TEST_F(ReportRecipientsLoadTest, AddressesAreOrderedByTheirWholeTextCodeUnitByCodeUnit)
{
    // In the order expected; the identifiers run the other way.
    const QString texts[] = {
        QStringLiteral("Zed@example.com"),
        QStringLiteral("ab"),
        QStringLiteral("ab@x"),
        QStringLiteral("abcdefghij"),
        QStringLiteral("abcdefghij@a.example"),
        QStringLiteral("abcdefghij@b.example"),
        QStringLiteral("abcdefghijk@example.com"),
        QStringLiteral("abcdefghijkl@example.com"),
        QStringLiteral("abcdefghijkl@example.com"), // the same text: the identifiers decide
        QString(QChar(0xE9)) + QStringLiteral("@example.com"),
        QString(QChar(0x4E2D)) + QStringLiteral("@example.com"),
        QString::fromUcs4(U"\U0001F600@example.com"), // a surrogate pair sorts by its code units
        QString(QChar(0xFF41)) + QStringLiteral("@example.com"),
    };
    const qint64 count = qint64(std::size(texts));
    ReportRecipientsLoad load(m_tables);
    load.beginCampaign(QStringLiteral("C1"));
    for (qint64 id = 1; id <= count; ++id)
        load.addRow(activity(id, false));
    const ReportRecipientsLoad::Result result =
        load.finish([&](const QList<qint64>& ids, const std::function<void(qint64, QString)>& found) {
            // Identifier 13 gets the first text and identifier 1 the last, as there are 13 texts.
            for (const qint64 id : ids)
                found(id, texts[size_t(count - id)]);
        });

    QList<qint64> expected;
    for (qint64 id = count; id >= 1; --id)
        expected.append(id);
    // Positions 7 and 8 hold the equal texts, with identifiers 6 and 5. Among equals the smaller
    // one comes first, so this pair runs the other way from the rest.
    std::swap(expected[7], expected[8]);
    EXPECT_EQ(ids(result.recipients[1]), expected);
}

TEST_F(ReportRecipientsLoadTest, AClickMarksOnlyRowsThatExistByItsCampaign)
{
    ReportRecipientsLoad load(m_tables);
    load.beginCampaign(QStringLiteral("C1"));
    load.addRow(activity(1, false));
    load.addRow(activity(2, true));
    // The links are those of the current campaign and have to be set before its clicks. Link 8 is
    // among them, but link 9 isn't.
    load.setLinks({{7, QStringLiteral("lnk-7")}, {8, QStringLiteral("lnk-8")}});
    EXPECT_EQ(load.addClick(7, 1), ReportClickProblem::None);
    EXPECT_EQ(load.addClick(7, 2), ReportClickProblem::None); // a tester: the row with test only
    // Address 3 gets its row in C2, after this click. The click isn't an error, yet it isn't
    // remembered for the later row either.
    EXPECT_EQ(load.addClick(7, 3), ReportClickProblem::None); // no row yet: nothing marked
    EXPECT_EQ(load.addClick(8, 1), ReportClickProblem::UnknownCategory);
    // The three problems differ in what is missing: here the campaign has no link 9; in C2 it has
    // one, but the table of URLs doesn't know it, so its kind is unknown.
    EXPECT_EQ(load.addClick(9, 1), ReportClickProblem::UnknownLink);
    load.beginCampaign(QStringLiteral("C2"));
    load.addRow(activity(3, false));
    load.addRow(activity(2, false));
    load.setLinks({{9, QStringLiteral("lnk-9")}});
    EXPECT_EQ(load.addClick(9, 1), ReportClickProblem::UnknownKind);
    const ReportRecipientsLoad::Result result = finish(load);

    ASSERT_EQ(ids(result.recipients[1]), (QList<qint64>{1, 2, 3}));
    ASSERT_EQ(ids(result.recipients[0]), (QList<qint64>{1, 2, 3}));
    // Both variants start with the real address 1, marked by its click, and end with address 3,
    // which has no mark.
    for (const auto& rows : result.recipients) {
        EXPECT_EQ(rows.at(0).urlIDs, QSet<qint64>{7});
        EXPECT_EQ(rows.at(0).linkIDs, QSet<QString>{"lnk-7"});
        EXPECT_EQ(rows.at(0).linkKinds, QSet<qint64>{3});
        EXPECT_EQ(rows.at(0).linkCategories, QSet<QString>{"Shop"});
        EXPECT_TRUE(rows.at(2).urlIDs.isEmpty());
    }
    EXPECT_EQ(result.recipients[1].at(1).urlIDs, QSet<qint64>{7});
    EXPECT_TRUE(result.recipients[0].at(1).urlIDs.isEmpty()) << "the tester's real row came after the click";
    // Equal values wouldn't prove sharing, so the identity of the sets is compared.
    EXPECT_EQ(result.recipients[1].at(1).urlIDs.identity(), result.recipients[1].at(0).urlIDs.identity())
        << "rows with the same links share one set";
}

TEST_F(ReportRecipientsLoadTest, ManyRowsAndScatteredAddressesAreAllCounted)
{
    // More rows than one chunk and more addresses than the first position table holds,
    // with identifiers far apart: every address gets its own row with its own count.
    constexpr int kAddresses = 50'000, kRows = 70'000;
    // Spreads the identifiers about a million apart, from -7 for address 0 to 49,999,149,990 for
    // the last, well past 32 bits.
    const auto emailID = [](int address) { return qint64(address) * 1'000'003 - 7; };
    std::vector<int> expected(kAddresses);
    ReportRecipientsLoad load(m_tables);
    for (int campaign = 0; campaign < 3; ++campaign) {
        load.beginCampaign(QStringLiteral("C%1").arg(campaign));
        for (int i = 0; i < kRows; ++i) {
            // 7919 and 50,000 share no factor, so the first 50,000 rows of a campaign reach each
            // address once and the other 20,000 reach some a second time. An address gets 1 or 2
            // rows per campaign, each counted as a send.
            const int address = (i * 7919 + campaign * 13) % kAddresses;
            ++expected[size_t(address)];
            load.addRow(activity(emailID(address), false));
        }
    }
    const ReportRecipientsLoad::Result result =
        load.finish([&](const QList<qint64>& ids, const std::function<void(qint64, QString)>& found) {
            for (const qint64 id : ids)
                found(id, QStringLiteral("r%1@example.com").arg((id + 7) / 1'000'003, 6, 10, QLatin1Char('0')));
        });
    const QList<Row>& rows = result.recipients[1];
    ASSERT_EQ(rows.size(), kAddresses);
    for (int address = 0; address < kAddresses; ++address) {
        ASSERT_EQ(rows.at(address).emailID, emailID(address));
        ASSERT_EQ(rows.at(address).countSendEmail, expected[size_t(address)]) << address;
    }
    // Comparing the data pointers shows that the two lists share one block of memory instead of
    // being equal copies.
    EXPECT_EQ(result.recipients[0].constData(), rows.constData()) << "without test rows, one list serves both";
}

TEST_F(ReportRecipientsLoadTest, EveryKindOfIdentifierKeepsItsOwnRowCountAndClick)
{
    // The global database numbers addresses from 0 up; others come negative, huge, or far
    // above the first ones and before the many that bring the array up to them. Each
    // address keeps its own row, count and click, and a click on an absent one marks none.
    struct Case
    {
        const char* name;
        std::vector<qint64> ids;
    };
    std::vector<qint64> descending, mixed, farFirst;
    for (qint64 id = 99'999; id >= 0; --id)
        descending.push_back(id);
    for (qint64 i = 0; i < 30'000; ++i)
        mixed.push_back(i % 3 == 0 ? -i - 1 : i % 3 == 1 ? (qint64(1) << 40) + i : i);
    // The first 1,000 identifiers run from 500,000 to 596,903, and the multiples of 3 that follow
    // go up to 599,997. Both series hold some of the same ones, such as 500,097, so those get two
    // rows per campaign.
    for (qint64 i = 0; i < 1'000; ++i)
        farFirst.push_back(500'000 + i * 97);
    for (qint64 i = 0; i < 200'000; ++i)
        farFirst.push_back(i * 3);
    const Case cases[] = {{"descending", descending}, {"mixed", mixed}, {"far first", farFirst}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A map keeps an expected count per address, since an identifier can occur twice in a
        // case: 500,097 ends with 4 sends and most others with 2.
        std::map<qint64, qint64> expected;
        ReportRecipientsLoad load(m_tables);
        for (int campaign = 0; campaign < 2; ++campaign) {
            load.beginCampaign(QStringLiteral("C%1").arg(campaign));
            for (const qint64 id : c.ids) {
                load.addRow(activity(id, false));
                ++expected[id];
            }
        }
        // The clicks come after the rows of both campaigns and use the links of the last one. Each
        // address has a row by now, so each must be marked.
        load.setLinks({{7, QStringLiteral("lnk-7")}});
        for (const qint64 id : c.ids)
            load.addClick(7, id);
        // The size check below also shows that these clicks made no rows of their own.
        for (const qint64 absent : {qint64(99'999'999), qint64(-99'999'999), qint64(1) << 50})
            EXPECT_EQ(load.addClick(7, absent), ReportClickProblem::None);
        const ReportRecipientsLoad::Result result = finish(load);
        const QList<Row>& rows = result.recipients[1];
        ASSERT_EQ(size_t(rows.size()), expected.size());
        std::map<qint64, qint64> counted;
        for (const Row& row : rows) {
            counted[row.emailID] = row.countSendEmail;
            ASSERT_EQ(row.urlIDs, QSet<qint64>{7}) << row.emailID;
        }
        EXPECT_EQ(counted, expected);
    }
}

TEST_F(ReportRecipientsLoadTest, LargeCountsAndListsBeyondTheSmallRowsAreSummedWhole)
{
    // Rows are kept small while the campaigns are read: counts from 16 bits up, negative
    // ones and list positions from 15 bits up must come back whole at the merge.
    constexpr qint64 kLists = 40'000;
    for (qint64 l = 0; l < kLists; ++l)
        m_tables.lists.insert(100 + l, {QStringLiteral("L%1").arg(l), QStringLiteral("List %1").arg(l)});
    // Pairs of opens and clicks on both sides of the 16-bit limit: 65,534 and 65,535 are its last
    // two values, and -1 and 2^40 lie outside. In some pairs one number is small and the other
    // large, so each must be kept whole by itself.
    const std::pair<qint64, qint64> counts[] = {{0, 0},      {65'534, 65'534}, {65'535, 1},
                                                {3, 65'535}, {-1, 0},          {qint64(1) << 40, -(qint64(1) << 40)}};
    ReportRecipientsLoad load(m_tables);
    for (int campaign = 0; campaign < 2; ++campaign) {
        load.beginCampaign(QStringLiteral("C%1").arg(campaign));
        for (qint64 l = 0; l < kLists; ++l) {
            // The address number picks the pair and the list, so the checks can work out the
            // wanted values from a row's identifier. Address 1 has 65,534 opens per campaign and
            // list 101, named L1.
            ReportActivityRow row = activity(l, false, counts[l % std::size(counts)].first, 100 + l);
            row.clickCount = counts[l % std::size(counts)].second;
            load.addRow(row);
        }
    }
    const ReportRecipientsLoad::Result result =
        load.finish([](const QList<qint64>&, const std::function<void(qint64, QString)>&) {});
    const QList<Row>& rows = result.recipients[1];
    ASSERT_EQ(rows.size(), kLists);
    for (const Row& row : rows) {
        const auto& [opens, clicks] = counts[size_t(row.emailID) % std::size(counts)];
        // Two campaigns with the same rows double each count: 65,535 becomes 131,070, which no
        // longer fits in 16 bits, and -1 becomes -2.
        ASSERT_EQ(row.openCount, 2 * opens) << row.emailID;
        ASSERT_EQ(row.clickCount, 2 * clicks) << row.emailID;
        ASSERT_EQ(row.listIDs, QSet<QString>{QStringLiteral("L%1").arg(row.emailID)}) << row.emailID;
    }
    // Lists 1 and 2 are in the table too, but no row carries them, so they aren't named in the
    // result.
    EXPECT_EQ(result.listNames[1].size(), kLists);
}

TEST_F(ReportRecipientsLoadTest, ListsAndPlacesOfAnyShortNumberAreFound)
{
    // Short numbers are small as the global database gives them; others, negative or
    // huge, are found too, and a number no table row has names nothing.
    struct Case
    {
        qint64 number;
        bool known;
    };
    // Unknown numbers sit right beside known ones (4 after 3, 4,999 before 5,000), so a search
    // that took the nearest entry would fail.
    const Case cases[] = {{0, true},
                          {3, true},
                          {4, false},
                          {-7, true},
                          {-8, false},
                          {qint64(1) << 40, true},
                          {(qint64(1) << 40) + 1, false},
                          {5'000, true},
                          {4'999, false}};
    m_tables.lists.clear();
    m_tables.places.clear();
    for (const Case& c : cases) {
        if (!c.known)
            continue;
        m_tables.lists.insert(c.number, {QStringLiteral("L%1").arg(c.number), QStringLiteral("List")});
        m_tables.places.insert(c.number, {1.0, 2.0, QStringLiteral("City %1").arg(c.number), QStringLiteral("FR"),
                                          QStringLiteral("FR_ARA")});
    }
    ReportRecipientsLoad load(m_tables);
    load.beginCampaign(QStringLiteral("C1"));
    for (size_t i = 0; i < std::size(cases); ++i)
        load.addRow(activity(qint64(i + 1), false, 0, cases[i].number, cases[i].number));
    const ReportRecipientsLoad::Result result = finish(load);
    for (const Row& row : result.recipients[1]) {
        // Row i + 1 was made from case i, and the lookup goes by identifier because the rows come
        // back in text order.
        const Case& c = cases[size_t(row.emailID - 1)];
        SCOPED_TRACE(c.number);
        EXPECT_EQ(row.listIDs, c.known ? QSet<QString>{QStringLiteral("L%1").arg(c.number)} : QSet<QString>());
        EXPECT_EQ(row.city, c.known ? QStringLiteral("City %1").arg(c.number) : QString());
    }
}

// A load of thousands of addresses comes out as a plain merge of each address's rows
// would: every figure, set and place in both variants, in text order. Addresses come back
// in several campaigns, some as testers, with equal and non-ASCII texts, missing and
// unknown lists and places, and clicks before and after their rows.
TEST_F(ReportRecipientsLoadTest, ALargeLoadMatchesAPlainMergeOfEachAddress)
{
    constexpr qint64 kAddresses = 12'000;
    constexpr int kCampaigns = 4;
    const auto text = [](qint64 id) -> QString {
        if (id % 1000 == 999)
            return {}; // unknown to the global database
        if (id % 10 == 1)
            return QStringLiteral("u%1@example.com").arg((id - 1) % 977); // the same text as id - 1
        if (id % 10 == 3)
            return QString(QChar(0xE9)) + QStringLiteral("%1@example.com").arg(id % 977);
        if (id % 10 == 7)
            return QString::fromUcs4(U"\U0001F600") + QStringLiteral("%1@x").arg(id % 31);
        return QStringLiteral("u%1@example.com").arg(id % 977);
    };
    const std::optional<qint64> lists[] = {std::nullopt, 1, 2, 99};
    const std::optional<qint64> places[] = {std::nullopt, 5, 6, 99};
    // Campaigns 0 and 2 share lnk-0, and 1 and 3 share lnk-1, so the same link ID can arrive from
    // two campaigns and must be held once.
    const auto link = [](int campaign) { return QStringLiteral("lnk-%1").arg(campaign % 2); };

    // The plain merge, address by address.
    struct Expected
    {
        Row row;
        QSet<QString> campaigns, opened, bounced, unsubscribed, complained, listIDs, linkIDs, categories;
        QSet<qint64> urls, kinds;
        std::optional<qint64> place;
    };
    std::map<qint64, std::array<Expected, 2>> expected; // [0] test-free rows, [1] all
    std::map<qint64, std::array<bool, 2>> seen; // a row of the variant read so far
    // The reference merge, one row at a time and with nothing shared or packed, so that a failure
    // below points at the load and not at a trick both have in common.
    const auto mergeInto = [&](Expected& e, const ReportActivityRow& a, const QString& campaign) {
        Row& r = e.row;
        r.countSendEmail += 1;
        r.openCount += a.openCount;
        r.clickCount += a.clickCount;
        r.openDistinctCount += a.openCount > 0;
        r.clickDistinctCount += a.clickCount > 0;
        r.unsubscribeCount += a.unsubscribe;
        r.bounceCount += a.bounce;
        // The two desktop figures follow different rules. The first counts rows whose value isn't
        // 0, so -1 counts; the distinct one is a flag, 0 or 1, that only a value above 0 raises.
        // The mobile figures work the same way.
        r.openDesktopCount += a.openDesktop != 0;
        r.openMobileCount += a.openMobile != 0;
        r.openDistinctDesktopCount = r.openDistinctDesktopCount || a.openDesktop > 0;
        r.openDistinctMobileCount = r.openDistinctMobileCount || a.openMobile > 0;
        e.campaigns.insert(campaign);
        if (a.openCount > 0)
            e.opened.insert(campaign);
        if (a.bounce)
            e.bounced.insert(campaign);
        if (a.unsubscribe)
            e.unsubscribed.insert(campaign);
        if (a.abuse)
            e.complained.insert(campaign);
        if (a.shortListID && m_tables.lists.contains(*a.shortListID))
            e.listIDs.insert(m_tables.lists.value(*a.shortListID).listID);
        // A place the table doesn't know leaves the earlier one standing, and a known one replaces
        // it, so the order of the campaigns matters.
        if (a.shortGeolocationID && m_tables.places.contains(*a.shortGeolocationID))
            e.place = a.shortGeolocationID;
    };

    ReportRecipientsLoad load(m_tables);
    for (int c = 0; c < kCampaigns; ++c) {
        const QString campaign = QStringLiteral("C%1").arg(c);
        load.beginCampaign(campaign);
        for (qint64 id = 1; id <= kAddresses; ++id) {
            // Leaves an address out of one or two of the four campaigns, so each has 2 or 3 rows.
            // Address 12 misses C0 and C3, for example.
            if ((id + c) % 3 == 0)
                continue;
            ReportActivityRow a =
                activity(id, id % 7 == c || id % 29 == 0, (id * c) % 4, lists[(id + c) % 4], places[(id * 3 + c) % 4]);
            a.clickCount = (id + c) % 3 == 1 ? 2 : 0;
            a.unsubscribe = id % 11 == c;
            a.bounce = id % 13 == c;
            a.abuse = id % 17 == c;
            a.openDesktop = (id + c) % 5 - 1;
            a.openMobile = (id * 3 + c) % 4 - 1;
            load.addRow(a);
            std::array<Expected, 2>& e = expected[id];
            mergeInto(e[1], a, campaign);
            seen[id][1] = true;
            // A test row goes into variant 1 alone, while a real row goes into both.
            if (!a.test) {
                mergeInto(e[0], a, campaign);
                seen[id][0] = true;
            }
        }
        load.setLinks({{7, link(c)}, {8, QStringLiteral("lnk-8")}});
        // Goes five past the last address, so some clicks name addresses that have no row in any
        // campaign.
        for (qint64 id = 1; id <= kAddresses + 5; ++id) {
            if (id % 4 != c && id % 9 != 0)
                continue;
            load.addClick(id % 9 == 0 ? 8 : 7, id); // 8 has no category: it marks nothing
            // A click marks just an address already read. Address 12 is clicked in C0, before its
            // first row in C1, and not again, so its links must stay empty.
            if (id % 9 == 0 || !seen.count(id))
                continue;
            for (size_t variant = 0; variant < 2; ++variant) {
                if (!seen[id][variant])
                    continue;
                Expected& e = expected[id][variant];
                e.urls.insert(7);
                e.kinds.insert(3);
                e.linkIDs.insert(link(c));
                e.categories.insert(QStringLiteral("Shop"));
            }
        }
    }
    const ReportRecipientsLoad::Result result =
        load.finish([&](const QList<qint64>& ids, const std::function<void(qint64, QString)>& found) {
            for (const qint64 id : ids) {
                if (!text(id).isNull())
                    found(id, text(id));
            }
        });

    for (size_t variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant);
        QList<std::pair<QString, qint64>> order;
        for (const auto& [id, kinds] : seen) {
            if (kinds[variant])
                order.append({text(id), id});
        }
        // Compares by code units and then by identifier. A null text compares equal to an empty
        // one, so the twelve unknown addresses come first.
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
            const int compared = QString::compare(a.first, b.first);
            return compared < 0 || (compared == 0 && a.second < b.second);
        });
        const QList<Row>& rows = result.recipients[variant];
        ASSERT_EQ(rows.size(), order.size());
        for (qsizetype i = 0; i < rows.size(); ++i) {
            const Row& row = rows.at(i);
            ASSERT_EQ(row.emailID, order.at(i).second) << "rank " << i;
            const Expected& e = expected[row.emailID][variant];
            SCOPED_TRACE(row.emailID);
            EXPECT_EQ(row.email, order.at(i).first);
            // Both arrays list the figures in the same order, so one comparison covers all eleven;
            // a new figure has to be added to both.
            const std::array<qint64, 11> figures{row.countSendEmail,
                                                 row.openCount,
                                                 row.clickCount,
                                                 row.openDistinctCount,
                                                 row.clickDistinctCount,
                                                 row.unsubscribeCount,
                                                 row.bounceCount,
                                                 row.openDesktopCount,
                                                 row.openMobileCount,
                                                 row.openDistinctDesktopCount,
                                                 row.openDistinctMobileCount};
            const Row& r = e.row;
            const std::array<qint64, 11> wanted{r.countSendEmail,
                                                r.openCount,
                                                r.clickCount,
                                                r.openDistinctCount,
                                                r.clickDistinctCount,
                                                r.unsubscribeCount,
                                                r.bounceCount,
                                                r.openDesktopCount,
                                                r.openMobileCount,
                                                r.openDistinctDesktopCount,
                                                r.openDistinctMobileCount};
            EXPECT_EQ(figures, wanted);
            EXPECT_EQ(row.campaignIDs, e.campaigns);
            EXPECT_EQ(row.campaignIDsOpen, e.opened);
            EXPECT_EQ(row.bounceCampaignIDs, e.bounced);
            EXPECT_EQ(row.unsubscribeCampaignIDs, e.unsubscribed);
            EXPECT_EQ(row.abuseCampaignIDs, e.complained);
            EXPECT_EQ(row.listIDs, e.listIDs);
            EXPECT_EQ(row.urlIDs, e.urls);
            EXPECT_EQ(row.linkIDs, e.linkIDs);
            EXPECT_EQ(row.linkKinds, e.kinds);
            EXPECT_EQ(row.linkCategories, e.categories);
            EXPECT_EQ(row.city, e.place ? m_tables.places.value(*e.place).city : QString());
            EXPECT_EQ(row.latitude, e.place ? m_tables.places.value(*e.place).latitude : std::nullopt);
            // Stops at the first bad row, as one mistake in the merge could otherwise print a
            // message for thousands of rows.
            if (::testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_EQ(result.listNames[0], (QHash<QString, QString>{{"L-news", "News"}, {"L-vip", "VIP"}}));
}

TEST(ReportSetCache, RowsGatheringTheSameValuesShareOneSetThatHoldsThemAll)
{
    ReportSetCache cache;
    struct Case
    {
        QStringList added;
        QStringList expected;
    };
    // The third case adds the values in another order and c1 twice, and must still come out sorted
    // and without repeats. The last two reach part of the same values, so what the cache shares
    // for c1, c2 and c3 must not show up in them.
    const Case cases[] = {
        {{"c1", "c2", "c3"}, {"c1", "c2", "c3"}},
        {{"c1", "c2", "c3"}, {"c1", "c2", "c3"}},
        {{"c3", "c1", "c1", "c2"}, {"c1", "c2", "c3"}},
        {{"c2"}, {"c2"}},
        {{"c1", "c2"}, {"c1", "c2"}},
    };
    std::vector<ReportSmallSet<QString>> sets;
    for (const Case& c : cases) {
        // This reference is good until the next emplace_back, which may move the sets, so it isn't
        // kept beyond one turn.
        ReportSmallSet<QString>& set = sets.emplace_back();
        for (const QString& value : c.added)
            cache.add(set, value);
        EXPECT_EQ(set.values(), c.expected) << c.added.join(',').toStdString();
    }
    EXPECT_EQ(sets[0].identity(), sets[1].identity()) << "the same steps made two sets";

    // A set changed outside the cache and then dropped: its old place names nothing.
    ReportSmallSet<QString> own = sets[4];
    own.insert(QStringLiteral("c9"));
    cache.add(own, QStringLiteral("c4"));
    EXPECT_EQ(own.values(), (QList<QString>{"c1", "c2", "c4", "c9"}));
    own = {};
    ReportSmallSet<QString> other{QStringLiteral("c5"), QStringLiteral("c6")};
    // Adds c4 once more, to a set that may now lie where the dropped one did. A result remembered
    // for that place would give c1, c2, c4 and c9 instead.
    cache.add(other, QStringLiteral("c4"));
    EXPECT_EQ(other.values(), (QList<QString>{"c4", "c5", "c6"}));
    // The set changed above was a copy of this one. Inserting into it had to split it off first,
    // or the row still holding c1 and c2 would have gained c9.
    EXPECT_EQ(sets[4].values(), (QList<QString>{"c1", "c2"})) << "a shared set changed under another row";
}

} // namespace
