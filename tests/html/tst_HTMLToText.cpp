#include "html/HTMLManagerLinks.h"
#include "html/HTMLToText.h"
#include "html/HTMLutilsTags.h"

#include "HtmlTreeChecks.h"
#include "QtPrinters.h"

#include <QHash>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace {

QVariantMap linkRow(const QString& id, const QString& url, int kind, const QString& xpath = QString())
{
    return {{QStringLiteral("ID"), id},
            {QStringLiteral("URL"), url},
            {QStringLiteral("Kind"), kind},
            {QStringLiteral("XPath"), xpath.isNull() ? QVariant() : QVariant(xpath)}};
}

QString textOf(const QString& html, const QList<QVariantMap>& links = {})
{
    return HTMLToText::textFromHTML(html, links);
}

// Link tags carry a fresh identifier each time; goldens show a fixed one.
QString withStableLinkIDs(QString text)
{
    static const QRegularExpression id(QStringLiteral("\"ID\":\"[A-Za-z0-9_-]{22}\""));
    return text.replace(id, QStringLiteral("\"ID\":\"<new>\""));
}

struct TextCase
{
    const char* name;
    const char* html;
    const char* text;
};

TEST(HtmlToText, BlocksListsAndBreaksGiveTheirLines)
{
    const TextCase cases[] = {
        {"plain body", "<html><body>Hello</body></html>", "Hello"},
        {"scripts and styles", "<html><body><script>x</script><style>y</style></body></html>", ""},
        {"no body", "<html><head><title>t</title></head></html>", ""},
        {"CRLF between words is a space", "<html><body>a\r\nb</body></html>", "a b"},
        {"LF between words is a space", "<html><body>a\nb</body></html>", "a b"},
        {"LF beside a blank adds none", "<html><body>a \nb</body></html>", "a b"},
        {"bullets", "<html><body><ul><li>A</li><li>B</li></ul></body></html>", "\n* A\n* B\n"},
        {"numbers", "<html><body><ol><li>A</li><li>B</li></ol></body></html>", "\n1. A\n2. B\n"},
        {"heading", "<html><body><h1>T</h1></body></html>", "\nT\n"},
        {"break", "<html><body>x<br>y</body></html>", "x\ny"},
        {"three paragraphs", "<html><body><p>a</p><p>b</p><p>c</p></body></html>", "a\nb\nc\n"},
        {"paragraphs between texts", "<html><body><p>a</p>1<p>b</p>2<p>c</p></body></html>", "a\n1\nb\n2\nc\n"},
        {"double spaces halve", "<html><body>a    b</body></html>", "a  b"},
        {"decoded markup is stripped", "<html><body>1 &lt;b&gt;bold&lt;/b&gt; 2</body></html>", "1 bold 2"},
        {"table cells", "<html><body><table><tr><td>A</td><td>B</td></tr></table></body></html>", "A B\n"},
        {"empty table first", "<html><body><table></table></body></html>", "\n"},
        {"blank table after text", "<html><body>x<table><tr><td> </td></tr></table></body></html>", "x\n"},
        {"table header cells", "<html><body>x<table><tr><th>H</th></tr></table></body></html>", "x\nH\n"},
        {"field span", "<html><body>Hi <span qvtag=\"[[{¤Field¤:{¤Caption¤:¤Town¤}}]]\">Paris</span></body></html>",
         "Hi [[{¤Field¤:{¤Caption¤:¤Town¤}}]]"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(textOf(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.name;
}

// Words either side of an inline element stay apart as a reader of the HTML sees
// them; blocks, breaks and cells keep their own rules.
TEST(HtmlToText, InlineElementsKeepTheWhiteSpaceAroundThem)
{
    const TextCase cases[] = {
        {"link without a row", "<p>Read the <a href=\"x\">story</a> or skip it. Then <b>bold</b> and more.</p>",
         "Read the story or skip it. Then bold and more.\n"},
        {"bold", "a <b>b</b> c", "a b c"},
        {"span", "<span>one</span> two <span>three</span>", "one two three"},
        {"image with alt text", "before <img src=\"i.png\" alt=\"Logo\"> after", "before after"},
        {"image first", "<img src=\"i.png\" alt=\"Logo\"> after", "after"},
        {"nested inline", "<p><em><b>deep</b></em> words <i><u>here</u></i>.</p>", "deep words here.\n"},
        {"white space only between elements", "<b>a</b> <i>b</i>", "a b"},
        {"line break only between elements", "<b>a</b>\n<i>b</i>", "a b"},
        {"line break ending a text", "see\n<b>this</b>", "see this"},
        {"indentation after a line break", "<p>join our community.\n        With one click</p>",
         "join our community. With one click\n"},
        {"indentation ending a text", "see\n    <b>this</b>\r\n\t<i>now</i>", "see this now"},
        {"no white space, one word", "<b>a</b><i>b</i>", "ab"},
        {"line break inside a paragraph", "<p>first line<br> second line</p>", "first line\nsecond line\n"},
        {"blank before a break", "<b>a</b> <br>b", "a\nb"},
        {"blank at the end of a block", "<p><b>a</b> </p><p>b</p>", "a\nb\n"},
        {"after a list marker", "<ul><li> <b>A</b> b</li></ul>", "\n* A b\n"},
        {"cells set apart once", "<table><tr><td>A </td><td> B</td></tr></table>", "A B\n"},
        {"field span", "Hi <span qvtag=\"[[{¤Field¤:{¤Caption¤:¤Town¤}}]]\">Paris</span> today",
         "Hi [[{¤Field¤:{¤Caption¤:¤Town¤}}]] today"},
    };
    for (const TextCase& c : cases) {
        const QString html = QStringLiteral("<html><body>%1</body></html>").arg(QString::fromUtf8(c.html));
        EXPECT_EQ(textOf(html), QString::fromUtf8(c.text)) << c.name;
    }
}

TEST(HtmlToText, ATrackedLinkIsFollowedByItsTagWithTheRowAddress)
{
    const QString html =
        QStringLiteral("<html><body><p>See <a href=\"x\" qvtag=\"[[{¤link¤:{¤ID¤:¤L1¤,¤IsFollowed¤:true,"
                       "¤URL¤:¤https://old.example.com¤,¤Type¤:¤CLICK¤}}]]\">Go</a> now</p></body></html>");
    QList<LinkMergeTag> created;
    const QString text = HTMLToText::textFromHTML(html, {linkRow("L1", "https://new.example.com", 3)},
                                                  [&created](const LinkMergeTag& tag) { created.append(tag); });

    ASSERT_EQ(created.size(), 1);
    const LinkMergeTag& tag = created.first();
    EXPECT_EQ(tag.URLString(), u"https://new.example.com");
    ASSERT_TRUE(tag.ID());
    EXPECT_EQ(tag.ID()->size(), 22);
    EXPECT_NE(*tag.ID(), u"L1");
    // The blank after the tag stands for the one before the text that follows.
    EXPECT_EQ(text, QStringLiteral("See Go (%1) now\n").arg(tag.tagString()));
}

TEST(HtmlToText, LinksWithoutTagsMatchTheirRowByLocation)
{
    const QString html = QStringLiteral("<html><body><a href=\"x\">Go</a></body></html>");
    // The stored location may leave out the first positions.
    const QString text = textOf(html, {linkRow("L1", "https://a.example.com", 3, "/html/body/a")});
    ASSERT_TRUE(text.startsWith(u"Go (")) << text.toStdString();
    ASSERT_TRUE(text.endsWith(u") ")) << text.toStdString();
    const auto tag = LinkMergeTag::withQVtagString(text.mid(4, text.size() - 6));
    EXPECT_EQ(tag.URLString(), u"https://a.example.com");
    EXPECT_EQ(tag.kind(), 3);
    EXPECT_TRUE(tag.followed());

    // No row at that place, or a tag naming no row: only the link's text.
    EXPECT_EQ(textOf(html, {linkRow("L1", "u", 3, "/html/body/p/a")}), u"Go");
    EXPECT_EQ(textOf(QStringLiteral("<html><body><a qvtag=\"[[{¤link¤:{¤ID¤:¤L9¤}}]]\">Go</a></body></html>"),
                     {linkRow("L1", "u", 3)}),
              u"Go");
}

TEST(HtmlToText, DeeplyNestedTablesKeepEveryCell)
{
    QString html = QStringLiteral("<html><body>");
    const int depth = 40;
    for (int level = 0; level < depth; ++level)
        html += QStringLiteral("<table><tr><td>%1").arg(level);
    for (int level = 0; level < depth; ++level)
        html += QStringLiteral("</td></tr></table>");
    html += QStringLiteral("</body></html>");
    const QString text = textOf(html);
    // Each table but the first starts inside a cell that already holds its number: every
    // number gets a line of its own.
    QString expected;
    for (int level = 0; level < depth; ++level)
        expected += QString::number(level) + u'\n';
    EXPECT_EQ(text, expected);
}

// The words of a text, in order: runs of letters and digits, so that list markers,
// punctuation and layout do not count but two glued words do.
QStringList wordsOf(const QString& text)
{
    QStringList words;
    QString word;
    for (const QChar c : text) {
        if (c.isLetterOrNumber()) {
            word += c;
        } else if (!word.isEmpty()) {
            words.append(word);
            word.clear();
        }
    }
    if (!word.isEmpty())
        words.append(word);
    return words;
}

TEST(HtmlToText, NewsletterHasTheWordsOfATextBrowser)
{
    const QString w3m = QStandardPaths::findExecutable(QStringLiteral("w3m"));
    if (w3m.isEmpty())
        GTEST_SKIP() << "w3m is not installed (scripts/bootstrap installs it): the text version is not compared "
                        "with a browser's text";
    const QString html = HtmlTreeChecks::readData(QStringLiteral("newsletter.html"));
    ASSERT_FALSE(html.isEmpty());

    // Images give no text in the text version, alternative texts included: the browser
    // reads the message without them.
    QString withoutImages = html;
    withoutImages.remove(QRegularExpression(QStringLiteral("<img[^>]*>")));
    QProcess browser;
    browser.start(w3m, {QStringLiteral("-dump"), QStringLiteral("-T"), QStringLiteral("text/html"),
                        QStringLiteral("-I"), QStringLiteral("UTF-8"), QStringLiteral("-O"), QStringLiteral("UTF-8"),
                        QStringLiteral("-cols"), QStringLiteral("200")});
    ASSERT_TRUE(browser.waitForStarted());
    browser.write(withoutImages.toUtf8());
    browser.closeWriteChannel();
    ASSERT_TRUE(browser.waitForFinished());
    const QString seen = QString::fromUtf8(browser.readAllStandardOutput());

    // Tracked links add their tag after their text, field spans give their tag instead
    // of the sample text, which is the field's caption here.
    QString text = HTMLToText::textFromHTML(
        html, {linkRow("L1", "https://shop.example.com/a1", 3), linkRow("L-unsub", "{$UNSUBSCRIBEREAL}", 19)});
    ASSERT_EQ(text.count(QStringLiteral("([[{\"link\"")), 2) << text.toStdString();
    text.remove(QRegularExpression(QStringLiteral("\\(\\[\\[\\{\"link\":.*?\\}\\}\\]\\]\\)")));
    text.replace(QRegularExpression(QStringLiteral("\\[\\[\\{¤Field¤:\\{¤Caption¤:¤([^¤]*)¤[^\\]]*\\]\\]")),
                 QStringLiteral("\\1"));

    const QStringList expected = wordsOf(seen);
    ASSERT_GT(expected.size(), 100) << seen.toStdString();
    EXPECT_EQ(wordsOf(text), expected) << "text version:\n"
                                       << text.toStdString() << "\nbrowser:\n"
                                       << seen.toStdString();
}

TEST(HtmlToText, FixtureMessageMatchesItsGoldenText)
{
    const QList<QVariantMap> rows = {
        linkRow("L-shop", "https://shop.example.com/spring", 3),
        linkRow("L-profile",
                "https://example.com/u?id=[[{\"Field\":{\"Caption\":\"First name\",\"ID\":\"F1\",\"Length\":0}}]]", 3),
        linkRow("L-plain", "https://example.com/about", 3),
        linkRow("L-unsub", "{$UNSUBSCRIBEREAL}", 19),
    };
    const QString html = HtmlTreeChecks::readData(QStringLiteral("message.html"));
    ASSERT_FALSE(html.isEmpty());
    HtmlTreeChecks::expectGolden(withStableLinkIDs(HTMLToText::textFromHTML(html, rows)),
                                 QStringLiteral("message.txt"));
    // Through the content conversion, editor field elements keep their "{caption}"
    // groups and percent escapes are read first.
    const QString editorHtml = QStringLiteral("<html><body><p>Dear <span class=\"FieldTag\">{First name}</span>, "
                                              "<a href=\"%7B$WEBCOPY%7D\">online</a></p></body></html>");
    EXPECT_EQ(HTMLutils::convertHTMLToTextWithTags(editorHtml, {}), u"Dear {First name}, online\n");
    EXPECT_FALSE(HTMLutils::convertHTMLToTextWithTags(QString(), rows));
}

// Words of different elements set apart: rows and blocks end lines, cells are parted.
TEST(TextVersion, RowsCellsAndBlocksKeepTheirWordsApart)
{
    const TextCase cases[] = {
        {"rows end lines", "<table><tr><td>One</td></tr><tr><td>Two</td></tr></table>", "One\nTwo\n"},
        {"cells are parted by a space", "<table><tr><td>Eggs</td><td>Soup</td><td>Roast</td></tr></table>",
         "Eggs Soup Roast\n"},
        {"cells that are blocks are parted by a line",
         "<table><tr><td><p>Left</p><p>side</p></td><td><p>Right</p></td></tr></table>", "Left\nside\nRight\n"},
        {"blank cells give nothing", "<table><tr><td>A</td><td> </td><td></td><td>B</td></tr></table>", "A B\n"},
        {"a heading cell then a text cell",
         "<table><tr><td><h2>Foods</h2></td></tr><tr><td>A small river</td></tr></table>", "\nFoods\nA small river\n"},
        {"divisions end lines", "<div>Useful Links</div><div>Breakfast</div><div>Lunch</div>",
         "Useful Links\nBreakfast\nLunch\n"},
        {"text before a division", "Unsubscribe.<div>Powered by</div>", "Unsubscribe.\nPowered by\n"},
        {"an empty division still breaks", "a<div></div>b", "a\nb"},
        {"a rule breaks", "a<hr>b", "a\nb"},
        {"nested divisions give one break", "<div><div><div>x</div></div></div><div>y</div>", "x\ny\n"},
        {"sections and headers", "<section><header>INTRODUCING</header><article>Responsive</article></section>",
         "INTRODUCING\nResponsive\n"},
        {"blanks before a block are dropped", "<b>a</b> <div>b</div>", "a\nb\n"},
        {"blocks in list items", "<ul><li><p>Coats</p></li><li><div>Boots</div> and hats</li></ul>",
         "\n* Coats\n\n* Boots\nand hats\n"},
        {"inline runs stay as written", "<span>Limited</span><span>offer</span> ends", "Limitedoffer ends"},
        {"a table after text", "Menu<table><tr><td>Breakfast</td></tr></table>", "Menu\nBreakfast\n"},
        {"a row's header cell beside its values",
         "<table><tr><th>Coffee</th><td>4 euros</td></tr><tr><th scope=\"row\">Tea</th><td>3 euros</td></tr></table>",
         "Coffee 4 euros\nTea 3 euros\n"},
        {"a caption is a line of its own", "<table><caption>Your order</caption><tr><td>Coffee</td></tr></table>",
         "Your order\nCoffee\n"},
        {"nested table in a cell",
         "<table><tr><td>Left<table><tr><td>In</td></tr></table></td><td>Right</td></tr>"
         "</table>",
         "Left\nIn\nRight\n"},
    };
    for (const TextCase& c : cases) {
        const QString html = QStringLiteral("<html><body>%1</body></html>").arg(QString::fromUtf8(c.html));
        EXPECT_EQ(textOf(html), QString::fromUtf8(c.text)) << c.name;
    }
}

// The words of a text as a reader parts them: runs between white space, without the
// punctuation at their ends, so list markers and rules do not count but two glued
// words make one word of their own.
QStringList readerWordsOf(const QString& text)
{
    QStringList words;
    QString word;
    const auto flush = [&words, &word] {
        qsizetype first = 0;
        qsizetype end = word.size();
        while (first < end && !word[first].isLetterOrNumber())
            ++first;
        while (end > first && !word[end - 1].isLetterOrNumber())
            --end;
        if (end > first)
            words.append(word.mid(first, end - first));
        word.clear();
    };
    for (const QChar c : text) {
        if (c.isSpace())
            flush();
        else
            word += c;
    }
    flush();
    return words;
}

QString browserText(const QString& html)
{
    const QString w3m = QStandardPaths::findExecutable(QStringLiteral("w3m"));
    if (w3m.isEmpty())
        return QString();
    // Images give no text in the text version, alternative texts included: the browser
    // reads the message without them.
    QString withoutImages = html;
    withoutImages.remove(
        QRegularExpression(QStringLiteral("<img\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption));
    QProcess browser;
    browser.start(w3m, {QStringLiteral("-dump"), QStringLiteral("-T"), QStringLiteral("text/html"),
                        QStringLiteral("-I"), QStringLiteral("UTF-8"), QStringLiteral("-O"), QStringLiteral("UTF-8"),
                        QStringLiteral("-cols"), QStringLiteral("200")});
    if (!browser.waitForStarted())
        return QString();
    browser.write(withoutImages.toUtf8());
    browser.closeWriteChannel();
    if (!browser.waitForFinished(120000))
        return QString();
    return QString::fromUtf8(browser.readAllStandardOutput());
}

// The rows a code-editor message stores for its links, as the campaign records them.
QList<QVariantMap> recordedLinkRows(const QString& html)
{
    QList<QVariantMap> rows;
    int n = 0;
    for (const QVariantMap& link : HTMLManager::linksFromHTML(html).value_or(QList<QVariantMap>()))
        rows.append(linkRow(QStringLiteral("L%1").arg(++n), link.value(QStringLiteral("href")).toString(),
                            link.value(QStringLiteral("kind")).toInt(),
                            link.value(QStringLiteral("xpath")).toString()));
    return rows;
}

const QRegularExpression& linkTagPattern()
{
    static const QRegularExpression tag(QStringLiteral("[ \\n]?\\(\\[\\[\\{\"link\":.*?\\}\\}\\]\\]\\)[ \\n]?"));
    return tag;
}

// The addresses of the link tags of a text version, in order.
QStringList linkAddressesOf(const QString& text)
{
    QStringList addresses;
    for (auto match = linkTagPattern().globalMatch(text); match.hasNext();) {
        QString tag = match.next().captured().trimmed();
        tag = tag.mid(1, tag.size() - 2);
        addresses.append(LinkMergeTag::withQVtagString(tag).URLString());
    }
    return addresses;
}

// Layouts of e-mail templates: public templates people send (nested tables with and
// without "tbody", "div" columns, cell buttons, footers of separated links; origins in
// templates/ORIGIN.md) and the project's own layouts.
QStringList templateLayouts()
{
    static const char* const names[] = {
        "templates/mailgun_action.html",
        "templates/mailgun_alert.html",
        "templates/mailgun_billing.html",
        "templates/simple_template.html",
        "templates/fluid_columns.html",
        "templates/hybrid_columns.html",
        "templates/invitation.html",
        "templates/responsive_general.html",
        "templates/receipt.html",
        "templates/digest_columns.html",
        "templates/call_to_action.html",
        "templates/welcome.html",
        "layouts/nested_tables.html",
        "layouts/div_columns.html",
        "layouts/td_buttons.html",
        "layouts/footer.html",
        "layouts/hybrid.html",
    };
    QStringList layouts;
    for (const char* name : names)
        layouts.append(QString::fromLatin1(name));
    return layouts;
}

// The text version of a stored code-editor message, read the way the text version page
// reads it: with the link rows the campaign recorded for it.
struct TextVersionOfLayout
{
    QString html;
    QList<QVariantMap> rows;
    QString text;
};

TextVersionOfLayout textVersionOfLayout(const QString& layout)
{
    TextVersionOfLayout version;
    version.html = HtmlTreeChecks::readData(layout);
    version.rows = recordedLinkRows(version.html);
    version.text = HTMLutils::convertHTMLToTextWithTags(version.html, version.rows).value_or(QString());
    return version;
}

// Every link of a stored message is followed by its tag, with its row's address, in the
// order of the message: none lost where the text version's tree differs from the tree
// the locations were recorded on.
TEST(TextVersion, TemplatesKeepEveryLinkInTheirTextVersion)
{
    for (const QString& layout : templateLayouts()) {
        const TextVersionOfLayout version = textVersionOfLayout(layout);
        ASSERT_FALSE(version.html.isEmpty()) << layout.toStdString();
        ASSERT_FALSE(version.rows.isEmpty()) << layout.toStdString();
        QStringList expected;
        for (const QVariantMap& row : version.rows)
            expected.append(row.value(QStringLiteral("URL")).toString());
        EXPECT_EQ(linkAddressesOf(version.text), expected) << layout.toStdString() << "\n"
                                                           << version.text.toStdString();
    }
}

// Every word a browser shows, each as often, none glued to another: a word of the text
// version that the browser does not show is two words run together.
TEST(TextVersion, TemplatesHaveTheWordsOfATextBrowser)
{
    if (QStandardPaths::findExecutable(QStringLiteral("w3m")).isEmpty())
        GTEST_SKIP() << "w3m is not installed (scripts/bootstrap installs it): the text versions are not compared "
                        "with a browser's text";
    for (const QString& layout : templateLayouts()) {
        const TextVersionOfLayout version = textVersionOfLayout(layout);
        ASSERT_FALSE(version.html.isEmpty()) << layout.toStdString();
        const QString seen = browserText(version.html);
        ASSERT_FALSE(seen.isEmpty()) << layout.toStdString();
        // A tag, with the blanks set around it, stands between words: it goes, and they
        // stay apart.
        QString text = version.text;
        text.replace(linkTagPattern(), QStringLiteral(" "));

        // A table lays its columns side by side in the browser, line by line: the words
        // are compared as a whole, each as often as the browser shows it.
        QHash<QString, int> balance;
        for (const QString& word : readerWordsOf(seen))
            ++balance[word];
        for (const QString& word : readerWordsOf(text))
            --balance[word];
        QStringList glued;
        QStringList missing;
        for (auto it = balance.cbegin(); it != balance.cend(); ++it) {
            if (it.value() < 0)
                glued.append(it.key());
            else if (it.value() > 0)
                missing.append(it.key());
        }
        glued.sort();
        missing.sort();
        EXPECT_TRUE(glued.isEmpty() && missing.isEmpty())
            << layout.toStdString() << "\nwords the browser does not show: " << glued.join(u' ').toStdString()
            << "\nwords the text version lacks: " << missing.join(u' ').toStdString() << "\ntext version:\n"
            << text.toStdString() << "\nbrowser:\n"
            << seen.toStdString();
    }
}

// Locations are recorded on the stored text's tree; a layout the text version's tree
// reads otherwise (tables without "tbody", a stray link in a table) keeps every link.
TEST(TextVersion, EveryRecordedLinkIsInTheTextWhateverTheTableMarkup)
{
    struct LayoutCase
    {
        const char* name;
        const char* body;
    };
    const LayoutCase cases[] = {
        {"table with tbody",
         "<table><tbody><tr><td><a href=\"https://a.example.com/1\">One</a></td></tr></tbody></table>"},
        {"table without tbody", "<table><tr><td><a href=\"https://a.example.com/1\">One</a></td></tr></table>"},
        {"nested tables without tbody", "<table><tr><td><table><tr><td><a href=\"https://a.example.com/1\">One</a></td>"
                                        "<td><a href=\"https://a.example.com/2\">Two</a></td></tr></table></td></tr>"
                                        "<tr><td><a href=\"{$UNSUBSCRIBEREAL}\">Unsubscribe</a></td></tr></table>"},
        {"rows after a head without tbody",
         "<table><thead><tr><th><a href=\"https://a.example.com/1\">One</a></th></tr></thead>"
         "<tr><td><a href=\"https://a.example.com/2\">Two</a></td></tr></table>"},
        {"a link straying in a table",
         "<table><a href=\"https://a.example.com/1\">Stray</a><tr><td><a href=\"https://a.example.com/2\">Two</a>"
         "</td></tr></table>"},
        {"links beside tables", "<p><a href=\"https://a.example.com/1\">One</a></p><table><tr><td>"
                                "<a href=\"https://a.example.com/2\">Two</a></td></tr></table>"
                                "<a href=\"mailto:a@example.com\">Write</a>"},
        {"areas of a map", "<table><tr><td><map name=\"m\"><area href=\"https://a.example.com/1\"></map>"
                           "<a href=\"https://a.example.com/2\">Two</a></td></tr></table>"},
    };
    for (const LayoutCase& c : cases) {
        const QString html = QStringLiteral("<html><body>%1</body></html>").arg(QString::fromUtf8(c.body));
        const QList<QVariantMap> rows = recordedLinkRows(html);
        ASSERT_FALSE(rows.isEmpty()) << c.name;
        const QString text = HTMLutils::convertHTMLToTextWithTags(html, rows).value_or(QString());
        QStringList expected;
        for (const QVariantMap& row : rows)
            expected.append(row.value(QStringLiteral("URL")).toString());
        EXPECT_EQ(linkAddressesOf(text), expected) << c.name << "\n" << text.toStdString();
    }

    // Marking the links keeps the rest of the message as it was: field tags, letters
    // outside ASCII, references.
    const QString html =
        QStringLiteral("<html><body><table><tr><td>Bonjour <span qvtag=\"[[{\u00a4Field\u00a4:{\u00a4Caption\u00a4:"
                       "\u00a4Pr\u00e9nom\u00a4}}]]\">x</span>, \u00e9t\u00e9 &amp; caf\u00e9 "
                       "<a href=\"https://a.example.com/1\">Voir</a></td></tr></table></body></html>");
    const QString text = HTMLutils::convertHTMLToTextWithTags(html, recordedLinkRows(html)).value_or(QString());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Bonjour [[{\u00a4Field\u00a4:{\u00a4Caption\u00a4:\u00a4Pr\u00e9nom"
                                               "\u00a4}}]], \u00e9t\u00e9 & caf\u00e9 Voir\n([[{\"link\"")))
        << text.toStdString();
}

} // namespace
