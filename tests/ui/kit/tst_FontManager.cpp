/*
 * Checks FontManager's text styling against a table written out by hand, so that a slip in either
 * the table or the styling shows as a mismatch. Each row of the table becomes a test case of its
 * own: the row's code is styled onto a sample text, and the resulting font, colour, paragraph
 * style and other attributes are compared with the row's wording. Further tests walk the codes
 * that have no row, style a text that already carries attributes, pass null texts, and call the
 * free-form, in-place and combo box functions. The tests share the constant table and two helpers
 * but no changing state, so they can run alone or in any order.
 */
#include "graphics/ColorSystem.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitFonts.h"

#include "LogCapture.h"

#include <QComboBox>
#include <QFontInfo>
#include <QSet>
#include <QTest>

namespace {

// What each text style must give, written from the style table: family, faces, size,
// colour ("#RRGGBB", "" for none, "generic" for the one fractional RGB colour),
// paragraph and other attributes as the table words them.
struct ExpectedStyle
{
    // Must be unique within the table: it names the test case, and
    // codesOutsideTheTableAddNothing() counts the distinct codes.
    int code;
    // The family as asked for, not the one that gets drawn. QFont::family() returns the requested
    // name, so row 500 says "Karbon" even though familiesResolveToDebianStandIns() expects Open
    // Sans on screen.
    const char* family;
    bool bold;
    bool italic;
    // In pixels. The comparison casts it to int because QFont holds whole pixel sizes, so a
    // fraction written here would be dropped.
    float size;
    const char* color;
    // Phrases joined by ", ", in the words that paragraphFromWording() knows. An empty string
    // means that no paragraph style may be set at all, which differs from a style with default
    // values.
    const char* paragraph;
    // Two wordings have a meaning here, "underline" and "baseline offset 8"; they are matched
    // whole in everyStyleGivesItsAttributes(). With anything else, both attributes are expected to
    // be absent, so a new wording needs its own comparison there.
    const char* other;
};

// The codes have gaps, for example 28 between 27 and 29, so a row's position is not its code: code
// 29 stands at index 28. Look rows up by the code field. When a row is added or removed, the count
// in codesOutsideTheTableAddNothing() has to change with it, and codes above 2820 also call for a
// wider range there.
const ExpectedStyle kStyles[] = {
    {0, "Arial", true, false, 14, "#474747", "", ""},
    {1, "Arial", true, false, 14, "#FFFFFF", "", ""},
    {2, "Arial", false, false, 12, "#FFFFFF", "left", ""},
    {3, "Arial", true, false, 11, "#BFBFBF", "centre", ""},
    {4, "Arial", false, false, 13, "#474747", "", ""},
    {5, "Arial", true, false, 13, "#474747", "", ""},
    {6, "Arial", false, false, 12, "#474747", "", ""},
    {7, "Arial", true, false, 14, "#474747", "", ""},
    {8, "Arial", true, false, 13, "#FFFFFF", "", ""},
    {9, "Arial", true, false, 12, "#474747", "", ""},
    {10, "Arial", true, false, 30, "#474747", "", ""},
    {11, "Arial", false, false, 12, "#D4D4D4", "", ""},
    {12, "Arial", false, false, 12, "#474747", "", ""},
    {13, "Arial", true, false, 40, "#474747", "", ""},
    {14, "Arial", true, false, 14, "#474747", "", ""},
    {15, "Arial", true, false, 14, "#474747", "", ""},
    {16, "Arial", false, false, 18, "#1B1E25", "", ""},
    {17, "Arial", false, false, 14, "#FFFFFF", "left", ""},
    {18, "Arial", false, false, 14, "#3D3D3D", "left", ""},
    {19, "Arial", false, false, 14, "#BDBDBD", "", ""},
    {20, "Arial", false, false, 13, "#464646", "", ""},
    {21, "Arial", false, false, 13, "#9E9E9E", "", ""},
    {22, "Arial", true, false, 22, "#646464", "", ""},
    {23, "Arial", false, false, 14, "#646464", "", ""},
    {24, "Arial", false, false, 14, "#6F7072", "", ""},
    {25, "Arial", false, false, 14, "#646464", "", ""},
    {26, "Arial", true, false, 18, "#3D3D3F", "centre", ""},
    {27, "Arial", false, false, 10, "#F1F3F7", "centre", ""},
    {29, "Arial", true, false, 12, "#474747", "", ""},
    {30, "Arial", true, false, 18, "#FFFFFF", "centre", ""},
    {31, "Arial", false, false, 12, "#FDFCFC", "", ""},
    {32, "Arial", false, false, 13, "#303030", "", ""},
    {33, "Arial", true, false, 12, "#FDFCFC", "", ""},
    {34, "Arial", false, false, 12, "#474747", "", ""},
    {35, "Arial", true, false, 20, "#474747", "", ""},
    {36, "Arial", false, false, 14, "#FFFFFF", "", ""},
    {37, "Arial", false, false, 14, "#474747", "", ""},
    {38, "Arial", true, false, 9, "#474747", "", ""},
    {39, "Arial", false, false, 13, "#474747", "", ""},
    {40, "Arial", true, false, 13, "#474747", "", ""},
    {41, "Arial", true, false, 14, "#474747", "", ""},
    {42, "Arial", true, false, 12, "#474747", "", ""},
    {43, "Arial", true, false, 12, "#474747", "centre", ""},
    {44, "Arial", true, false, 36, "", "", ""},
    {45, "Arial", true, false, 20, "", "", ""},
    {46, "Arial", true, false, 15, "", "", ""},
    {47, "Arial", true, false, 12, "#474747", "centre", ""},
    {48, "Arial", true, false, 36, "", "centre", ""},
    {49, "Arial", false, false, 12, "#474747", "centre", ""},
    {50, "Arial", false, false, 12, "#FFFFFF", "centre", ""},
    {51, "Arial", true, false, 12, "#EE6E08", "centre", ""},
    {52, "Arial", true, false, 12, "#FFFFFF", "centre", ""},
    {53, "Arial", false, false, 8, "#474747", "centre", ""},
    {54, "Arial", false, false, 12, "#474747", "centre", ""},
    {55, "Arial", false, false, 8, "#F27F01", "centre", ""},
    {56, "Arial", true, false, 12, "#474747", "centre", ""},
    {57, "Arial", false, false, 12, "#BDBDBD", "centre", ""},
    {58, "Arial", false, false, 12, "#474747", "left", ""},
    {59, "Arial", false, false, 12, "#F27F01", "left", ""},
    {60, "Arial", true, false, 14, "#474747", "left", ""},
    {61, "Arial", true, false, 14, "#F27F01", "left", ""},
    {62, "Arial", true, false, 16, "#474747", "", ""},
    {63, "Arial", false, false, 14, "#474747", "", ""},
    {64, "Arial", true, false, 14, "#474747", "", ""},
    {65, "Arial", false, false, 14, "#FFFFFF", "", ""},
    {66, "Arial", true, false, 14, "#FFFFFF", "", ""},
    {69, "Arial", false, true, 11, "#474747", "", ""},
    {70, "Arial", false, false, 13, "#474747", "", ""},
    {71, "Arial", false, false, 13, "#EF8208", "", ""},
    {72, "Arial", false, false, 12, "#FFFFFF", "", ""},
    {73, "Arial", false, false, 10, "#DD3107", "", ""},
    {74, "Arial", true, false, 10, "#FFFFFF", "centre", ""},
    {75, "Arial", true, false, 12, "#FFFFFF", "centre", ""},
    {76, "Arial", false, false, 12, "#474747", "", ""},
    {77, "Arial", false, false, 12, "#F27F01", "", ""},
    {78, "Arial", true, false, 11, "#F9F8F8", "centre", ""},
    {90, "Arial", false, false, 12, "#474747", "", "underline"},
    {91, "Arial", false, false, 12, "#464646", "right", ""},
    {92, "Arial", false, false, 14, "#FFFFFF", "centre", ""},
    {93, "Arial", false, false, 12, "#474747", "right", ""},
    {94, "Arial", false, false, 12, "#F27F01", "", ""},
    {95, "Arial", false, false, 12, "#474747", "", ""},
    {96, "Arial", false, false, 11, "#474747", "right", ""},
    {97, "Arial", false, false, 13, "#FFFFFF", "centre", ""},
    {98, "Arial", false, false, 13, "#474747", "centre", ""},
    {99, "Arial", false, false, 16, "#474747", "centre", ""},
    {100, "Arial", false, false, 14, "#474747", "", ""},
    {101, "Arial", false, false, 14, "#F27F01", "", ""},
    {102, "Arial", false, false, 14, "#272727", "", ""},
    {103, "Arial", false, false, 12, "#FFFFFF", "", ""},
    {105, "Arial", false, false, 12, "#FF0000", "", ""},
    {106, "Arial", false, false, 12, "#474747", "", ""},
    {107, "Arial", false, false, 13, "#F5F5F5", "centre", ""},
    {108, "Arial", false, false, 14, "#474747", "", ""},
    {109, "Arial", false, false, 14, "#474747", "centre", ""},
    {110, "Arial", false, false, 12, "#FF0017", "", ""},
    {111, "Arial", false, false, 14, "#474747", "", ""},
    {112, "Arial", false, true, 13, "#474747", "", ""},
    {113, "Arial", false, false, 14, "#474747", "", ""},
    {114, "Arial", true, false, 14, "#474747", "", ""},
    {115, "Arial", true, false, 22, "#3D3D3F", "centre", ""},
    {116, "Arial", false, false, 10, "#FF0000", "", ""},
    {117, "Arial", true, false, 12, "#474747", "centre", ""},
    {118, "Arial", true, false, 16, "#474747", "", ""},
    {119, "Arial", false, false, 12, "#474747", "justified", ""},
    {120, "Arial", false, false, 10, "#474747", "", "baseline offset 8"},
    {121, "Arial", false, false, 12, "#F27F01", "", ""},
    {122, "Arial", false, false, 12, "#474747", "", ""},
    {123, "Arial", false, false, 12, "#F27F01", "", ""},
    {124, "Arial", true, false, 12, "#F27F01", "", ""},
    {125, "Courier", false, false, 12, "generic", "", ""},
    {126, "Segoe Print", false, false, 11, "#808080", "line spacing 4, max line height 16", ""},
    {127, "Arial", false, false, 12, "#474747", "line spacing 4, max line height 16", ""},
    {128, "Arial", true, false, 12, "#474747", "", ""},
    {129, "Arial", false, false, 12, "#474747", "", ""},
    {130, "Arial", false, false, 12, "#474747", "", ""},
    {131, "Arial", false, false, 12, "#F27F01", "", ""},
    {132, "Arial", true, false, 12, "#474747", "centre", ""},
    {140, "Arial", false, false, 8, "#FFFFFF", "centre", ""},
    {141, "Arial", false, false, 8, "#464646", "centre", ""},
    {142, "Arial", false, false, 8, "#ED4800", "centre", ""},
    {143, "Arial", false, false, 8, "#5A5A5A", "centre", ""},
    {144, "Arial", true, false, 8, "#5A5A5A", "centre", ""},
    {200, "Arial", false, false, 9, "#464646", "", ""},
    {210, "Arial", false, false, 10, "#464646", "", ""},
    {211, "Arial", false, false, 10, "#ED4800", "", ""},
    {212, "Arial", true, false, 10, "#FF0000", "", ""},
    {213, "Arial", false, false, 10, "#ED4800", "centre", ""},
    {214, "Arial", true, false, 10, "#3D3D3F", "", ""},
    {215, "Arial", false, false, 10, "#3D3D3F", "", ""},
    {216, "Arial", false, false, 10, "#3D3D3F", "centre", ""},
    {217, "Arial", false, false, 10, "#FF0000", "", ""},
    {218, "Arial", false, false, 10, "#3D3D3F", "right", ""},
    {219, "Arial", true, false, 10, "#464646", "", ""},
    {220, "Arial", false, false, 11, "#FFFFFF", "centre", ""},
    {221, "Arial", false, true, 11, "#FFFFFF", "", ""},
    {222, "Arial", false, false, 11, "#ED4800", "centre", "underline"},
    {223, "Arial", false, false, 11, "#77AB50", "", ""},
    {224, "Arial", false, false, 11, "#FF0000", "", ""},
    {225, "Arial", false, false, 11, "#464646", "", ""},
    {226, "Arial", true, false, 11, "#464646", "", ""},
    {227, "Arial", false, false, 11, "#3D3D3F", "", ""},
    {228, "Arial", false, false, 11, "#FFFFFF", "", ""},
    {229, "Arial", false, false, 11, "#ED4800", "", ""},
    {230, "Arial", false, false, 12, "#464646", "", ""},
    {231, "Arial", true, false, 12, "#464646", "", ""},
    {232, "Arial", false, false, 12, "#ED4800", "", ""},
    {233, "Arial", false, false, 12, "#FFFFFF", "", ""},
    {234, "Arial", false, false, 12, "#FFFFFF", "centre", ""},
    {235, "Arial", false, false, 12, "#FF0000", "", ""},
    {236, "Arial", false, false, 12, "#464646", "centre", ""},
    {237, "Arial", true, false, 12, "#77AB50", "", ""},
    {238, "Arial", false, true, 12, "#808080", "", ""},
    {239, "Arial", true, false, 12, "#464646", "centre", ""},
    {240, "Arial", false, false, 13, "#464646", "", ""},
    {241, "Arial", false, false, 13, "#808080", "", ""},
    {242, "Arial", false, false, 13, "#FFFFFF", "", ""},
    {243, "Arial", false, false, 13, "#3D3D3F", "", ""},
    {244, "Arial", false, false, 13, "#ED4800", "", ""},
    {245, "Arial", true, false, 13, "#464646", "", ""},
    {246, "Arial", true, false, 13, "#3D3D3F", "", ""},
    {247, "Arial", true, false, 13, "#464646", "centre", ""},
    {248, "Arial", true, false, 13, "#77AB50", "", ""},
    {249, "Arial", false, false, 13, "#77AB50", "", ""},
    {250, "Arial", true, false, 14, "#464646", "centre", ""},
    {251, "Arial", true, false, 14, "#FFFFFF", "centre", ""},
    {252, "Arial", true, false, 14, "#464646", "", ""},
    {253, "Arial", false, false, 14, "#464646", "left", ""},
    {254, "Arial", false, false, 14, "#FFFFFF", "", ""},
    {255, "Arial", true, false, 14, "#3D3D3F", "centre", ""},
    {256, "Arial", true, false, 14, "#5A5A5A", "centre", ""},
    {257, "Arial", false, false, 14, "#ED4800", "centre", "underline"},
    {258, "Arial", false, true, 14, "#808080", "", ""},
    {259, "Arial", false, false, 14, "#ED4800", "centre", ""},
    {260, "Arial", true, false, 15, "#464646", "", ""},
    {261, "Arial", true, false, 16, "#ED4800", "", ""},
    {262, "Arial", true, false, 16, "#464646", "", ""},
    {263, "Arial", true, false, 16, "#464646", "centre", ""},
    {264, "Arial", true, false, 16, "#ED4800", "centre", ""},
    {265, "Arial", false, false, 16, "#464646", "", ""},
    {266, "Arial", true, false, 16, "#3D3D3F", "", ""},
    {267, "Arial", false, false, 16, "#3D3D3F", "", ""},
    {270, "Arial", true, false, 18, "#464646", "", ""},
    {271, "Arial", true, false, 18, "#ED4800", "", ""},
    {272, "Arial", false, false, 18, "#ED4800", "", ""},
    {273, "Arial", true, false, 18, "#464646", "centre", ""},
    {275, "Arial", true, false, 18, "#FFFFFF", "centre", ""},
    {280, "Arial", true, false, 24, "#1285CF", "centre", ""},
    {281, "Arial", true, false, 24, "#464646", "centre", ""},
    {282, "Arial", true, false, 24, "#77AB50", "centre", ""},
    {283, "Arial", true, false, 24, "#D47318", "centre", ""},
    {284, "Arial", true, false, 24, "#C51A33", "centre", ""},
    {285, "Arial", true, false, 24, "#464646", "", ""},
    {290, "Arial", true, false, 47, "#1285CF", "centre", ""},
    {291, "Arial", true, false, 47, "#464646", "centre", ""},
    {292, "Arial", true, false, 47, "#77AB50", "centre", ""},
    {293, "Arial", true, false, 47, "#D47318", "centre", ""},
    {294, "Arial", true, false, 47, "#C51A33", "centre", ""},
    {300, "Segoe Print", false, false, 11, "#464646", "line spacing 4", ""},
    {301, "Segoe Print", false, false, 11, "#3D3D3F", "", ""},
    {302, "Segoe Print", false, false, 11, "#3D3D3F", "centre", ""},
    {303, "Segoe Print", false, false, 11, "#FF0000", "line spacing 4", ""},
    {310, "Segoe Print", false, false, 12, "#464646", "line spacing 4, max line height 16", ""},
    {311, "Segoe Print", false, false, 12, "#808080", "line spacing 4, max line height 16", ""},
    {312, "Segoe Print", true, false, 12, "#464646", "line spacing 4, max line height 16", ""},
    {320, "Segoe Print", false, false, 13, "#464646", "line spacing 4, max line height 13", ""},
    {321, "Segoe Print", false, false, 13, "#464646", "line spacing 4, max line height 18, centre", ""},
    {330, "Segoe Print", false, false, 16, "#464646", "line spacing 4, max line height 16, centre", ""},
    {331, "Segoe Print", false, false, 16, "#3D3D3F", "line spacing 4, centre", ""},
    {332, "Segoe Print", false, false, 16, "#3D3D3F", "", ""},
    {340, "Arial", true, false, 17, "#3D3D3F", "", ""},
    {341, "Arial", false, false, 17, "#464646", "", ""},
    {342, "Arial", true, false, 17, "#ED4800", "", ""},
    {343, "Arial", false, false, 17, "#3D3D3F", "", ""},
    {500, "Karbon", false, false, 30, "#626262", "centre", ""},
    {501, "Karbon", false, false, 35, "#626262", "centre", ""},
    {502, "Karbon", false, false, 35, "#626262", "left", ""},
    {504, "Karbon", true, false, 37, "#464646", "right", ""},
    {505, "Karbon", true, false, 28, "#3D3D3F", "", ""},
    {506, "Karbon", true, false, 54, "#3D3D3F", "", ""},
    {507, "Karbon", false, false, 30, "#464646", "", ""},
    {581, "Arial", false, false, 13, "#474747", "left", ""},
    {591, "Arial", false, false, 13, "#F27F01", "left", ""},
    {600, "Arial", true, false, 20, "#464646", "", ""},
    {700, "Courier New", false, false, 13, "#7ABEFD", "line spacing 4, left", ""},
    {2100, "Arial", false, false, 10, "#808080", "centre", ""},
    {2290, "Arial", false, false, 11, "#464646", "right", ""},
    {2291, "Arial", true, false, 11, "#464646", "centre", ""},
    {2292, "Arial", false, false, 11, "#464646", "centre", ""},
    {2293, "Arial", false, false, 11, "#808080", "", ""},
    {2294, "Arial", true, false, 11, "#3D3D3F", "", ""},
    {2301, "Arial", false, false, 12, "#3D3D3F", "", ""},
    {2302, "Arial", false, false, 12, "#808080", "", ""},
    {2303, "Arial", true, false, 12, "#77AB50", "centre", ""},
    {2304, "Arial", false, false, 12, "#FFFFFF", "centre", "underline"},
    {2305, "Arial", false, false, 12, "#808080", "right", ""},
    {2306, "Arial", false, false, 12, "#808080", "centre", ""},
    {2307, "Arial", true, false, 12, "#3D3D3F", "", ""},
    {2308, "Arial", true, false, 12, "#3D3D3F", "centre", ""},
    {2309, "Arial", false, false, 12, "#464646", "", "underline"},
    {2310, "Arial", true, false, 12, "#5A5A5A", "centre", ""},
    {2311, "Arial", true, false, 12, "#3D3D3F", "centre, truncate tail", ""},
    {2312, "Arial", false, false, 12, "#3D3D3F", "centre, truncate tail", ""},
    {2313, "Arial", true, false, 12, "#FFFFFF", "centre", "underline"},
    {2314, "Arial", true, false, 12, "#FFFFFF", "centre", ""},
    {2401, "Arial", false, false, 13, "#1285CF", "", ""},
    {2402, "Arial", false, false, 13, "#1285CF", "centre", ""},
    {2403, "Arial", false, false, 13, "#77AB50", "centre", ""},
    {2404, "Arial", false, false, 13, "#464646", "centre", ""},
    {2405, "Arial", false, false, 13, "#ED4800", "centre", ""},
    {2406, "Arial", false, false, 13, "#ED4800", "centre", "underline"},
    {2407, "Arial", true, false, 13, "#ED4800", "", ""},
    {2408, "Arial", false, false, 13, "#FFFFFF", "centre", ""},
    {2409, "Arial", false, false, 13, "#3D3D3F", "centre", ""},
    {2410, "Arial", true, false, 13, "#808080", "", ""},
    {2411, "Arial", false, true, 13, "#808080", "", ""},
    {2412, "Arial", true, false, 13, "#3D3D3F", "centre", ""},
    {2413, "Arial", false, false, 13, "#464646", "truncate tail", ""},
    {2414, "Arial", false, true, 13, "#464646", "", ""},
    {2415, "Arial", false, true, 13, "#B8B8B8", "", ""},
    {2501, "Arial", true, false, 14, "#ED4800", "", ""},
    {2502, "Arial", true, false, 14, "#3D3D3F", "", ""},
    {2503, "Arial", false, false, 14, "#464646", "centre", ""},
    {2504, "Arial", false, false, 14, "#FF0000", "", ""},
    {2505, "Arial", true, false, 14, "#77AB50", "", ""},
    {2506, "Arial", true, false, 14, "#FFFFFF", "", ""},
    {2511, "Arial", false, false, 14, "#FFFFFF", "centre", ""},
    {2512, "Arial", false, false, 14, "#5A5A5A", "centre", ""},
    {2601, "Arial", true, false, 15, "#FFFFFF", "centre", ""},
    {2602, "Arial", false, false, 15, "#3D3D3F", "", ""},
    {2810, "Arial", true, false, 30, "#464646", "right", ""},
    {2820, "Arial", true, false, 32, "#464646", "", ""},
};

// The paragraph style that the table's wording asks for.
ParagraphStyle paragraphFromWording(const QString& wording)
{
    // Whatever the wording leaves out keeps the value of a default ParagraphStyle. "centre" alone
    // therefore expects the default line spacing and line height, not merely a centred alignment.
    ParagraphStyle style;
    // "line spacing 4, max line height 18, centre" gives three parts, each setting one field, so
    // their order does not matter. An empty wording gives no parts and returns the default style.
    for (const QString& part : wording.split(QStringLiteral(", "), Qt::SkipEmptyParts)) {
        // Fixed words are matched whole, while the two measures are matched by their beginning and
        // the number is read from what follows. "line spacing " is 13 characters long and "max
        // line height " is 16, so mid(16) of "max line height 18" leaves "18". A changed prefix
        // needs its offset changed too. An unknown part ends the whole run through qFatal, so a
        // typing mistake in the table cannot pass as a default style.
        if (part == QLatin1String("left"))
            style.alignment = TextAlignment::Left;
        else if (part == QLatin1String("right"))
            style.alignment = TextAlignment::Right;
        else if (part == QLatin1String("centre"))
            style.alignment = TextAlignment::Center;
        else if (part == QLatin1String("justified"))
            style.alignment = TextAlignment::Justified;
        else if (part == QLatin1String("truncate tail"))
            style.lineBreakMode = LineBreakMode::TruncatingTail;
        else if (part.startsWith(QLatin1String("line spacing ")))
            style.lineSpacing = part.mid(13).toDouble();
        else if (part.startsWith(QLatin1String("max line height ")))
            style.maximumLineHeight = part.mid(16).toDouble();
        else
            qFatal("unknown paragraph wording %s", qPrintable(part));
    }
    return style;
}

// A text that already carries a link, a colour and an alignment, for tests of what styling keeps
// and what it replaces. Red and right-aligned differ from what the rows used in those tests give,
// so a kept value cannot be mistaken for a new one. It sets no font, so a font found after styling
// comes from the style.
AttributedString decoratedSample()
{
    AttributedString text(QStringLiteral("Open the report"));
    // Start and length: "report" begins at index 9 and is 6 characters long, which reaches the end
    // of the 15-character text. The link covers just that part, so attributes differ along the
    // text.
    text.setLink(QStringLiteral("https://example.org/report"), 9, 6);
    text.setForegroundColor(Qt::red);
    ParagraphStyle right;
    right.alignment = TextAlignment::Right;
    text.setParagraphStyle(right);
    return text;
}

} // namespace

