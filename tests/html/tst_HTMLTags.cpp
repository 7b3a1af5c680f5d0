/*
 * Builds field and link tags with the tag classes, puts them into small HTML strings and checks
 * how HTMLutils and HTMLTarvonelParser find, rename, clean and recognise them. Fields appear in
 * two ways, as shown captions such as ((Town)) and as stored tags inside link addresses, and the
 * tests fix which of them count. Tags placed in double-quoted attributes first go through their
 * attribute form.
 */
#include "html/FieldMergeTag.h"
#include "html/HTMLTarvonelParser.h"
#include "html/HTMLutilsTags.h"
#include "html/LinkMergeTag.h"
#include "html/TagEscaping.h"

#include "HtmlTreeChecks.h"
#include "QtPrinters.h"

#include <QJsonObject>

#include <gtest/gtest.h>

using HTMLutils::MergeField;

namespace {

QString fieldTag(const QString& caption, const QString& id)
{
    return FieldMergeTag(QJsonObject{{"Caption", caption}, {"ID", id}, {"Length", 0}}).tagString();
}

// An anchor whose `qvtag` holds a link tag in attribute form.
QString anchor(const QString& id, const QString& url, int kind)
{
    const QString tag = LinkMergeTag::withID(id, QJsonValue(true), url, kind).htmlTagString();
    return QStringLiteral("<a href=\"x\" qvtag=\"%1\">link</a>").arg(tag);
}

// The cases below change the ID or the caption one at a time against this pair, to show which of
// the two makes a match.
const MergeField kTown{QStringLiteral("F-town"), QStringLiteral("Town")};

TEST(RecipientFieldUse, ShownCaptionsAndLinkAddressesCount)
{
    struct Case
    {
        const char* name;
        QString html;
        bool used;
    };
    // The address cases pair a right half with a wrong one: ID F-town under caption Old, then
    // caption Town under ID F-x, so either alone is enough. The last case has both right and is
    // still false, because its link has an empty ID.
    const Case cases[] = {
        {"shown caption", QStringLiteral("<p>((Town))</p>"), true},
        {"other case", QStringLiteral("<p>((town))</p>"), false},
        {"stored tag outside links", QStringLiteral("<p>%1</p>").arg(fieldTag("Town", "F-town")), false},
        {"link address by ID", anchor("L1", "https://e.com/?t=" + fieldTag("Old", "F-town"), 3), true},
        {"link address by caption", anchor("L1", "https://e.com/?t=" + fieldTag("Town", "F-x"), 3), true},
        {"link without ID", anchor("", "https://e.com/?t=" + fieldTag("Town", "F-town"), 3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HTMLutils::isRecipientFieldUsed(kTown, c.html), c.used) << c.name;
}

TEST(RecipientFieldUse, UnknownFieldsAreReportedOnce)
{
    const QList<MergeField> fields = {kTown, {QStringLiteral("F-zip"), QStringLiteral("Zip")}};
    // Email, Web copy and the caption-like ID eMail pass in any of these spellings without being
    // in the list. Town is known by its caption and "Zip code" by its ID F-zip, which leaves Gone
    // and Unknown, the latter written twice but expected once.
    const QString html =
        QStringLiteral("<p>((Email)) ((EMAIL)) ((Web copy)) ((Town)) ((Unknown)) ((Unknown))</p>") +
        anchor("L1", "https://e.com/?a=" + fieldTag("Gone", "F-gone") + "&b=" + fieldTag("Any", "eMail"), 3) +
        anchor("L2", "https://e.com/?z=" + fieldTag("Zip code", "F-zip"), 3);
    QStringList unknown = HTMLutils::getInexistantTokens(fields, html);
    // Sorting keeps the check independent of the order in which fields are reported.
    unknown.sort();
    EXPECT_EQ(unknown, QStringList({"Gone", "Unknown"}));
}

TEST(RecipientFieldUse, RenamingMatchesItsGoldenFile)
{
    const QString html = HtmlTreeChecks::readData(QStringLiteral("rename.html"));
    ASSERT_FALSE(html.isEmpty());
    const QString renamed = HTMLutils::renameRecipientFieldUsed(kTown, html, QStringLiteral("City"));
    HtmlTreeChecks::expectGolden(renamed, QStringLiteral("rename.expected.html"));

    // The rewritten link still reads back, with the new caption in its address.
    EXPECT_TRUE(renamed.contains(u"((City)), not ((Towns)) nor ((town))"));
    // The field asked for has another ID than kTown, so a leftover F-town cannot satisfy this
    // check.
    EXPECT_TRUE(HTMLutils::isRecipientFieldUsed({QStringLiteral("F-other"), QStringLiteral("City")}, renamed));
    HtmlTreeChecks::expectParsesAsHtml(renamed);
}

TEST(QuickEditorCleanUp, FieldElementsAndCurlyAddressesBecomeShownTags)
{
    const QString field = TagEscaping::attributeForm(fieldTag("Name", "F-name"));
    const QString link = LinkMergeTag::withID(QStringLiteral("L1"), true, QStringLiteral("u"), 3).htmlTagString();
    // The second span holds a link tag rather than a field tag. It is expected to vanish, leaving
    // the blank before it, hence "((Name)) !" below.
    const QString html =
        QStringLiteral("<html><body><p>Hi <span class=\"FieldTag\" qvtag=\"%1\">Name</span> "
                       "<span class=\"FieldTag\" qvtag=\"%2\">Link</span>!</p>"
                       "<a href=\"page.html?n={Name}\">a</a><a href=\"about:%7B$WEBCOPY%7D\">b</a>"
                       "<a href=\"page.html#{$WEBCOPY}\">c</a><a href=\"about:{$UNSUBSCRIBEREAL}\">d</a></body></html>")
            .arg(field, link);
    // A missing result becomes an empty string, so the checks below fail normally instead of
    // reading an empty optional.
    const QString cleaned = HTMLutils::cleanTagsInHTML(html).value_or(QString());
    EXPECT_TRUE(cleaned.contains(u"<p>Hi ((Name)) !</p>")) << cleaned.toStdString();
    EXPECT_TRUE(cleaned.contains(u"href=\"page.html?n=((Name))\""));
    // The percent escapes are read and the "about:" prefix goes, while an address with a page
    // before the "#" keeps it. Names starting with "$" stay in curly form, unlike {Name}.
    EXPECT_TRUE(cleaned.contains(u"href=\"{$WEBCOPY}\""));
    EXPECT_TRUE(cleaned.contains(u"href=\"page.html#{$WEBCOPY}\""));
    EXPECT_TRUE(cleaned.contains(u"href=\"{$UNSUBSCRIBEREAL}\""));
    EXPECT_FALSE(HTMLutils::cleanTagsInHTML(QString()));

    // Stored addresses keep their fields in shown form only.
    EXPECT_EQ(HTMLutils::linkAddressWithShownFields(
                  "https://e.com/?n=" + fieldTag("Name", "F-name") +
                  "&l=" + LinkMergeTag::withID(QStringLiteral("L2"), true, QStringLiteral("v"), 3).tagString()),
              u"https://e.com/?n=((Name))&l=");
}

TEST(LinkTagTests, WebCopyAndUnsubscribeLinksAreRecognised)
{
    const QString webCopy = LinkMergeTag::withID(QStringLiteral("W"), true, QStringLiteral("u"), 20).tagString();
    EXPECT_TRUE(HTMLutils::isSocialLinkWebcopyKind("share " + webCopy));
    // The same tag must be recognised when its double quotes are written as the sign ¤.
    EXPECT_TRUE(HTMLutils::isSocialLinkWebcopyKind(QString(webCopy).replace(u'"', QChar(0x00A4))));
    EXPECT_FALSE(HTMLutils::isSocialLinkWebcopyKind(
        LinkMergeTag::withID(QStringLiteral("U"), true, QStringLiteral("u"), 19).tagString()));

    EXPECT_TRUE(HTMLTarvonelParser::isUnsubscribeLinkInHtml(anchor("U", "{$UNSUBSCRIBEREAL}", 19)));
    EXPECT_TRUE(HTMLTarvonelParser::isUnsubscribeLinkInHtml(anchor("U", "{$UNSUBSCRIBESHOW}", 18)));
    EXPECT_FALSE(HTMLTarvonelParser::isUnsubscribeLinkInHtml(anchor("U", "https://e.com", 3)));
    // Turns the anchor into a map area with the very same tag: the tag alone is not enough, it has
    // to sit on an anchor.
    const QString area = QString(anchor("U", "{$UNSUBSCRIBEREAL}", 19))
                             .replace(QStringLiteral("<a "), QStringLiteral("<map><area "))
                             .replace(QStringLiteral(">link</a>"), QStringLiteral("></map>"));
    EXPECT_FALSE(HTMLTarvonelParser::isUnsubscribeLinkInHtml(area));
}

TEST(LinkTagTests, TemplateCleanUpWritesEveryTagInAttributeForm)
{
    const QString link =
        LinkMergeTag::withID(QStringLiteral("L1"), true, QStringLiteral("https://e.com/?a='b'"), 3).tagString();
    const QString field = fieldTag("Town", "F-town");
    // The link tag goes in unescaped with its double quotes, so its attribute is single-quoted;
    // the result must be double-quoted. The bracketed text and the lone ¤ look like parts of a tag
    // and must come through unchanged.
    const QString html =
        QStringLiteral("<a href=\"x\" qvtag='%1'>go</a> <span qvtag=\"%2\">t</span> [[not a tag]] 10 ¤")
            .arg(link, TagEscaping::attributeForm(field));
    const QString cleaned = HTMLTarvonelParser::cleanLinkQVTagsInHtml(html);
    EXPECT_EQ(cleaned,
              QStringLiteral("<a href=\"x\" qvtag=\"%1\">go</a> <span qvtag=\"%2\">t</span> [[not a tag]] 10 ¤")
                  .arg(LinkMergeTag::withQVtagString(link).htmlTagString(), TagEscaping::attributeForm(field)));
    // The link reads back whole from the cleaned attribute.
    const QList<LinkMergeTag> tags = HTMLTarvonelParser::linkTagsInHtml(cleaned);
    // The span's field tag does not count as a link. Stopping here also keeps first() from being
    // called on an empty list.
    ASSERT_EQ(tags.size(), 1);
    EXPECT_EQ(tags.first().URLString(), u"https://e.com/?a='b'");
}

} // namespace
