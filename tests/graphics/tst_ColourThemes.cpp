/*
 * Follows a colour theme from its XML to the colours of a message. A theme has four numbered
 * colours, stored in reverse, and a style from 1 to 3 decides which of them each of the eleven
 * kinds takes. WizardThemeColours holds the resulting text and a "custom" flag for each kind;
 * loadTheme fills the texts, then keepTextReadable replaces those that contrast too little with
 * their background. The theme's own kind, KeepCustom or ReplaceAll, decides in both steps whether
 * colours chosen by hand survive. The expected values below follow from the table in
 * KindToColourNumberTable.
 */
#include "QtPrinters.h"
#include "graphics/ModuleColorUtils.h"
#include "graphics/WizardTheme.h"

#include <gtest/gtest.h>

namespace {

// Two of the four themes are usable. The nested one has an attribute and a child identifier that
// disagree, names in mixed case and colours without "#". The last two fail on their colours: one
// has no fourth colour, the other a first colour of five digits.
const QByteArray kThemes = R"(<?xml version="1.0"?>
<Themes>
  <Theme ThemeID="1"><id>1</id><name>One</name><color1>#110000</color1><color2>#220000</color2><color3>#330000</color3><color4>#440000</color4></Theme>
  <Group><Theme ThemeID="4"><ID>7</ID><NAME>Nested</NAME><COLOR1>abc</COLOR1><color2>#000002</color2><color3>#000003</color3><color4>000004</color4></Theme></Group>
  <Theme ThemeID="9"><name>Three colours</name><color1>#111111</color1><color2>#222222</color2><color3>#333333</color3></Theme>
  <Theme ThemeID="10"><name>Bad colour</name><color1>#11111</color1><color2>#222222</color2><color3>#333333</color3><color4>#444444</color4></Theme>
</Themes>)";

// The red component gives away the colour number, 0x11 for colour 1 up to 0x44 for colour 4, so a
// test can tell from a stored text which colour a kind took.
WizardTheme themeOne(qint64 kind)
{
    WizardTheme theme = WizardTheme::themesFromXml(kThemes).first();
    theme.kind = kind;
    return theme;
}

} // namespace

TEST(ColourThemes, ReadsThemesAnywhereLeavingOutIncompleteOnes)
{
    const QList<WizardTheme> themes = WizardTheme::themesFromXml(kThemes);
    ASSERT_EQ(themes.size(), 2);
    EXPECT_EQ(themes[0].themeName, QStringLiteral("One"));
    EXPECT_EQ(themes[0].themeId, 1);
    // Position p holds colour 4 - p.
    EXPECT_EQ(themes[0].colorsArray[0], QColor(0x44, 0, 0));
    // Colour 1 sits at position 4 - 1 = 3, the far end of the array.
    EXPECT_EQ(themes[0].colorsArray[3], QColor(0x11, 0, 0));
    // The child id wins over the attribute; names of any case; three digits doubled.
    EXPECT_EQ(themes[1].themeId, 7);
    EXPECT_EQ(themes[1].themeName, QStringLiteral("Nested"));
    EXPECT_EQ(themes[1].colorsArray[3], QColor(0xAA, 0xBB, 0xCC));
    // Written as "000004" in the XML, so the "#" is optional.
    EXPECT_EQ(themes[1].colorsArray[0], QColor(0, 0, 4));
}

TEST(ColourThemes, BuiltInThemesAllHaveFourColoursAndRunFromOne)
{
    const QList<WizardTheme> themes = ModuleColorUtils::colorAllThemes();
    ASSERT_FALSE(themes.isEmpty());
    for (int i = 0; i < themes.size(); ++i) {
        EXPECT_EQ(themes[i].colorsArray.size(), 4);
        EXPECT_EQ(themes[i].themeId, i + 1) << "the panel highlights row Theme_ID - 1";
        EXPECT_FALSE(themes[i].themeName.isEmpty());
    }
}

