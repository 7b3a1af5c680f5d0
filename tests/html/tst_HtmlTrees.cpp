/*
 * Pins how HTML text becomes a tree and text again, through two separate parsers. Html5Document
 * builds the tree by the HTML5 rules and is tested for serialising, selecting and editing;
 * LibxmlTree uses libxml2 and writes elements that HTML and XML readers take alike. The last test
 * covers HtmlReferences, which works on plain text without a tree. Nodes are used through raw
 * pointers, so each test holds the document for as long as it uses them.
 */
#include "html/CssSelector.h"
#include "html/Html5Document.h"
#include "html/HtmlReferences.h"
#include "html/LibxmlTree.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// Turns a result into ids so that a failed comparison shows which nodes came and in what order. A
// node without an id becomes "?" and still counts, so an unexpected match cannot vanish from the
// list.
QStringList ids(const QList<Html5Node*>& nodes)
{
    QStringList list;
    for (const Html5Node* node : nodes)
        list.append(node->attribute(QStringLiteral("id")).value_or(QStringLiteral("?")));
    return list;
}

TEST(Html5Trees, SerialisedByTheHtml5Rules)
{
    // The parser supplies html, head and body where they are not written. Text escapes "<", ">",
    // "&" and the no-break space, while attribute values escape quotes but leave "<" and ">"
    // alone; style and script text is written raw. HTML5 parsing drops a newline right after
    // "<pre>", so both newlines must come back or the next reading would lose a line.
    const struct
    {
        const char* html;
        const char* serialised;
    } cases[] = {
        {"<!DOCTYPE html><p>a</p>", "<!DOCTYPE html><html><head></head><body><p>a</p></body></html>"},
        {"<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"><p>a</p>",
         "<!DOCTYPE html PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"
         "<html><head></head><body><p>a</p></body></html>"},
        {"<p title='a &amp; \"b\" <c>'>x &lt; y &gt; z &amp; &nbsp;\"q\"</p>",
         "<html><head></head><body><p title=\"a &amp; &quot;b&quot; <c>\">x &lt; y &gt; z &amp; "
         "&nbsp;\"q\"</p></body></html>"},
        {"<br><img src=a.png><hr/><input disabled>",
         "<html><head></head><body><br><img src=\"a.png\"><hr><input disabled=\"\"></body></html>"},
        {"<style>a > b { x:'&amp;' }</style><script>if (a < b) {}</script>",
         "<html><head><style>a > b { x:'&amp;' }</style><script>if (a < b) {}</script></head><body></body></html>"},
        {"<!-- note --><p>a<!--in--></p>", "<!-- note --><html><head></head><body><p>a<!--in--></p></body></html>"},
        {"<pre>\n\nx</pre>", "<html><head></head><body><pre>\n\nx</pre></body></html>"},
        {"<my-widget data-x=1>a</my-widget>",
         "<html><head></head><body><my-widget data-x=\"1\">a</my-widget></body></html>"},
        {"<svg><linearGradient/></svg>",
         "<html><head></head><body><svg><linearGradient></linearGradient></svg></body></html>"},
        {"caf\xC3\xA9", "<html><head></head><body>caf\xC3\xA9</body></html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        const auto document = Html5Document::parse(QString::fromUtf8(c.html));
        // Stops the test here, since the next line dereferences the pointer.
        ASSERT_TRUE(document);
        EXPECT_EQ(document->innerHtml(), QString::fromUtf8(c.serialised));
    }
}

TEST(Html5Trees, SelectorsMatchInDocumentOrder)
{
    const auto document = Html5Document::parse(QStringLiteral(
        "<div id=\"d1\" class=\"box FieldTag\"><p id=\"p1\" class=\"x y\">a</p><span id=\"s1\"><p id=\"p2\" "
        "class=\"x\">b</p></span></div>"
        "<p id=\"p3\" data-kind=\"link\">c</p><a id=\"a1\" href=\"#\">d</a><img id=\"i1\" class=\"fieldtag\">"));
    // Class names are case-sensitive and tag names are not: ".fieldtag" finds only i1, while "P"
    // finds what "p" does. Results follow the document, not the selector list, so "img, a" still
    // gives a1 before i1. p2 lies in a span inside the div, so "div p" finds it and "div > p" does
    // not. A malformed list matches nothing at all, even where a part such as the "a" in "a,"
    // would be valid.
    const struct
    {
        const char* selector;
        QStringList matches;
    } cases[] = {
        {".FieldTag", {QStringLiteral("d1")}},
        {".fieldtag", {QStringLiteral("i1")}},
        {"p", {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")}},
        {"P", {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")}},
        {"p.x.y", {QStringLiteral("p1")}},
        {"div > p", {QStringLiteral("p1")}},
        {"div p", {QStringLiteral("p1"), QStringLiteral("p2")}},
        {"div>span>p", {QStringLiteral("p2")}},
        {"#s1 p", {QStringLiteral("p2")}},
        {"[data-kind]", {QStringLiteral("p3")}},
        {"p[data-kind='link']", {QStringLiteral("p3")}},
        {"[data-kind=other]", {}},
        {"a, img", {QStringLiteral("a1"), QStringLiteral("i1")}},
        {"img, a", {QStringLiteral("a1"), QStringLiteral("i1")}},
        {"body *.x", {QStringLiteral("p1"), QStringLiteral("p2")}},
        {"p[", {}},
        {"", {}},
        {"div >", {}},
        {"a,", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.selector);
        EXPECT_EQ(ids(document->select(QLatin1String(c.selector))), c.matches);
    }
    // An invalid selector and a valid one without matches both select an empty list; isValid()
    // tells them apart.
    EXPECT_FALSE(CssSelector(QStringLiteral("p[")).isValid());
    EXPECT_TRUE(CssSelector(QStringLiteral("p > a.b[c='d'], #e")).isValid());
}

TEST(Html5Trees, NodesAreEditedInPlace)
{
    const auto document = Html5Document::parse(QStringLiteral("<p id=\"p\">a<b id=\"b\">bold</b>c</p>"));
    Html5Node* bold = document->select(QStringLiteral("b")).first();
    // The parent and the index are read while the element is still in the tree; after remove() it
    // has no place there to ask for.
    Html5Node* paragraph = bold->parent();
    const qsizetype index = bold->indexInParent();
    EXPECT_EQ(index, 1);
    // The string goes in as text, not markup, so "<x> & y" is escaped when written. It takes index
    // 1 and pushes the b element to 2, where it is then removed.
    paragraph->insertText(index, QStringLiteral("<x> & y"));
    bold->remove();
    paragraph->setAttribute(QStringLiteral("title"), QStringLiteral("t"));
    paragraph->setAttribute(QStringLiteral("id"), QStringLiteral("q"));
    EXPECT_EQ(Html5Document::outerHtml(paragraph), QStringLiteral("<p id=\"q\" title=\"t\">a&lt;x&gt; &amp; yc</p>"));
    paragraph->removeAttribute(QStringLiteral("title"));
    EXPECT_EQ(paragraph->attribute(QStringLiteral("title")), std::nullopt);
    // The texts "a", "<x> & y" and "c" stay three separate nodes; neighbouring text is not merged.
    EXPECT_EQ(paragraph->childCount(), 3);
}

TEST(XmlTexts, ReadAsTheSameDocumentByHtmlAndXml)
{
    // Void elements are written as "<br />", but an empty div keeps its end tag, because an HTML
    // parser reads "<div/>" as an opening tag. "&eacute;" becomes the character itself, as XML
    // does not define that name. Unlike the HTML5 parser above, this one adds no empty head.
    const struct
    {
        const char* html;
        const char* xml; // the html element
    } cases[] = {
        {"<p>a<br>b</p><img src=\"x.png\" alt=\"a&amp;b &quot;c&quot;\">",
         "<html><body><p>a<br />b</p><img src=\"x.png\" alt=\"a&amp;b &quot;c&quot;\" /></body></html>"},
        {"<div></div><span></span><a name=\"x\"></a>",
         "<html><body><div></div><span></span><a name=\"x\"></a></body></html>"},
        {"<p>1 &lt; 2 &amp;&amp; caf&eacute;</p>", "<html><body><p>1 &lt; 2 &amp;&amp; caf\u00E9</p></body></html>"},
        {"<style>a > b {}</style>", "<html><head><style>a > b {}</style></head></html>"},
        {"<script>x = '</scr' + 'ipt>';</script>", "<html><head><script>x = '</scr' + 'ipt>';</script></head></html>"},
        {"<p><!-- c --></p>", "<html><body><p><!-- c --></p></body></html>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.html);
        LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(QString::fromUtf8(c.html));
        EXPECT_EQ(LibxmlTree::xmlText(LibxmlTree::selectFirst(doc.get(), "//html")), QString::fromUtf8(c.xml));
    }
    // A style or script text set by hand never closes its element early.
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(QStringLiteral("<style></style>"));
    xmlNode* style = LibxmlTree::selectFirst(doc.get(), "//style");
    LibxmlTree::removeChildren(style);
    // The text is attached directly because a parser would have ended the style at "</STYLE>".
    // From here the tree owns the node and frees it with the document.
    xmlAddChild(style, xmlNewDocText(doc.get(), reinterpret_cast<const xmlChar*>("a{}</STYLE><b>")));
    // The end tag is recognised in any case and broken with a backslash, while "<b>" stays raw as
    // style text.
    EXPECT_EQ(LibxmlTree::xmlText(style), QStringLiteral("<style>a{}<\\/STYLE><b></style>"));
}

TEST(XmlTexts, NoDocumentTypeIsMadeUp)
{
    LibxmlTree::DocPtr bare = LibxmlTree::parseHtml(QStringLiteral("<p>x</p>"));
    // By default libxml2's HTML parser attaches a document type of its own when none is written,
    // which would then show up in the text.
    EXPECT_EQ(LibxmlTree::doctypeText(bare.get()), QString());
    EXPECT_FALSE(LibxmlTree::htmlDocumentText(bare.get()).contains(QLatin1String("DOCTYPE")));
    LibxmlTree::DocPtr strict = LibxmlTree::parseHtml(QStringLiteral(
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\"><p>x</p>"));
    // The name stays "HTML" as written, whereas Html5Document lowers it to "html".
    EXPECT_EQ(LibxmlTree::doctypeText(strict.get()),
              QStringLiteral(
                  "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" \"http://www.w3.org/TR/html4/strict.dtd\">"));
    // Empty HTML and text that is not XML both give a null document, so callers have to test the
    // pointer before using it.
    EXPECT_FALSE(LibxmlTree::parseHtml(QString()));
    EXPECT_FALSE(LibxmlTree::parseXml(QStringLiteral("not xml at all")));
}

TEST(CharacterReferences, DecodedUnlessMarkupNeedsThem)
{
    // References to "<", "&" and both quotes stay exactly as written, in numeric form too: "&#60;"
    // is "<", and decoding it would create markup. Unknown names and numbers that are no character
    // also stay, such as 0, the surrogate D800, and 1114112, which is 0x110000, one past the last
    // code point. An "&" that starts no reference is left alone.
    const struct
    {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"caf&eacute; &#233; &#xE9; &#XE9;", "caf\u00E9 \u00E9 \u00E9 \u00E9"},
        {"a&nbsp;b", "a\u00A0b"},
        {"&#x1F600;", "\U0001F600"},
        {"&lt;b&gt; &amp; &quot; &#39; &#60; &#x3C; &#38;", "&lt;b&gt; &amp; &quot; &#39; &#60; &#x3C; &#38;"},
        {"&unknown; &#0; &#xD800; &#1114112; & b; &;", "&unknown; &#0; &#xD800; &#1114112; & b; &;"},
        {"AT&T", "AT&T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HtmlReferences::unescapeKeepingMarkup(QString::fromUtf8(c.text)), QString::fromUtf8(c.decoded));
    }
}

} // namespace
