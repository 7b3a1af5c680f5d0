/*
 * Turns a numeric style code into a font, a colour, paragraph settings, an underline flag and a
 * baseline offset. The data sits in one compile-time table whose rows hold small enum values and
 * colour recipes instead of Qt objects. A call to style() finds the row by binary search, takes
 * the font from a cache shared by all callers, and converts colour and paragraph afresh. A code
 * without a row gives an empty optional. A new look needs a row at its place in code order and, if
 * it brings a new enum value, a case in the matching conversion code.
 */
#include "ui/kit/FontManagerStyles.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/KitFonts.h"

#include <QHash>

#include <algorithm>
#include <iterator>
#include <mutex>

namespace FontManagerStyles {
namespace {

// Font family and trait of a row, without the size. fontOf turns each value into a KitFonts call;
// a value added here without a case there comes out as regular Arial through the last line of that
// function.
enum class Face : quint8
{
    Arial,
    ArialBold,
    ArialItalic,
    Karbon,
    KarbonBold,
    SegoePrint,
    SegoePrintBold,
    Courier,
    CourierNew
};

// Paragraph settings as ready-made combinations. A row holds one value, so a new mix of spacing,
// height and alignment needs its own enumerator and a case in paragraphOf. In the names, Spacing
// is the line spacing and Max the maximum line height.
enum class Para : quint8
{
    // Not the same as Left: with None the style carries no paragraph settings at all, while Left
    // sets an alignment explicitly.
    None,
    Left,
    Right,
    Center,
    Justified,
    // Where a name gives no alignment, as here, the alignment stays at the default of
    // ParagraphStyle.
    Spacing4,
    Spacing4Left,
    Spacing4Center,
    Spacing4Max13,
    Spacing4Max16,
    Spacing4Max16Center,
    Spacing4Max18Center,
    CenterTruncateTail,
    TruncateTail
};

// Text decorations. A row holds one of them, so underline and baseline shift cannot be combined.
// style() compares against each value directly, so a new enumerator has no effect until it is
// handled there.
enum class Extra : quint8
{
    None,
    Underline,
    // Used by row 120 alone: style(120) answers a baselineOffset of 8.
    Baseline8
};

// A colour recipe in a form that a constant expression can hold: either a fixed value or a
// function to call later. It stays a plain aggregate so that the rows can be built at compile
// time. The kind says which of the other two fields counts; the helpers below keep the three in
// step.
struct Colour
{
    enum Kind : quint8
    {
        None,
        Rgb,
        Named
    } kind;
    // Read only when the kind is Rgb. The table writes it as 0xRRGGBB with the alpha byte left at
    // zero, which colorOf allows for.
    QRgb rgb;
    // Read only when the kind is Named, and then it must not be null, as colorOf calls it without
    // a test.
    QColor (*named)();
};

constexpr Colour rgb(QRgb value)
{
    return {Colour::Rgb, value, nullptr};
}
// Stores the address only. The function runs later, each time style() is asked for a row that uses
// it.
constexpr Colour named(QColor (*color)())
{
    return {Colour::Named, 0, color};
}
// Leaves the colour out of the style. Rows 44, 45, 46 and 48 do this: they give a font, but their
// colour is an empty optional, which is not the same as black.
constexpr Colour noColor()
{
    return {Colour::None, 0, nullptr};
}

// A function and not a constant, so that it fits named() in the same way as the ColorSystem
// colours. The result equals that of rgb(0xFFFFFF).
QColor platformWhite()
{
    return QColor(255, 255, 255);
}
QColor platformRed()
{
    return QColor(255, 0, 0);
}
// The fractions come to about 119, 188 and 253 on the scale of 0 to 255. Row 125 uses it.
QColor courierBlue()
{
    return QColor::fromRgbF(0.467f, 0.737f, 0.994f);
}

// One line of the table. The two defaults let a row stop after its colour. Fields are filled in
// order, so a row with a decoration has to write its paragraph too, as row 90 does with Para::None
// before Extra::Underline.
struct Row
{
    // Unique and ascending through the table. It is also the key of the font cache in style(), so
    // rows with equal face and size, such as 6 and 12, keep separate cache entries.
    int code;
    Face face;
    float size;
    Colour colour;
    Para para = Para::None;
    Extra extra = Extra::None;
};

// Sorted by code.
constexpr Row kRows[] = {
    {0, Face::ArialBold, 14, rgb(0x474747)},
    {1, Face::ArialBold, 14, rgb(0xFFFFFF)},
    {2, Face::Arial, 12, rgb(0xFFFFFF), Para::Left},
    {3, Face::ArialBold, 11, rgb(0xBFBFBF), Para::Center},
    {4, Face::Arial, 13, rgb(0x474747)},
    {5, Face::ArialBold, 13, rgb(0x474747)},
    {6, Face::Arial, 12, rgb(0x474747)},
    {7, Face::ArialBold, 14, rgb(0x474747)},
    {8, Face::ArialBold, 13, rgb(0xFFFFFF)},
    {9, Face::ArialBold, 12, rgb(0x474747)},
    {10, Face::ArialBold, 30, rgb(0x474747)},
    {11, Face::Arial, 12, rgb(0xD4D4D4)},
    {12, Face::Arial, 12, rgb(0x474747)},
    {13, Face::ArialBold, 40, rgb(0x474747)},
    {14, Face::ArialBold, 14, rgb(0x474747)},
    {15, Face::ArialBold, 14, rgb(0x474747)},
    {16, Face::Arial, 18, rgb(0x1B1E25)},
    {17, Face::Arial, 14, rgb(0xFFFFFF), Para::Left},
    {18, Face::Arial, 14, rgb(0x3D3D3D), Para::Left},
    {19, Face::Arial, 14, rgb(0xBDBDBD)},
    {20, Face::Arial, 13, rgb(0x464646)},
    {21, Face::Arial, 13, rgb(0x9E9E9E)},
    {22, Face::ArialBold, 22, rgb(0x646464)},
    {23, Face::Arial, 14, rgb(0x646464)},
    {24, Face::Arial, 14, rgb(0x6F7072)},
    {25, Face::Arial, 14, rgb(0x646464)},
    {26, Face::ArialBold, 18, named(&ColorSystem::darkGreyColor), Para::Center},
    {27, Face::Arial, 10, rgb(0xF1F3F7), Para::Center},
    {29, Face::ArialBold, 12, rgb(0x474747)},
    {30, Face::ArialBold, 18, rgb(0xFFFFFF), Para::Center},
    {31, Face::Arial, 12, rgb(0xFDFCFC)},
    {32, Face::Arial, 13, rgb(0x303030)},
    {33, Face::ArialBold, 12, rgb(0xFDFCFC)},
    {34, Face::Arial, 12, rgb(0x474747)},
    {35, Face::ArialBold, 20, rgb(0x474747)},
    {36, Face::Arial, 14, rgb(0xFFFFFF)},
    {37, Face::Arial, 14, rgb(0x474747)},
    {38, Face::ArialBold, 9, rgb(0x474747)},
    {39, Face::Arial, 13, rgb(0x474747)},
    {40, Face::ArialBold, 13, rgb(0x474747)},
    {41, Face::ArialBold, 14, rgb(0x474747)},
    {42, Face::ArialBold, 12, rgb(0x474747)},
    {43, Face::ArialBold, 12, rgb(0x474747), Para::Center},
    {44, Face::ArialBold, 36, noColor()},
    {45, Face::ArialBold, 20, noColor()},
    {46, Face::ArialBold, 15, noColor()},
    {47, Face::ArialBold, 12, rgb(0x474747), Para::Center},
    {48, Face::ArialBold, 36, noColor(), Para::Center},
    {49, Face::Arial, 12, rgb(0x474747), Para::Center},
    {50, Face::Arial, 12, rgb(0xFFFFFF), Para::Center},
    {51, Face::ArialBold, 12, rgb(0xEE6E08), Para::Center},
    {52, Face::ArialBold, 12, rgb(0xFFFFFF), Para::Center},
    {53, Face::Arial, 8, rgb(0x474747), Para::Center},
    {54, Face::Arial, 12, rgb(0x474747), Para::Center},
    {55, Face::Arial, 8, rgb(0xF27F01), Para::Center},
    {56, Face::ArialBold, 12, rgb(0x474747), Para::Center},
    {57, Face::Arial, 12, rgb(0xBDBDBD), Para::Center},
    {58, Face::Arial, 12, rgb(0x474747), Para::Left},
    {59, Face::Arial, 12, rgb(0xF27F01), Para::Left},
    {60, Face::ArialBold, 14, rgb(0x474747), Para::Left},
    {61, Face::ArialBold, 14, rgb(0xF27F01), Para::Left},
    {62, Face::ArialBold, 16, rgb(0x474747)},
    {63, Face::Arial, 14, rgb(0x474747)},
    {64, Face::ArialBold, 14, rgb(0x474747)},
    {65, Face::Arial, 14, rgb(0xFFFFFF)},
    {66, Face::ArialBold, 14, rgb(0xFFFFFF)},
    {69, Face::ArialItalic, 11, rgb(0x474747)},
    {70, Face::Arial, 13, rgb(0x474747)},
    {71, Face::Arial, 13, rgb(0xEF8208)},
    {72, Face::Arial, 12, rgb(0xFFFFFF)},
    {73, Face::Arial, 10, rgb(0xDD3107)},
    {74, Face::ArialBold, 10, rgb(0xFFFFFF), Para::Center},
    {75, Face::ArialBold, 12, rgb(0xFFFFFF), Para::Center},
    {76, Face::Arial, 12, rgb(0x474747)},
    {77, Face::Arial, 12, rgb(0xF27F01)},
    {78, Face::ArialBold, 11, rgb(0xF9F8F8), Para::Center},
    {90, Face::Arial, 12, rgb(0x474747), Para::None, Extra::Underline},
    {91, Face::Arial, 12, named(&ColorSystem::greyColor), Para::Right},
    {92, Face::Arial, 14, rgb(0xFFFFFF), Para::Center},
    {93, Face::Arial, 12, rgb(0x474747), Para::Right},
    {94, Face::Arial, 12, rgb(0xF27F01)},
    {95, Face::Arial, 12, rgb(0x474747)},
    {96, Face::Arial, 11, rgb(0x474747), Para::Right},
    {97, Face::Arial, 13, named(&platformWhite), Para::Center},
    {98, Face::Arial, 13, rgb(0x474747), Para::Center},
    {99, Face::Arial, 16, rgb(0x474747), Para::Center},
    {100, Face::Arial, 14, rgb(0x474747)},
    {101, Face::Arial, 14, rgb(0xF27F01)},
    {102, Face::Arial, 14, rgb(0x272727)},
    {103, Face::Arial, 12, rgb(0xFFFFFF)},
    {105, Face::Arial, 12, rgb(0xFF0000)},
    {106, Face::Arial, 12, rgb(0x474747)},
    {107, Face::Arial, 13, rgb(0xF5F5F5), Para::Center},
    {108, Face::Arial, 14, rgb(0x474747)},
    {109, Face::Arial, 14, rgb(0x474747), Para::Center},
    {110, Face::Arial, 12, rgb(0xFF0017)},
    {111, Face::Arial, 14, rgb(0x474747)},
    {112, Face::ArialItalic, 13, rgb(0x474747)},
    {113, Face::Arial, 14, rgb(0x474747)},
    {114, Face::ArialBold, 14, rgb(0x474747)},
    {115, Face::ArialBold, 22, rgb(0x3D3D3F), Para::Center},
    {116, Face::Arial, 10, rgb(0xFF0000)},
    {117, Face::ArialBold, 12, rgb(0x474747), Para::Center},
    {118, Face::ArialBold, 16, rgb(0x474747)},
    {119, Face::Arial, 12, rgb(0x474747), Para::Justified},
    {120, Face::Arial, 10, rgb(0x474747), Para::None, Extra::Baseline8},
    {121, Face::Arial, 12, rgb(0xF27F01)},
    {122, Face::Arial, 12, rgb(0x474747)},
    {123, Face::Arial, 12, rgb(0xF27F01)},
    {124, Face::ArialBold, 12, rgb(0xF27F01)},
    {125, Face::Courier, 12, named(&courierBlue)},
    {126, Face::SegoePrint, 11, named(&ColorSystem::lightGreyColor), Para::Spacing4Max16},
    {127, Face::Arial, 12, rgb(0x474747), Para::Spacing4Max16},
    {128, Face::ArialBold, 12, rgb(0x474747)},
    {129, Face::Arial, 12, rgb(0x474747)},
    {130, Face::Arial, 12, rgb(0x474747)},
    {131, Face::Arial, 12, rgb(0xF27F01)},
    {132, Face::ArialBold, 12, rgb(0x474747), Para::Center},
    {140, Face::Arial, 8, named(&platformWhite), Para::Center},
    {141, Face::Arial, 8, named(&ColorSystem::greyColor), Para::Center},
    {142, Face::Arial, 8, named(&ColorSystem::orangeCorpColor), Para::Center},
    {143, Face::Arial, 8, named(&ColorSystem::grey90Color), Para::Center},
    {144, Face::ArialBold, 8, named(&ColorSystem::grey90Color), Para::Center},
    {200, Face::Arial, 9, named(&ColorSystem::greyColor)},
    {210, Face::Arial, 10, named(&ColorSystem::greyColor)},
    {211, Face::Arial, 10, named(&ColorSystem::orangeCorpColor)},
    {212, Face::ArialBold, 10, named(&platformRed)},
    {213, Face::Arial, 10, named(&ColorSystem::orangeCorpColor), Para::Center},
    {214, Face::ArialBold, 10, named(&ColorSystem::darkGreyColor)},
    {215, Face::Arial, 10, named(&ColorSystem::darkGreyColor)},
    {216, Face::Arial, 10, named(&ColorSystem::darkGreyColor), Para::Center},
    {217, Face::Arial, 10, named(&platformRed)},
    {218, Face::Arial, 10, named(&ColorSystem::darkGreyColor), Para::Right},
    {219, Face::ArialBold, 10, named(&ColorSystem::greyColor)},
    {220, Face::Arial, 11, named(&platformWhite), Para::Center},
    {221, Face::ArialItalic, 11, named(&platformWhite)},
    {222, Face::Arial, 11, named(&ColorSystem::orangeCorpColor), Para::Center, Extra::Underline},
    {223, Face::Arial, 11, named(&ColorSystem::greenStatColor)},
    {224, Face::Arial, 11, named(&platformRed)},
    {225, Face::Arial, 11, named(&ColorSystem::greyColor)},
    {226, Face::ArialBold, 11, named(&ColorSystem::greyColor)},
    {227, Face::Arial, 11, named(&ColorSystem::darkGreyColor)},
    {228, Face::Arial, 11, named(&platformWhite)},
    {229, Face::Arial, 11, named(&ColorSystem::orangeCorpColor)},
    {230, Face::Arial, 12, named(&ColorSystem::greyColor)},
    {231, Face::ArialBold, 12, named(&ColorSystem::greyColor)},
    {232, Face::Arial, 12, named(&ColorSystem::orangeCorpColor)},
    {233, Face::Arial, 12, named(&platformWhite)},
    {234, Face::Arial, 12, named(&platformWhite), Para::Center},
    {235, Face::Arial, 12, named(&platformRed)},
    {236, Face::Arial, 12, named(&ColorSystem::greyColor), Para::Center},
    {237, Face::ArialBold, 12, named(&ColorSystem::greenStatColor)},
    {238, Face::ArialItalic, 12, named(&ColorSystem::lightGreyColor)},
    {239, Face::ArialBold, 12, named(&ColorSystem::greyColor), Para::Center},
    {240, Face::Arial, 13, named(&ColorSystem::greyColor)},
    {241, Face::Arial, 13, named(&ColorSystem::lightGreyColor)},
    {242, Face::Arial, 13, named(&platformWhite)},
    {243, Face::Arial, 13, named(&ColorSystem::darkGreyColor)},
    {244, Face::Arial, 13, named(&ColorSystem::orangeCorpColor)},
    {245, Face::ArialBold, 13, named(&ColorSystem::greyColor)},
    {246, Face::ArialBold, 13, named(&ColorSystem::darkGreyColor)},
    {247, Face::ArialBold, 13, named(&ColorSystem::greyColor), Para::Center},
    {248, Face::ArialBold, 13, named(&ColorSystem::greenStatColor)},
    {249, Face::Arial, 13, named(&ColorSystem::greenStatColor)},
    {250, Face::ArialBold, 14, named(&ColorSystem::greyColor), Para::Center},
    {251, Face::ArialBold, 14, named(&platformWhite), Para::Center},
    {252, Face::ArialBold, 14, named(&ColorSystem::greyColor)},
    {253, Face::Arial, 14, named(&ColorSystem::greyColor), Para::Left},
    {254, Face::Arial, 14, named(&platformWhite)},
    {255, Face::ArialBold, 14, named(&ColorSystem::darkGreyColor), Para::Center},
    {256, Face::ArialBold, 14, rgb(0x5A5A5A), Para::Center},
    {257, Face::Arial, 14, named(&ColorSystem::orangeCorpColor), Para::Center, Extra::Underline},
    {258, Face::ArialItalic, 14, named(&ColorSystem::lightGreyColor)},
    {259, Face::Arial, 14, named(&ColorSystem::orangeCorpColor), Para::Center},
    {260, Face::ArialBold, 15, named(&ColorSystem::greyColor)},
    {261, Face::ArialBold, 16, named(&ColorSystem::orangeCorpColor)},
    {262, Face::ArialBold, 16, named(&ColorSystem::greyColor)},
    {263, Face::ArialBold, 16, named(&ColorSystem::greyColor), Para::Center},
    {264, Face::ArialBold, 16, named(&ColorSystem::orangeCorpColor), Para::Center},
    {265, Face::Arial, 16, named(&ColorSystem::greyColor)},
    {266, Face::ArialBold, 16, named(&ColorSystem::darkGreyColor)},
    {267, Face::Arial, 16, named(&ColorSystem::darkGreyColor)},
    {270, Face::ArialBold, 18, named(&ColorSystem::greyColor)},
    {271, Face::ArialBold, 18, named(&ColorSystem::orangeCorpColor)},
    {272, Face::Arial, 18, named(&ColorSystem::orangeCorpColor)},
    {273, Face::ArialBold, 18, named(&ColorSystem::greyColor), Para::Center},
    {275, Face::ArialBold, 18, named(&platformWhite), Para::Center},
    {280, Face::ArialBold, 24, named(&ColorSystem::blueStatColor), Para::Center},
    {281, Face::ArialBold, 24, named(&ColorSystem::greyColor), Para::Center},
    {282, Face::ArialBold, 24, named(&ColorSystem::greenStatColor), Para::Center},
    {283, Face::ArialBold, 24, named(&ColorSystem::reactivityStatColor), Para::Center},
    {284, Face::ArialBold, 24, named(&ColorSystem::abuseStatColor), Para::Center},
    {285, Face::ArialBold, 24, named(&ColorSystem::greyColor)},
    {290, Face::ArialBold, 47, named(&ColorSystem::blueStatColor), Para::Center},
    {291, Face::ArialBold, 47, named(&ColorSystem::greyColor), Para::Center},
    {292, Face::ArialBold, 47, named(&ColorSystem::greenStatColor), Para::Center},
    {293, Face::ArialBold, 47, named(&ColorSystem::reactivityStatColor), Para::Center},
    {294, Face::ArialBold, 47, named(&ColorSystem::abuseStatColor), Para::Center},
    {300, Face::SegoePrint, 11, named(&ColorSystem::greyColor), Para::Spacing4},
    {301, Face::SegoePrint, 11, named(&ColorSystem::darkGreyColor)},
    {302, Face::SegoePrint, 11, named(&ColorSystem::darkGreyColor), Para::Center},
    {303, Face::SegoePrint, 11, named(&platformRed), Para::Spacing4},
    {310, Face::SegoePrint, 12, named(&ColorSystem::greyColor), Para::Spacing4Max16},
    {311, Face::SegoePrint, 12, named(&ColorSystem::lightGreyColor), Para::Spacing4Max16},
    {312, Face::SegoePrintBold, 12, named(&ColorSystem::greyColor), Para::Spacing4Max16},
    {320, Face::SegoePrint, 13, named(&ColorSystem::greyColor), Para::Spacing4Max13},
    {321, Face::SegoePrint, 13, named(&ColorSystem::greyColor), Para::Spacing4Max18Center},
    {330, Face::SegoePrint, 16, named(&ColorSystem::greyColor), Para::Spacing4Max16Center},
    {331, Face::SegoePrint, 16, named(&ColorSystem::darkGreyColor), Para::Spacing4Center},
    {332, Face::SegoePrint, 16, named(&ColorSystem::darkGreyColor)},
    {340, Face::ArialBold, 17, named(&ColorSystem::darkGreyColor)},
    {341, Face::Arial, 17, named(&ColorSystem::greyColor)},
    {342, Face::ArialBold, 17, named(&ColorSystem::orangeCorpColor)},
    {343, Face::Arial, 17, named(&ColorSystem::darkGreyColor)},
    {500, Face::Karbon, 30, rgb(0x626262), Para::Center},
    {501, Face::Karbon, 35, rgb(0x626262), Para::Center},
    {502, Face::Karbon, 35, rgb(0x626262), Para::Left},
    {504, Face::KarbonBold, 37, named(&ColorSystem::greyColor), Para::Right},
    {505, Face::KarbonBold, 28, named(&ColorSystem::darkGreyColor)},
    {506, Face::KarbonBold, 54, named(&ColorSystem::darkGreyColor)},
    {507, Face::Karbon, 30, named(&ColorSystem::greyColor)},
    {581, Face::Arial, 13, rgb(0x474747), Para::Left},
    {591, Face::Arial, 13, rgb(0xF27F01), Para::Left},
    {600, Face::ArialBold, 20, named(&ColorSystem::greyColor)},
    {700, Face::CourierNew, 13, named(&ColorSystem::blueColor3), Para::Spacing4Left},
    {2100, Face::Arial, 10, named(&ColorSystem::lightGreyColor), Para::Center},
    {2290, Face::Arial, 11, named(&ColorSystem::greyColor), Para::Right},
    {2291, Face::ArialBold, 11, named(&ColorSystem::greyColor), Para::Center},
    {2292, Face::Arial, 11, named(&ColorSystem::greyColor), Para::Center},
    {2293, Face::Arial, 11, named(&ColorSystem::lightGreyColor)},
    {2294, Face::ArialBold, 11, named(&ColorSystem::darkGreyColor)},
    {2301, Face::Arial, 12, named(&ColorSystem::darkGreyColor)},
    {2302, Face::Arial, 12, named(&ColorSystem::lightGreyColor)},
    {2303, Face::ArialBold, 12, named(&ColorSystem::greenStatColor), Para::Center},
    {2304, Face::Arial, 12, named(&platformWhite), Para::Center, Extra::Underline},
    {2305, Face::Arial, 12, named(&ColorSystem::lightGreyColor), Para::Right},
    {2306, Face::Arial, 12, named(&ColorSystem::lightGreyColor), Para::Center},
    {2307, Face::ArialBold, 12, named(&ColorSystem::darkGreyColor)},
    {2308, Face::ArialBold, 12, named(&ColorSystem::darkGreyColor), Para::Center},
    {2309, Face::Arial, 12, named(&ColorSystem::greyColor), Para::None, Extra::Underline},
    {2310, Face::ArialBold, 12, named(&ColorSystem::grey90Color), Para::Center},
    {2311, Face::ArialBold, 12, named(&ColorSystem::darkGreyColor), Para::CenterTruncateTail},
    {2312, Face::Arial, 12, named(&ColorSystem::darkGreyColor), Para::CenterTruncateTail},
    {2313, Face::ArialBold, 12, named(&platformWhite), Para::Center, Extra::Underline},
    {2314, Face::ArialBold, 12, named(&platformWhite), Para::Center},
    {2401, Face::Arial, 13, named(&ColorSystem::blueStatColor)},
    {2402, Face::Arial, 13, named(&ColorSystem::blueStatColor), Para::Center},
    {2403, Face::Arial, 13, named(&ColorSystem::greenStatColor), Para::Center},
    {2404, Face::Arial, 13, named(&ColorSystem::greyColor), Para::Center},
    {2405, Face::Arial, 13, named(&ColorSystem::orangeCorpColor), Para::Center},
    {2406, Face::Arial, 13, named(&ColorSystem::orangeCorpColor), Para::Center, Extra::Underline},
    {2407, Face::ArialBold, 13, named(&ColorSystem::orangeCorpColor)},
    {2408, Face::Arial, 13, named(&platformWhite), Para::Center},
    {2409, Face::Arial, 13, named(&ColorSystem::darkGreyColor), Para::Center},
    {2410, Face::ArialBold, 13, named(&ColorSystem::lightGreyColor)},
    {2411, Face::ArialItalic, 13, named(&ColorSystem::lightGreyColor)},
    {2412, Face::ArialBold, 13, named(&ColorSystem::darkGreyColor), Para::Center},
    {2413, Face::Arial, 13, named(&ColorSystem::greyColor), Para::TruncateTail},
    {2414, Face::ArialItalic, 13, named(&ColorSystem::greyColor)},
    {2415, Face::ArialItalic, 13, named(&ColorSystem::lightGreyColor3)},
    {2501, Face::ArialBold, 14, named(&ColorSystem::orangeCorpColor)},
    {2502, Face::ArialBold, 14, named(&ColorSystem::darkGreyColor)},
    {2503, Face::Arial, 14, named(&ColorSystem::greyColor), Para::Center},
    {2504, Face::Arial, 14, named(&platformRed)},
    {2505, Face::ArialBold, 14, named(&ColorSystem::greenStatColor)},
    {2506, Face::ArialBold, 14, named(&platformWhite)},
    {2511, Face::Arial, 14, named(&platformWhite), Para::Center},
    {2512, Face::Arial, 14, rgb(0x5A5A5A), Para::Center},
    {2601, Face::ArialBold, 15, named(&platformWhite), Para::Center},
    {2602, Face::Arial, 15, named(&ColorSystem::darkGreyColor)},
    {2810, Face::ArialBold, 30, named(&ColorSystem::greyColor), Para::Right},
    {2820, Face::ArialBold, 32, named(&ColorSystem::greyColor)},
};

// Compares neighbours only, which is enough: when each code is above the one before it, the whole
// table ascends.
constexpr bool sortedByCode()
{
    // Starts at the second row because each step looks back by one.
    for (std::size_t i = 1; i < std::size(kRows); ++i) {
        // Equal codes fail as well. With two rows for one code, the search would stop at the first
        // and the second could not be reached.
        if (kRows[i - 1].code >= kRows[i].code)
            return false;
    }
    return true;
}
// A misplaced row stops the build. A row 28 written after row 29, for example, gives 29 >= 28 and
// the check answers false. Without it the binary search could miss codes that are in the table.
static_assert(sortedByCode(), "the style rows are looked up by binary search");

// Asks KitFonts for a font at each call; style() keeps the answer, so this runs once per code. The
// size is passed on unchanged.
QFont fontOf(Face face, float size)
{
    // There is no default label, so a compiler that checks switches over enums can warn about a
    // Face without a case.
    switch (face) {
    case Face::Arial:
        return KitFonts::arial(size);
    case Face::ArialBold:
        return KitFonts::arial(size, KitFonts::Trait::Bold);
    case Face::ArialItalic:
        return KitFonts::arial(size, KitFonts::Trait::Italic);
    case Face::Karbon:
        return KitFonts::karbon(size);
    case Face::KarbonBold:
        // Bold is a plain flag for Karbon, not a trait as for Arial.
        return KitFonts::karbon(size, true);
    case Face::SegoePrint:
        return KitFonts::fontNamed(QStringLiteral("Segoe Print"), size);
    case Face::SegoePrintBold:
        // The bold form is asked for by a font name of its own, with no trait or flag. Row 312
        // uses it.
        return KitFonts::fontNamed(QStringLiteral("Segoe Print Bold"), size);
    case Face::Courier:
        return KitFonts::fontNamed(QStringLiteral("Courier"), size);
    case Face::CourierNew:
        return KitFonts::fontNamed(QStringLiteral("Courier New"), size);
    }
    // Reached only by a value that has no case above.
    return KitFonts::arial(size);
}

// Spells a Para value out as a full ParagraphStyle, or as nothing for None.
std::optional<ParagraphStyle> paragraphOf(Para para)
{
    // Begins with the defaults of ParagraphStyle. Each case overwrites just the fields it names,
    // so Spacing4 leaves alignment, line height and break mode as they were.
    ParagraphStyle style;
    switch (para) {
    case Para::None:
        // An empty optional and not a default ParagraphStyle, so that a caller can tell a row
        // without paragraph settings from one that sets them.
        return std::nullopt;
    case Para::Left:
        style.alignment = TextAlignment::Left;
        break;
    case Para::Right:
        style.alignment = TextAlignment::Right;
        break;
    case Para::Center:
        style.alignment = TextAlignment::Center;
        break;
    case Para::Justified:
        style.alignment = TextAlignment::Justified;
        break;
    case Para::Spacing4:
        style.lineSpacing = 4;
        break;
    case Para::Spacing4Left:
        style.lineSpacing = 4;
        style.alignment = TextAlignment::Left;
        break;
    case Para::Spacing4Center:
        style.lineSpacing = 4;
        style.alignment = TextAlignment::Center;
        break;
    // Row 320 uses this with a font of size 13: line spacing 4 and lines at most 13 high. Row 321
    // has the same font and size but allows lines of 18 and centres them.
    case Para::Spacing4Max13:
        style.lineSpacing = 4;
        style.maximumLineHeight = 13;
        break;
    case Para::Spacing4Max16:
        style.lineSpacing = 4;
        style.maximumLineHeight = 16;
        break;
    case Para::Spacing4Max16Center:
        style.lineSpacing = 4;
        style.maximumLineHeight = 16;
        style.alignment = TextAlignment::Center;
        break;
    case Para::Spacing4Max18Center:
        style.lineSpacing = 4;
        style.maximumLineHeight = 18;
        style.alignment = TextAlignment::Center;
        break;
    // For text that has to stay within its width: the end of a line that does not fit is cut off.
    // Rows 2311 and 2312 use it, the first in bold.
    case Para::CenterTruncateTail:
        style.alignment = TextAlignment::Center;
        style.lineBreakMode = LineBreakMode::TruncatingTail;
        break;
    // Same cut as above, with the alignment left at its default; see row 2413.
    case Para::TruncateTail:
        style.lineBreakMode = LineBreakMode::TruncatingTail;
        break;
    }
    return style;
}

// Resolves a recipe into a real colour. Nothing is stored, so a named colour is asked for again at
// every call.
std::optional<QColor> colorOf(const Colour& colour)
{
    switch (colour.kind) {
    case Colour::Rgb:
        // fromRgb ignores the alpha byte and answers an opaque colour, which is why the table can
        // write 0x474747 without a leading 0xFF. With fromRgba the same value would be fully
        // transparent.
        return QColor::fromRgb(colour.rgb);
    case Colour::Named:
        return colour.named();
    // Breaks out to the empty optional below, which also serves as the answer for a kind without a
    // case.
    case Colour::None:
        break;
    }
    return std::nullopt;
}

// Finds the row of a code, or nullptr. The pointer leads into the static table, so it stays valid
// for the whole run and nobody has to free it.
const Row* rowOf(int code)
{
    const auto* end = std::end(kRows);
    // lower_bound answers the first row whose code is not below the given one, which need not be a
    // match: 28 lands on row 29, -1 on row 0, and 3000 on the end.
    const auto* found =
        std::lower_bound(std::begin(kRows), end, code, [](const Row& row, int value) { return row.code < value; });
    // The end must be tested first, as there is no row to read there. The comparison then rejects
    // a neighbour: for 28 the row found has code 29, so the answer is nullptr.
    return found != end && found->code == code ? found : nullptr;
}

} // namespace

// Two examples: style(222) gives Arial 11 in orangeCorpColor, centred and underlined, with offset
// 0; style(44) gives bold Arial 36 with both colour and paragraph empty.
std::optional<Style> style(int code)
{
    const Row* row = rowOf(code);
    // Leaves before the cache is touched, so unknown codes add no entries and the map cannot
    // outgrow the table.
    if (!row)
        return std::nullopt;

    // Both statics are created at the first call that gets this far, once even if several threads
    // arrive together. From then on all callers share them, hence the lock.
    static std::mutex mutex;
    // Entries are neither removed nor rebuilt. A font, once made for a code, is what each later
    // call for that code receives.
    static QHash<int, QFont> fonts;
    QFont font;
    {
        // The lock has to cover the search, the insertion and the copy: an insertion by another
        // thread may rehash the map and invalidate the iterator. The block ends before the colour
        // is resolved, so the ColorSystem functions run without the lock.
        std::lock_guard lock(mutex);
        auto it = fonts.find(code);
        // fontOf runs while the lock is held. Font code called from it must not come back to
        // style(), because std::mutex cannot be locked twice by one thread.
        if (it == fonts.end())
            it = fonts.insert(code, fontOf(row->face, row->size));
        // Copies the font out while the iterator is still valid. QFont shares its data until it is
        // changed, so the copy is cheap, and a caller who alters the result does not alter the
        // cached font.
        font = *it;
    }
    Style result;
    result.font = font;
    // Stays empty for a row with noColor(), so the caller can leave the text colour as it is.
    result.color = colorOf(row->colour);
    result.paragraph = paragraphOf(row->para);
    result.underline = row->extra == Extra::Underline;
    // Zero stands for no shift and is the value for each row without Baseline8.
    result.baselineOffset = row->extra == Extra::Baseline8 ? 8 : 0;
    return result;
}

} // namespace FontManagerStyles
