/*
 * Checks how a builder document is changed between its stored form and the page form, and which
 * link rows loading it touches. The fixture opens a new campaign and keeps its repository, the ID
 * of its send A HTML content and the ID of a "Town" field. The link tests build stored markup with
 * the two helpers, run the load pass and then read the link rows back. The remaining tests need no
 * campaign: one goes from page to stored form and back, the other checks which bytes are accepted
 * as a document.
 */
#include "CampaignSessionFixture.h"

#include "campaignmanager/BuilderDocumentFile.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "html/FieldMergeTag.h"
#include "html/LinkMergeTag.h"

#include <QJsonObject>

namespace {

// Neither identifier is contained in the other, so a contains() on the loaded text tells the two
// apart.
const QString kKnown = QStringLiteral("KnownLinkIdentifier001");
const QString kUnknown = QStringLiteral("UnknownLinkIdentifier1");

// The caption is free to differ from the field's current one, which lets a test make a tag whose
// identifier is right and whose caption is out of date.
QString fieldTag(const QString& id, const QString& caption)
{
    return FieldMergeTag(QJsonObject{{QStringLiteral("ID"), id}, {QStringLiteral("Caption"), caption}}).tagString();
}

// The address goes both into href and into the tag itself. The two-argument arg() fills both
// places in one pass, so a percent sequence in the address is not taken for a place marker.
QString storedLink(const QString& id, const QString& url)
{
    return QStringLiteral("<a href=\"%1\" qvtag=\"%2\">go</a>")
        .arg(url, LinkMergeTag::withID(id, QJsonValue(true), url, 3).htmlTagString());
}

// Adds an open campaign to the base fixture, so that rows can be put in its database before a load
// and read back after it.
class BuilderDocumentLinks : public CampaignSessionFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to come first: it makes the index that createAndOpen() asks for a
        // new item.
        CampaignSessionFixture::SetUp();
        m_campaign = createAndOpen();
        ASSERT_TRUE(m_campaign);
        // A plain pointer without ownership; m_campaign is kept as a member beside it for the
        // length of the test.
        m_repository = m_campaign->repository().get();
        m_contentID = m_campaign->sendAhtmlContent()->ID().toString();
        CampaignRecipientFieldEntity town;
        town.setCaption(QStringLiteral("Town"));
        ASSERT_TRUE(m_repository->insertRecipientField(town));
        m_townID = town.ID().toString();
    }

    // Searches the rows of all contents by identifier alone and gives null when there is none, so
    // a caller asserts the result before using it or knows that the row was inserted.
    std::shared_ptr<CampaignLinkEntity> link(const QString& id) const
    {
        QList<std::shared_ptr<CampaignLinkEntity>> rows;
        m_repository->getAllLink(rows);
        for (const auto& row : rows)
            if (row->ID().toString() == id)
                return row;
        return nullptr;
    }
    // Rows of all contents come back, so a test that counts one content's links has to filter on
    // Content_ID.
    QList<std::shared_ptr<CampaignLinkEntity>> links() const
    {
        QList<std::shared_ptr<CampaignLinkEntity>> rows;
        m_repository->getAllLink(rows);
        return rows;
    }

    std::shared_ptr<CampaignManager> m_campaign;
    CampaignRepository* m_repository = nullptr;
    QString m_contentID;
    QString m_townID;
};

} // namespace

TEST_F(BuilderDocumentLinks, TheLoadPassMatchesLinkTagsWithTheirRows)
{
    // The known row's address names the field by its identifier under an old caption,
    // and a field no longer there.
    CampaignLinkEntity known;
    known.setID(kKnown);
    known.setKind(3);
    known.setContent_ID(m_contentID);
    // The t value should come out with the caption "Town", found by identifier. The g value has an
    // identifier that no field has, so only its caption can be shown.
    known.setURL(QStringLiteral("https://shop.example/?t=") + fieldTag(m_townID, QStringLiteral("OldTown")) +
                 QStringLiteral("&g=") + fieldTag(QStringLiteral("gone"), QStringLiteral("Ghost")));
    ASSERT_TRUE(m_repository->insertLink(known));
    // The same identifier in another content must not be taken for this one's.
    CampaignLinkEntity foreign;
    // This row has the very identifier that the second link's tag will carry, but belongs to
    // another content.
    foreign.setID(kUnknown);
    foreign.setKind(3);
    foreign.setContent_ID(QStringLiteral("another-content"));
    foreign.setURL(QStringLiteral("https://foreign.example/"));
    ASSERT_TRUE(m_repository->insertLink(foreign));

    // In the stored form ¤ stands for a quote inside an attribute value, while &#164; is the same
    // symbol typed as text. The sample holds both, so that loading has to tell them apart.
    const QString stored = QStringLiteral("<html><body><p style=\"font-family:¤Arial¤\">say [[note]] &#164;</p>") +
                           storedLink(kKnown, QStringLiteral("https://old.example/")) +
                           storedLink(kUnknown, QStringLiteral("https://new.example/")) +
                           QStringLiteral("</body></html>");
    const QString loaded = BuilderDocumentFile::loadPass(stored, {m_repository, m_contentID});

    const auto row = link(kKnown);
    ASSERT_TRUE(row);
    // "OldTown" contains "Town" too, so this check proves the new caption only together with the
    // next one.
    EXPECT_TRUE(row->URL().contains(QStringLiteral("Town")));
    EXPECT_FALSE(row->URL().contains(QStringLiteral("OldTown")));
    // A tag whose field is gone is reduced to its caption in braces.
    EXPECT_TRUE(row->URL().contains(QStringLiteral("{Ghost}")));
    EXPECT_TRUE(loaded.contains(kKnown));

    // The unknown tag got a row of its own under a new identifier; the other content's
    // row is untouched.
    EXPECT_EQ(link(kUnknown)->URL(), QStringLiteral("https://foreign.example/"));
    EXPECT_FALSE(loaded.contains(kUnknown));
    // Two rows are expected for this content: the known one and the one made for the unknown tag.
    // The foreign row is skipped by its Content_ID.
    int ofContent = 0;
    for (const auto& each : links()) {
        if (each->Content_ID() != m_contentID)
            continue;
        ++ofContent;
        EXPECT_TRUE(loaded.contains(each->ID().toString()));
        if (each->ID().toString() != kKnown) {
            // The new row takes the address and the kind 3 that storedLink() wrote into the
            // markup.
            EXPECT_EQ(each->URL(), QStringLiteral("https://new.example/"));
            EXPECT_EQ(each->Kind(), 3);
        }
    }
    EXPECT_EQ(ofContent, 2);

    // Quotes of attribute values as entities, other text kept, tags in attribute form.
    EXPECT_TRUE(loaded.contains(QStringLiteral("font-family:&quot;Arial&quot;")));
    EXPECT_TRUE(loaded.contains(QStringLiteral("say [[note]] &#164;")));
    EXPECT_TRUE(loaded.contains(QStringLiteral("qvtag=\"[[{¤link¤")));
}

