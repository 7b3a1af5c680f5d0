/*
 * Checks the mobile style sheet that HTMLManager::getCssResponsive derives from a message's HTML.
 * Message and module() build the nested tables the generator looks for, mobileCss() runs it at a
 * width of 300 without the desktop rules, and the tests search the returned text for exact rules.
 * Widths shrink from the outside in: 300 for the containers, less the main cell's padding and
 * border for the modules, less the module's border for column tables, less the column's padding
 * for images and buttons. The expected strings include the blanks and braces, so a change in the
 * output's spacing fails them too.
 */
#include "html/HTMLManagerMobileCss.h"
#include "html/HtmlResources.h"
#include "html/StyleDeclarations.h"

#include "HtmlTreeChecks.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The defaults give the widths most tests count on: 10 of padding and 1 of border on both sides
// leave 300 - 20 - 2 = 278 for a module. A test changes just the field it is about; modules goes
// unescaped into the cell content_global.
struct Message
{
    QString containerStyle = QStringLiteral("width:600px");
    QString mainTableWidth = QStringLiteral("600");
    QString mainCellStyle = QStringLiteral("padding:10px; border:1px solid #cccccc;");
    QString modules;

    QString html() const
    {
        // One arg() call with four values fills the markers in a single pass, so a percent sign
        // inside a style or the modules' markup, as in width:100%, is not taken for a marker.
        // Chained arg() calls would search the inserted text again.
        return QStringLiteral("<html><head><style></style></head><body>"
                              "<table id=\"conteneur\" style=\"%1\"><tr><td>"
                              "<table id=\"table_global\" width=\"%2\"><tr><td id=\"content_global\" "
                              "style=\"%3\">%4</td></tr></table>"
                              "</td></tr></table></body></html>")
            .arg(containerStyle, mainTableWidth, mainCellStyle, modules);
    }
};

// One module: its content cell, one column table (290 wide) with its column cell, and
// whatever the column holds.
QString module(const QString& id, const QString& contentStyle, const QString& columnStyle, const QString& column,
               const QString& moduleClass = QStringLiteral("module"))
{
    // Qt gives the arguments to the markers by rank, not by number: the fifth argument,
    // moduleClass, goes to %6 because that is the fifth lowest marker present. The id is used
    // three times, so module m1 also yields the ids m1_n2 and m1_cols that the tests look for.
    return QStringLiteral("<div id=\"%1\" class=\"%6\"><table class=\"table_niveau1\"><tr><td>"
                          "<table id=\"%1_n2\" class=\"table_niveau2\"><tr><td class=\"contenuModule\" style=\"%2\">"
                          "<table id=\"%1_cols\" class=\"table_x2\" width=\"290\"><tr><td class=\"colone\" "
                          "style=\"%3\">%4</td></tr></table>"
                          "</td></tr></table></td></tr></table></div>")
        .arg(id, contentStyle, columnStyle, column, moduleClass);
}

QString mobileCss(const Message& message)
{
    // A missing result becomes a visible text instead of an empty one, so a check that expects a
    // rule fails and its output shows that no sheet was made.
    return HTMLManager::getCssResponsive(message.html(), 300, false).value_or(QStringLiteral("<none>"));
}

TEST(MobileCssValues, PixelAndUnitValues)
{
    // The two readers differ in where they look. pxValue takes the first number directly followed
    // by px, wherever it stands, so "solid 12px" gives 12 and a bare "5" gives 0. unitValue reads
    // the number at the start whatever follows it, so the same texts give 0 and 5.
    const struct
    {
        const char* value;
        qint64 px;
        qint64 unit;
    } cases[] = {
        {"1px solid #cccccc", 1, 1},
        {"10px", 10, 10},
        {"solid 12px", 12, 0},
        {"10px 20px", 10, 10},
        {"-2px", -2, -2},
        {"none", 0, 0},
        {"5", 0, 5},
        {"", 0, 0},
        // Three digits read in full: a thick border is not taken for its last two digits.
        {"120px solid", 120, 120},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(StyleDeclarations::pxValue(QLatin1String(c.value)), c.px);
        EXPECT_EQ(StyleDeclarations::unitValue(QLatin1String(c.value)), c.unit);
    }
    // Leading blanks and a plus sign are accepted, and reading stops at the first character that
    // is not a digit.
    EXPECT_EQ(StyleDeclarations::integerValue(u"  +42abc"), 42);
    // A number too large for 64 bits is held at the maximum; wrapping round could turn a huge
    // width into a small or negative one.
    EXPECT_EQ(StyleDeclarations::integerValue(u"99999999999999999999999"), std::numeric_limits<qint64>::max());
}

