#include "html/HTMLToText.h"
#include "html/HTMLutilsTags.h"

#include "HtmlTreeChecks.h"
#include "QtPrinters.h"

#include <QJsonObject>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

QVariantMap linkRow(const QString& id, const QString& url, int kind, const QString& xpath = QString())
{
    return {{QStringLiteral("ID"), id}, {QStringLiteral("URL"), url}, {QStringLiteral("Kind"), kind},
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
        {"CRLF vanishes", "<html><body>a\r\nb</body></html>", "ab"},
        {"LF vanishes", "<html><body>a\nb</body></html>", "ab"},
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

TEST(HTMLToText, ATrackedLinkIsFollowedByItsTagWithTheRowAddress)
{
    const QString html = QStringLiteral(
        "<html><body><p>See <a href=\"x\" qvtag=\"[[{¤link¤:{¤ID¤:¤L1¤,¤IsFollowed¤:true,"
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
    // The text after the link loses its leading blank.
    EXPECT_EQ(text, QStringLiteral("See Go (%1) now\n").arg(tag.tagString()));
}

TEST(HTMLToText, LinksWithoutTagsMatchTheirRowByLocation)
{
    const QString html = QStringLiteral("<html><body><a href=\"x\">Go</a></body></html>");
    // The stored location may leave out the first positions.
    const QString text = textOf(html, {linkRow("L1", "https://a.example.com", 3, "/html/body/a")});
    ASSERT_TRUE(text.startsWith(u"Go (")) << text.toStdString();
    ASSERT_TRUE(text.endsWith(u") ")) << text.toStdString();
    const auto tag = LinkMergeTag::initWithQVtagString(text.mid(4, text.size() - 6));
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
    HtmlTreeChecks::expectGolden(withStableLinkIDs(HTMLToText::textFromHTML(html, rows)), QStringLiteral("message.txt"));
    // Through the content conversion, editor field elements keep their "{caption}"
    // groups and percent escapes are read first.
    const QString editorHtml = QStringLiteral(
        "<html><body><p>Dear <span class=\"FieldTag\">{First name}</span>, "
        "<a href=\"%7B$WEBCOPY%7D\">online</a></p></body></html>");
    EXPECT_EQ(HTMLutils::convertHTMLToTextWithTags(editorHtml, {}), u"Dear {First name}, online\n");
    EXPECT_FALSE(HTMLutils::convertHTMLToTextWithTags(QString(), rows));
}

} // namespace
