/*
 * Pins the exact results of the HTMLutils conversions: colours to and from text, pixel values,
 * style declarations, attributes, path names and script calls. Table tests pass row after row to
 * one function, and SCOPED_TRACE puts the row's input into a failure message. Colour tables hold
 * components from 0 to 255, which are divided by 255 because RGBColor holds fractions of 1. The
 * attribute test works on a libxml2 tree, and the last test has to let the event loop turn before
 * its result exists.
 */
#include "html/HTMLutilsColors.h"
#include "html/HTMLutilsScript.h"
#include "html/HTMLutilsStyles.h"

#include "EventLoopWait.h"
#include "HtmlTreeChecks.h"
#include "QtPrinters.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The tolerance absorbs rounding in the division by 255. Alpha is compared exactly: a colour read
// from text is expected to be opaque, even for "rgba(10, 20, 30, 0.5)".
void expectColor(const RGBColor& color, double red, double green, double blue)
{
    EXPECT_NEAR(color.red, red, 1e-12);
    EXPECT_NEAR(color.green, green, 1e-12);
    EXPECT_NEAR(color.blue, blue, 1e-12);
    EXPECT_EQ(color.alpha, 1.0);
}

TEST(StyleColors, HexTexts)
{
    // The digits form one number whose low 24 bits are the colour, and reading stops at the first
    // character that is not a hex digit. So "fff" is 0x000FFF, giving 0, 15, 255, and "#12zz56" is
    // 0x12, which puts 18 into blue. Text without a usable number gives black.
    const struct
    {
        const char* text;
        // Doubles keep c.red / 255 a floating-point division; with int, 26 / 255 would be 0.
        double red, green, blue;
    } cases[] = {
        {"#1A2B3C", 26, 43, 60},
        {"1a2b3c", 26, 43, 60},
        {"", 0, 0, 0},
        {"#zz", 0, 0, 0},
        {"fff", 0, 15, 255}, // three digits are not expanded
        {"0x00FF00", 0, 255, 0},
        {"##FF0000", 255, 0, 0},
        {" #00FF00", 0, 255, 0},
        {"#12zz56", 0, 0, 18},
        {"#FFFFFFFFFF", 255, 255, 255}, // too long: the number saturates
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectColor(HTMLutils::colorWithHexColorString(QLatin1String(c.text)), c.red / 255, c.green / 255,
                    c.blue / 255);
    }
}