TEST(MobileCssContainers, FitTheMobileWidth)
{
    Message message;
    message.modules = module(QStringLiteral("m1"), QString(), QString(), QString());
    const QString css = mobileCss(message);
    EXPECT_TRUE(css.startsWith(QLatin1String(" #conteneur { width:300px!important; }"))) << css.toStdString();
    EXPECT_TRUE(css.contains(QLatin1String("#table_global{ width:300px!important;}")));
    // 278 is 300 less twice the main cell's default padding of 10 and twice its border of 1.
    EXPECT_TRUE(css.contains(QLatin1String(" #m1_n2{ width:278px!important; } ")));
    EXPECT_TRUE(css.contains(
        QLatin1String(".mobilehiddenmodule {display: none!important;} .hiddenmodule {display: block!important;")));
    EXPECT_TRUE(css.endsWith(QLatin1String(" .contenu { font-size:12px!important; } ")));

    // A container whose width is 100%, or that declares no width, stays fluid. Property names are
    // matched without regard to case, blanks around the value are ignored, and of two width
    // declarations the last one counts.
    for (const char* style : {"width:100%", "color:red", "", "WIDTH: 100% ;", "width:600px; width:100%"}) {
        SCOPED_TRACE(style);
        message.containerStyle = QLatin1String(style);
        EXPECT_TRUE(mobileCss(message).startsWith(QLatin1String(" #conteneur { width:100%!important; }")));
    }
    // The same two kinds of width in the opposite order: the pixel width now comes last, so the
    // container gets the fixed mobile width.
    message.containerStyle = QStringLiteral("width:100%; width:580px");
    EXPECT_TRUE(mobileCss(message).startsWith(QLatin1String(" #conteneur { width:300px!important; }")));
}

TEST(MobileCssContainers, MainCellPaddingAndBorderNarrowTheModules)
{
    // The inner width is 300 less twice the padding and twice the border. A value given for the
    // top alone counts for both sides: 300 - 2*5 - 2*2 = 286. A repeated border is not added up,
    // the last one wins: 300 - 2*3 = 294.
    const struct
    {
        const char* mainCellStyle;
        int inner;
    } cases[] = {
        {"padding:10px; border:1px solid #cccccc;", 278},
        {"padding-top:5px;border-top:2px solid red", 286},
        {"border:1px solid red;border:3px solid red;padding:0", 294},
        {"border:none", 300},
        {"", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mainCellStyle);
        Message message;
        message.mainCellStyle = QLatin1String(c.mainCellStyle);
        message.modules = module(QStringLiteral("m1"), QString(), QString(), QString());
        EXPECT_TRUE(mobileCss(message).contains(QStringLiteral(" #m1_n2{ width:%1px!important; } ").arg(c.inner)));
    }
}

