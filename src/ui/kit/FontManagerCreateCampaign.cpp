/*
 * Turns numbered codes into font, colour and alignment over a whole text, using a table separate
 * from the one behind FontManager, so the same code can look different in each. FontColorManager
 * works the other way round: it takes the style from FontManager and lays a colour over it, either
 * given directly or picked by index from a fixed palette. The QString overloads turn null into
 * empty text and pass on to the attributed-string ones, which change a copy and return it.
 */
#include "ui/kit/FontManagerCreateCampaign.h"

#include "graphics/ColorSystem.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/KitFonts.h"

#include <QHash>

namespace {

enum class Family
{
    Arial,
    Segoe
};

// One row of the table. The rows below are brace-initialised by position, so the order of these
// fields must not change without them.
struct Style
{
    Family family = Family::Arial;
    float size = 12;
    bool bold = false;
    QColor color;
    // Unset means the text keeps whatever paragraph style it already has, which is not the same as
    // left.
    std::optional<TextAlignment> alignment;
};

// Built on the first call and then shared. Returning a reference matters: the iterator and the end
// it is compared with must come from the same hash.
const QHash<int, Style>& table()
{
    static const QHash<int, Style> styles = [] {
        const QColor white(255, 255, 255);
        const QColor dark51(51, 51, 51);
        const auto centre = std::optional<TextAlignment>(TextAlignment::Center);
        const auto right = std::optional<TextAlignment>(TextAlignment::Right);
        QHash<int, Style> t;
        t.insert(10, {Family::Arial, 14, true, ColorSystem::darkGreyColor(), {}});
        t.insert(20, {Family::Arial, 13, false, ColorSystem::greyColor(), {}});
        t.insert(21, {Family::Arial, 11, false, white, centre});
        t.insert(22, {Family::Arial, 12, false, dark51, {}});
        t.insert(30, {Family::Arial, 14, true, ColorSystem::darkGreyColor(), {}});
        t.insert(31, {Family::Arial, 12, true, ColorSystem::darkGreyColor(), {}});
        t.insert(32, {Family::Segoe, 12, false, QColor(100, 100, 100), {}});
        t.insert(33, {Family::Arial, 12, true, QColor(72, 72, 72), centre});
        t.insert(34, {Family::Arial, 16, true, white, centre});
        t.insert(35, {Family::Arial, 12, false, white, centre});
        t.insert(40, {Family::Arial, 14, true, ColorSystem::darkGreyColor(), {}});
        t.insert(41, {Family::Arial, 10, false, QColor(215, 11, 6), right});
        t.insert(42, {Family::Arial, 10, false, dark51, right});
        t.insert(43, {Family::Arial, 16, true, ColorSystem::greyColor(), centre});
        t.insert(44, {Family::Arial, 11, false, ColorSystem::greyColor(), {}});
        t.insert(45, {Family::Arial, 15, true, ColorSystem::greyColor(), {}});
        t.insert(46, {Family::Arial, 11, true, ColorSystem::blueColor2(), right});
        t.insert(47, {Family::Arial, 11, false, ColorSystem::greyColor(), {}});
        t.insert(48, {Family::Arial, 10, false, dark51, centre});
        t.insert(49, {Family::Arial, 10, false, ColorSystem::orangeCorpColor(), centre});
        t.insert(50, {Family::Arial, 11, true, ColorSystem::blueColor2(), {}});
        t.insert(51, {Family::Arial, 11, false, QColor(Qt::white), {}});
        t.insert(52, {Family::Arial, 13, true, ColorSystem::greyColor(), {}});
        t.insert(53, {Family::Arial, 11, true, ColorSystem::greyColor(), {}});
        t.insert(54, {Family::Arial, 13, false, ColorSystem::greyColor(), {}});
        t.insert(55, {Family::Arial, 11, true, ColorSystem::greyColor(), {}});
        t.insert(60, {Family::Segoe, 16, true, QColor(100, 100, 100), centre});
        return t;
    }();
    return styles;
}

// Starts from a fresh paragraph style, so any other paragraph settings the text had are replaced
// along with the alignment.
void align(AttributedString& text, TextAlignment alignment)
{
    ParagraphStyle paragraph;
    paragraph.alignment = alignment;
    text.setParagraphStyle(paragraph);
}

QString orEmpty(const QString& text)
{
    return text.isNull() ? QStringLiteral("") : text;
}

} // namespace