// Qt Test runs the private slots as tests and calls a slot ending in _data first to fill the rows
// for the test of the same name. A renamed test must take its _data slot with it, or its QFETCH
// calls find no data.
class TestFontManager : public QObject
{
    Q_OBJECT

private slots:
    void everyStyleGivesItsAttributes_data();
    void everyStyleGivesItsAttributes();
    void codesOutsideTheTableAddNothing();
    void stylingKeepsOtherAttributesAndReplacesWhatTheRowGives_data();
    void stylingKeepsOtherAttributesAndReplacesWhatTheRowGives();
    void nullTextIsEmptyForStyles();
    void freeFormOperationsRefuseANullText_data();
    void freeFormOperationsRefuseANullText();
    void freeFormOperationsSetArialColourAndParagraph();
    void arializeAndColorizeWorkInPlace();
    void familiesResolveToDebianStandIns_data();
    void familiesResolveToDebianStandIns();
    void popUpLooksStyleButtonAndItems();
};

// One case per table row. The case is named after the code, so a failure points at the style, and
// one style can be run alone by passing its code after the test name.
void TestFontManager::everyStyleGivesItsAttributes_data()
{
    QTest::addColumn<int>("index");
    // The row carries the index instead of the ExpectedStyle itself, because a test column needs a
    // type known to Qt's meta-type system. An int needs no registration, and the table is
    // constant, so the index stays valid.
    for (int i = 0; i < int(std::size(kStyles)); ++i)
        QTest::newRow(QByteArray::number(kStyles[i].code).constData()) << i;
}

