/*
 * Checks how colour texts are read and written, and the small images that show a colour in a menu.
 * Most tests walk a table of inputs with the expected result beside each, and sameColor compares
 * the 8-bit components. Many rows pin down lenient readings of malformed text, so a stricter
 * parser would fail here even if it read well-formed colours correctly. The results come in three
 * sorts that must stay apart: a colour, the transparent colour and an invalid QColor.
 */
#include "QtPrinters.h"
#include "graphics/ColorHTML.h"
#include "graphics/ColorHex.h"
#include "graphics/ColorSystem.h"
#include "graphics/ModuleColorUtils.h"

#include <gtest/gtest.h>

namespace {

// An empty list gives 0, 0, 0 with alpha 255, so a row names the alpha only when it expects
// something other than an opaque colour.
struct Rgb
{
    int r, g, b, a = 255;
};

::testing::AssertionResult sameColor(const QColor& color, const Rgb& expected)
{
    // An invalid QColor also reports components of 0, so without this test it could pass for
    // black.
    if (!color.isValid())
        return ::testing::AssertionFailure() << "no colour";
    // The component getters are compared after conversion, so a colour held in another model, such
    // as HSV, is judged by its RGB value.
    const QColor rgb = color.toRgb();
    if (rgb.red() == expected.r && rgb.green() == expected.g && rgb.blue() == expected.b && rgb.alpha() == expected.a)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << rgb.red() << ',' << rgb.green() << ',' << rgb.blue() << ','
                                         << rgb.alpha();
}

} // namespace

TEST(ColorHex, ReadsThreeAndSixDigitTexts)
{
    struct Case
    {
        const char* text;
        bool valid;
        Rgb rgb;
    };
    // The "#" signs go first, then the length must be 3 or 6. Three digits are doubled and six are
    // split into pairs: "g12345" gives "g1", "23" and "45"; "g1" has no digit at its start and
    // drops out, so red is 0x23, green 0x45 and blue falls to 0.
    const Case cases[] = {
        {"#fff", true, {255, 255, 255}},
        {"ffffff", true, {255, 255, 255}},
        {"##abc", true, {0xaa, 0xbb, 0xcc}}, // every "#" goes
        {"#A1b2C3", true, {0xa1, 0xb2, 0xc3}},
        {"#000", true, {0, 0, 0}},
        {"#ff00", false, {}},
        {"12345", false, {}},
        {"", false, {}},
        {"#", false, {}},
        {"zz1234", true, {0x12, 0x34, 0}}, // an unreadable pair is skipped, the rest move up
        {"g12345", true, {0x23, 0x45, 0}},
        {"1g2345", true, {0x01, 0x23, 0x45}}, // reading stops at the first non-digit
        {" f1234", true, {0x0f, 0x12, 0x34}}, // leading blanks are skipped
        {"0x1234", true, {0x00, 0x12, 0x34}}, // "0x" alone reads as 0
        {"xyzxyz", true, {0, 0, 0}},
        {"#g0g", true, {0, 0, 0}}, // "gg", "00", "gg": one component only
    };
    for (const auto& c : cases) {
        const QColor color = ColorHex::colorWithHex(QString::fromUtf8(c.text));
        EXPECT_EQ(color.isValid(), c.valid) << c.text;
        // The components of a refused text are placeholders and are not compared.
        if (c.valid) {
            EXPECT_TRUE(sameColor(color, c.rgb)) << c.text;
        }
    }
}

TEST(ColorHex, WritesUpperCaseTruncatedComponents)
{
    struct Case
    {
        QColor color;
        const char* text;
    };
    // The last row tells truncation from rounding: 0.999 times 255 is 254.745, which gives FE and
    // would round to FF.
    const Case cases[] = {
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), "#7F7F7F"}, // 127.5 truncates to 127
        {QColor(171, 205, 239), "#ABCDEF"},
        {QColor(1, 2, 3, 4), "#010203"}, // alpha dropped
        {QColor(Qt::transparent), "#000000"},
        {QColor(), "#000000"}, // no colour
        {QColor::fromHsv(0, 255, 255), "#FF0000"}, // other colour models convert first
        {QColor::fromRgbF(0.999f, 0.0f, 1.0f), "#FE00FF"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorHex::hexColor(c.color), QString::fromLatin1(c.text)) << c.text;
}

TEST(ColorHex, EveryComponentValueSurvivesARoundTrip)
{
    // The writer truncates, so a component that came back even slightly below its value would
    // print one lower. The three components differ to reveal a swap: 200 gives "#C83764", from
    // 200, 55 and 100. The text is put in upper case because that is how hexColor writes.
    for (int v = 0; v <= 255; ++v) {
        const QString text = QStringLiteral("#%1%2%3")
                                 .arg(v, 2, 16, QLatin1Char('0'))
                                 .arg(255 - v, 2, 16, QLatin1Char('0'))
                                 .arg(v / 2, 2, 16, QLatin1Char('0'))
                                 .toUpper();
        ASSERT_EQ(ColorHex::hexColor(ColorHex::colorWithHex(text)), text);
    }
}