TEST(ColourThemes, KindToColourNumberTable)
{
    // Colour number (1 to 4) each kind takes, per style.
    const int expected[3][11] = {
        {4, 2, 3, 2, 3, 1, 1, 1, 4, 2, 2}, {4, 4, 3, 4, 3, 1, 1, 1, 2, 2, 2}, {4, 4, 3, 2, 3, 1, 1, 1, 4, 2, 2}};
    // The two functions count from opposite ends: the reversed index is the colour number less 1,
    // the plain index is 4 less the number, and they add up to 3. Style 1, kind 1 takes colour 2,
    // giving 1 and 2.
    for (int style = 1; style <= 3; ++style) {
        for (int kind = 0; kind < WizardTheme::KindCount; ++kind) {
            EXPECT_EQ(WizardTheme::colorArrayReversedIndexforKindIndex(kind, style) + 1, expected[style - 1][kind])
                << "style " << style << " kind " << kind;
            EXPECT_EQ(WizardTheme::colorArrayIndexforKindIndex(kind, style), 4 - expected[style - 1][kind]);
        }
    }
    // A style or a kind outside the table falls back to position 3, which is colour 1, so the
    // result can still index the four colours.
    EXPECT_EQ(WizardTheme::colorArrayIndexforKindIndex(0, 4), 3);
    EXPECT_EQ(WizardTheme::colorArrayIndexforKindIndex(11, 1), 3);
}

TEST(ColourThemes, StoredTextsReadBackAsSixDigitColours)
{
    struct Case
    {
        QString stored;
        QString value;
        QColor colour;
    };
    // The eight-digit form has its alpha first, so it is the leading "FF" that is dropped. An
    // empty text stays empty and reads as transparent.
    const Case cases[] = {
        {QStringLiteral("#FFAABBCC"), QStringLiteral("#AABBCC"), QColor(0xAA, 0xBB, 0xCC)},
        {QStringLiteral("#A1B2C3"), QStringLiteral("#A1B2C3"), QColor(0xA1, 0xB2, 0xC3)},
        {QString(), QString(), QColor(Qt::transparent)},
    };
    for (const Case& c : cases) {
        WizardThemeColours colours;
        colours.setRawValue(c.stored, 4);
        EXPECT_EQ(colours.valueAtIndex(4), c.value) << c.stored.toStdString();
        // rgba() packs the colour into 8-bit components, so two colours that are equal but held
        // differently inside QColor still match.
        EXPECT_EQ(colours.colorAtIndex(4).rgba(), c.colour.rgba()) << c.stored.toStdString();
    }
    WizardThemeColours colours;
    colours.setColor(QColor(255, 0, 0), 0);
    EXPECT_EQ(colours.valueAtIndex(0), QStringLiteral("#FF0000"));
    // The alpha is lost: transparent is stored as black's text, while an invalid colour, below,
    // empties the entry.
    colours.setColor(QColor(Qt::transparent), 0);
    EXPECT_EQ(colours.valueAtIndex(0), QStringLiteral("#000000"));
    colours.setColor(QColor(), 0);
    EXPECT_EQ(colours.valueAtIndex(0), QString());
    // Outside the kinds nothing is stored nor read.
    colours.setColor(QColor(255, 0, 0), 11);
    colours.setCustom(true, -1);
    // Kinds run from 0 to 10, so 11 and -1 are the nearest values outside on each side.
    EXPECT_TRUE(colours.valueAtIndex(11).isNull());
    EXPECT_FALSE(colours.customValueAtIndex(-1));
}