// Compares one style with its row, checking absent attributes as strictly as present ones: a style
// that sets more than its row says fails too.
void TestFontManager::everyStyleGivesItsAttributes()
{
    QFETCH(int, index);
    const ExpectedStyle& expected = kStyles[index];
    const AttributedString styled = FontManager::styledText(QStringLiteral("Sample text"), expected.code);

    QCOMPARE(styled.string(), QStringLiteral("Sample text"));
    QCOMPARE(styled.runs().size(), 1); // every attribute covers the whole text
    // The single run checked above lets the attributes at index 0 speak for the whole text.
    const TextAttributes attributes = styled.attributesAt(0);

    // Has to come before the lines that dereference the font. A failed QVERIFY returns from the
    // test, so an empty optional is never read.
    QVERIFY(attributes.font.has_value());
    QCOMPARE(attributes.font->family(), QString::fromLatin1(expected.family));
    QCOMPARE(attributes.font->bold(), expected.bold);
    QCOMPARE(attributes.font->italic(), expected.italic);
    // pixelSize() is -1 for a font whose size was set in points, so this checks the unit as well
    // as the number.
    QCOMPARE(attributes.font->pixelSize(), int(expected.size));

    const QString color = QString::fromLatin1(expected.color);
    // Rows such as 44 give no colour. The attribute must then be missing, not set to black, so
    // that styling leaves the colour a text already has.
    if (color.isEmpty()) {
        QVERIFY(!attributes.foregroundColor.has_value());
    } else if (color == QLatin1String("generic")) {
        QVERIFY(attributes.foregroundColor.has_value());
        // The colour is given as fractions, so both sides are reduced to eight bits per channel
        // through rgb() before they are compared. The table has no hex value for it, hence its own
        // branch.
        QCOMPARE(attributes.foregroundColor->rgb(), QColor::fromRgbF(0.467f, 0.737f, 0.994f).rgb());
    } else {
        QVERIFY(attributes.foregroundColor.has_value());
        // QColor::name() writes lower-case hex digits and the table upper-case ones: "#ee6e08" has
        // to become "#EE6E08" to match row 51. HexRgb leaves out the alpha channel, which is why
        // the next line checks it separately.
        QCOMPARE(attributes.foregroundColor->name(QColor::HexRgb).toUpper(), color);
        QCOMPARE(attributes.foregroundColor->alpha(), 255);
    }

    const QString paragraph = QString::fromLatin1(expected.paragraph);
    // An empty optional never equals a ParagraphStyle, so the second branch also fails when the
    // style is missing, without a check of its own.
    if (paragraph.isEmpty())
        QVERIFY(!attributes.paragraphStyle.has_value());
    else
        QVERIFY(attributes.paragraphStyle == paragraphFromWording(paragraph));

    const QString other = QString::fromLatin1(expected.other);
    // An underline is stored as the number 1 and its absence as an empty optional, not as 0. Row
    // 90 expects 1 here and no baseline offset; row 120 expects no underline and an offset of 8.
    QCOMPARE(attributes.underlineStyle, other == QLatin1String("underline") ? std::optional<int>(1) : std::nullopt);
    QCOMPARE(attributes.baselineOffset,
             other == QLatin1String("baseline offset 8") ? std::optional<qreal>(8) : std::nullopt);
    // An underlined style, such as row 222, may look like a link but must not add one.
    QVERIFY(!attributes.link.has_value());
}