TEST(ColorHTML, ReadsFunctionalAndHexadecimalTexts)
{
    // Transparent is a valid colour with alpha 0, while NoColour is an invalid QColor; callers can
    // tell the two apart with isValid.
    enum Kind
    {
        Colour,
        Transparent,
        NoColour
    };
    struct Case
    {
        QString text;
        Kind kind;
        Rgb rgb;
    };
    // A functional text needs its bracket and three parts, or it gives the transparent colour, as
    // "rgb(1,2)" does. "#1234" is long enough to be tried as hexadecimal, but four digits are no
    // colour, so the result is invalid.
    const Case cases[] = {
        {QStringLiteral("rgb(0, 128, 255)"), Colour, {0, 128, 255}},
        {QStringLiteral("RGB(10,20,30)"), Colour, {10, 20, 30}},
        {QStringLiteral("rgba(10, 20, 30, 0.5)"), Colour, {10, 20, 30}}, // the alpha is ignored
        {QStringLiteral("rgb( 7 ,  8px, x)"), Colour, {7, 8, 0}}, // numbers read up to a non-digit
        {QStringLiteral("rgb(1,2)"), Transparent, {}},
        {QStringLiteral("rgb 1, 2, 3"), Transparent, {}}, // no "("
        {QStringLiteral("#12"), Transparent, {}}, // 2 characters or fewer
        {QStringLiteral("##"), Transparent, {}},
        {QString(), Transparent, {}},
        {QStringLiteral("#1234"), NoColour, {}},
        {QStringLiteral("#abc"), Colour, {0xaa, 0xbb, 0xcc}},
        {QStringLiteral("abc"), Colour, {0xaa, 0xbb, 0xcc}},
        {QStringLiteral("#336699"), Colour, {0x33, 0x66, 0x99}},
    };
    for (const auto& c : cases) {
        const QColor color = ColorHTML::colorFromHTMLColor(c.text);
        switch (c.kind) {
        case Colour:
            EXPECT_TRUE(sameColor(color, c.rgb)) << c.text.toStdString();
            break;
        case Transparent:
            EXPECT_TRUE(sameColor(color, {0, 0, 0, 0})) << c.text.toStdString();
            break;
        case NoColour:
            EXPECT_FALSE(color.isValid()) << c.text.toStdString();
            break;
        }
    }
}

TEST(ColorHTML, FunctionalValuesAreNotClamped)
{
    // The components are divided by 255 and kept out of range: 510 gives 2.0 and -255 gives -1.0.
    // They are read as floats because an 8-bit value could not show this.
    const QColor color = ModuleColorUtils::easyColor(510, 0, -255);
    EXPECT_FLOAT_EQ(color.redF(), 2.0f);
    EXPECT_FLOAT_EQ(color.blueF(), -1.0f);
    EXPECT_FLOAT_EQ(ModuleColorUtils::easyColor(208, 0, 0).redF(), float(208 / 255.0));
}

TEST(ColorSwatches, MenuImages)
{
    const QImage none = ColorSystem::noColorImageForMenu();
    ASSERT_EQ(none.size(), QSize(14, 14));
    // White away from the diagonal, grey along the one from lower left to upper right.
    EXPECT_EQ(none.pixelColor(1, 1), QColor(Qt::white));
    EXPECT_EQ(none.pixelColor(12, 12), QColor(Qt::white));
    // The three points lie on the line where x + y is 13, which joins the lower left and upper
    // right corners of a 14 by 14 image.
    for (const QPoint p : {QPoint(1, 12), QPoint(7, 6), QPoint(12, 1)}) {
        const QColor c = none.pixelColor(p);
        // An upper bound rather than an exact shade, so a softened edge still passes; the equal
        // components below make it a grey.
        EXPECT_LT(c.red(), 230) << p.x() << ',' << p.y();
        EXPECT_EQ(c.red(), c.green());
        EXPECT_EQ(c.green(), c.blue());
    }

    const QImage clear = ColorSystem::imageForMenu(Qt::transparent);
    ASSERT_EQ(clear.size(), QSize(14, 14));
    const QImage orange = ColorSystem::imageForMenu(ColorSystem::orangeCorpColor());
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 14; ++x) {
            // ASSERT ends the test at the first wrong pixel; EXPECT could report up to 196 of them
            // for each image.
            ASSERT_EQ(clear.pixelColor(x, y).alpha(), 0);
            ASSERT_EQ(orange.pixelColor(x, y), QColor(237, 72, 0));
        }
    }
    // Width and height differ, so swapping them would show. The pixel at 2, 4 is the last one of
    // the image, and its alpha of 128 shows that a half-transparent colour is not flattened.
    EXPECT_EQ(ColorSystem::imageWithSize(QColor(0, 0, 255, 128), QSize(3, 5)).size(), QSize(3, 5));
    EXPECT_EQ(ColorSystem::imageWithSize(QColor(0, 0, 255, 128), QSize(3, 5)).pixelColor(2, 4).alpha(), 128);
}
