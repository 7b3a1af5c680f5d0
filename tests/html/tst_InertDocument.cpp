// A stored document shown in the builder: what could run is left out and named, what
// the person made is kept, and a document with nothing to leave out is not rewritten.
#include "html/InertDocument.h"

#include "QtPrinters.h"
#include "html/Html5Document.h"

#include <gtest/gtest.h>

namespace {

// One body and what InertDocument::withoutScripts() is expected to make of it.
struct InertCase
{
    // Becomes part of the test's name, so it must be unique and use only letters, digits and
    // underscores, as GoogleTest requires.
    const char* name;
    const char* body;
    // The body once made inert; null: the same as given.
    const char* inert;
    // What was left out, joined with commas in the order reported; empty when nothing is named. An
    // element counts once, without listing what was inside it.
    const char* dropped;
};

// Apart from the body, the page is already written the way Html5Document serialises one. A
// rewritten document therefore differs from the given one in its body alone.
QString page(const char* body)
{
    return QStringLiteral("<!DOCTYPE html><html><head></head><body>%1</body></html>").arg(QString::fromUtf8(body));
}

} // namespace

// Holds no state; it only hands one InertCase to each run of the test below.
class InertDocumentCases : public ::testing::TestWithParam<InertCase>
{};

TEST_P(InertDocumentCases, LeavesOutWhatRunsAndKeepsTheRest)
{
    const InertCase& c = GetParam();
    const InertDocument::Result result = InertDocument::withoutScripts(page(c.body));
    // Without an "inert" text the result must equal the input character for character. The first
    // row shows why this matters: its style attribute stands in single quotes, and serialising the
    // tree again would turn them into double quotes.
    EXPECT_EQ(result.html, page(c.inert ? c.inert : c.body));
    // An empty list does not mean unchanged text. The row cdata_and_bogus_comments names nothing,
    // yet expects the body to be written back in another form.
    EXPECT_EQ(result.dropped.join(u','), QString::fromUtf8(c.dropped));
}