// A code without a row must be reported as unknown and must leave the text as it was, instead of
// failing or falling back to some other style.
void TestFontManager::codesOutsideTheTableAddNothing()
{
    QSet<int> known;
    for (const ExpectedStyle& style : kStyles)
        known.insert(style.code);
    // A set drops duplicates, so a code entered twice makes the size fall short of the number of
    // rows. The fixed count also catches a row lost from the table by accident.
    QCOMPARE(known.size(), 272);

    const AttributedString sample = decoratedSample();
    // Runs from below the lowest code, 0, to beyond the highest, 2820. Of the 2836 codes tried,
    // 272 are known and the other 2564 must do nothing.
    for (int code = -5; code <= 2830; ++code) {
        if (known.contains(code)) {
            // For known codes it is enough that they exist; everyStyleGivesItsAttributes() checks
            // what they give.
            QVERIFY2(FontManager::hasStyle(code), qPrintable(QString::number(code)));
            continue;
        }
        QVERIFY2(!FontManager::hasStyle(code), qPrintable(QString::number(code)));
        // Comparing with the decorated sample instead of a plain text shows that an unknown code
        // also removes nothing: link, colour and paragraph style have to survive.
        QVERIFY2(FontManager::stringWithString(sample, code) == sample, qPrintable(QString::number(code)));
    }
    // 28 lies in a gap, -1 and 2821 lie just outside the two ends, and the int limits are far
    // beyond the loop above. They go through styledText(), which builds a text from a plain
    // string, where the loop used stringWithString().
    for (int code : {28, -1, 2821, INT_MIN, INT_MAX}) {
        const AttributedString plain = FontManager::styledText(QStringLiteral("x"), code);
        QCOMPARE(plain.attributesAt(0), TextAttributes{});
    }
}

