/*
 * Runs SendLinkTable::makeLinks on a message file and compares the Link table with the link tags
 * of that message: new tags gain rows, rows of vanished tags go, and known rows keep their
 * settings. SetUp opens a campaign database in a temporary home, inserts one content and writes
 * the fixture message into the campaign's folder; the tests then change the file or the table and
 * call makeLinks. Results are read back as raw column maps, so NULL and an empty string stay
 * distinguishable. The last test hands the rows to the address migration in CampaignHtmlTags,
 * which needs makeLinks to have run.
 */
#include "campaignmanager/CampaignHtmlTags.h"
#include "campaignmanager/SendLinkTable.h"
#include "campaigns/CampaignRepository.h"
#include "core/SettingsManager.h"
#include "core/UUIDShort.h"

#include "QtPrinters.h"
#include "TemporaryHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

const QString Account = QStringLiteral("acc-links");

QString fixture(const QString& name)
{
    QFile file(QStringLiteral(TARVONEL_HTML_TEST_DATA "/") + name);
    // A file that cannot be opened gives an empty string. SetUp asserts that the message is not
    // empty, so absent test data stops a test there and not in a later comparison.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The fixture message holds tracked links (L-shop, L-profile whose address carries the
// "First name" field), a link without tracking mark (L-plain), an unsubscribe link
// (L-unsub), a link without tag and a field element.
class SendLinks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The paths must exist before the repository is made, because its database is created
        // under them. The fresh identifier gives each test a campaign of its own.
        ASSERT_TRUE(SettingsManager::paths().has_value());
        m_repository = std::make_unique<CampaignRepository>(UUIDShort::UUIDShortString(), Account);
        ASSERT_TRUE(m_repository->databaseQueue());
        m_content.setKind(1);
        m_content.setSend_ID(QStringLiteral("send-A"));
        ASSERT_TRUE(m_repository->insertContent(m_content));
        m_htmlPath = QDir(m_repository->path()).filePath(QStringLiteral("Content.html"));
        m_message = fixture(QStringLiteral("message.html"));
        ASSERT_FALSE(m_message.isEmpty());
        writeMessage(m_message);
    }

    void writeMessage(const QString& html)
    {
        QFile file(m_htmlPath);
        // Truncate matters when a test writes a shorter message: without it the end of the old one
        // would stay in the file. The file is closed when it goes out of scope, so the bytes are
        // written before makeLinks reads them.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(html.toUtf8());
    }

    void insertRow(const QString& id, int kind, const QString& url, const QString& contentID,
                   const QString& displayName)
    {
        CampaignLinkEntity row;
        row.setID(id);
        row.setKind(kind);
        row.setURL(url);
        row.setDisplayName(displayName);
        row.setContent_ID(contentID);
        // Columns not set above, such as TrackingID, are stored as NULL, so a row inserted here
        // starts out untracked.
        row.setMissingValuesNull();
        ASSERT_TRUE(m_repository->insertLink(row));
    }

    // Every Link row of the database by identifier, as stored (NULL as a null value).
    QMap<QString, QVariantMap> storedRows()
    {
        // The map sorts by identifier, so keys() can be compared with a fixed list. Keys differing
        // only in letter case stay separate, so a duplicate made that way would show up.
        QMap<QString, QVariantMap> rows;
        m_repository->enumerateBaseObjectWithTableName(QStringLiteral("Link"), [&rows](const QVariantMap& row) {
            rows.insert(row.value(QStringLiteral("ID")).toString(), row);
        });
        return rows;
    }

    bool makeLinks(Error* error = nullptr)
    {
        return SendLinkTable::makeLinks(m_content, m_htmlPath, *m_repository, error);
    }

    // Declared before the repository, so it is constructed first and destroyed last: the folder
    // outlives the open database.
    TemporaryHome m_home;
    std::unique_ptr<CampaignRepository> m_repository;
    CampaignContentEntity m_content;
    QString m_htmlPath;
    QString m_message;
};

