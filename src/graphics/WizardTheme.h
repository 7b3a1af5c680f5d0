#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>

#include <array>

// A colour theme of the builder: a name and four colours that a theme style spreads
// over the eleven colour kinds of a message.
struct WizardTheme
{
    // The colour kinds: 0 general background, 1 main container background, 2 main
    // container border, 3 modules background, 4 modules border, 5 buttons background,
    // 6 buttons border, 7 links, 8 module text, 9 terms text, 10 button text.
    static constexpr int KindCount = 11;
    // How a theme is loaded into the settings.
    enum LoadKind : qint64
    {
        ReplaceAll = 0,
        KeepCustom = 1
    };

    QString themeName;
    // color4, color3, color2, color1 of the themes file: position p holds colour 4 - p.
    // Always four entries.
    QList<QColor> colorsArray;
    qint64 kind = ReplaceAll;
    qint64 themeId = 0;

    // The themes of a themes file, in document order: every "Theme" element, wherever it
    // is. A theme that lacks one of its four colours, or whose colour text does not read,
    // is left out (logged). A text that does not parse gives the themes the parser could
    // still recover.
    static QList<WizardTheme> themesFromXml(const QByteArray& xml);

    // The reversed index (0 to 3) of the theme colour a kind takes in a style (1, 2 or
    // 3): colour number r + 1 of the file. An unknown style or kind logs an error and
    // answers 0.
    static int colorArrayReversedIndexforKindIndex(int kind, int style);
    // The position in colorsArray: 3 - the reversed index.
    static int colorArrayIndexforKindIndex(int kind, int style);
};

// The colour side of the builder's design settings: one HTML colour text per kind
// ("#RRGGBB", or empty for no colour) with its personalised flag (the user picked the
// colour by hand), the theme style and the chosen theme.
class WizardThemeColours
{
public:
    bool styleTheme1 = true;
    bool styleTheme2 = false;
    bool styleTheme3 = false;
    qint64 themeID = 0;

    // 1 when styleTheme1 is set, else 2 when styleTheme2 is, else 3.
    int style() const;
    // Sets exactly one of the three style flags.
    void setStyle(int style);

    // The kind's stored text as the settings hold it; null outside 0 to 10.
    QString rawValueAtIndex(int kind) const;
    void setRawValue(const QString& text, int kind);

    // The kind's text reduced to "#RRGGBB" (getGoodColor); null outside 0 to 10.
    QString valueAtIndex(int kind) const;
    // The colour of valueAtIndex; transparent when there is no text.
    QColor colorAtIndex(int kind) const;
    // Stores the colour's "#RRGGBB" text (empty for no colour, an invalid QColor);
    // nothing outside 0 to 10.
    void setColor(const QColor& color, int kind);
    bool customValueAtIndex(int kind) const;
    void setCustom(bool custom, int kind);

    // Copies a theme into the kinds for a style: a theme of kind KeepCustom leaves the
    // personalised kinds alone, one of kind ReplaceAll sets all eleven (flags unchanged).
    void loadTheme(const WizardTheme& theme, int style);
    // After loadTheme: a text colour the theme gave (links and module text on the
    // modules' background, terms on the page's, button text on the buttons') that is
    // hard to read on its background becomes the theme colour that reads best there, or
    // black or white when none reads well. Colours the theme left alone stay.
    void keepTextReadable(const WizardTheme& theme);
    // The contrast ratio of two opaque colours, 1 (the same) to 21 (black on white).
    static double contrastRatio(const QColor& first, const QColor& second);
    // Below this a text is taken as unreadable on its background.
    static constexpr double MinimumTextContrast = 3.0;

    // A text of 8 characters or more loses its characters 2 and 3 ("#AARRGGBB" gives
    // "#RRGGBB"); shorter texts are unchanged.
    static QString getGoodColor(const QString& text);
    // "#RRGGBB" of the colour, each component times 255 truncated; the empty text for
    // no colour (invalid QColor).
    static QString htmlValueForColor(const QColor& color);

private:
    std::array<QString, WizardTheme::KindCount> m_values;
    std::array<bool, WizardTheme::KindCount> m_custom{};
};