// The two flags repeat what the table gives for each code. Rows 0, 3, 44 and 48 cover the four
// combinations of colour and paragraph, given or not. 2303 repeats the case where both are given,
// for the extra checks at the end of the test.
void TestFontManager::stylingKeepsOtherAttributesAndReplacesWhatTheRowGives_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("colourReplaced");
    QTest::addColumn<bool>("paragraphReplaced");
    QTest::newRow("0: font and colour") << 0 << true << false;
    QTest::newRow("3: font, colour and paragraph") << 3 << true << true;
    QTest::newRow("44: font only") << 44 << false << false;
    QTest::newRow("48: font and paragraph, no colour") << 48 << false << true;
    QTest::newRow("2303: bold 12 green, centred") << 2303 << true << true;
}

// An attribute that the style gives must win over the old one, and an attribute that it does not
// give must stay.
void TestFontManager::stylingKeepsOtherAttributesAndReplacesWhatTheRowGives()
{
    QFETCH(int, code);
    QFETCH(bool, colourReplaced);
    QFETCH(bool, paragraphReplaced);
    const AttributedString sample = decoratedSample();
    const AttributedString styled = FontManager::stringWithString(sample, code);
    // A plain text styled with the same code shows what the style gives by itself. Those values
    // are compared with the table elsewhere, so here it is enough that both ways of styling agree.
    const AttributedString reference = FontManager::styledText(QStringLiteral("x"), code);
    const TextAttributes expected = reference.attributesAt(0);

    // Goes character by character because the link divides the text: indexes 0 to 8 have none, 9
    // to 14 have one. Looking at index 0 alone would miss a link that was lost or spread.
    for (qsizetype i = 0; i < styled.length(); ++i) {
        const TextAttributes attributes = styled.attributesAt(i);
        QCOMPARE(attributes.font, expected.font);
        QCOMPARE(attributes.link, sample.attributesAt(i).link); // the link stays where it was
        // With code 44 the flag is false and the sample's red must remain; with code 0 the style's
        // own #474747 must take its place.
        QCOMPARE(attributes.foregroundColor,
                 colourReplaced ? expected.foregroundColor : std::optional<QColor>(QColor(Qt::red)));
        QVERIFY(attributes.paragraphStyle ==
                (paragraphReplaced ? expected.paragraphStyle : sample.attributesAt(i).paragraphStyle));
    }
    // Ties the style to the shared colour as well as to the table's hex value. If greenStatColor()
    // changes while the row stays at #77AB50, or the other way round, one of the tests fails.
    if (code == 2303) {
        QCOMPARE(expected.foregroundColor, std::optional<QColor>(ColorSystem::greenStatColor()));
        QVERIFY(expected.font->bold());
        QCOMPARE(expected.paragraphStyle->alignment, TextAlignment::Center);
    }
}