TEST(ColourThemes, LoadingKeepsPersonalisedKindsOnlyWhenAsked)
{
    const QString hand = QStringLiteral("#123456");
    for (const qint64 kind : {qint64(WizardTheme::KeepCustom), qint64(WizardTheme::ReplaceAll)}) {
        WizardThemeColours colours;
        // Two kinds that style 2 fills from different colours, 4 and 1, so each expected text
        // shows where it came from.
        for (int k : {0, 7}) {
            colours.setRawValue(hand, k);
            colours.setCustom(true, k);
        }
        // The texts and flags must be set before this call, as it decides kind by kind whether to
        // overwrite. Both passes flag the same two kinds; only the theme's kind differs.
        colours.loadTheme(themeOne(kind), 2);
        const bool keep = kind == WizardTheme::KeepCustom;
        EXPECT_EQ(colours.valueAtIndex(0), keep ? hand : QStringLiteral("#440000"));
        EXPECT_EQ(colours.valueAtIndex(7), keep ? hand : QStringLiteral("#110000"));
        // Style 2: kinds 1 and 3 take colour 4, kind 8 colour 2.
        EXPECT_EQ(colours.valueAtIndex(1), QStringLiteral("#440000"));
        EXPECT_EQ(colours.valueAtIndex(3), QStringLiteral("#440000"));
        EXPECT_EQ(colours.valueAtIndex(8), QStringLiteral("#220000"));
        EXPECT_TRUE(colours.customValueAtIndex(0)) << "loading never changes the flags";
    }
}

TEST(ColourThemes, KindLabelsAreKeysOfTheStringsTable)
{
    // A label that still began with this prefix would be the key itself, shown to the user in
    // place of a text.
    for (int kind = 0; kind < WizardTheme::KindCount; ++kind)
        EXPECT_FALSE(ModuleColorUtils::labelForColorAtIndex(kind).startsWith(QStringLiteral("UcCampHtml_"))) << kind;
    EXPECT_TRUE(ModuleColorUtils::labelForColorAtIndex(11).isNull());
}

namespace {

// The texts of a message and the backgrounds they sit on, as colour kinds.
constexpr std::pair<int, int> kTextsOnBackgrounds[] = {{7, 3}, {8, 3}, {9, 0}, {10, 5}};

// Takes the colours in the order of their numbers and stores them reversed, as themes read from
// XML are. Passing them straight through would give each kind the wrong colour.
WizardTheme themeOf(const char* colour1, const char* colour2, const char* colour3, const char* colour4)
{
    WizardTheme theme;
    theme.colorsArray = {QColor(QLatin1String(colour4)), QColor(QLatin1String(colour3)), QColor(QLatin1String(colour2)),
                         QColor(QLatin1String(colour1))};
    return theme;
}

} // namespace

TEST(ColourThemes, EveryThemeOfTheApplicationKeepsItsTextsReadableInEveryStyle)
{
    const QList<WizardTheme> themes = ModuleColorUtils::colorAllThemes();
    ASSERT_FALSE(themes.isEmpty());
    for (const WizardTheme& theme : themes) {
        for (int style = 1; style <= 3; ++style) {
            // A new object for each style, so no text corrected for one style is carried into the
            // next.
            WizardThemeColours colours;
            colours.loadTheme(theme, style);
            // Has to follow loadTheme, since it judges the colours the kinds hold at that moment.
            colours.keepTextReadable(theme);
            for (const auto& [text, background] : kTextsOnBackgrounds)
                EXPECT_GE(
                    WizardThemeColours::contrastRatio(colours.colorAtIndex(text), colours.colorAtIndex(background)),
                    WizardThemeColours::MinimumTextContrast)
                    << qPrintable(theme.themeName) << ", style " << style << ", kind " << text << " on " << background;
        }
    }
}