bool FontManagerCreateCampaign::hasStyle(int style)
{
    return table().contains(style);
}

// Code 33, for example, gives Arial bold 12 in grey 72, centred, while code 22 gives regular Arial
// 12 in grey 51 and leaves the alignment alone. A code outside the table returns the copy
// unchanged.
AttributedString FontManagerCreateCampaign::stringWithString(const AttributedString& text, int style)
{
    AttributedString copy = text;
    const auto it = table().constFind(style);
    if (it == table().constEnd())
        return copy;
    if (it->family == Family::Segoe) {
        if (it->alignment)
            segoePrint(copy, it->bold, it->size, *it->alignment);
        else
            segoePrint(copy, it->bold, it->size);
    } else {
        FontManager::arializeBoldWithSize(copy, it->bold, it->size);
    }
    FontManager::colorize(copy, it->color);
    // Segoe rows were already aligned by segoePrint() above, so this covers the Arial ones.
    if (it->alignment && it->family == Family::Arial)
        align(copy, *it->alignment);
    return copy;
}

// Only codes 34 and 35 accept a size of the caller's; any other code returns the text unstyled,
// even if the table has it. Both are white, centred Arial, 34 bold and 35 regular, so these values
// must stay in step with their table rows.
AttributedString FontManagerCreateCampaign::stringWithString(const AttributedString& text, int style, float size)
{
    AttributedString copy = text;
    if (style != 34 && style != 35)
        return copy;
    FontManager::arializeBoldWithSize(copy, style == 34, size);
    FontManager::colorize(copy, QColor(255, 255, 255));
    align(copy, TextAlignment::Center);
    return copy;
}

AttributedString FontManagerCreateCampaign::styledText(const QString& text, int style)
{
    return stringWithString(AttributedString(orEmpty(text)), style);
}

AttributedString FontManagerCreateCampaign::styledText(const QString& text, int style, float size)
{
    return stringWithString(AttributedString(orEmpty(text)), style, size);
}

AttributedString& FontManagerCreateCampaign::segoePrint(AttributedString& text, bool bold, float size)
{
    // Bold is chosen by font name here, not by a trait as with Arial.
    text.setFont(KitFonts::fontNamed(bold ? QStringLiteral("Segoe Print Bold") : QStringLiteral("Segoe Print"), size));
    return text;
}

// Changes the text in place and returns the same object, so calls can be chained.
AttributedString& FontManagerCreateCampaign::segoePrint(AttributedString& text, bool bold, float size,
                                                        TextAlignment alignment)
{
    segoePrint(text, bold, size);
    align(text, alignment);
    return text;
}

// Valid indexes run from 0 to 14: 4 gives the green (64, 113, 36), while -1 or 15 falls back to
// grey 88. The bound is written out, so it has to change together with the array.
QColor FontColorManager::colorAtIndex(int index)
{
    static const QColor colors[] = {QColor(36, 146, 247),  QColor(26, 108, 242), QColor(78, 180, 248),
                                    QColor(100, 152, 47),  QColor(64, 113, 36),  QColor(143, 182, 100),
                                    QColor(105, 105, 105), QColor(66, 66, 66),   QColor(147, 147, 147),
                                    QColor(225, 51, 78),   QColor(197, 26, 37),  QColor(225, 102, 101),
                                    QColor(248, 137, 35),  QColor(246, 93, 31),  QColor(250, 172, 78)};
    return index >= 0 && index < 15 ? colors[index] : QColor(88, 88, 88);
}

AttributedString FontColorManager::stringWithString(const AttributedString& text, int style, int colorIndex)
{
    // Converting the index to a QColor selects the overload that takes a colour; passing the int
    // on would call this method again.
    return stringWithString(text, style, colorAtIndex(colorIndex));
}

AttributedString FontColorManager::styledText(const QString& text, int style, int colorIndex)
{
    return stringWithString(AttributedString(orEmpty(text)), style, colorAtIndex(colorIndex));
}

// The colour goes on after the style, because a style may set its own and would overwrite it. With
// an invalid colour the style's own stays, and with an unknown style code the text still gets the
// colour.
AttributedString FontColorManager::stringWithString(const AttributedString& text, int style, const QColor& color)
{
    AttributedString styled = FontManager::stringWithString(text, style);
    FontManager::colorize(styled, color);
    return styled;
}

AttributedString FontColorManager::styledText(const QString& text, int style, const QColor& color)
{
    return stringWithString(AttributedString(orEmpty(text)), style, color);
}
