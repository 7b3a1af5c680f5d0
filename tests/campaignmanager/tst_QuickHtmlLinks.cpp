// The Link rows of quick HTML content following the links of its HTML: rows kept with
// their settings when a link moved or its address changed, new rows for new links,
// stale rows deleted, and nothing lost to HTML that does not parse.
#include "CampaignSessionFixture.h"

#include "campaignmanager/QuickHTMLLinkManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignRepository.h"

#include "QtPrinters.h"

#include <algorithm>

namespace {

class QuickHtmlLinks : public CampaignSessionFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first because createAndOpen() works on it. The assertions
        // stop the test here if there is no campaign or HTML content, since db() and content()
        // dereference both without a check.
        CampaignSessionFixture::SetUp();
        m_campaign = createAndOpen();
        ASSERT_TRUE(m_campaign);
        ASSERT_TRUE(m_campaign->sendAhtmlContent());
    }

    CampaignRepository& db() { return *m_campaign->repository(); }
    const CampaignContentEntity& content() { return *m_campaign->sendAhtmlContent(); }

    QList<std::shared_ptr<CampaignLinkEntity>> rows()
    {
        QList<std::shared_ptr<CampaignLinkEntity>> list;
        // EXPECT is used because ASSERT contains a bare return and does not compile in a function
        // that returns a value. On failure the list is returned as far as it was filled.
        EXPECT_TRUE(db().linkEntitiesWhereContentID(content().ID().toString(), list));
        return list;
    }

    // The rows of the first HTML, each named "row<n>" in document order, with a kind and
    // and tracking of the links page (kind 9, not tracked).
    void seed(const QString& html)
    {
        // An ASSERT that fails in here leaves seed() but not the calling test, which goes on and
        // then fails on its own comparison.
        ASSERT_TRUE(QuickHTMLLinkManager::careOfLinkWithHTML(html, content(), db()));
        auto list = rows();
        // Paths are compared as strings, so the order matches the document only while the indexes
        // have one digit: "p[10]" would sort before "p[2]". Keep seeded pages below ten
        // paragraphs.
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a->XPath() < b->XPath(); });
        for (qsizetype i = 0; i < list.size(); ++i) {
            list[i]->setDisplayName(QStringLiteral("row%1").arg(i));
            // A new row gets kind 3, so 9 reveals a row that was deleted and made again instead of
            // being kept.
            list[i]->setKind(9);
            ASSERT_TRUE(db().updateLink(*list[i]));
            // New rows have a non-null TrackingID. NULL gives the seeded rows a state that a
            // rebuilt row would lose, which described() then notices.
            ASSERT_TRUE(db().executeInOneTransaction(
                {{QStringLiteral("UPDATE Link SET TrackingID = NULL WHERE ID = ?"), {list[i]->ID()}}}));
        }
    }

    // Each row as "location|address|name", a new row named "new" (and checked to be a
    // tracked click), sorted; kept rows keep their kind and tracking.
    QStringList described()
    {
        QStringList lines;
        for (const auto& row : rows()) {
            // seed() names each of its rows, so an empty display name marks a row made by the
            // later call.
            const bool isNew = row->DisplayName().isEmpty();
            if (isNew) {
                EXPECT_EQ(row->Kind(), 3);
                EXPECT_FALSE(row->value(QStringLiteral("TrackingID")).isNull());
            } else {
                EXPECT_EQ(row->Kind(), 9);
                EXPECT_TRUE(row->value(QStringLiteral("TrackingID")).isNull());
            }
            lines.append(row->XPath() + u'|' + row->URL() + u'|' +
                         (isNew ? QStringLiteral("new") : row->DisplayName()));
        }
        // Sorting makes the result independent of the order in which the database returns rows.
        // The expected lists must therefore be written in string order too, for example "div"
        // paths before "p" paths.
        lines.sort();
        return lines;
    }

    std::shared_ptr<CampaignManager> m_campaign;
};

QString page(const QString& body)
{
    // The complete html, head and body frame fixes the start of each path, so the first paragraph
    // of the body is /html[1]/body[1]/p[1].
    return QStringLiteral("<html><head><title></title></head><body>%1</body></html>").arg(body);
}

QString at(int paragraph, const char* element = "a")
{
    // Indexes count from 1: at(2) gives "/html[1]/body[1]/p[2]/a[1]", the first anchor of the
    // second paragraph.
    return QStringLiteral("/html[1]/body[1]/p[%1]/%2[1]").arg(paragraph).arg(QLatin1String(element));
}

// Seeding this page puts row0 on address A in paragraph 1 and row1 on address B in paragraph 2;
// the expected lists below refer to these names.
const QString kAB = page(QStringLiteral("<p><a href=\"https://a.example/\">A</a></p>"
                                        "<p><a href=\"https://b.example/\">B</a></p>"));
const QString kA = QStringLiteral("https://a.example/");
const QString kB = QStringLiteral("https://b.example/");
const QString kC = QStringLiteral("https://c.example/");

} // namespace