TEST_F(SendLinks, TheMessageLinksBecomeRowsAndTheUnsubscribeRowOnlyGetsItsAddress)
{
    const QString contentID = m_content.ID().toString();
    // The three rows cover the possible fates: L-unsub has a tag in the message and is updated,
    // L-gone has none and is deleted, and L-other has none either but belongs to another content
    // and stays.
    insertRow(QStringLiteral("L-unsub"), 19, QStringLiteral("old"), contentID, QStringLiteral("Unsubscribe"));
    insertRow(QStringLiteral("L-gone"), 3, QStringLiteral("https://gone.example.com"), contentID, QString());
    insertRow(QStringLiteral("L-other"), 3, QStringLiteral("https://other.example.com"), QStringLiteral("c2"),
              QString());

    Error error;
    ASSERT_TRUE(makeLinks(&error)) << error.description().toStdString();
    const QMap<QString, QVariantMap> rows = storedRows();
    EXPECT_EQ(rows.keys(), QStringList({"L-other", "L-plain", "L-profile", "L-shop", "L-unsub"}));

    const QVariantMap shop = rows.value("L-shop");
    EXPECT_EQ(shop.value("URL").toString(), u"https://shop.example.com/spring");
    EXPECT_EQ(shop.value("Kind").toInt(), 3);
    EXPECT_EQ(shop.value("Content_ID").toString(), contentID);
    // Two checks are needed because toString() of a NULL is empty as well. A tracked link that has
    // no tracking identifier yet holds an empty string, while an untracked one holds NULL.
    EXPECT_FALSE(shop.value("TrackingID").isNull());
    EXPECT_EQ(shop.value("TrackingID").toString(), u"");
    for (const char* column : {"DisplayName", "GoogleAnalyticsContent", "XPath"})
        EXPECT_TRUE(shop.value(column).isNull()) << column;

    // The field inside the address is stored as readable tag JSON, not yet as its caption; the
    // migration test below continues from this form.
    EXPECT_EQ(rows.value("L-profile").value("URL").toString(),
              u"https://example.com/u?id=[[{\"Field\":{\"Caption\":\"First name\",\"ID\":\"F1\",\"Length\":0}}]]");
    // No tracking mark in its tag: not tracked.
    EXPECT_TRUE(rows.value("L-plain").value("TrackingID").isNull());

    // Only the address "old" is replaced. The kind, the name and the missing tracking are still
    // those of the inserted row.
    const QVariantMap unsubscribe = rows.value("L-unsub");
    EXPECT_EQ(unsubscribe.value("URL").toString(), u"{$UNSUBSCRIBEREAL}");
    EXPECT_EQ(unsubscribe.value("Kind").toInt(), 19);
    EXPECT_EQ(unsubscribe.value("DisplayName").toString(), u"Unsubscribe");
    EXPECT_TRUE(unsubscribe.value("TrackingID").isNull());

    // The text version of the content carries the rows' addresses.
    const QString text = CampaignHtmlTags::convertHTMLToTextWithTags(m_message, *m_repository, m_content).value_or("");
    EXPECT_TRUE(text.contains(u"spring collection ([[{\"link\":")) << text.toStdString();
    EXPECT_TRUE(text.contains(u"\"URL\":\"https://shop.example.com/spring\""));
}

TEST_F(SendLinks, RemovingOneLinkDeletesExactlyItsRow)
{
    ASSERT_TRUE(makeLinks());
    QMap<QString, QVariantMap> before = storedRows();
    ASSERT_TRUE(before.contains("L-plain"));

    // The search for the closing tag starts at the link itself, so it cannot find the end of an
    // earlier one. The 4 is the length of "</a>", which makes the removed range cover the whole
    // element.
    const qsizetype start = m_message.indexOf(u"<a href=\"https://example.com/about\"");
    const qsizetype end = m_message.indexOf(u"</a>", start) + 4;
    writeMessage(QString(m_message).remove(start, end - start));
    ASSERT_TRUE(makeLinks());

    before.remove("L-plain");
    // Whole rows are compared, so the second run must also leave every column of the remaining
    // rows as it was.
    EXPECT_EQ(storedRows(), before);
}

