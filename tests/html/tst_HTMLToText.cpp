#include "html/HTMLToText.h"
#include "html/HTMLutilsTags.h"

#include "HtmlTreeChecks.h"
#include "QtPrinters.h"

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

TEST(HTMLToText, BlocksListsAndBreaksGiveTheirLines)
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
        {"three paragraphs", "<html><body><p>a</p><p>b</p><p>c</p></body></html>", "a\nbc\n"},
        {"paragraphs between texts", "<html><body><p>a</p>1<p>b</p>2<p>c</p></body></html>", "a\n1b\n2c\n"},
        {"double spaces halve", "<html><body>a    b</body></html>", "a  b"},
        {"decoded markup is stripped", "<html><body>1 &lt;b&gt;bold&lt;/b&gt; 2</body></html>", "1 bold 2"},
        {"table cells", "<html><body><table><tr><td>A</td><td>B</td></tr></table></body></html>", "AB\n"},
        {"empty table first", "<html><body><table></table></body></html>", "\n"},
        {"blank table after text", "<html><body>x<table><tr><td> </td></tr></table></body></html>", "x"},
        {"table header cells", "<html><body>x<table><tr><th>H</th></tr></table></body></html>", "xH\n"},
        {"field span", "<html><body>Hi <span qvtag=\"[[{¤Field¤:{¤Caption¤:¤Town¤}}]]\">Paris</span></body></html>",
         "Hi [[{¤Field¤:{¤Caption¤:¤Town¤}}]]"},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(textOf(QString::fromUtf8(c.html)), QString::fromUtf8(c.text)) << c.name;
}

// Words either side of an inline element stay apart as a reader of the HTML sees
// them; blocks, breaks and cells keep their own rules.
TEST(HTMLToText, InlineElementsKeepTheWhiteSpaceAroundThem)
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
        {"no white space, one word", "<b>a</b><i>b</i>", "ab"},
        {"line break inside a paragraph", "<p>first line<br> second line</p>", "first line\nsecond line\n"},
        {"blank before a break", "<b>a</b> <br>b", "a\nb"},
        {"blank at the end of a block", "<p><b>a</b> </p><p>b</p>", "a\nb\n"},
        {"after a list marker", "<ul><li> <b>A</b> b</li></ul>", "\n* A b\n"},
        {"cells stay joined", "<table><tr><td>A</td><td> B</td></tr></table>", "AB\n"},
        {"field span", "Hi <span qvtag=\"[[{¤Field¤:{¤Caption¤:¤Town¤}}]]\">Paris</span> today",
         "Hi [[{¤Field¤:{¤Caption¤:¤Town¤}}]] today"},
    };
    for (const TextCase& c : cases) {
        const QString html = QStringLiteral("<html><body>%1</body></html>").arg(QString::fromUtf8(c.html));
        EXPECT_EQ(textOf(html), QString::fromUtf8(c.text)) << c.name;
    }
}

TEST(HTMLToText, ATrackedLinkIsFollowedByItsTagWithTheRowAddress)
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

TEST(HTMLToText, LinksWithoutTagsMatchTheirRowByLocation)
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

TEST(HTMLToText, DeeplyNestedTablesKeepEveryCell)
{
    QString html = QStringLiteral("<html><body>");
    const int depth = 40;
    for (int level = 0; level < depth; ++level)
        html += QStringLiteral("<table><tr><td>%1").arg(level);
    for (int level = 0; level < depth; ++level)
        html += QStringLiteral("</td></tr></table>");
    html += QStringLiteral("</body></html>");
    const QString text = textOf(html);
    // Each table but the first starts inside a cell that already holds its number, so
    // every table ends its line.
    QString expected;
    for (int level = 0; level < depth; ++level)
        expected += QString::number(level);
    expected += QString(depth, u'\n');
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

TEST(HTMLToText, NewsletterHasTheWordsOfATextBrowser)
{
    const QString w3m = QStandardPaths::findExecutable(QStringLiteral("w3m"));
    ASSERT_FALSE(w3m.isEmpty()) << "w3m is needed (scripts/bootstrap installs it)";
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

TEST(HTMLToText, FixtureMessageMatchesItsGoldenText)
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

} // namespace
