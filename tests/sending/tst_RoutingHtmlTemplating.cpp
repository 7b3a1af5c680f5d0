/*
 * Checks how a message's HTML is turned into the template that is sent: field names, link
 * addresses and image sources become {{...}} placeholders, other tools' placeholders are emptied,
 * and tracking images and a signature are added. The tests go through run(), which builds a
 * content templating with two known fields, passes it to RoutingHtmlTemplating and collects the
 * HTML with the fields used and the images found. Results are compared as serialized text, so
 * attribute order and quoting matter in the expected strings. One test also builds the send's link
 * list from the same rows, because the links named in the HTML and those in the list have to
 * agree.
 */
#include "sending/RoutingContentTemplating.h"
#include "sending/RoutingHtmlTemplating.h"

#include "core/Strings.h"
#include "html/HTMLManagerSending.h"
#include "html/LibxmlTree.h"

#include "LogCapture.h"
#include "QtPrinters.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Placeholders carry these IDs and not the captions people type: "Prénom" in a message becomes
// {{recipient.fieldFirstName}}.
const QString FirstNameID = QStringLiteral("fieldFirstName");
const QString TownID = QStringLiteral("fieldTown");

// The data folder is a macro that must expand to a string literal, since it is joined to "/" at
// compile time. A file that cannot be opened gives an empty string, so a wrong folder shows up as
// failed content checks.
QString fixture(const QString& name)
{
    QFile file(QStringLiteral(TARVONEL_SENDING_TEST_DATA "/") + name);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// A link row with two identities: a link tag in the HTML names the OriginalID, "orig-S1" for S1,
// while the placeholder carries the ID. The default tracking ID makes a link eligible for
// tracking; a null QVariant leaves it untracked.
QVariantMap link(const QString& id, qint64 kind, const QString& url, const QString& xpath,
                 const QVariant& trackingID = QStringLiteral("T"))
{
    return {{QStringLiteral("ID"), id},       {QStringLiteral("OriginalID"), QStringLiteral("orig-") + id},
            {QStringLiteral("Kind"), kind},   {QStringLiteral("URL"), url},
            {QStringLiteral("XPath"), xpath}, {QStringLiteral("TrackingID"), trackingID}};
}

// Storage type 0 leads to an image.cloud placeholder, 1 to image.embedded, and 2 leaves the
// outside address in the HTML.
QVariantMap object(const QString& id, qint64 storageType, const QString& uri)
{
    return {{QStringLiteral("ID"), id}, {QStringLiteral("StorageType"), storageType}, {QStringLiteral("URI"), uri}};
}

// What one templating run yields. The field set holds IDs, and the two lists hold the rows of the
// images the message refers to, split by how they travel.
struct Templated
{
    QString html;
    QSet<QString> used;
    QList<QVariantMap> cloud;
    QList<QVariantMap> embedded;
};

class RoutingHtmlTemplatingTest : public ::testing::Test
{
protected:
    // Fixes the language so that the results do not depend on the machine's or on an earlier
    // test's.
    void SetUp() override { Strings::setLanguage(QStringLiteral("en")); }

    // The track flag sets both tracking switches together, so no test here turns on just one of
    // them. The last three arguments of the call are outputs, filled in the returned struct.
    Templated run(const QString& html, const QList<QVariantMap>& links, const QList<QVariantMap>& objects,
                  bool track = true, const QString& signature = {})
    {
        RoutingTemplatingCampaign campaign;
        campaign.unsubscriptionKind = 1;
        campaign.webCopyKind = 0;
        const RoutingContentTemplating content(
            {{QStringLiteral("Prénom"), FirstNameID}, {QStringLiteral("Ville"), TownID}}, campaign);
        Templated out;
        out.html = RoutingHtmlTemplating(content, signature)
                       .templateHtmlContent(html, links, objects, true, HtmlTracking{track, track}, out.used, out.cloud,
                                            out.embedded);
        return out;
    }
};

// These positions count from 1 and belong to campaign.html: adding a paragraph before these links
// in the fixture shifts them. There is no tbody step between table and tr, because libxml2's HTML
// parser does not insert one.
const QString ShopXPath = QStringLiteral("/html[1]/body[1]/table[1]/tr[1]/td[1]/p[3]/a[1]");
const QString AnchorXPath = QStringLiteral("/html[1]/body[1]/table[1]/tr[1]/td[1]/p[4]/a[1]");
const QString UntrackedXPath = QStringLiteral("/html[1]/body[1]/table[1]/tr[1]/td[1]/p[5]/a[1]");

TEST_F(RoutingHtmlTemplatingTest, CampaignFixtureKeepsStylesAndEscapedTextAndNamesEveryPlaceholder)
{
    // S1 to S3 are located by position. S4 and S5 have no XPath; their addresses are themselves
    // the web copy and unsubscribe placeholders.
    const Templated out = run(
        fixture(QStringLiteral("campaign.html")),
        {link(QStringLiteral("S1"), 3, QStringLiteral("https://shop.example.com/item?ref=news"), ShopXPath),
         link(QStringLiteral("S2"), 3, QStringLiteral("#top"), AnchorXPath),
         link(QStringLiteral("S3"), 3, QStringLiteral("https://www.example.com/untracked"), UntrackedXPath, QVariant()),
         link(QStringLiteral("S4"), 20, QStringLiteral("{$WEBCOPY}"), QString()),
         link(QStringLiteral("S5"), 19, QStringLiteral("{$UNSUBSCRIBEREAL}"), QString())},
        {object(QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA"), 0, QStringLiteral("fond.png")),
         object(QStringLiteral("BBBBBBBBBBBBBBBBBBBBBB"), 1,
                QStringLiteral("images/obj-BBBBBBBBBBBBBBBBBBBBBB-logo.png")),
         object(QStringLiteral("CCCCCCCCCCCCCCCCCCCCCC"), 0, QStringLiteral("elsewhere.jpg")),
         object(QStringLiteral("DDDDDDDDDDDDDDDDDDDDDD"), 2, QStringLiteral("https://cdn.example.com/outside.png"))});
    const QString& html = out.html;

    // The style sheet and the escaped text are left as written.
    EXPECT_TRUE(html.contains(QStringLiteral("body { margin: 0; padding: 0; }"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral(".title { color: #333333; font-weight: bold; }"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;pas de gras&lt;/b&gt; &amp; 5 &gt; 3"))) << html.toStdString();
    // Escaped text must not turn into real markup while the document is parsed and written out
    // again.
    EXPECT_FALSE(html.contains(QStringLiteral("<b>"))) << html.toStdString();

    // Names in the text, the head included; unknown names go.
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Offre de {{recipient.fieldFirstName}}</title>")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("Bonjour {{recipient.fieldFirstName}} {{recipient.fieldTown}},")))
        << html.toStdString();
    // The unknown name after the dash leaves nothing behind, but the space before it stays.
    EXPECT_TRUE(html.contains(QStringLiteral("Écrit à {{recipient.email}} — </p>"))) << html.toStdString();
    // The e-mail placeholder is in the text too, yet it is not counted as a used field.
    EXPECT_EQ(out.used, (QSet<QString>{FirstNameID, TownID}));

    // Links: tracked, anchor, untracked, web copy and unsubscribe placeholders.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"{{tracking.link.S1}}\""))) << html.toStdString();
    // S2 has a tracking ID, but an address within the page stays as it is. S3 keeps its address
    // because its tracking ID is null.
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"#top\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"https://www.example.com/untracked\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"{{tracking.webcopy}}\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"{{tracking.unsubscribe.real}}\""))) << html.toStdString();

    // Images by address (the cache suffix cut), by guid, by file name, outside.
    EXPECT_TRUE(html.contains(QStringLiteral("background=\"{{image.cloud.AAAAAAAAAAAAAAAAAAAAAA}}\"")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"{{image.embedded.BBBBBBBBBBBBBBBBBBBBBB}}\"")))
        << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"{{image.cloud.CCCCCCCCCCCCCCCCCCCCCC}}\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"https://cdn.example.com/outside.png\""))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("guid="))) << html.toStdString();
    // The object with storage type 2 is in neither list, which is why four objects give two cloud
    // images and one embedded. The size is asserted first because at() must not be called beyond
    // the end.
    ASSERT_EQ(out.cloud.size(), 2);
    EXPECT_EQ(out.cloud.at(0).value(QStringLiteral("ID")), QStringLiteral("AAAAAAAAAAAAAAAAAAAAAA"));
    ASSERT_EQ(out.embedded.size(), 1);

    // Tracking images, and no editing left on the body.
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"{{tracking.open}}\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("src=\"{{tracking.techno}}\""))) << html.toStdString();
    EXPECT_FALSE(html.contains(QStringLiteral("contenteditable"))) << html.toStdString();

    // The builder's finishing keeps the escaped text escaped and the placeholders whole.
    const QString builder = HTMLManager::builderHtmlForSending(html, false).value_or(QString());
    EXPECT_TRUE(builder.contains(QStringLiteral("&lt;b&gt;pas de gras&lt;/b&gt;"))) << builder.toStdString();
    EXPECT_TRUE(builder.contains(QStringLiteral("href=\"{{tracking.link.S1}}\""))) << builder.toStdString();
}

TEST_F(RoutingHtmlTemplatingTest, TaggedLinksAndFieldChipsTakeTheirPlaceholders)
{
    // The tag has ¤ where JSON has quotes, so it fits inside a double-quoted attribute. It names
    // the link by orig-S1, the row's OriginalID, and the result must show S1.
    const QString linkTag = QStringLiteral("[[{¤link¤:{¤ID¤:¤orig-S1¤,¤URL¤:¤https://"
                                           "a.example¤,¤Type¤:¤CLICK¤,¤Length¤:4,¤Caption¤:¤Link¤,¤IsFollowed¤:1}}]]");
    const QString fieldTag = QStringLiteral("[[{¤Field¤:{¤Caption¤:¤Ville¤,¤ID¤:¤fieldTown¤,¤Length¤:5}}]]");
    const QString html = QStringLiteral("<html><body><a qvtag=\"%1\" href=\"https://a.example\">Link</a>"
                                        "<span class=\"FieldTag\" qvtag=\"%2\">Ville</span>"
                                        "<p class=\"fix\" tarvonel=\"fix\">x</p></body></html>")
                             .arg(linkTag, fieldTag);
    const Templated out =
        run(html, {link(QStringLiteral("S1"), 3, QStringLiteral("https://a.example"), QString())}, {});
    // The exact text also proves that the qvtag attribute is gone, as the bare <p> below does for
    // the "fix" class and its companion attribute.
    EXPECT_TRUE(out.html.contains(QStringLiteral("<a href=\"{{tracking.link.S1}}\">Link</a>")))
        << out.html.toStdString();
    EXPECT_TRUE(out.html.contains(QStringLiteral("{{recipient.fieldTown}}"))) << out.html.toStdString();
    EXPECT_TRUE(out.html.contains(QStringLiteral("<p>x</p>"))) << out.html.toStdString();
    EXPECT_EQ(out.used, QSet<QString>{TownID});
}

TEST_F(RoutingHtmlTemplatingTest, TrackingImagesAreAddedOnlyWhenMissing)
{
    // The open image is already there, so its count must stay 1, while the missing techno image is
    // still added: the two are looked for separately.
    const QString withOpen =
        QStringLiteral("<html><body><p>x</p><img border=\"0\" width=\"2\" src=\"{{tracking.open}}\"></body></html>");
    const Templated tracked = run(withOpen, {}, {});
    EXPECT_EQ(tracked.html.count(QStringLiteral("{{tracking.open}}")), 1) << tracked.html.toStdString();
    EXPECT_EQ(tracked.html.count(QStringLiteral("{{tracking.techno}}")), 1) << tracked.html.toStdString();
    const Templated untracked = run(QStringLiteral("<html><body><p>x</p></body></html>"), {}, {}, false);
    EXPECT_FALSE(untracked.html.contains(QStringLiteral("tracking"))) << untracked.html.toStdString();
}

TEST_F(RoutingHtmlTemplatingTest, PositionedLinkWithoutAddressGetsAHash)
{
    // The link row decides over the HTML: its empty address replaces the "x" written in the href,
    // and "#" stands in for it.
    const Templated out =
        run(QStringLiteral("<html><body><a href=\"x\">a</a></body></html>"),
            {link(QStringLiteral("S1"), 3, QString(), QStringLiteral("/html[1]/body[1]/a[1]"), QVariant())}, {}, false);
    EXPECT_TRUE(out.html.contains(QStringLiteral("<a href=\"#\">a</a>"))) << out.html.toStdString();
}

// Other tools' placeholders are emptied as the check before the send named them, and a
// link whose address is only a placeholder becomes "#": the message never names a
// tracked link that the send's link list leaves out.
TEST_F(RoutingHtmlTemplatingTest, OtherToolsPlaceholdersGoAndEveryTrackedLinkHasItsEntry)
{
    // {Prénom} is a known field; {Nom}, {{company}}, *|FNAME|* and %CITY% are not and vanish,
    // leaving "welcome to ." with its space. The lone percent sign in "50% off" has no partner and
    // stays. The last address contains %C3%, which has the shape of %CITY%, yet it is a real
    // address and its link must stay tracked.
    const QString html =
        QStringLiteral("<html><body><p>Hi {Pr\u00e9nom}{Nom}, welcome to {{company}}*|FNAME|*%CITY%. 50% off</p>"
                       "<p><a href=\"{{unsubscribe_url}}\">Leave</a></p>"
                       "<p><a href=\"((Unknown))\">Unknown</a></p>"
                       "<p><a href=\"https://shop.example/f%C3%AAte\">F\u00eate</a></p></body></html>");
    const QList<QVariantMap> links{
        link(QStringLiteral("L1"), 3, QStringLiteral("{{unsubscribe_url}}"),
             QStringLiteral("/html[1]/body[1]/p[2]/a[1]")),
        link(QStringLiteral("L2"), 3, QStringLiteral("((Unknown))"), QStringLiteral("/html[1]/body[1]/p[3]/a[1]")),
        link(QStringLiteral("L3"), 3, QStringLiteral("https://shop.example/f%C3%AAte"),
             QStringLiteral("/html[1]/body[1]/p[4]/a[1]")),
    };
    const Templated out = run(html, links, {});
    EXPECT_TRUE(out.html.contains(QStringLiteral("<p>Hi {{recipient.fieldFirstName}}, welcome to . 50% off</p>")))
        << out.html.toStdString();
    EXPECT_TRUE(out.html.contains(QStringLiteral("<a href=\"#\">Leave</a>"))) << out.html.toStdString();
    EXPECT_TRUE(out.html.contains(QStringLiteral("<a href=\"#\">Unknown</a>"))) << out.html.toStdString();

    RoutingTemplatingCampaign campaign;
    campaign.unsubscriptionKind = 1;
    const RoutingContentTemplating content({{QStringLiteral("Prénom"), FirstNameID}}, campaign);
    const std::optional<QList<RoutingUrl>> urls = content.makeRoutingUrls(links, nullptr, {}, {}, {});
    ASSERT_TRUE(urls);
    QStringList listed;
    for (const RoutingUrl& url : *urls)
        listed.append(url.uid);
    // L1 and L2 became "#" in the HTML, so an entry for them here would describe links the message
    // does not contain.
    EXPECT_EQ(listed, QStringList{QStringLiteral("L3")});
    QStringList named;
    static const QRegularExpression tracked(QStringLiteral("\\{\\{tracking\\.link\\.([^}]+)\\}\\}"));
    for (auto it = tracked.globalMatch(out.html); it.hasNext();)
        named.append(it.next().captured(1));
    // Comparing the lists in order checks both directions at once: no tracked link without an
    // entry and no entry without a link.
    EXPECT_EQ(named, listed) << out.html.toStdString();
}

// The account record's signature, as Python's base64 module writes it: ISO 8859-1
// markup is appended; a value that is not Base64 as a whole appends nothing and is logged.
TEST_F(RoutingHtmlTemplatingTest, SignatureIsAppendedOnlyWhenItDecodes)
{
    const struct
    {
        const char* record;
        const char* appended; // nullptr: nothing appended
    } cases[] = {
        // "<p>R&eacute;gis \xe9t\xe9</p>"
        {"PHA+UiZlYWN1dGU7Z2lzIOl06TwvcD4=", "<p>Régis été</p>"},
        {"PHA+b2s8L3A+", "<p>ok</p>"},
        // The signature as plain text: read leniently, "IéíÂ+aMªï¢w¥" went out.
        {"Sent with Tarvonel", nullptr},
        // A character outside the alphabet, a line break inside.
        {"PHA+b2s8L3A+!", nullptr},
        {"PHA+U2VudCB3aXRo\nIFRhcnZvbmVsPC9wPg==", nullptr},
        {"PHA+b2s8L3A+\u00e9", nullptr},
    };
    for (const auto& entry : cases) {
        const QString record = QString::fromUtf8(entry.record);
        SCOPED_TRACE(record.toStdString());
        // A fresh capture for each record, made before the run, so that an error logged for one
        // record cannot count for the next.
        LogCapture log;
        const Templated out = run(QStringLiteral("<html><body><p>x</p></body></html>"), {}, {}, false, record);
        if (entry.appended) {
            const QString appended = QString::fromUtf8(entry.appended);
            // The line break before </body> depends on how the tree is written out, so both forms
            // pass. Either way the signature must be the last thing in the body.
            EXPECT_TRUE(out.html.contains(appended + QStringLiteral("\n</body>")) ||
                        out.html.contains(appended + QStringLiteral("</body>")))
                << out.html.toStdString();
            // Only the start of the message is given here, so a differently worded complaint about
            // the signature would fail the test too.
            EXPECT_FALSE(log.has(QVLog::Error, QStringLiteral("[ROUTING] The account's signature")));
        } else {
            // The original paragraph is still the last thing in the body, so not even part of a
            // refused signature was added.
            EXPECT_TRUE(out.html.contains(QStringLiteral("<p>x</p>\n</body>")) ||
                        out.html.contains(QStringLiteral("<p>x</p></body>")))
                << out.html.toStdString();
            EXPECT_TRUE(log.has(QVLog::Error, QStringLiteral("[ROUTING] The account's signature is not Base64")));
        }
    }
}

} // namespace