TEST(MobileCssModules, ColumnTablesImagesAndButtons)
{
    Message message;
    // The three buttons cover the cases around the column's 264: b1 asks for 320 and is forced
    // down, b2 asks for 200 and fits, and b3 asks for 400 through an upper-case property. Its
    // plain width of 10 must not be read in place of the minimum width.
    message.modules = module(
        QStringLiteral("m1"), QStringLiteral("border:2px solid #000000"), QStringLiteral("padding:5px"),
        QStringLiteral(
            "<img id=\"i1\" class=\"img_table_x2\"><img id=\"i2\" class=\"img_table_x2\"><img class=\"img_table_x2\">"
            "<span id=\"b1\" class=\"editBouton\" style=\"min-width:320px\">Go</span>"
            "<span id=\"b2\" class=\"editBouton\" style=\"min-width:200px\">Go</span>"
            "<span id=\"b3\" class=\"editBouton\" style=\"width:10px;MIN-WIDTH: 400px\">Go</span>"));
    const QString css = mobileCss(message);
    // I = 278; A1 = I - 4 = 274; A2 = A1 - 10 = 264.
    EXPECT_TRUE(css.contains(QLatin1String(" #m1_cols{ width:274px!important;float:none!important; } ")))
        << css.toStdString();
    // Images of a column share one rule with their ids joined by commas; the third image has no id
    // and must leave neither an empty selector nor a trailing comma.
    EXPECT_TRUE(css.contains(
        QLatin1String(" #i1, #i2{ max-width:264px!important; height:auto!important; align:center!important} ")));
    EXPECT_TRUE(css.contains(QLatin1String(" #b1, #b3{ max-width:264px!important; min-width:264px!important; "
                                           "width:264px!important; height:auto!important; } ")));
    EXPECT_FALSE(css.contains(QLatin1String("#b2")));
    // An element without id gets no selector of its own.
    EXPECT_FALSE(css.contains(QLatin1String(", {"))) << css.toStdString();
    EXPECT_FALSE(css.contains(QLatin1String("#{")));
}

TEST(MobileCssModules, ButtonWiderThanItsColumnIsForcedToIt)
{
    // I = 300 - 2*15 = 270 with no module border nor column padding: A2 = 270.
    Message message;
    // This style replaces the default, border included, so only the padding narrows the module.
    message.mainCellStyle = QStringLiteral("padding:15px");
    message.modules =
        module(QStringLiteral("m1"), QString(), QString(),
               QStringLiteral("<table><tr><td id=\"wide\" class=\"editBouton\" style=\"min-width:320px\">a</td>"
                              "<td id=\"narrow\" class=\"editBouton\" style=\"min-width:200px\">b</td></tr></table>"));
    const QString css = mobileCss(message);
    EXPECT_TRUE(css.contains(
        QLatin1String(" #wide{ max-width:270px!important; min-width:270px!important; width:270px!important;")));
    EXPECT_FALSE(css.contains(QLatin1String("#narrow")));
}

TEST(MobileCssModules, FloatingImages)
{
    // A2 = 278 - 2*5 = 268; the column table is 290 wide.
    const struct
    {
        const char* image;
        const char* rule; // nullptr: no rule for the image
    } cases[] = {
        {"<img id=\"f\" class=\"img_float\" align=\"left\" width=\"200\">",
         " #f{ max-width:134px!important; height:auto!important; } "},
        // 200 x 268 / (290 - 10) = 191.4…, rounded toward zero.
        {"<img id=\"f\" class=\"img_table_x2_float\" width=\"200\">",
         " #f{ max-width:191px!important; height:auto!important; } "},
        {"<img id=\"f\" class=\"img_table_x1_float\" width=\"0\">",
         " #f{ max-width:0px!important; height:auto!important; } "},
        {"<img class=\"img_float\" align=\"left\">", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.image);
        Message message;
        message.modules =
            module(QStringLiteral("m1"), QString(), QStringLiteral("padding:5px"), QLatin1String(c.image));
        const QString css = mobileCss(message);
        // The image without an id cannot be addressed by a selector. Since the search is for
        // max-width anywhere in the sheet, a rule with a broken selector would be caught as well.
        if (c.rule)
            EXPECT_TRUE(css.contains(QLatin1String(c.rule))) << css.toStdString();
        else
            EXPECT_FALSE(css.contains(QLatin1String("max-width"))) << css.toStdString();
    }

    // Outside any column table the image scales with the message: 200 x 300 / 600.
    Message outside;
    // The scale uses the full 300 and not the 278 inside the main cell, which would give 200 x 278
    // / 600 = 92.
    outside.modules = QStringLiteral("<div class=\"module\"><table id=\"n2\" class=\"table_niveau2\"><tr><td>"
                                     "<img id=\"f\" class=\"img_float\" width=\"200\"></td></tr></table></div>");
    EXPECT_TRUE(mobileCss(outside).contains(QLatin1String(" #f{ max-width:100px!important;")));
}