INSTANTIATE_TEST_SUITE_P(
    InertDocument, InertDocumentCases,
    ::testing::Values(
        InertCase{"nothing_to_leave_out",
                  "<p style='color:red'>a</p>\n<a href=\"https://e.example/\" onclick=\"return false\">b</a>"
                  "<img src=\"data:image/png;base64,AAAA\" onclick=\"false\">",
                  nullptr, ""},
        InertCase{"script_elements", "<p>a</p><script>x()</script><svg><script>y()</script></svg>",
                  "<p>a</p><svg></svg>", "script element,script element"},
        InertCase{"handlers_in_any_case", "<img src=\"a.png\" ONERROR=\"x()\"><a onclick=\"x(); return false\">b</a>",
                  "<img src=\"a.png\"><a>b</a>", "onerror attribute,onclick attribute"},
        InertCase{"script_addresses",
                  "<a href=\" jav&#x09;ascript:x()\">a</a><form action=\"VBScript:x\"></form>"
                  "<a href=\"data:text/html,<b>\">c</a>",
                  "<a>a</a><form></form><a>c</a>", "href attribute,action attribute,href attribute"},
        InertCase{"embedded_documents",
                  "<iframe srcdoc=\"<script>x()</script>\"></iframe><object data=\"a\"></object><embed src=\"a\">"
                  "<base href=\"https://e.example/\"><meta http-equiv=\"refresh\" content=\"0;url=x\">",
                  "", "iframe element,object element,embed element,base element,meta element"},
        InertCase{"inside_templates", "<template><img src=\"a\" onload=\"x()\"></template>",
                  "<template><img src=\"a\"></template>", "onload attribute"},
        // Markup a browser reads otherwise than the parser here.
        InertCase{"noscript_content_takes_its_place",
                  "<noscript><p title=\"</noscript><img src=x onerror=x()>\">a</p></noscript>b", "<p>a</p>b",
                  "noscript element,title attribute"},
        // "</p>" leaves SVG and MathML for a browser, not for the parser here: the style or
        // title the browser then reads as HTML ends inside the attribute.
        InertCase{"values_that_end_raw_text_or_a_comment",
                  "<svg></p><style><a id=\"</style><img src=x onerror=x()>\"></a></style></svg>"
                  "<math></p><title><mi title=\"</TITLE ><img src=x onerror=x()>\"></mi></title></math>"
                  "<p title=\"--><img src=x onerror=x()>\" class=\"a\">c</p><p title=\"a -> b, x < y\">d</p>",
                  "<svg><p></p><style><a></a></style></svg><math><p></p><title><mi></mi></title></math>"
                  "<p class=\"a\">c</p><p title=\"a -> b, x < y\">d</p>",
                  "id attribute,title attribute,title attribute"},
        InertCase{"markup_in_a_foreign_style",
                  "<svg><style>&lt;img src=x onerror=x()&gt;</style></svg>"
                  "<svg><style>circle { fill: red }</style></svg>",
                  "<svg></svg><svg><style>circle { fill: red }</style></svg>", "style element"},
        InertCase{"animations_that_write_addresses_or_handlers",
                  "<svg><a><animate attributeName=\"href\" values=\"x;javascript:x()\"></animate>"
                  "<set attributeName=\"onmouseover\" to=\"x()\"></set>"
                  "<animate attributeName=\"opacity\" values=\"0;1\"></animate><text>a</text></a></svg>",
                  "<svg><a><animate attributeName=\"opacity\" values=\"0;1\"></animate><text>a</text></a></svg>",
                  "animate element,set element"},
        // Style that older mail programs run, however it is written; other style stays.
        InertCase{"running_style_attributes",
                  "<p style=\"width:expression(x())\">a</p><p style=\"width:e\\78pression(x())\">b</p>"
                  "<p style=\"width:exp/**/ression(x())\">c</p><p style=\"background:url(JavaScript:x())\">d</p>"
                  "<p style=\"behavior:url(x.htc)\">e</p><p style=\"-moz-binding:url(x.xml#x)\">f</p>"
                  "<p style=\"color:red;background:url(a.png)\">g</p>",
                  "<p>a</p><p>b</p><p>c</p><p>d</p><p>e</p><p>f</p><p style=\"color:red;background:url(a.png)\">g</p>",
                  "style attribute,style attribute,style attribute,style attribute,style attribute,style attribute"},
        InertCase{"running_style_sheets",
                  "<style>p{width:expression(x())}</style><style>@import \"javascript:x()\";</style>"
                  "<style>p{color:red}</style>",
                  "<style>p{color:red}</style>", "style element,style element"},
        // Forms that libxml2 and older mail programs read as markup where the HTML5
        // rules read text or a comment: written back as read here, not as given.
        InertCase{"cdata_and_bogus_comments",
                  "<svg><![CDATA[</svg><img src=x onerror=x()>]]></svg><![CDATA[<img src=x onerror=x()>]]>"
                  "<? <img src=x onerror=x()> ?><!x <img src=x onerror=x()>></ <img src=x onerror=x()>>",
                  "<svg>&lt;/svg&gt;&lt;img src=x onerror=x()&gt;</svg><!--[CDATA[<img src=x onerror=x()-->]]&gt;"
                  "<!--? <img src=x onerror=x()--> ?&gt;<!--x <img src=x onerror=x()-->&gt;"
                  "<!-- <img src=x onerror=x()-->&gt;",
                  ""},
        InertCase{"tags_that_lenient_readers_read_as_running",
                  "<o:p>a</o:p><v:fill src=\"a.png\"></v:fill><x:script>x()</x:script><svg><svg:script>x()</svg:script>"
                  "</svg><x:meta http-equiv=\"refresh\" content=\"0;url=https://e.example/\"></x:meta>"
                  "<x:base href=\"x\"></x:base><iframe\u00a0src=\"x\"></iframe\u00a0src=\"x\"><script<b>x()</script<b>",
                  "<o:p>a</o:p><v:fill src=\"a.png\"></v:fill><svg></svg>",
                  "x:script element,svg:script element,x:meta element,x:base element,iframe\u00a0src=\"x\" element,"
                  "script<b element"},
        InertCase{
            "conditional_comments_holding_script_parts",
            "<!--[if gte mso 9]><v:rect><v:fill src=\"a.png\"/></v:rect><![endif]-->"
            "<!--[if IE]><img src=x onerror=x()><![endif]--><!--[if mso]><script>x()</script><![endif]-->"
            "<!-- <script>x()</script> -->",
            "<!--[if gte mso 9]><v:rect><v:fill src=\"a.png\"/></v:rect><![endif]--><!-- <script>x()</script> -->",
            "conditional comment,conditional comment"},
        InertCase{"links_other_than_style_sheets_and_icons",
                  "<link rel=\"import\" href=\"a.html\"><link rel=\"prefetch\" href=\"b.html\">"
                  "<link rel=\"stylesheet\" href=\"a.css\"><link rel=\"shortcut icon\" href=\"a.ico\">"
                  "<bgsound src=\"a.mid\">",
                  "<link rel=\"stylesheet\" href=\"a.css\"><link rel=\"shortcut icon\" href=\"a.ico\">",
                  "link element,link element,bgsound element"}),
    [](const ::testing::TestParamInfo<InertCase>& info) { return std::string(info.param.name); });

