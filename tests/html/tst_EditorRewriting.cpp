/*
 * Checks how the editor's pages are rewritten: header and footer blocks are shown or hidden, rgb()
 * colours become hexadecimal, editing attributes and image suffixes are added or stripped, and
 * design settings are read from JSON. The HTML tests feed in a short literal page; most read the
 * result back through `Parsed` and question it by XPath, which does not depend on how the markup
 * is written out. Where the exact text matters, the string itself is compared. Tests of the
 * translated blocks use a fixture that fixes the language.
 */
#include "html/HTMLManagerEditor.h"
#include "html/HTMLManagerSending.h"

#include "HtmlTreeChecks.h"
#include "LogCapture.h"
#include "QtPrinters.h"

#include "core/Strings.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

using HtmlTreeChecks::Parsed;

namespace {

// Both blocks are present, so that changing one can be shown to leave the other alone. The row and
// its table each carry a style, of which the row's alone may change. The script holds a bare < and
// &&, which an XML style of writing would escape.
const QString kBuilderPage = QStringLiteral(
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"
    "<html><head><title>t</title><script>if (a < b && c) {}</script></head><body>"
    "<table id=\"top\" style=\"margin:0\"><tr id=\"topRow\" style=\"height:0\"><td>"
    "<div id=\"consultWebCopie\" class=\"editContenu\">old header</div></td></tr></table>"
    "<table><tr id=\"bottomRow\"><td><div id=\"unsubscribe\" class=\"editContenu\">old footer</div></td></tr></table>"
    "</body></html>");

// The language is global to the process, so it is saved before each test and put back afterwards;
// TearDown runs even when a fatal assertion has ended the test body. Without this, the expected
// captions would depend on the tests that ran earlier.
class EditorBlocks : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_language = Strings::language();
        Strings::setLanguage(QStringLiteral("en"));
    }
    void TearDown() override { Strings::setLanguage(m_language); }

private:
    QString m_language;
};

TEST_F(EditorBlocks, ShownHeaderHoldsTheTextAndOneWebCopyLink)
{
    const HTMLManager::HeaderFooterResult result =
        HTMLManager::setHeaderVisible(true, kBuilderPage, QStringLiteral("#FF0000"));
    ASSERT_TRUE(result.html.startsWith(HTMLManager::html401StrictDoctype() + QStringLiteral("<html>")));
    // The link is dereferenced from here on, so a missing one has to end the test.
    ASSERT_TRUE(result.link);
    EXPECT_EQ(result.link->kind(), 20);
    EXPECT_EQ(result.link->caption(), Strings::text(QStringLiteral("ItemActivityKindEnum_WEBCOPY")));
    EXPECT_TRUE(result.link->followed());
    EXPECT_EQ(result.link->ID().value_or(QString()).size(), 22);

    const Parsed page(result.html);
    ASSERT_EQ(page.count("//div[@id='consultWebCopie']/a"), 1);
    xmlNode* link = page.first("//div[@id='consultWebCopie']/a");
    QStringList names;
    // XPath would show which attributes exist but not their order, so the attribute list is walked
    // directly.
    for (xmlAttr* attribute = link->properties; attribute; attribute = attribute->next)
        names.append(LibxmlTree::text(attribute->name));
    EXPECT_EQ(names, QStringList({QStringLiteral("id"), QStringLiteral("qvtag"), QStringLiteral("class"),
                                  QStringLiteral("onclick"), QStringLiteral("href"), QStringLiteral("style")}));
    // The identifier differs from call to call, so its shape is checked: 26 letters, without
    // digits.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Za-z]{26}$")).match(LibxmlTree::attribute(link, "id")).hasMatch());
    // Ties the page to the returned object: the tag written in the markup has to be the one this
    // link reports.
    EXPECT_EQ(LibxmlTree::attribute(link, "qvtag"), result.link->htmlTagString());
    EXPECT_EQ(LibxmlTree::attribute(link, "class"), QStringLiteral("header_link"));
    EXPECT_EQ(LibxmlTree::attribute(link, "onclick"), QStringLiteral("return false"));
    // QString() equals any empty string, so this line asks for an empty value; that the attribute
    // exists follows from the list of names above.
    EXPECT_EQ(LibxmlTree::attribute(link, "href"), QString());
    EXPECT_EQ(LibxmlTree::attribute(link, "style"), QStringLiteral("FontSize:14px; FontFamily:Arial; color:#FF0000"));
    // The block's text runs on into the link's text with a single space between them, and nothing
    // of "old header" is left.
    EXPECT_EQ(page.text("//div[@id='consultWebCopie']"),
              Strings::text(QStringLiteral("UcCampHtml_ConsultWebCopie")) + u' ' +
                  Strings::text(QStringLiteral("UcCampHtml_ConsultWebCopieLink")));
    // No value means that the attribute is gone, not merely emptied; the table's own style in the
    // next line has to stay.
    EXPECT_EQ(page.attribute("//tr[@id='topRow']", "style"), std::nullopt);
    EXPECT_EQ(page.attribute("//table[@id='top']", "style"), QStringLiteral("margin:0"));
    EXPECT_EQ(page.text("//div[@id='unsubscribe']"), QStringLiteral("old footer"));
    // The page's script is written as it was, not in a CDATA section.
    EXPECT_TRUE(result.html.contains(QLatin1String("<script>if (a < b && c) {}</script>")));
}