TEST_F(BuilderDocumentLinks, WithoutADatabaseTagsAreKeptAndNoRowIsWritten)
{
    const QString stored = QStringLiteral("<html><body>") + storedLink(kKnown, QStringLiteral("https://a.example/")) +
                           QStringLiteral("</body></html>");
    // The empty braces stand for no repository and no content, so there are no rows to match or to
    // add.
    const QString loaded = BuilderDocumentFile::loadPass(stored, {});
    EXPECT_TRUE(loaded.contains(kKnown));
    EXPECT_TRUE(links().isEmpty());
}

TEST(BuilderDocumentFile, TheStoredFormKeepsQuotesTypedSymbolsAndTags)
{
    // The address has a bare ampersand, so that the escaping can be checked after the round trip
    // below.
    const QString tag =
        LinkMergeTag::withID(kKnown, QJsonValue(true), QStringLiteral("https://a.example/?x=1&y=2"), 3).htmlTagString();
    // The colours are chosen to show zero padding: 255, 0, 16 must become #FF0010 and 1, 2, 3 must
    // become #010203.
    const QString markup =
        QStringLiteral("<html><head><style>p{}</style></head><body style=\"background-color: rgb(255, 0, 16);\">"
                       "<p style=\"font-family: &quot;Arial&quot;\">¤ and \"quoted\" [[note]]</p>"
                       "<a class=\"l\" qvtag=\"%1\" style=\"color: rgb(1, 2, 3);\">go</a></body></html>")
            .arg(tag);
    const std::optional<QString> stored = BuilderDocumentFile::storedForm(markup);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->startsWith(QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\"")));
    EXPECT_TRUE(stored->contains(QStringLiteral("#FF0010"), Qt::CaseInsensitive));
    EXPECT_TRUE(stored->contains(QStringLiteral("#010203"), Qt::CaseInsensitive));
    EXPECT_FALSE(stored->contains(QStringLiteral("rgb(")));
    // The &quot; of an attribute is stored as ¤. A ¤ typed in the text therefore has to become
    // &#164;, or loading would turn it into a quote.
    EXPECT_TRUE(stored->contains(QStringLiteral("font-family: ¤Arial¤")));
    EXPECT_TRUE(stored->contains(QStringLiteral("&#164; and")));
    EXPECT_TRUE(stored->contains(QStringLiteral("[[note]]")));
    EXPECT_FALSE(stored->contains(QStringLiteral("&quot;")));
    EXPECT_TRUE(stored->contains(kKnown));

    // Loaded again (without a database), the text comes back as it was.
    const QString loaded = BuilderDocumentFile::loadPass(*stored, {});
    EXPECT_TRUE(loaded.contains(QStringLiteral("font-family: &quot;Arial&quot;")));
    EXPECT_TRUE(loaded.contains(QStringLiteral("&#164; and")));
    EXPECT_TRUE(loaded.contains(QStringLiteral("qvtag=\"[[{¤link¤")));
    // The address's ampersand is escaped once, as the page reads it, however many loads.
    EXPECT_TRUE(loaded.contains(QStringLiteral("?x=1&amp;y=2")));
    EXPECT_FALSE(loaded.contains(QStringLiteral("&amp;amp;")));
}

TEST(BuilderDocumentFile, OnlyReadableHtmlIsADocument)
{
    // The NUL case gives its length, 13 (6 + 1 + 6), because a plain literal would end at the NUL.
    // The last case holds the bytes FF FE, which are not valid UTF-8.
    const struct
    {
        QByteArray bytes;
        bool readable;
    } cases[] = {
        {"<!DOCTYPE HTML><html><body></body></html>", true},
        {"<HTML>\n<body>", true},
        {"", false},
        {"just text", false},
        {QByteArray("<html>\0<body>", 13), false},
        {"<html><body>\xff\xfe</body></html>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(BuilderDocumentFile::readableDocument(c.bytes).has_value(), c.readable);
    }
}