TEST(MobileCssModules, WidthsThatCannotDivideGiveNoRule)
{
    // Column table 10 wide with column padding 5: nothing to scale by.
    Message column;
    // The divisor is the column table's width less its padding on both sides, 10 - 2*5 = 0.
    column.modules =
        QStringLiteral("<div class=\"module\"><table id=\"n2\" class=\"table_niveau2\"><tr><td class=\"contenuModule\">"
                       "<table class=\"table_x1\" width=\"10\"><tr><td class=\"colone\" style=\"padding:5px\">"
                       "<img id=\"f\" class=\"img_float\" width=\"200\"></td></tr></table></td></tr></table></div>");
    // A main table without a width, and the image outside any column table.
    Message message;
    // "auto" holds no number, so the main table offers no width to divide by either.
    message.mainTableWidth = QStringLiteral("auto");
    message.modules = QStringLiteral("<div class=\"module\"><table id=\"n2\" class=\"table_niveau2\"><tr><td>"
                                     "<img id=\"f\" class=\"img_float\" width=\"200\"></td></tr></table></div>");
    for (const Message& m : {column, message}) {
        const QString css = mobileCss(m);
        // The module's own rule must still be there: it shows that a sheet was produced and that
        // just the image was skipped.
        EXPECT_TRUE(css.contains(QLatin1String(" #n2{ width:")));
        EXPECT_FALSE(css.contains(QLatin1String("#f"))) << css.toStdString();
    }
}

TEST(MobileCssModules, EveryModuleKindAndEveryInnerTable)
{
    Message message;
    // Modules a to c show that an extra class beside module does not exclude it, whereas d carries
    // only editModule and is left out. The last two blocks hold two inner tables, which both need
    // a rule, and none at all, which must not stop the generator.
    message.modules =
        module(QStringLiteral("a"), QString(), QString(), QString()) +
        module(QStringLiteral("b"), QString(), QString(), QString(), QStringLiteral("module hiddenmodule")) +
        module(QStringLiteral("c"), QString(), QString(), QString(), QStringLiteral("module mobilehiddenmodule")) +
        module(QStringLiteral("d"), QString(), QString(), QString(), QStringLiteral("editModule")) +
        QStringLiteral("<div class=\"module\"><table id=\"t1\" class=\"table_niveau2\"></table>"
                       "<table id=\"t2\" class=\"table_niveau2\"></table></div>"
                       "<div class=\"module\"><p>no inner table</p></div>");
    const QString css = mobileCss(message);
    for (const char* id : {"#a_n2{", "#b_n2{", "#c_n2{", "#t1{", "#t2{"})
        EXPECT_TRUE(css.contains(QLatin1String(id))) << id;
    EXPECT_FALSE(css.contains(QLatin1String("#d_n2")));
    // Module a's column table is written once, for its own module only.
    EXPECT_EQ(css.count(QLatin1String("#a_cols")), 1);
}

TEST(MobileCssDocument, DesktopRulesAndMediaQuery)
{
    Message message;
    message.modules = module(QStringLiteral("m1"), QString(), QString(), QString());
    const QString withDesktop = HTMLManager::getCssResponsive(message.html(), 300, true).value_or(QString());
    const QString desktop =
        HtmlResources::text(QStringLiteral("CssBlocksmithDesktop"), QStringLiteral("html")).value_or(QString());
    // An empty resource would make the prefix check below pass without the desktop rules, so the
    // test ends here in that case.
    ASSERT_FALSE(desktop.isEmpty());
    EXPECT_TRUE(withDesktop.startsWith(
        desktop +
        QStringLiteral(
            " @media only screen and (max-width:  479px), only screen and (max-device-width : 479px){ #conteneur {")));
    // The first brace closes the last mobile rule and the second closes the media query around
    // them.
    EXPECT_TRUE(withDesktop.endsWith(QLatin1String(" } }")));

    const QString mobileOnly = mobileCss(message);
    EXPECT_TRUE(mobileOnly.startsWith(QLatin1String(" #conteneur")));
    EXPECT_FALSE(mobileOnly.contains(u'@'));
    EXPECT_FALSE(mobileOnly.endsWith(QLatin1String("}}")));
}