TEST_F(EditorBlocks, HidingEmptiesTheBlockAndShowingAgainRestoresIt)
{
    const HTMLManager::HeaderFooterResult hidden =
        HTMLManager::setHeaderVisible(false, kBuilderPage, QStringLiteral("#797979"));
    EXPECT_FALSE(hidden.link);
    const Parsed hiddenPage(hidden.html);
    // node() matches text and comments as well as elements, so not even white space may remain in
    // the block.
    EXPECT_EQ(hiddenPage.count("//div[@id='consultWebCopie']/node()"), 0);
    // The old "height:0" is replaced, not extended.
    EXPECT_EQ(hiddenPage.attribute("//tr[@id='topRow']", "style"), QStringLiteral("display:none"));

    const HTMLManager::HeaderFooterResult shown =
        HTMLManager::setHeaderVisible(true, hidden.html, QStringLiteral("#797979"));
    const Parsed shownPage(shown.html);
    EXPECT_EQ(shownPage.attribute("//tr[@id='topRow']", "style"), std::nullopt);
    EXPECT_EQ(shownPage.count("//div[@id='consultWebCopie']/a[@class='header_link']"), 1);
    // The second call is fed the output of the first, so the document type declaration must not
    // pile up with each change.
    EXPECT_EQ(shown.html.count(QLatin1String("<!DOCTYPE")), 1);
}

TEST_F(EditorBlocks, FooterHoldsTheUnsubscribeLinkAlone)
{
    const HTMLManager::HeaderFooterResult result =
        HTMLManager::setFooterVisible(true, kBuilderPage, QStringLiteral("#797979"));
    ASSERT_TRUE(result.link);
    EXPECT_EQ(result.link->kind(), 19);
    EXPECT_EQ(result.link->caption(), Strings::text(QStringLiteral("ItemActivityKindEnum_UNSUBSCRIBEREAL")));
    const Parsed page(result.html);
    // Unlike the header, the footer has no text beside its link: the link is the block's one node.
    EXPECT_EQ(page.count("//div[@id='unsubscribe']/node()"), 1);
    EXPECT_EQ(page.attribute("//div[@id='unsubscribe']/a", "class"), QStringLiteral("footer_link"));
    EXPECT_EQ(page.text("//div[@id='unsubscribe']"), Strings::text(QStringLiteral("UcCampHtml_Unsubscribe")));
    EXPECT_EQ(page.text("//div[@id='consultWebCopie']"), QStringLiteral("old header"));

    // Both in turn, as the structure gallery does.
    const HTMLManager::HeaderFooterResult header =
        HTMLManager::setHeaderVisible(true, result.html, QStringLiteral("#797979"));
    // The header was set on the page that already had its footer, so a count of 2 shows that the
    // second rewriting kept the first link.
    const Parsed both(header.html);
    EXPECT_EQ(both.count("//a[@class='footer_link'] | //a[@class='header_link']"), 2);
    EXPECT_NE(header.link->ID(), result.link->ID());
}