TEST_F(QuickHtmlLinks, RowsFollowTheLinksOfTheEditedHtml)
{
    // The cases fix how a link finds its row: same address at the same place first, then same
    // address elsewhere, then same place with another address. After the swap, paragraph 1 holds B
    // and takes row1, so the address outranks the place. When C appears in paragraph 3, neither
    // its address nor its place matches row1 (B, paragraph 2), so C gets a new row and row1 is
    // deleted.
    const struct
    {
        const char* name;
        QString before;
        QString after;
        QStringList expected;
    } cases[] = {
        {"unchanged", kAB, kAB, {at(1) + "|" + kA + "|row0", at(2) + "|" + kB + "|row1"}},
        {"links swapped: each row follows its address",
         kAB,
         page("<p><a href=\"https://b.example/\">B</a></p><p><a href=\"https://a.example/\">A</a></p>"),
         {at(1) + "|" + kB + "|row1", at(2) + "|" + kA + "|row0"}},
        {"moved down by a new paragraph",
         kAB,
         page("<p>intro</p><p><a href=\"https://a.example/\">A</a></p><p><a href=\"https://b.example/\">B</a></p>"),
         {at(2) + "|" + kA + "|row0", at(3) + "|" + kB + "|row1"}},
        {"address edited in place",
         kAB,
         page("<p><a href=\"https://a.example/\">A</a></p><p><a href=\"https://c.example/\">C</a></p>"),
         {at(1) + "|" + kA + "|row0", at(2) + "|" + kC + "|row1"}},
        {"moved and edited: a new row",
         kAB,
         page("<p><a href=\"https://a.example/\">A</a></p><p>x</p><p><a href=\"https://c.example/\">C</a></p>"),
         {at(1) + "|" + kA + "|row0", at(3) + "|" + kC + "|new"}},
        {"same address twice, one row: the exact match keeps it",
         page("<p><a href=\"https://a.example/\">A</a></p>"),
         page("<p><a href=\"https://a.example/\">A</a></p><p><a href=\"https://a.example/\">A</a></p>"),
         {at(1) + "|" + kA + "|row0", at(2) + "|" + kA + "|new"}},
        {"a removed twin leaves one row on the link left",
         page("<p><a href=\"https://a.example/\">A</a></p><p><a href=\"https://a.example/\">A</a></p>"),
         page("<p><a href=\"https://a.example/\">A</a></p>"),
         {at(1) + "|" + kA + "|row0"}},
        {"twins both moved: one row each",
         page("<p><a href=\"https://a.example/\">A</a></p><p><a href=\"https://a.example/\">A</a></p>"),
         page("<p>x</p><p>y</p><p><a href=\"https://a.example/\">A</a></p><p><a href=\"https://a.example/\">A</a></p>"),
         {at(3) + "|" + kA + "|row0", at(4) + "|" + kA + "|row1"}},
        {"form and image map, not an anchor without address",
         page(""),
         page("<div><form action=\"https://f.example/\"></form></div><div><map name=\"m\"><area "
              "href=\"https://m.example/\"></map></div><p><a name=\"top\">top</a></p><p><a href=\"\">empty</a></p>"),
         {"/html[1]/body[1]/div[1]/form[1]|https://f.example/|new",
          "/html[1]/body[1]/div[2]/map[1]/area[1]|https://m.example/|new", at(2) + "||new"}},
        {"every link removed", kAB, page("<p>no links</p>"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one campaign. Rows left by the previous case would be matched by seed()
        // and mix with the new ones.
        ASSERT_TRUE(db().deleteLinksWhereContentID(content().ID().toString()));
        seed(c.before);
        ASSERT_TRUE(QuickHTMLLinkManager::careOfLinkWithHTML(c.after, content(), db()));
        EXPECT_EQ(described(), c.expected);
    }
}

TEST_F(QuickHtmlLinks, HtmlThatDoesNotParseKeepsEveryRow)
{
    seed(kAB);
    // Both a null and an empty string are tried. They report success and change nothing, unlike a
    // page that parses but has no links, which deletes every row of the content. The second pass
    // compares with the same rows, so the first must not have altered them either.
    for (const QString& html : {QString(), QStringLiteral("")}) {
        EXPECT_TRUE(QuickHTMLLinkManager::careOfLinkWithHTML(html, content(), db()));
        EXPECT_EQ(described(), (QStringList{at(1) + "|" + kA + "|row0", at(2) + "|" + kB + "|row1"}));
    }
}

TEST_F(QuickHtmlLinks, OtherContentsKeepTheirRows)
{
    // This row has the same path as the seeded link A, at(1), so the content identifier is what
    // has to keep it out of the matching. It is inserted before seed() so that both updates run
    // with it present.
    auto other = QuickHTMLLinkManager::defaultLinkWithURL(kC, at(1), QStringLiteral("another-content"));
    ASSERT_TRUE(db().insertLink(*other));
    seed(kAB);
    ASSERT_TRUE(QuickHTMLLinkManager::careOfLinkWithHTML(page("<p>none</p>"), content(), db()));
    QList<std::shared_ptr<CampaignLinkEntity>> kept;
    ASSERT_TRUE(db().linkEntitiesWhereContentID(QStringLiteral("another-content"), kept));
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept.first()->URL(), kC);
    // No identifier was set in this test, yet the stored row carries one of 22 characters.
    EXPECT_EQ(kept.first()->ID().toString().size(), 22);
}