TEST(ColourThemes, AnUnreadableTextTakesTheThemeColourThatReadsBest)
{
    // Style 1 of a dark theme: links (colour 1) and button text (colour 2) hard to read,
    // module text (colour 4) and terms (colour 2 on colour 4) fine.
    const WizardTheme ocean = themeOf("#0077B6", "#023E58", "#90E0EF", "#EAF7FB");
    WizardThemeColours colours;
    colours.loadTheme(ocean, 1);
    // These two pin the state before the correction, so the changes checked below can only come
    // from keepTextReadable.
    ASSERT_EQ(colours.valueAtIndex(3), QStringLiteral("#023E58"));
    ASSERT_EQ(colours.valueAtIndex(7), QStringLiteral("#0077B6"));
    colours.keepTextReadable(ocean);
    // Links, kind 7, are #0077B6 on kind 3, #023E58: two dark blues. Of the theme's other colours
    // #90E0EF is light too, but the paler #EAF7FB stands out more against the dark background and
    // wins.
    EXPECT_EQ(colours.valueAtIndex(7), QStringLiteral("#EAF7FB"));
    EXPECT_EQ(colours.valueAtIndex(10), QStringLiteral("#EAF7FB"));
    EXPECT_EQ(colours.valueAtIndex(8), QStringLiteral("#EAF7FB"));
    // Already dark on the pale colour 4 of kind 0, so it is left alone.
    EXPECT_EQ(colours.valueAtIndex(9), QStringLiteral("#023E58"));
    // The backgrounds are the theme's.
    EXPECT_EQ(colours.valueAtIndex(3), QStringLiteral("#023E58"));
    EXPECT_EQ(colours.valueAtIndex(5), QStringLiteral("#0077B6"));
}

TEST(ColourThemes, WithoutAReadableThemeColourATextTurnsBlackOrWhite)
{
    struct Case
    {
        const char* name;
        WizardTheme theme;
        const char* text;
    };
    // In the dark theme kind 7 is #110000 on #220000, and even the lightest colour, #440000, is
    // too close to it. The pale theme is the reverse case, where only black stands out.
    const Case cases[] = {
        {"all dark", themeOf("#110000", "#220000", "#330000", "#440000"), "#FFFFFF"},
        {"all pale", themeOf("#EEEEEE", "#F0F0F0", "#F4F4F4", "#FAFAFA"), "#000000"},
    };
    for (const Case& c : cases) {
        WizardThemeColours colours;
        colours.loadTheme(c.theme, 1);
        colours.keepTextReadable(c.theme);
        for (const auto& [text, background] : kTextsOnBackgrounds)
            EXPECT_EQ(colours.valueAtIndex(text), QLatin1String(c.text)) << c.name << ", kind " << text;
    }
}

TEST(ColourThemes, AColourChosenByHandStaysWhenTheThemeKeepsThem)
{
    WizardTheme dark = themeOf("#110000", "#220000", "#330000", "#440000");
    dark.kind = WizardTheme::KeepCustom;
    WizardThemeColours colours;
    // #230000 is all but the same as #220000, which kind 3 takes in style 1. It would surely be
    // replaced if the flag and KeepCustom did not both hold.
    colours.setRawValue(QStringLiteral("#230000"), 8);
    colours.setCustom(true, 8);
    colours.loadTheme(dark, 1);
    colours.keepTextReadable(dark);
    EXPECT_EQ(colours.valueAtIndex(8), QStringLiteral("#230000"));
    // Loaded over every colour, the theme's text is made readable.
    dark.kind = WizardTheme::ReplaceAll;
    // The flag for kind 8 is still set, as loading leaves flags alone; it is ReplaceAll that makes
    // it count for nothing. Kind 8 first takes colour 4, #440000, then turns white for want of a
    // readable theme colour.
    colours.loadTheme(dark, 1);
    colours.keepTextReadable(dark);
    EXPECT_EQ(colours.valueAtIndex(8), QStringLiteral("#FFFFFF"));
}

TEST(ColourThemes, ContrastRunsFromOneToTwentyOne)
{
    // These values are those of the WCAG contrast ratio, the lighter luminance plus 0.05 over the
    // darker plus 0.05. Equal colours give 1; white on black gives 1.05 / 0.05 = 21; the grey has
    // a luminance near 0.184, so 1.05 / 0.234 is about 4.48.
    EXPECT_DOUBLE_EQ(WizardThemeColours::contrastRatio(Qt::white, Qt::white), 1.0);
    EXPECT_NEAR(WizardThemeColours::contrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    EXPECT_NEAR(WizardThemeColours::contrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
    // The order of the arguments must not matter, so callers need not know which colour is the
    // lighter.
    EXPECT_DOUBLE_EQ(WizardThemeColours::contrastRatio(Qt::red, Qt::blue),
                     WizardThemeColours::contrastRatio(Qt::blue, Qt::red));
}