TEST_F(EditorBlocks, DocumentWithoutTheBlock)
{
    // Without the block there is nothing to show or hide, so both settings give the same result:
    // no link, and the page as it was. The document type declaration is still put in front.
    for (bool visible : {true, false}) {
        const HTMLManager::HeaderFooterResult result = HTMLManager::setFooterVisible(
            visible, QStringLiteral("<html><body><p>x</p></body></html>"), QStringLiteral("#797979"));
        EXPECT_FALSE(result.link);
        EXPECT_EQ(result.html,
                  HTMLManager::html401StrictDoctype() + QStringLiteral("<html><body><p>x</p></body></html>"));
    }
}

TEST(EditorColors, RgbColoursBecomeHexadecimal)
{
    // A rewritten style loses the spaces around its declarations and ends each with a semicolon.
    // The address in the second row shows that a colon inside a value does no harm. In the third,
    // the property name is lower-cased, rgb(1,2,3) becomes #010203 while the second colour of the
    // same declaration stays, and the empty and the colon-less parts are dropped.
    const struct
    {
        const char* element;
        const char* xpath;
        const char* style;
    } cases[] = {
        {"<td class=\"contenuModule\" style=\"color: rgb(255, 0, 0); font-size: 12px\" id=\"c\">x</td>", "//td",
         "color:#FF0000;font-size:12px;"},
        {"<td id=\"content_global\" style=\"background-color: rgb(0, 0, 255); background-image: "
         "url(http://x.com/a.png)\">x</td>",
         "//td", "background-color:#0000FF;background-image:url(http://x.com/a.png);"},
        {"<td id=\"tdConteneur\" style=\"Border: 1px solid rgb(1,2,3) rgb(4,5,6);;junk\">x</td>", "//td",
         "border:1px solid #010203 rgb(4,5,6);"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.element);
        const QString html =
            HTMLManager::SwitchRGBColors(
                QStringLiteral("<html><body><table><tr>%1</tr></table></body></html>").arg(QLatin1String(c.element)))
                .value_or(QString());
        const Parsed page(html);
        EXPECT_EQ(page.attribute(c.xpath, "style"), QLatin1String(c.style));
        // A changed style is written again, as the last attribute.
        EXPECT_TRUE(QString(html).contains(QStringLiteral(" style=\"%1\">").arg(QLatin1String(c.style))))
            << html.toStdString();
    }
}

TEST(EditorColors, OtherStylesAreKeptByteForByte)
{
    // Each element has its own reason to stay as it is. The first has odd spacing but no rgb()
    // colour, so it is not tidied either. The paragraph has a complete rgb() colour, which shows
    // that the element matters and not just the value. The others have an unclosed rgb(, an empty
    // style and an rgba() colour.
    const QString body = QStringLiteral("<div id=\"unsubscribe\" style=\"color: #333 ;  font-size:12px\">a</div>"
                                        "<p style=\"color: rgb(255, 0, 0)\">b</p>"
                                        "<a style=\"outline: rgb(1, 2, 3); COLOR : rgb(4, 5, 6\">c</a>"
                                        "<div class=\"editContenu\" style=\"\">d</div>"
                                        "<a style=\"border-color:rgba(1, 2, 3, 0.5)\">e</a>");
    const QString html =
        HTMLManager::SwitchRGBColors(QStringLiteral("<html><body>%1</body></html>").arg(body)).value_or(QString());
    // Comparing the whole text also shows that no document type declaration is added, unlike when
    // a header or footer is set.
    EXPECT_EQ(html, QStringLiteral("<html><body>%1</body></html>").arg(body));
    EXPECT_FALSE(html.startsWith(QLatin1String("<!DOCTYPE")));

    const QString bodyStyle =
        HTMLManager::SwitchRGBColors(
            QStringLiteral("<html><body style=\"background-color:rgb(237,237,237)\">x</body></html>"))
            .value_or(QString());
    // 237 is ED in hexadecimal, as 14 × 16 + 13.
    EXPECT_EQ(Parsed(bodyStyle).attribute("//body", "style"), QStringLiteral("background-color:#EDEDED;"));
}

// A recorded message keeps its line breaks; one recorded without them reads the same.
TEST(EditorColors, WhiteSpaceBetweenElementsIsKept)
{
    // The colours are hexadecimal already, so a difference could come just from lost or added
    // white space. In the last row, the space between the two links is visible text when the page
    // is shown.
    const char* const bodies[] = {
        "<table>\n<tr>\n<td id=\"content_global\" style=\"color:#010203;\">\n  <p>a</p>\n</td>\n</tr>\n</table>\n",
        "<table><tr><td id=\"content_global\" style=\"color:#010203;\"><p>a</p></td></tr></table>",
        "<div class=\"editContenu\">\n<a>x</a> <a>y</a>\n</div>",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        const QString html = QStringLiteral("<html><body>%1</body></html>").arg(QLatin1String(body));
        EXPECT_EQ(HTMLManager::SwitchRGBColors(html).value_or(QString()), html);
    }
}