TEST(MobileCssDocument, NothingWithoutContainerOrMainTable)
{
    const QString noContainer = QStringLiteral("<table id=\"table_global\" width=\"600\"><tr><td>x</td></tr></table>");
    const QString noMainTable = QStringLiteral("<table id=\"conteneur\"><tr><td>x</td></tr></table>");
    // The last input has the right id on a div and no main table. The desktop flag is set on
    // purpose: even then the result is nullopt and not the desktop rules alone.
    for (const QString& html : {QString(), noContainer, noMainTable, QStringLiteral("<div id=\"conteneur\"></div>")}) {
        SCOPED_TRACE(html.toStdString());
        EXPECT_EQ(HTMLManager::getCssResponsive(html, 300, true), std::nullopt);
    }
}

TEST(MobileCssDocument, HeaderAndFooterLinksWrittenAtFourteenPixels)
{
    Message message;
    // The size is recognised in both spellings, FontSize and font-size, and with or without a
    // blank after the colon. Two footer links match, yet the rule is expected once, because it
    // addresses the class and not the single link.
    message.modules = QStringLiteral(
        "<div><a class=\"header_link\" style=\"FontSize:14px; FontFamily:Arial; color:#797979\">w</a></div>"
        "<div><a class=\"footer_link\" style=\"font-size: 14px\">u</a><a class=\"footer_link\" "
        "style=\"font-size:14px\">u</a></div>");
    const QString css = mobileCss(message);
    EXPECT_EQ(css.count(QLatin1String(" .header_link { font-size:12px!important; } ")), 1);
    EXPECT_EQ(css.count(QLatin1String(" .footer_link { font-size:12px!important; } ")), 1);

    // At 18 pixels the link does not qualify, so its class must not appear in the sheet.
    message.modules = QStringLiteral("<a class=\"footer_link\" style=\"font-size:18px\">u</a>");
    EXPECT_FALSE(mobileCss(message).contains(QLatin1String("footer_link")));
}

TEST(MobileCssDocument, MembershipIsByNodeAndStopsAtBody)
{
    // Both divs carry the same id, so comparing ids would wrongly place the twin image inside the
    // first one; comparing nodes does not. The nodes selected below belong to doc and can be used
    // only while it lives.
    LibxmlTree::DocPtr doc =
        LibxmlTree::parseHtml(QStringLiteral("<html><body><div id=\"same\"><p><img id=\"in\"></p></div><div "
                                             "id=\"same\"><img id=\"twin\"></div></body></html>"));
    xmlNode* first = LibxmlTree::selectFirst(doc.get(), "//div");
    xmlNode* body = LibxmlTree::selectFirst(doc.get(), "//body");
    xmlNode* inner = LibxmlTree::selectFirst(doc.get(), "//img[@id='in']");
    xmlNode* twin = LibxmlTree::selectFirst(doc.get(), "//img[@id='twin']");
    // The image sits inside a paragraph, so the search has to climb more than one level.
    EXPECT_TRUE(HTMLManager::isHisChild(first, inner));
    EXPECT_FALSE(HTMLManager::isHisChild(first, twin));
    // The climb ends on reaching body before comparing it, so body does not count as a parent even
    // of what it contains.
    EXPECT_FALSE(HTMLManager::isHisChild(body, inner));
    EXPECT_FALSE(HTMLManager::isHisChild(inner, first));
}

} // namespace
