#include "html/HTMLManagerSending.h"
#include "html/HTMLutilsDocument.h"

#include "HtmlTreeChecks.h"
#include "LogCapture.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

using HtmlTreeChecks::Parsed;

namespace {

// A document run through one clean-up step, read back for assertions.
template <typename Step> Parsed afterStep(const QString& body, Step step)
{
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(QStringLiteral("<html><body>%1</body></html>").arg(body));
    step(doc.get());
    return Parsed(LibxmlTree::htmlDocumentText(doc.get()));
}

QString cleaned(const QString& body)
{
    return HTMLManager::CleanUpHTMLBlocksmith(
               QStringLiteral("<html><head><meta charset=\"utf-8\"><title>t</title></head><body>%1</body></html>")
                   .arg(body))
        .value_or(QString());
}

TEST(SendingHeaderFooter, EmptyBlocksGoWithTheirGrandparent)
{
    const struct
    {
        const char* content;
        bool removed;
    } cases[] = {
        {"", true},
        {"   ", true},
        {"&nbsp;", true},
        {" \n&nbsp; ", true},
        {"&nbsp;&nbsp;", false},
        {"x", false},
        {"<a href=\"#\">Web copy</a>", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content);
        for (const char* id : {"consultWebCopie", "unsubscribe"}) {
            const Parsed result = afterStep(
                QStringLiteral("<table id=\"outer\"><tr id=\"row\"><td id=\"cell\"><div id=\"%1\">%2</div></td></tr>"
                               "<tr id=\"other\"><td>kept</td></tr></table>")
                    .arg(QLatin1String(id), QLatin1String(c.content)),
                HTMLManager::deleteHeaderFooterIfEmpty);
            EXPECT_EQ(result.count("//tr[@id='row']"), c.removed ? 0 : 1) << id;
            EXPECT_EQ(result.count("//tr[@id='other']"), 1);
        }
    }
}

TEST(SendingParagraphs, GetZeroPaddingAndJustifyAsStyle)
{
    const struct
    {
        const char* paragraph;
        const char* style;
        std::optional<QString> align;
    } cases[] = {
        {"<p style=\"color:red;\">a</p>", "color:red;;padding:0; margin:0;", std::nullopt},
        {"<p style=\"color:red\">a</p>", "color:red;padding:0; margin:0;", std::nullopt},
        {"<p>a</p>", "padding:0; margin:0;", std::nullopt},
        {"<p align=\"JUSTIFY\" style=\"color:red\">a</p>", "color:red;padding:0; margin:0;text-align:justify;",
         QString()},
        {"<p align=\"left\">a</p>", "padding:0; margin:0;", QStringLiteral("left")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paragraph);
        const Parsed result = afterStep(QLatin1String(c.paragraph), HTMLManager::changePElementsStyle);
        EXPECT_EQ(result.attribute("//p", "style"), QLatin1String(c.style));
        EXPECT_EQ(result.attribute("//p", "align"), c.align);
    }
}

TEST(SendingBorders, ZeroWidthBordersOfContentCellsAreDropped)
{
    const struct
    {
        const char* cell;
        std::optional<QString> style;
    } cases[] = {
        {"<td class=\"contenuModule\" style=\"border-top: 0px solid #ffffff;border:0px;padding:4px\">",
         QStringLiteral("border:0px;padding:4px;")},
        {"<td class=\"contenuModule\" style=\"BORDER-LEFT: 0px solid red; color:red;\">",
         QStringLiteral(" color:red;")},
        {"<td class=\"contenuModule\" style=\"border: 0px solid #fff;\">", QString()},
        {"<td class=\"contenuModule\" style=\"border: 2px solid #000;\">", QStringLiteral("border: 2px solid #000;")},
        {"<td class=\"contenuModule\" style=\"margin: 0px auto;\">", QStringLiteral("margin: 0px auto;")},
        {"<td class=\"other\" style=\"border: 0px solid #fff;\">", QStringLiteral("border: 0px solid #fff;")},
        {"<td class=\"contenuModule\">", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        const Parsed result = afterStep(QStringLiteral("<table><tr>%1x</td></tr></table>").arg(QLatin1String(c.cell)),
                                        HTMLManager::deleteUnusedBorder);
        EXPECT_EQ(result.attribute("//td", "style"), c.style);
    }
}

TEST(SendingImageModules, SmallImagesSetTheLineHeightOfTheirColumn)
{
    const struct
    {
        const char* imageAttributes;
        const char* cellStyle; // nullptr: no style attribute
        std::optional<QString> expected;
    } cases[] = {
        {"height=\"10\"", "padding:0", QStringLiteral("padding:0; line-height:10px")},
        {"height=\"18px\"", "padding:0;", QStringLiteral("padding:0; line-height:18px")},
        {"", nullptr, QStringLiteral("line-height:0px")},
        {"height=\"19\"", "padding:0", QStringLiteral("padding:0")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.imageAttributes);
        const QString cell = c.cellStyle
                                 ? QStringLiteral("<td class=\"colone\" style=\"%1\">").arg(QLatin1String(c.cellStyle))
                                 : QStringLiteral("<td class=\"colone\">");
        // An earlier image outside the module must not be the one measured.
        const Parsed result =
            afterStep(QStringLiteral("<img src=\"big.png\" height=\"400\">"
                                     "<div id=\"m1\" wizardid=\"1col-I\"><table><tr>%1<img src=\"a.png\" %2>"
                                     "<img src=\"b.png\" height=\"400\"></td></tr></table></div>")
                          .arg(cell, QLatin1String(c.imageAttributes)),
                      HTMLManager::changeLineHeightOfImageModule);
        EXPECT_EQ(result.attribute("//td[@class='colone']", "style"), c.expected);
    }
}

TEST(SendingImageModules, OtherModulesAndModulesWithoutIdAreLeftAlone)
{
    for (const char* module : {"<div id=\"m1\" wizardid=\"1col-T\">", "<div wizardid=\"1col-I\">"}) {
        SCOPED_TRACE(module);
        const Parsed result =
            afterStep(QStringLiteral("%1<table><tr><td class=\"colone\"><img height=\"5\"></td></tr></table></div>")
                          .arg(QLatin1String(module)),
                      HTMLManager::changeLineHeightOfImageModule);
        EXPECT_EQ(result.attribute("//td", "style"), std::nullopt);
    }
}

TEST(SendingImageStyles, NonFloatingImagesAreDisplayedAsBlocks)
{
    const struct
    {
        const char* image;
        std::optional<QString> style;
    } cases[] = {
        {"<img class=\"img_table_x1\">", QStringLiteral("display: block")},
        {"<img class=\"img_table_x1\" style=\"\">", QStringLiteral("display: block")},
        {"<img class=\"x\" style=\"width:5px\">", QStringLiteral("width:5px; display: block")},
        {"<img class=\"x\" style=\"width:5px;\">", QStringLiteral("width:5px; display: block")},
        {"<img class=\"x\" style=\"display:block\">", QStringLiteral("display:block")},
        {"<img class=\"x\" style=\"display: Block ;width:1px\">", QStringLiteral("display: Block ;width:1px")},
        // Whether a display is set at all is a case-sensitive test.
        {"<img class=\"x\" style=\"DISPLAY:block\">", QStringLiteral("DISPLAY:block; display: block")},
        {"<img class=\"x\" style=\"display:inline;width:5px\">", QStringLiteral("display: block;width:5px;")},
        {"<img class=\"x\" style=\"width:5px;display\">", QStringLiteral("width:5px;display: block;")},
        {"<img class=\"img_float\" style=\"width:5px\">", QStringLiteral("width:5px")},
        {"<img style=\"width:5px\">", QStringLiteral("width:5px")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        const Parsed result = afterStep(QLatin1String(c.image), HTMLManager::migrateHtmlStyle);
        EXPECT_EQ(result.attribute("//img", "style"), c.style);
    }
}

QString oldModule(const QString& wizardId, int tables)
{
    QString columns;
    for (int i = 1; i <= tables; ++i)
        columns +=
            QStringLiteral("<table id=\"col%1\" class=\"table_x2\"><tr><td class=\"colone\">c%1</td></tr></table>")
                .arg(i);
    return QStringLiteral("<div id=\"m\" class=\"module\" wizardid=\"%1\"><table id=\"n2\" class=\"table_niveau2\"><tr>"
                          "<td id=\"cm\" class=\"contenuModule\">%2</td></tr></table></div>")
        .arg(wizardId, columns);
}

TEST(SendingStructureMigration, OldColumnsMoveIntoTheSkeletonCells)
{
    const struct
    {
        const char* wizardId;
        int tables;
        int fullCells;
        QStringList tableInCell; // the column table id found in each full cell, in order
    } cases[] = {
        {"2col-T", 2, 2, {QStringLiteral("col1"), QStringLiteral("col2")}},
        {"2COL-x", 3, 2, {QStringLiteral("col1"), QStringLiteral("col2")}},
        {"2col", 1, 2, {QStringLiteral("col1"), QString()}},
        {"1col-I", 1, 1, {QStringLiteral("col1")}},
        {"3col", 3, 3, {QStringLiteral("col1"), QStringLiteral("col2"), QStringLiteral("col3")}},
        {"4col",
         4,
         4,
         {QStringLiteral("col1"), QStringLiteral("col2"), QStringLiteral("col3"), QStringLiteral("col4")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wizardId);
        const Parsed result =
            afterStep(oldModule(QLatin1String(c.wizardId), c.tables), HTMLManager::migrateHtmlStructure);
        const QList<xmlNode*> fullCells = result.all("//td[@id='cm']/table/tr/td[@class='full']");
        ASSERT_EQ(fullCells.size(), c.fullCells);
        for (int k = 0; k < c.fullCells; ++k) {
            const QList<xmlNode*> tables = LibxmlTree::descendants(fullCells[k], "table");
            EXPECT_EQ(tables.isEmpty() ? QString() : LibxmlTree::attribute(tables.first(), "id"), c.tableInCell[k]);
        }
        // The old tables are gone from the cell itself; only the skeleton remains.
        EXPECT_EQ(result.count("//td[@id='cm']/*"), 1);
        EXPECT_EQ(result.attribute("//table[@id='n2']", "align"), QStringLiteral("center"));
    }
}

TEST(SendingStructureMigration, NewerOrUnknownModulesKeepTheirCells)
{
    const QString newer = QStringLiteral(
        "<div id=\"m\" class=\"module\" wizardid=\"2col\"><table><tr><td id=\"cm\" class=\"contenuModule\">"
        "<table><tr><td class=\"full\"><table id=\"col1\"></table></td></tr></table></td></tr></table></div>");
    for (const QString& body :
         {newer, oldModule(QStringLiteral("5col"), 2), oldModule(QString(), 2),
          QStringLiteral(
              "<table><tr><td id=\"cm\" class=\"contenuModule\"><table id=\"col1\"></table></td></tr></table>")}) {
        SCOPED_TRACE(body.toStdString());
        const Parsed result = afterStep(body, HTMLManager::migrateHtmlStructure);
        EXPECT_EQ(result.count("//td[@class='full']"), body == newer ? 1 : 0);
        EXPECT_EQ(result.count("//td[@id='cm']//table[@id='col1']"), 1);
    }
}

TEST(SendingStructureMigration, NestedContentCellsAreMigratedOnce)
{
    const QString nested = QStringLiteral(
        "<div id=\"m\" class=\"module\" wizardid=\"1col\"><table><tr><td id=\"outer\" class=\"contenuModule\">"
        "<table id=\"t1\"><tr><td class=\"contenuModule\"><table id=\"t2\"></table></td></tr></table>"
        "</td></tr></table></div>");
    const Parsed result = afterStep(nested, HTMLManager::migrateHtmlStructure);
    EXPECT_EQ(result.count("//td[@id='outer']/table/tr/td[@class='full']/table[@id='t1']"), 1);
    EXPECT_EQ(result.count("//table[@id='t2']"), 1);

    // An outer cell outside any module stays, and the module cell inside it is migrated.
    const Parsed inner = afterStep(
        QStringLiteral(
            "<table><tr><td id=\"outer\" class=\"contenuModule\"><div class=\"module\" wizardid=\"1col\"><table><tr>"
            "<td id=\"inner\" class=\"contenuModule\"><table "
            "id=\"t2\"></table></td></tr></table></div></td></tr></table>"),
        HTMLManager::migrateHtmlStructure);
    EXPECT_EQ(inner.count("//td[@id='inner']/table/tr/td[@class='full']/table[@id='t2']"), 1);
}

TEST(SendingModuleMembership, AnElementIsInsideTheModuleWithItsId)
{
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(QStringLiteral(
        "<html><body><div id=\"m\"><p><img id=\"in\"></p></div><img id=\"out\"><div><img id=\"loose\"></div>"
        "<div id=\"twin\"><img id=\"twinimg\"></div></body></html>"));
    xmlNode* module = LibxmlTree::selectFirst(doc.get(), "//div[@id='m']");
    xmlNode* anonymous = LibxmlTree::selectFirst(doc.get(), "//div[not(@id)]");
    EXPECT_TRUE(HTMLManager::hisChild(module, LibxmlTree::selectFirst(doc.get(), "//img[@id='in']")));
    EXPECT_FALSE(HTMLManager::hisChild(module, LibxmlTree::selectFirst(doc.get(), "//img[@id='out']")));
    EXPECT_FALSE(HTMLManager::hisChild(module, LibxmlTree::selectFirst(doc.get(), "//img[@id='twinimg']")));
    EXPECT_FALSE(HTMLManager::hisChild(anonymous, LibxmlTree::selectFirst(doc.get(), "//img[@id='loose']")));
}

TEST(SendingCleanUp, EditorAttributesAndClasses)
{
    const Parsed result(
        cleaned(QStringLiteral("<div id=\"m1\" class=\"module hiddenmodule\" wizardid=\"1col\" name=\"n\">"
                               "<div id=\"m2\" class=\"module\"><table id=\"n2\" class=\"table_niveau2\"><tr>"
                               "<td id=\"content_global\" onclick=\"x()\">a</td>"
                               "<td id=\"cm\" class=\"contenuModule\">b</td>"
                               "<td id=\"free\" class=\"editContenu\">c</td>"
                               "<td class=\"colone\" customcolor=\"#fff\">d</td>"
                               "<td id=\"btn\" class=\"editBouton\" buttontype=\"2\">e</td>"
                               "</tr></table></div></div>")));
    const struct
    {
        const char* xpath;
        std::optional<QString> id;
        std::optional<QString> className;
    } cases[] = {
        {"//div[@class='module hiddenmodule']", std::nullopt, QStringLiteral("module hiddenmodule")},
        {"//body/div/div", std::nullopt, std::nullopt},
        {"//table", QStringLiteral("n2"), std::nullopt},
        {"//td[1]", QStringLiteral("content_global"), std::nullopt},
        {"//td[2]", QStringLiteral("cm"), std::nullopt},
        {"//td[3]", std::nullopt, std::nullopt},
        // Not visited: no id, name, button type or click handler, and not a root child.
        {"//td[4]", std::nullopt, QStringLiteral("colone")},
        {"//td[5]", QStringLiteral("btn"), std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xpath);
        ASSERT_TRUE(result.first(c.xpath));
        EXPECT_EQ(result.attribute(c.xpath, "id"), c.id);
        EXPECT_EQ(result.attribute(c.xpath, "class"), c.className);
    }
    EXPECT_EQ(result.count("//*[@wizardid or @name or @onclick or @buttontype]"), 0);
    EXPECT_EQ(result.attribute("//td[4]", "customcolor"), QStringLiteral("#fff"));
}

TEST(SendingCleanUp, DocumentLevelChanges)
{
    const QString html =
        HTMLManager::CleanUpHTMLBlocksmith(QStringLiteral("<html lang=\"fr\" wizardversion=\"3\"><head><meta "
                                                          "charset=\"utf-8\"><meta name=\"x\"><title>T</title></head>"
                                                          "<body scroll=\"no\" custombackgroundcolor=\"#fff\" "
                                                          "style=\"background-color:#fff; margin:0\">x</body></html>"))
            .value_or(QString());
    const Parsed result(html);
    EXPECT_EQ(result.count("//html/@*"), 0);
    EXPECT_EQ(result.count("//title"), 0);
    EXPECT_EQ(result.count("//head/meta"), 3);
    EXPECT_EQ(result.attribute("//head/meta[2]", "http-equiv"), QStringLiteral("X-UA-Compatible"));
    EXPECT_EQ(result.attribute("//head/meta[2]", "content"), QStringLiteral("IE=edge"));
    EXPECT_EQ(result.attribute("//body", "style"), QStringLiteral(" margin:0;"));
    EXPECT_EQ(result.count("//body/@scroll | //body/@custombackgroundcolor"), 0);

    const Parsed onlyBackground(HTMLManager::CleanUpHTMLBlocksmith(
                                    QStringLiteral("<html><body style=\"background-color:#fff;\">x</body></html>"))
                                    .value_or(QString()));
    EXPECT_EQ(onlyBackground.count("//meta"), 0);
    EXPECT_EQ(onlyBackground.attribute("//body", "style"), std::nullopt);
    EXPECT_FALSE(HTMLManager::CleanUpHTMLBlocksmith(QString()));
}

TEST(SendingCleanUp, FloatingAndWrappedImages)
{
    const struct
    {
        const char* body;
        const char* floatAlign; // the float table's align, nullptr when no float table
        const char* imageParent; // the image's parent element after clean-up
    } cases[] = {
        {"<div><span class=\"editImage\"><img id=\"i\" class=\"img_float\" align=\"left\" src=\"a.png\"></span></div>",
         "left", "td"},
        {"<div><img id=\"i\" class=\"img_float\" align=\"right\" src=\"a.png\"></div>", "right", "td"},
        {"<div><span class=\"editImage\"><img id=\"i\" src=\"a.png\"></span></div>", nullptr, "div"},
        {"<div><span class=\"editImage\"><img id=\"i\" class=\"img_table_x1\" src=\"a.png\"></span></div>", nullptr,
         "div"},
        {"<div><img id=\"i\" align=\"left\" src=\"a.png\"></div>", nullptr, "div"},
        {"<div><a href=\"http://x\"><img id=\"i\" class=\"img_float\" align=\"left\" src=\"a.png\"></a></div>", "left",
         "a"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        const Parsed result(cleaned(QLatin1String(c.body)));
        EXPECT_EQ(result.count("//span"), 0);
        ASSERT_EQ(result.count("//img"), 1);
        EXPECT_EQ(result.count("//img/@class | //img/@align | //img/@qvsrc | //img/@sourcetype"), 0);
        EXPECT_EQ(LibxmlTree::tagName(result.first("//img")->parent), QLatin1String(c.imageParent));
        if (c.floatAlign) {
            EXPECT_EQ(result.attribute("//table", "align"), QLatin1String(c.floatAlign));
            EXPECT_EQ(result.count("//table//img"), 1);
        } else {
            EXPECT_EQ(result.count("//table"), 0);
        }
    }
    // A linked floating image: the float markup wraps the whole link, which leaves its place.
    const Parsed linked(
        cleaned(QStringLiteral("<div><a href=\"http://x\"><img class=\"f\" align=\"left\" src=\"a.png\"></a></div>")));
    EXPECT_EQ(linked.count("//div/a"), 0);
    EXPECT_EQ(linked.count("//div/table//td/a[@href='http://x']/img"), 1);
}

TEST(SendingCleanUp, ImageAttributesNeverBecomeMarkup)
{
    const Parsed result(cleaned(
        QStringLiteral("<span class=\"editImage\"><img class=\"img_float\" align='left\" onmouseover=\"alert(1)'"
                       " src=\"a%22%20onerror=%22alert(2).png\" alt=\"&lt;b&gt;\"></span>")));
    EXPECT_EQ(result.count("//*[@onmouseover or @onerror]"), 0);
    EXPECT_EQ(result.count("//b"), 0);
    EXPECT_EQ(result.attribute("//table", "align"), QStringLiteral("left\" onmouseover=\"alert(1)"));
    EXPECT_EQ(result.attribute("//img", "alt"), QStringLiteral("<b>"));
}

TEST(SendingSerialisation, PercentEscapesAndReferences)
{
    const struct
    {
        const char* text;
        const char* converted;
    } cases[] = {
        {"%7B%24UNSUBSCRIBEREAL%7D", "{$UNSUBSCRIBEREAL}"},
        {"%7b%7d%20%C2%B0", "{} \u00B0"},
        {"%2520", "%2520"},
        {"%22", "%22"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLutils::convertPercentEncodedCharacters(QLatin1String(c.text)), QString::fromUtf8(c.converted));

    EXPECT_EQ(HTMLutils::removeRand(QStringLiteral("img.png?rand=abc")), QStringLiteral("img.png"));
    EXPECT_EQ(HTMLutils::removeRand(QStringLiteral("img.png")), QStringLiteral("img.png"));

    // Text that reads "<b>" stays text; other characters come out as they are.
    const QString html = cleaned(QStringLiteral(
        "<p>&lt;b&gt;caf&eacute; &amp; cr&egrave;me&nbsp;!</p><a href=\"http://x/{$WEBCOPY}?q=a b\">l</a>"));
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;caf\u00E9 &amp; cr\u00E8me\u00A0!")));
    EXPECT_TRUE(html.contains(QStringLiteral("href=\"http://x/{$WEBCOPY}?q=a b\"")));
    EXPECT_EQ(Parsed(html).count("//b"), 0);
}

TEST(SendingCss, SetIntoTheFirstStyleElement)
{
    const QString css = QStringLiteral("td > p { color:red; }");
    const QString html =
        HTMLManager::setCSS(
            QStringLiteral(
                "<!DOCTYPE "
                "html><html><head><style>old</style><style>second</style></head><body><br><p></p></body></html>"),
            css)
            .value_or(QString());
    EXPECT_TRUE(html.startsWith(QLatin1String("<html>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<style>td > p { color:red; }</style><style>second</style>")));
    EXPECT_TRUE(html.contains(QStringLiteral("<br /><p></p>")));
    HtmlTreeChecks::expectParsesAsHtml(html);

    const QString withoutStyle =
        HTMLManager::setCSS(QStringLiteral("<html><body>x</body></html>"), css).value_or(QString());
    EXPECT_FALSE(withoutStyle.contains(QLatin1String("color:red")));
    EXPECT_EQ(HTMLManager::setCSS(QString(), css), std::nullopt);

    // Style content never ends its element early.
    const QString hostile =
        HTMLManager::setCSS(QStringLiteral("<html><head><style></style></head><body></body></html>"),
                            QStringLiteral("a{}</style><script>alert(1)</script>"))
            .value_or(QString());
    EXPECT_EQ(Parsed(hostile).count("//script"), 0);
}

TEST(SendingCss, MissingCssLeavesTheHtmlAndWarns)
{
    LogCapture log;
    const QString input = QStringLiteral("<html><head><style>keep</style></head></html>");
    EXPECT_EQ(HTMLManager::setCSS(input, std::nullopt), input);
    EXPECT_TRUE(log.has(QVLog::Warn, QStringLiteral("Unable to apply css to the html content because it is nil")));

    const QString desktop = HTMLManager::setCSSDesktop(input).value_or(QString());
    EXPECT_TRUE(desktop.contains(QLatin1String(".hiddenmodule { display:none; }")));
}

TEST(SendingFieldChips, BecomeTheirCaptionInDoubleParentheses)
{
    const QString chip = QStringLiteral(
        "<p>Hello <span class=\"FieldTag x\" qvtag=\"[[{&quot;Field&quot;:{&quot;Caption&quot;:&quot;First name&quot;,"
        "&quot;ID&quot;:&quot;f1&quot;,&quot;Length&quot;:10}}]]\">First <b>name</b></span>!</p>");
    const QString attributeForm = QStringLiteral(
        "<p>Hello <span class=\"FieldTag\" qvtag=\"[[{¤Field¤:{¤Caption¤:¤Town¤,¤ID¤:¤t¤}}]]\">Town</span>!</p>");
    const struct
    {
        QString html;
        const char* paragraph;
    } cases[] = {
        {chip, "Hello ((First name))!"},
        {attributeForm, "Hello ((Town))!"},
        {QStringLiteral("<p>Hello <span class=\"FieldTag\" qvtag=\"nonsense\">x</span>!</p>"), "Hello (())!"},
        {QStringLiteral("<p>Hello <span class=\"FieldTag\">x</span>!</p>"), "Hello (())!"},
        {QStringLiteral("<p>Hello <span class=\"FieldTag\"><i class=\"FieldTag\">x</i></span>!</p>"), "Hello (())!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.paragraph);
        const QString html = HTMLManager::htmlWithCleanedFieldTagsInHtml(c.html);
        EXPECT_EQ(Parsed(html).text("//p"), QString::fromUtf8(c.paragraph));
        EXPECT_FALSE(html.contains(QLatin1String("FieldTag")));
    }
    const QString noChip = QStringLiteral("<p class='fieldtag'>Hello &amp;  <b>you</b>");
    EXPECT_EQ(HTMLManager::htmlWithCleanedFieldTagsInHtml(noChip), noChip);
}

// The golden builder documents through the whole sending path: chips turned back, the
// style sheet computed, clean-up, style sheet set, document type declaration written.
TEST(SendingGolden, BuilderDocumentsGiveTheGoldenSendReadyHtml)
{
    const struct
    {
        const char* document;
        bool responsive;
        const char* golden;
    } cases[] = {
        {"builder_two_column_old.html", true, "builder_two_column_old.sent.html"},
        {"builder_floating_image.html", true, "builder_floating_image.sent.html"},
        {"builder_empty_header.html", false, "builder_empty_header.sent.html"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        const QString source = HtmlTreeChecks::readData(QLatin1String(c.document));
        ASSERT_FALSE(source.isEmpty());
        const QString templated = HTMLManager::htmlWithCleanedFieldTagsInHtml(source);
        const std::optional<QString> sent = HTMLManager::builderHtmlForSending(templated, c.responsive);
        ASSERT_TRUE(sent);
        EXPECT_TRUE(sent->startsWith(HTMLManager::html401StrictDoctype() + QStringLiteral("<html>")));
        HtmlTreeChecks::expectParsesAsHtml(*sent);
        HtmlTreeChecks::expectGolden(*sent, QLatin1String(c.golden));
    }
}

TEST(SendingGolden, ResponsiveMessageWithoutContainerKeepsItsOwnStyle)
{
    LogCapture log;
    const std::optional<QString> sent = HTMLManager::builderHtmlForSending(
        QStringLiteral("<html><head><meta charset=\"utf-8\"><style>p{}</style></head><body><p>x</p></body></html>"),
        true);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->count(QLatin1String("<!DOCTYPE")), 1);
    EXPECT_TRUE(sent->contains(QLatin1String("<style>p{}</style>")));
    EXPECT_TRUE(log.has(QVLog::Warn, QStringLiteral("Unable to apply css")));
}

} // namespace