TEST(EditorCodeCleaning, LinkTagsAndImageSources)
{
    // One page serves both cleaners, so each can be shown to leave the other's attributes alone.
    // It pairs a filled and an empty value of both qvtag and qvsrc, since the empty ones are kept.
    // The script contains "]]>", which would end a CDATA section early if the writer used one.
    const QString html = QStringLiteral(
        "<!DOCTYPE html><html><head><script>var x = \"]]>\" < 2;</script></head><body>"
        "<a href=\"http://a\" qvtag=\"[[x]]\" onclick=\"return false\">a</a><a qvtag=\"\" href=\"#\">b</a>"
        "<img src=\"i.png\" qvsrc=\"orig.png\"><img src=\"j.png\" qvsrc=\"\"></body></html>");
    const Parsed links(HTMLManager::htmlWithCleanedLinkTagsInHtml(html));
    // The union counts links with a filled qvtag together with links that still have an onclick;
    // neither may remain.
    EXPECT_EQ(links.count("//a[@qvtag and @qvtag!=''] | //a[@onclick]"), 0);
    EXPECT_EQ(links.count("//a[@qvtag='']"), 1);
    EXPECT_EQ(links.count("//img[@qvsrc='orig.png']"), 1);
    const QString linksText = HTMLManager::htmlWithCleanedLinkTagsInHtml(html);
    EXPECT_TRUE(linksText.startsWith(QLatin1String("<!DOCTYPE html><html>")));
    EXPECT_FALSE(linksText.contains(QLatin1String("CDATA")));
    EXPECT_TRUE(linksText.contains(QLatin1String("<script>var x = \"]]>\" < 2;</script>")));

    const Parsed images(HTMLManager::htmlWithCleanedImagesInHtml(html));
    EXPECT_EQ(images.count("//img[@qvsrc='orig.png']"), 0);
    EXPECT_EQ(images.count("//img[@qvsrc='']"), 1);
    EXPECT_EQ(images.count("//a[@onclick]"), 1);

    const QString noLink = QStringLiteral("<p>no <b>link</b> &amp; no image</p>");
    // A fragment with nothing to change comes back identical: no html or body element is wrapped
    // around it, and &amp; stays escaped.
    EXPECT_EQ(HTMLManager::htmlWithCleanedLinkTagsInHtml(noLink), noLink);
    EXPECT_EQ(HTMLManager::htmlWithCleanedImagesInHtml(noLink), noLink);
    EXPECT_EQ(HTMLManager::addImageRandInHtml(noLink), noLink);
}

TEST(EditorImageSuffixes, AddedToTheFirstImageWithASource)
{
    const QString html = HTMLManager::addImageRandInHtml(
        QStringLiteral("<html><head></head><body><img id=\"none\"><img id=\"first\" src=\"a.png\"><img id=\"second\" "
                       "src=\"b.png\"></body></html>"));
    const Parsed page(html);
    // The suffix is random, so the pattern checks its form: 22 characters from the listed set. The
    // anchors make sure that nothing else surrounds the address.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^a\\.png\\?rand=[A-Za-z0-9_-]{22}$"))
                    .match(page.attribute("//img[@id='first']", "src").value_or(QString()))
                    .hasMatch());
    EXPECT_EQ(page.attribute("//img[@id='second']", "src"), QStringLiteral("b.png"));
    // The image without a source is passed over and does not gain one; the suffix goes to the next
    // image.
    EXPECT_EQ(page.attribute("//img[@id='none']", "src"), std::nullopt);
    HtmlTreeChecks::expectParsesAsHtml(html);
}