// Styling by code takes a null string as an empty one: the result is a real text of length 0 and
// no error is logged. The free-form functions differ, as freeFormOperationsRefuseANullText()
// shows.
void TestFontManager::nullTextIsEmptyForStyles()
{
    LogCapture log;
    const AttributedString styled = FontManager::styledText(QString(), 0);
    QVERIFY(!styled.isNull());
    QCOMPARE(styled.length(), 0);
    QVERIFY(log.messages(QVLog::Error).isEmpty());
}

// The number picks the call in the test's switch and also appears in the expected message:
// operation 3 must log "FontManager ERROR 3 -> styledText -> nil string". Operation 4 goes through
// stringWithString(), yet its message names styledText as well, so the wording is the same for all
// four.
void TestFontManager::freeFormOperationsRefuseANullText_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("message");
    for (int i = 1; i <= 4; ++i)
        QTest::newRow(qPrintable(QStringLiteral("operation %1").arg(i)))
            << i << QStringLiteral("FontManager ERROR %1 -> styledText -> nil string").arg(i);
}

// Refusing means logging an error and still returning a usable, empty text, so that callers need
// not handle a null result.
void TestFontManager::freeFormOperationsRefuseANullText()
{
    QFETCH(int, operation);
    QFETCH(QString, message);
    LogCapture log;
    AttributedString result;
    // The first three cases differ in how many trailing arguments they pass, which selects the
    // overload: six, five or four in all. The fourth hands over a default-constructed
    // AttributedString as its null text.
    switch (operation) {
    case 1:
        result = FontManager::styledText(QString(), 12, false, Qt::black, true, true);
        break;
    case 2:
        result = FontManager::styledText(QString(), 12, false, Qt::black, true);
        break;
    case 3:
        result = FontManager::styledText(QString(), 12, false, Qt::black);
        break;
    case 4:
        result = FontManager::stringWithString(AttributedString(), 12, false, Qt::black);
        break;
    }
    QVERIFY(!result.isNull());
    QCOMPARE(result.length(), 0);
    // The whole list is compared, so the error must be logged exactly once. An overload that
    // passed a null text on to another one, with both logging, would fail here.
    QCOMPARE(log.messages(QVLog::Error), QStringList{message});
}