TEST(StyleColors, RgbTexts)
{
    // A part without digits repeats the component before it, so "10,x,30" gives green 10, or it is
    // 0 when it comes first. Components missing at the end are 0, as in "rgb(7)", values above 255
    // are clamped, and a fourth number is ignored.
    const struct
    {
        const char* text;
        double red, green, blue;
    } cases[] = {
        {"rgb(10, 20, 30)", 10, 20, 30}, {"rgba(10, 20, 30, 0.5)", 10, 20, 30},
        {"10,x,30", 10, 10, 30},         {"x, 20, 30", 0, 20, 30},
        {"rgb(-5, 20, 30)", 5, 20, 30}, // a sign is skipped like any other character
        {"rgb(300, 0, 0)", 255, 0, 0},   {"rgb(7)", 7, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        expectColor(HTMLutils::colorWithRGBColorString(QLatin1String(c.text)), c.red / 255, c.green / 255,
                    c.blue / 255);
    }
}

TEST(StyleColors, HexValueOfColours)
{
    EXPECT_EQ(HTMLutils::getHTMLvalueForColor(RGBColor{1, 0, 0, 1}), QStringLiteral("#FF0000"));
    EXPECT_EQ(HTMLutils::getHTMLvalueForColor(std::nullopt), QString());
    // Components are cut off, not rounded: 0.5 * 255 is 127.5 and gives 7F, 0.999 * 255 is 254.745
    // and gives FE. The alpha of 0.2 leaves no trace in the text.
    EXPECT_EQ(HTMLutils::getHTMLvalueForColor(RGBColor{0.5, 0.999, 0.0, 0.2}), QStringLiteral("#7FFE00"));
    EXPECT_EQ(HTMLutils::getHTMLvalueForColor(HTMLutils::colorWithRGBColorString(QStringLiteral("rgb(255, 0, 0)"))),
              QStringLiteral("#FF0000"));
    // Every component value survives the round trip through a colour.
    for (int k = 0; k <= 255; ++k) {
        // One arg() call fills all three %1 places, padded to two digits: k = 10 gives "#0a0a0a",
        // then "#0A0A0A". Because the way back cuts off fractions, a k / 255 * 255 that fell just
        // under k would show here as k - 1.
        const QString hex = QStringLiteral("#%1%1%1").arg(k, 2, 16, QLatin1Char('0')).toUpper();
        ASSERT_EQ(HTMLutils::getHTMLvalueForColor(HTMLutils::colorWithHexColorString(hex)), hex);
    }
}

TEST(StyleValues, NumbersAndPixelTexts)
{
    // Leading spaces are skipped, a sign is read, and the number ends at the first other
    // character, so "1.5em" is 1. Too large a number stops at the int maximum. A variant holding a
    // number instead of text gives 0, even QVariant(12).
    const struct
    {
        QVariant value;
        int number;
    } cases[] = {
        {QStringLiteral("  12px"), 12},
        {QStringLiteral("14"), 14},
        {QStringLiteral("1.5em"), 1},
        {QStringLiteral("-3px"), -3},
        {QStringLiteral("px"), 0},
        {QStringLiteral("top"), 0},
        {QStringLiteral("99999999999px"), std::numeric_limits<int>::max()},
        {QVariant(12), 0},
        {QVariant(12.5), 0},
        {QVariant(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString());
        EXPECT_EQ(HTMLutils::getNumericValueOfString(c.value), c.number);
    }
    EXPECT_EQ(HTMLutils::valForInt(14), QStringLiteral("14px"));
    EXPECT_EQ(HTMLutils::valForInt(-2), QStringLiteral("-2px"));
    EXPECT_EQ(HTMLutils::valForStringPx(QStringLiteral("3")), QStringLiteral("3px"));
}

TEST(StyleTexts, ValueOfOneProperty)
{
    // Names match whole and without regard to case or spaces, so "color" does not find
    // "background-color". The value keeps its leading space, the first of two equal names wins,
    // and a declaration with a second colon, such as "background:url(data:x)", counts as having no
    // value.
    const struct
    {
        const char* property;
        const char* style;
        std::optional<QString> value;
    } cases[] = {
        {"color", "font-size: 12px; color: #333", QStringLiteral(" #333")},
        {"Color", "COLOR:red", QStringLiteral("red")},
        {"background", "background:url(data:x)", std::nullopt},
        {"font-size", " font - size :12px", QStringLiteral("12px")},
        {"color", "background-color:red", std::nullopt},
        {"color", "color:blue; color:red", QStringLiteral("blue")},
        {"color", "", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(HTMLutils::valueOfStyleTag(QLatin1String(c.property), QLatin1String(c.style)), c.value);
    }
}

TEST(StyleTexts, StyleFromAMap)
{
    EXPECT_EQ(HTMLutils::getStringWithHTMLStyleElement({{QStringLiteral("color"), QStringLiteral("red")},
                                                        {QStringLiteral("width"), QStringLiteral("10px")}}),
              QStringLiteral("color:red; width:10px;"));
    // An empty map gives empty text, not a lone ";".
    EXPECT_EQ(HTMLutils::getStringWithHTMLStyleElement({}), QString());
}

TEST(StyleTexts, RemovingAndAdding)
{
    // Removal ignores a space after the name but not its case: "width :10px" goes, "Width:10px"
    // stays. Added text without a colon, such as "x", is dropped, and a leading space is cut when
    // nothing stands before it. The missing ";" is supplied only if text is really added, so the
    // row with nothing to add keeps its open end.
    const struct
    {
        const char* style;
        QStringList remove;
        const char* add;
        const char* result;
    } cases[] = {
        {"color:red;width:10px;", {QStringLiteral("width")}, "height:5px;", "color:red;height:5px;"},
        // The last declaration lacked its ";": one is put before the added text.
        {"color:red; width:10px", {}, "height:5px;", "color:red; width:10px;height:5px;"},
        {"color:red; width:10px ", {}, "height:5px;", "color:red; width:10px ;height:5px;"},
        {"color:red; width:10px", {}, "", "color:red; width:10px"},
        {"color:red; width:10px;", {}, "x", "color:red; width:10px;"},
        {"color:red; width :10px;", {QStringLiteral("width")}, "", "color:red;"},
        {"color:red; Width:10px;", {QStringLiteral("width")}, "", "color:red; Width:10px;"},
        {"; color:red;", {}, "", " color:red;"},
        {"", {}, "height:5px;", "height:5px;"},
        {"", {}, " height:5px;", "height:5px;"},
        {"width:1px", {QStringLiteral("width")}, "height:5px;", "height:5px;"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        EXPECT_EQ(HTMLutils::inside(QLatin1String(c.style), c.remove, QLatin1String(c.add)), QLatin1String(c.result));
    }
}

TEST(StyleLists, FontsAndSizes)
{
    // Both lists are compared in order, so moving an entry fails as surely as dropping one.
    EXPECT_EQ(
        HTMLutils::fontsArray(),
        QStringList({QStringLiteral("Arial"), QStringLiteral("Comic Sans MS"), QStringLiteral("Courier New"),
                     QStringLiteral("Georgia"), QStringLiteral("Lucida"), QStringLiteral("Tahoma"),
                     QStringLiteral("Times New Roman"), QStringLiteral("Trebuchet MS"), QStringLiteral("Verdana")}));
    EXPECT_EQ(HTMLutils::sizesArray(), QList<int>({11, 12, 14, 18, 24, 32, 48, 64}));
}

TEST(StyleElements, AttributeSetOrReplaced)
{
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(QStringLiteral("<p id=\"a\" style=\"x\">t</p>"));
    xmlNode* p = LibxmlTree::selectFirst(doc.get(), "//p");
    // Values are passed unescaped; escaping happens when the tree is written, as the last check
    // shows. A replaced attribute keeps its place before "title", and a null node is accepted and
    // changes nothing.
    HTMLutils::setAttributeWithName(QStringLiteral("style"), QStringLiteral("color:red"), p);
    HTMLutils::setAttributeWithName(QStringLiteral("title"), QStringLiteral("a & \"b\""), p);
    HTMLutils::setAttributeWithName(QStringLiteral("title"), QStringLiteral("ignored"), nullptr);
    EXPECT_EQ(LibxmlTree::attribute(p, "style"), QStringLiteral("color:red"));
    EXPECT_EQ(LibxmlTree::attribute(p, "title"), QStringLiteral("a & \"b\""));
    EXPECT_EQ(LibxmlTree::xmlText(p),
              QStringLiteral("<p id=\"a\" style=\"color:red\" title=\"a &amp; &quot;b&quot;\">t</p>"));
}

TEST(StylePaths, LastPathComponent)
{
    // A trailing slash is ignored, so "/a/b/" gives "b", while "/" alone stays "/".
    const struct
    {
        const char* path;
        const char* name;
    } cases[] = {
        {"/a/b.png", "b.png"}, {"b.png", "b.png"}, {"/a/b/", "b"}, {"/", "/"}, {"", ""}, {"a//b", "b"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HTMLutils::filenameFromPath(QLatin1String(c.path)), QLatin1String(c.name)) << c.path;
}

TEST(StyleScripts, ArgumentsAreScriptStrings)
{
    EXPECT_EQ(HTMLutils::javascriptCallText(QStringLiteral("f"), {QStringLiteral("a"), QStringLiteral("b")}),
              QStringLiteral("f(\"a\",\"b\");"));
    EXPECT_EQ(HTMLutils::javascriptCallText(QStringLiteral("f"), {}), QStringLiteral("f();"));

    // Whatever an argument holds, it reads back as the same string and nothing else.
    const QStringList hostile = {QStringLiteral("');alert(1);//"),
                                 QStringLiteral("\");alert(1);//"),
                                 QStringLiteral("back\\slash"),
                                 QStringLiteral("line\nbreak\r\t"),
                                 QStringLiteral("sep\u2028arators\u2029"),
                                 QStringLiteral("</script>"),
                                 QStringLiteral("caf\u00E9 \U0001F600"),
                                 QString(QChar(0x0001))};
    const QString call = HTMLutils::javascriptCallText(QStringLiteral("setEditorConfiguration"), hostile);
    ASSERT_TRUE(call.startsWith(QLatin1String("setEditorConfiguration(")));
    ASSERT_TRUE(call.endsWith(QLatin1String(");")));
    // 23 is the length of "setEditorConfiguration(" and 2 that of ");", which leaves the bare
    // argument list.
    const QString arguments = call.mid(23, call.size() - 23 - 2);
    // JSON allows U+2028 unescaped inside a string, but older JavaScript engines end the line
    // there, so the JSON parse below would not notice it.
    EXPECT_FALSE(arguments.contains(QChar(0x2028)));
    EXPECT_FALSE(arguments.contains(u'\n'));
    QJsonParseError error;
    // The brackets turn the comma-separated arguments into one JSON array, so a stray quote or
    // extra code breaks the parse or changes the list.
    const QJsonDocument parsed = QJsonDocument::fromJson((u'[' + arguments + u']').toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << arguments.toStdString();
    EXPECT_EQ(parsed.array().toVariantList(), QVariant(hostile).toList());
}

TEST(StyleScripts, EvaluatedOnTheNextTurnOfTheEventLoop)
{
    QStringList evaluated;
    HTMLutils::stringOfJavascriptFunctionWithName(QStringLiteral("f"), {QStringLiteral("a")},
                                                  [&](const QString& script) { evaluated.append(script); });
    // The callback must not run inside the call itself. The wait that follows also ensures it has
    // run before the captured list goes out of scope.
    EXPECT_TRUE(evaluated.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !evaluated.isEmpty(); }));
    EXPECT_EQ(evaluated, QStringList({QStringLiteral("f(\"a\");")}));
}

} // namespace