TEST(EditorImageSuffixes, RemovedFromEverySource)
{
    const QString html = HTMLManager::removeImageRandInHtml(
        QStringLiteral("<p>&lt;b&gt; caf&eacute;</p><img src=\"a.png?rand=abc\"><img src=\"b.png\"><img "
                       "src=\"c.png?x=1?rand=q?rand=r\"><img>"));
    const Parsed page(html);
    const QList<xmlNode*> images = page.all("//img");
    // The images are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(images.size(), 4);
    EXPECT_EQ(LibxmlTree::attribute(images[0], "src"), QStringLiteral("a.png"));
    EXPECT_EQ(LibxmlTree::attribute(images[1], "src"), QStringLiteral("b.png"));
    // The address is cut at the first "?rand=", which removes both suffixes at once and keeps the
    // query before them.
    EXPECT_EQ(LibxmlTree::attribute(images[2], "src"), QStringLiteral("c.png?x=1"));
    EXPECT_FALSE(LibxmlTree::hasAttribute(images[3], "src"));
    // References are unescaped except those markup needs: the text "<b>" stays text.
    EXPECT_TRUE(html.contains(QStringLiteral("<p>&lt;b&gt; caf\u00E9</p>")));
    EXPECT_EQ(page.count("//b"), 0);
}

TEST(EditorImageSources, RenamedByIdentifierOrByAddress)
{
    // Two sources contain ID42, but just the first of them may change. The address in "byUri" is
    // percent-encoded, while the cases below write the same path in other ways.
    const QString html = QStringLiteral(
        "<img id=\"x\" src=\"other.png\"><img id=\"byId\" src=\"images/obj-ID42-photo.png?rand=old\">"
        "<img id=\"byUri\" src=\"/Users/me/My%20Photos/sea%20view.png\"><img id=\"later\" src=\"obj-ID42-b.png\">");
    // In the two address rows, the scheme and the mix of spaces and %20 must not matter: decoded,
    // both name the same path as the image. An empty identifier is contained in any string, so the
    // last row makes sure that it does not match the first image by accident.
    const struct
    {
        const char* id;
        const char* uri;
        const char* renamed; // the image expected to change, nullptr for none
    } cases[] = {
        {"ID42", "file:///elsewhere/x.png", "byId"},
        {"NOPE", "file:///Users/me/My Photos/sea%20view.png", "byUri"},
        {"NOPE", "/Users/me/My%20Photos/sea view.png", "byUri"},
        {"NOPE", "file:///nowhere.png", nullptr},
        {"", "", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.uri);
        const Parsed page(HTMLManager::renameImageSourceInHtml(html, QStringLiteral("obj-NEW-sea view.png"),
                                                               QLatin1String(c.id), QLatin1String(c.uri)));
        int changed = 0;
        for (xmlNode* image : page.all("//img")) {
            const QString source = LibxmlTree::attribute(image, "src");
            // Sources without the new name are skipped, and the count after the loop shows that
            // one image changed, or none.
            if (!source.startsWith(QLatin1String("obj-NEW-sea view.png?rand=")))
                continue;
            ++changed;
            // For rows that expect no change, nullptr reads as an empty string, which differs from
            // the id of each image, so an unexpected renaming fails here too.
            EXPECT_EQ(LibxmlTree::attribute(image, "id"), QLatin1String(c.renamed));
            // The exact length shows that the earlier "?rand=old" was replaced and not kept behind
            // the new suffix.
            EXPECT_EQ(source.size(), QStringLiteral("obj-NEW-sea view.png?rand=").size() + 22);
        }
        EXPECT_EQ(changed, c.renamed ? 1 : 0);
    }
}

TEST(EditorBody, ClickHandlerRemoved)
{
    const QString html = HTMLManager::removeOnClickFromBody(
        QStringLiteral("<html><body onclick=\"edit()\" style=\"margin:0\"><p onclick=\"keep()\">x</p></body></html>"));
    const Parsed page(html);
    EXPECT_EQ(page.attribute("//body", "onclick"), std::nullopt);
    EXPECT_EQ(page.attribute("//body", "style"), QStringLiteral("margin:0"));
    // The handler of an element inside the body has to survive.
    EXPECT_EQ(page.attribute("//p", "onclick"), QStringLiteral("keep()"));
    EXPECT_FALSE(html.contains(QLatin1String("<!DOCTYPE")));
    EXPECT_EQ(HTMLManager::removeOnClickFromBody(QString()), QString());
}