// After text, size, bold and colour come two optional flags: centred, then underlined. Leaving out
// the centred flag is not the same as passing false.
void TestFontManager::freeFormOperationsSetArialColourAndParagraph()
{
    const QColor orange = ColorSystem::orangeCorpColor();
    // Passing false for the centred flag sets a paragraph style that is aligned left. On a text
    // with an alignment of its own, that is a real value and not an absent one.
    const TextAttributes left = FontManager::styledText(QStringLiteral("a"), 13, true, orange, false).attributesAt(0);
    QCOMPARE(left.font->family(), QStringLiteral("Arial"));
    QVERIFY(left.font->bold());
    QCOMPARE(left.font->pixelSize(), 13);
    QCOMPARE(left.foregroundColor, std::optional<QColor>(orange));
    QVERIFY(left.paragraphStyle.has_value());
    QCOMPARE(left.paragraphStyle->alignment, TextAlignment::Left);
    QVERIFY(!left.underlineStyle.has_value());

    const TextAttributes centred =
        FontManager::styledText(QStringLiteral("a"), 11, false, orange, true, true).attributesAt(0);
    QCOMPARE(centred.paragraphStyle->alignment, TextAlignment::Center);
    QCOMPARE(centred.underlineStyle, std::optional<int>(1));
    QVERIFY(!centred.font->bold());

    // Without the flag no paragraph style is set at all, in contrast to the explicit left
    // alignment above.
    const TextAttributes plain = FontManager::styledText(QStringLiteral("a"), 12, false, orange).attributesAt(0);
    QVERIFY(!plain.paragraphStyle.has_value());
    QVERIFY(!plain.underlineStyle.has_value());
}