TEST_F(SendLinks, AContentIdentifierIsComparedAsItIsWhateverItsCharacters)
{
    // A quote and the wildcards of a pattern: the identifier is a bound value, so the rows
    // of a content whose identifier only looks alike stay.
    CampaignContentEntity content;
    content.setID(QStringLiteral("it's_%a"));
    content.setKind(1);
    content.setSend_ID(QStringLiteral("send-B"));
    ASSERT_TRUE(m_repository->insertContent(content));
    insertRow(QStringLiteral("L-gone"), 3, QStringLiteral("https://gone.example.com"), QStringLiteral("it's_%a"),
              QString());
    // Used as a LIKE pattern, "it's_%a" would match "it's_xa": "_" takes the x, "%" takes nothing
    // and the last letter is equal. This row would then be deleted along with L-gone.
    insertRow(QStringLiteral("L-alike"), 3, QStringLiteral("https://alike.example.com"), QStringLiteral("it's_xa"),
              QString());

    Error error;
    // The same message file serves this second content. No rows were made for the first content,
    // so identifiers such as L-shop are still free.
    ASSERT_TRUE(SendLinkTable::makeLinks(content, m_htmlPath, *m_repository, &error))
        << error.description().toStdString();
    const QMap<QString, QVariantMap> rows = storedRows();
    EXPECT_FALSE(rows.contains("L-gone"));
    EXPECT_TRUE(rows.contains("L-alike"));
    EXPECT_EQ(rows.value("L-shop").value("Content_ID").toString(), u"it's_%a");
}

TEST_F(SendLinks, AMissingOrUnreadableFileIsAnErrorAndKeepsTheRows)
{
    ASSERT_TRUE(makeLinks());
    const QMap<QString, QVariantMap> before = storedRows();
    // The message has four tagged links but gives three rows: the unsubscribe link gets no row
    // here, as none was inserted for it beforehand.
    ASSERT_EQ(before.size(), 3);

    ASSERT_TRUE(QFile::remove(m_htmlPath));
    Error error;
    EXPECT_FALSE(makeLinks(&error));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(storedRows(), before);

    QFile file(m_htmlPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes FF FE are not valid UTF-8, so the file opens but its text cannot be decoded.
    file.write("<a qvtag=\"\xff\xfe\">broken</a>");
    // QFile buffers its writes; closing it puts the bytes on disk before makeLinks opens the file.
    file.close();
    // The error still holds the first failure. Without the reset, the check below would pass even
    // if the second call reported nothing.
    error = Error();
    EXPECT_FALSE(makeLinks(&error));
    EXPECT_FALSE(error.isNull());
    EXPECT_EQ(storedRows(), before);
}

TEST_F(SendLinks, AnIdentifierInAnotherCaseIsKnownAndAFailingRowDoesNotHoldBackTheOthers)
{
    const QString contentID = m_content.ID().toString();
    // Known in another letter case: kept as it is, and no second row for the tag.
    insertRow(QStringLiteral("l-shop"), 3, QStringLiteral("kept"), contentID, QStringLiteral("Shop"));
    // Another content already uses the identifier of the profile link.
    insertRow(QStringLiteral("L-profile"), 3, QStringLiteral("theirs"), QStringLiteral("c2"), QString());

    Error error;
    // The taken identifier L-profile makes the result false, but the call still goes through the
    // other links, so L-plain gets its row. A false result therefore does not mean that nothing
    // was written.
    EXPECT_FALSE(makeLinks(&error));
    EXPECT_FALSE(error.isNull());
    const QMap<QString, QVariantMap> rows = storedRows();
    // The lower-case key comes last because upper-case letters sort first. There is no "L-shop"
    // beside it, so the tag was matched to "l-shop" regardless of case.
    EXPECT_EQ(rows.keys(), QStringList({"L-plain", "L-profile", "l-shop"}));
    EXPECT_EQ(rows.value("l-shop").value("URL").toString(), u"kept");
    // The other content's row is not taken over, although its identifier is the one this message
    // asks for.
    EXPECT_EQ(rows.value("L-profile").value("Content_ID").toString(), u"c2");
    EXPECT_EQ(rows.value("L-plain").value("Content_ID").toString(), contentID);
}

TEST_F(SendLinks, LinkAddressesShowTheirFieldsAfterTheQuickEditorMigration)
{
    ASSERT_TRUE(makeLinks());
    Error error;
    ASSERT_TRUE(CampaignHtmlTags::replaceQVTagsInURLsInCampaign(m_content, *m_repository, &error))
        << error.description().toStdString();
    const QMap<QString, QVariantMap> rows = storedRows();
    // The tag JSON with the caption "First name" has become "((First name))", while the rest of
    // the address is untouched.
    EXPECT_EQ(rows.value("L-profile").value("URL").toString(), u"https://example.com/u?id=((First name))");
    EXPECT_EQ(rows.value("L-shop").value("URL").toString(), u"https://shop.example.com/spring");
    // Rewriting addresses must not turn an untracked link into a tracked one, for instance by
    // storing an empty string in place of NULL.
    EXPECT_TRUE(rows.value("L-plain").value("TrackingID").isNull());
}

} // namespace