TEST(EditorSettings, DefaultDesignSettings)
{
    const std::optional<JsonWizardProperties> settings = HTMLManager::getDefaultBlocksmithSettings();
    ASSERT_TRUE(settings);
    // Numbers and switches are held as strings here, so the width is "600" and the switch is
    // "true".
    EXPECT_EQ(settings->deskWidth, QStringLiteral("600"));
    EXPECT_EQ(settings->responsiveActivated, QStringLiteral("true"));
    EXPECT_FALSE(settings->theme.uid.isEmpty());
    EXPECT_EQ(settings->theme.textTerms, QStringLiteral("#797979"));
}

TEST(EditorSettings, DesignSettingsFromJson)
{
    // Every member but the theme's three style choices is required.
    const QJsonObject full = QJsonDocument::fromJson(R"({"responsiveActivated":"true","deskWidth":"640",
        "alignCenter":"true","paddingModules":"10","borderTemplate":"0","borderModules":"0","lineHeight":"18",
        "selectedItemPoliceIndex":"0","selectedItemSizeIndex":"2","theme":{"uid":"3",
        "generalBackground":"#EDEDED","mainContainerBackground":"#FFFFFF","mainContainerBorder":"#DDDDDD",
        "modulesBackground":"#FFFFFF","modulesBorder":"#DDDDDD","buttonsBackground":"#2A6EBB",
        "buttonsBorder":"#2A6EBB","links":"#123456","textModules":"#333333","textTerms":"#797979",
        "textButtons":"#FFFFFF"}})")
                                 .object();
    // Gives the complete settings less one member. A key such as "theme.links" is cut after its
    // first six characters to "links" and removed from the nested object. That object is a copy,
    // so it has to be inserted again for the removal to take effect.
    const auto without = [&](const QString& key) {
        QJsonObject object = full;
        QJsonObject theme = object.value(QStringLiteral("theme")).toObject();
        if (key.startsWith(QStringLiteral("theme."))) {
            theme.remove(key.mid(6));
            object.insert(QStringLiteral("theme"), theme);
        } else {
            object.remove(key);
        }
        return QString::fromUtf8(QJsonDocument(object).toJson());
    };
    // Replaces a whole top-level member, here to give it a wrong type.
    const auto with = [&](const QString& key, const QJsonValue& value) {
        QJsonObject object = full;
        object.insert(key, value);
        return QString::fromUtf8(QJsonDocument(object).toJson());
    };
    // One row is complete; each other row has a single reason to be refused or is no settings
    // object at all. A width given as the number 640 is not converted to a string, and JSON that
    // is an array, cut short or empty fails in the same way as a missing member.
    const struct
    {
        QString json;
        bool read;
    } cases[] = {
        {QString::fromUtf8(QJsonDocument(full).toJson()), true},
        {without(QStringLiteral("lineHeight")), false},
        {without(QStringLiteral("selectedItemSizeIndex")), false},
        {without(QStringLiteral("theme")), false},
        {without(QStringLiteral("theme.links")), false},
        {without(QStringLiteral("theme.uid")), false},
        {with(QStringLiteral("deskWidth"), 640), false},
        {with(QStringLiteral("theme"), QStringLiteral("dark")), false},
        {with(QStringLiteral("theme"), QJsonObject{{QStringLiteral("links"), 5}}), false},
        {QStringLiteral("{}"), false},
        {QStringLiteral("[1,2]"), false},
        {QStringLiteral("{\"deskWidth\":"), false},
        {QString(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json.toStdString());
        // A new error for each row, so that one left by an earlier row cannot pass for this one's.
        Error error;
        const std::optional<JsonWizardProperties> settings = JsonWizardProperties::fromJSON(c.json, &error);
        EXPECT_EQ(settings.has_value(), c.read);
        // The error has to be set exactly when no settings are returned, so a caller may test
        // either.
        EXPECT_EQ(error.isNull(), c.read) << error.description().toStdString();
    }
    // The error argument can be left out.
    const auto settings = JsonWizardProperties::fromJSON(QString::fromUtf8(QJsonDocument(full).toJson()));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->deskWidth, QStringLiteral("640"));
    EXPECT_EQ(settings->theme.links, QStringLiteral("#123456"));
    // The absent style choices do not all read alike: this one stays without a value, while
    // styleTheme1 compares equal to an empty string.
    EXPECT_EQ(settings->theme.styleTheme3, std::nullopt);
    EXPECT_EQ(settings->theme.styleTheme1, QString());
}

} // namespace