// These functions change the text they are given and return a reference to it, so calls can be
// chained and the caller's own object carries the result.
void TestFontManager::arializeAndColorizeWorkInPlace()
{
    AttributedString regular(QStringLiteral("abc"));
    AttributedString notItalic(QStringLiteral("abc"));
    // Compares addresses, not contents: a function that returned a styled copy would fail here
    // even if the copy looked right.
    QCOMPARE(&FontManager::arializeBoldWithSize(regular, false, 12), &regular);
    FontManager::arializeItalicWithSize(notItalic, false, 12);
    // With their flags off, the bold and the italic function must arrive at the same regular font
    // at the same size.
    QCOMPARE(regular.attributesAt(0).font, notItalic.attributesAt(0).font);

    AttributedString italic(QStringLiteral("abc"));
    FontManager::arializeItalicWithSize(italic, true, 12);
    // Index 2 is the last character of "abc", so the font has to reach the end of the text.
    QVERIFY(italic.attributesAt(2).font->italic());
    QVERIFY(!italic.attributesAt(2).font->bold());

    QCOMPARE(&FontManager::colorize(italic, ColorSystem::blueStatColor()), &italic);
    QCOMPARE(italic.attributesAt(1).foregroundColor, std::optional<QColor>(ColorSystem::blueStatColor()));
    // Font and colour both cover the whole text, so they must share one run. A colour applied to
    // just a part would split it.
    QCOMPARE(italic.runs().size(), 1);
}

// Each row pairs a style with the family expected to be drawn in place of the one it asks for.
// These families must be available to Qt where the test runs; otherwise the rows fail although the
// styles themselves are right.
void TestFontManager::familiesResolveToDebianStandIns_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("installed");
    QTest::newRow("Arial") << 4 << QStringLiteral("Liberation Sans");
    QTest::newRow("Arial bold") << 0 << QStringLiteral("Liberation Sans");
    QTest::newRow("Courier") << 125 << QStringLiteral("Liberation Mono");
    QTest::newRow("Courier New") << 700 << QStringLiteral("Liberation Mono");
    QTest::newRow("Karbon") << 500 << QStringLiteral("Open Sans");
    QTest::newRow("Segoe Print") << 300 << QStringLiteral("Comic Neue");
    QTest::newRow("Segoe Print Bold") << 312 << QStringLiteral("Comic Neue");
}

void TestFontManager::familiesResolveToDebianStandIns()
{
    QFETCH(int, code);
    QFETCH(QString, installed);
    // Copied by value, because the styled text it comes from is a temporary that is gone when the
    // statement ends.
    const QFont font = *FontManager::styledText(QStringLiteral("a"), code).attributesAt(0).font;
    // QFont holds what was requested, while QFontInfo tells what the system found for it. For code
    // 500 the first says "Karbon" and the second must say "Open Sans".
    const QFontInfo info(font);
    QCOMPARE(info.family(), installed);
    // The family found must also follow the requested weight, which matters for the bold styles 0
    // and 312.
    QCOMPARE(info.bold(), font.bold());
    // One font per style, reused.
    QCOMPARE(*FontManager::styledText(QStringLiteral("b"), code).attributesAt(0).font, font);
}

// The styles reach a combo box in two ways: through the widget's own font and palette, and through
// the font and colour stored with each item. The white style is checked on the button, the other
// two on their items.
void TestFontManager::popUpLooksStyleButtonAndItems()
{
    const QColor text(0x47, 0x47, 0x47);
    QComboBox white;
    white.addItems({QStringLiteral("One"), QStringLiteral("Two")});
    FontManager::customizePopUpButtonWithWhiteStyle(&white);
    QCOMPARE(white.font().family(), QStringLiteral("Arial"));
    QVERIFY(white.font().bold());
    QCOMPARE(white.font().pixelSize(), 14);
    QCOMPARE(white.palette().color(QPalette::ButtonText), text);

    // The items are added before the call, since their look is stored in each item's data. Two of
    // them show that the styling goes on past the first.
    QComboBox filter;
    filter.addItems({QStringLiteral("One"), QStringLiteral("Two")});
    FontManager::customizePopUpButtonWithWhiteFilterStyle(&filter);
    QComboBox calendar;
    calendar.addItems({QStringLiteral("Today")});
    FontManager::customizePopUpSelectionCalendarButton(&calendar);
    // Both roles are read back from the model, as the popup list does when it draws an item.
    for (int i = 0; i < filter.count(); ++i) {
        const QFont font = filter.itemData(i, Qt::FontRole).value<QFont>();
        QVERIFY(font.bold());
        QCOMPARE(font.pixelSize(), 14);
        QCOMPARE(filter.itemData(i, Qt::ForegroundRole).value<QColor>(), text);
    }
    // The calendar look is the lighter one: regular at 12 pixels, against bold at 14 for the
    // filter.
    const QFont calendarFont = calendar.itemData(0, Qt::FontRole).value<QFont>();
    QVERIFY(!calendarFont.bold());
    QCOMPARE(calendarFont.pixelSize(), 12);

    // A combo box without items must be accepted and stay empty: styling may not add a placeholder
    // entry.
    QComboBox empty;
    FontManager::customizePopUpButtonWithWhiteFilterStyle(&empty);
    QCOMPARE(empty.count(), 0);
}

// Supplies main() with a QApplication, which the combo boxes and the font lookups need. The
// include after it brings in the code moc generates for the test class; it is needed because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestFontManager)
#include "tst_FontManager.moc"