namespace {

// There is no expected text here, because the test derives it from the input: taking the policy
// out again must give back "html".
struct PolicyCase
{
    const char* name;
    // A document type has to be written as "<!DOCTYPE" at the very start, since the test looks for
    // exactly these characters.
    const char* html;
};

// Holds no state; it passes one PolicyCase to each run.
class ScriptPolicyPlace : public ::testing::TestWithParam<PolicyCase>
{};

} // namespace

// The policy is the first element of the head the parser builds, wherever a "<head" is
// written before it (a comment, an attribute value, a script's text), and the text
// around it stays as written.
TEST_P(ScriptPolicyPlace, IsTheFirstElementOfTheParsedHead)
{
    const QString html = QString::fromUtf8(GetParam().html);
    // The second argument ends up as the class of the inserted element, which the exact text
    // compared below includes.
    const QString shown = InertDocument::withScriptPolicy(html, QStringLiteral("own"));
    // The result is parsed again so that the place is judged by the tree. Searching the text for
    // "<head" would also find the ones inside comments, attribute values and scripts.
    const std::unique_ptr<Html5Document> document = Html5Document::parse(shown);
    ASSERT_TRUE(document);
    const QList<Html5Node*> heads = document->select(QStringLiteral("head"));
    // The parser makes a head even for empty input, so exactly one is expected in every row.
    // Stopping here also protects the heads[0] below.
    ASSERT_EQ(heads.size(), 1);
    // Comments and white space may come before the policy, so the loop passes over nodes that are
    // not elements and ends at the first one that is. Coming first matters because a policy given
    // in a meta element does not cover what stands before it.
    const Html5Node* first = nullptr;
    for (qsizetype i = 0; i < heads[0]->childCount() && !first; ++i)
        if (heads[0]->child(i)->isElement())
            first = heads[0]->child(i);
    ASSERT_TRUE(first) << shown.toStdString();
    EXPECT_EQ(first->name(), QStringLiteral("meta")) << shown.toStdString();
    EXPECT_EQ(first->attribute(QStringLiteral("http-equiv")).value_or(QString()),
              QStringLiteral("Content-Security-Policy"));
    EXPECT_EQ(first->attribute(QStringLiteral("content")).value_or(QString()), InertDocument::scriptPolicy());
    // Spelled out in full, with attribute order and quotes: if the inserted element were written
    // differently, remove() would find nothing and the comparison with the input would fail.
    const QString policy = QStringLiteral("<meta http-equiv=\"Content-Security-Policy\" content=\"%1\" class=\"own\">")
                               .arg(InertDocument::scriptPolicy());
    // remove() changes the string it is called on, so it works on a copy of the const text.
    EXPECT_EQ(QString(shown).remove(policy), html);
    // A document type counts only ahead of the first element. Putting the policy before it would
    // lose the type, and a page that had none must not gain one.
    EXPECT_EQ(document->hasDoctype, html.startsWith(QLatin1String("<!DOCTYPE")));
}

// Each row tempts the insertion to a wrong place. In the row with letters of other scripts, an
// offset counted in UTF-8 bytes would lie 6 beyond the same place in the QString: one extra for
// each of two accented letters, two for each of two ideographs. In the row whose head follows
// "<p>a</p>", the body has already begun and the parser ignores that tag, so the policy belongs
// before the paragraph. A leading script lands in the implied head, and the policy has to precede
// it. Empty input gives the policy element alone.
INSTANTIATE_TEST_SUITE_P(
    InertDocument, ScriptPolicyPlace,
    ::testing::Values(
        PolicyCase{"head_in_a_comment_first",
                   "<!-- <head> --><html><head><title>a</title></head><body>b</body></html>"},
        PolicyCase{"head_in_an_attribute_value",
                   "<html title=\"<head>\"><head lang=\"fr\"></head><body>b</body></html>"},
        PolicyCase{"head_in_a_comment_after_letters_of_other_scripts",
                   "<!DOCTYPE html><!-- \u00e9t\u00e9 \u65e5\u672c <head> --><html><head></head><body>b</body></html>"},
        PolicyCase{"no_head_after_a_declaration", "<!DOCTYPE html><p title=\"<head>\">b</p>"},
        PolicyCase{"head_written_after_the_body_began", "<p>a</p><head><title>t</title></head>"},
        PolicyCase{"a_script_first", "<script>var head = \"<head>\";</script><p>b</p>"}, PolicyCase{"empty", ""}),
    [](const ::testing::TestParamInfo<PolicyCase>& info) { return std::string(info.param.name); });
