/*
 * Reads four-colour themes from XML and spreads their colours over the numbered colour kinds of a
 * WizardThemeColours. loadTheme picks a theme colour for a kind through the style tables and
 * stores it as text, which the reading methods normalise and turn back into a QColor.
 * keepTextReadable works on those stored values, so it belongs after loadTheme. Both leave kinds
 * marked custom alone when the theme is of kind KeepCustom.
 */
#include "WizardTheme.h"

#include "ColorHTML.h"
#include "ColorHex.h"
#include "XmlThemeText.h"
#include "core/Log.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using XmlThemeText::leadingInteger;
using XmlThemeText::nodeText;

bool validKind(int kind)
{
    return kind >= 0 && kind < WizardTheme::KindCount;
}

// An "id" child element replaces the number read from the ThemeID attribute. A theme lacking one
// of its four colours is dropped whole, so an accepted theme has four valid ones.
std::optional<WizardTheme> themeFromElement(xmlNode* element)
{
    WizardTheme theme;
    if (xmlChar* id = xmlGetProp(element, reinterpret_cast<const xmlChar*>("ThemeID"))) {
        theme.themeId = leadingInteger(QString::fromUtf8(reinterpret_cast<const char*>(id)));
        // xmlGetProp returns a copy that the caller must free.
        xmlFree(id);
    }
    std::array<QColor, 4> colours;
    for (xmlNode* child = element->children; child; child = child->next) {
        if (child->type != XML_ELEMENT_NODE)
            continue;
        // The digit after "color" selects the slot: "color3" fills index 2. If an element is
        // repeated, the last one wins.
        const QString name = XmlThemeText::lowerName(child);
        if (name == QLatin1String("name"))
            theme.themeName = nodeText(child);
        else if (name == QLatin1String("id"))
            theme.themeId = leadingInteger(nodeText(child));
        else if (name.size() == 6 && name.startsWith(QLatin1String("color")) && name[5] >= u'1' && name[5] <= u'4')
            colours[name[5].unicode() - u'1'] = ColorHex::colorWithHex(nodeText(child).trimmed());
    }
    for (int i = 0; i < 4; ++i) {
        // A default QColor is invalid, so a colour that was not in the element is caught here like
        // one that could not be read.
        if (!colours[i].isValid()) {
            QV_LOG_ERROR("Theme <%1>(%2) left out: colour %3 missing or unreadable", theme.themeName, theme.themeId,
                         i + 1);
            return std::nullopt;
        }
    }
    // Stored backwards: index 0 holds color4 and index 3 holds color1. The index functions below
    // rely on this order.
    theme.colorsArray = {colours[3], colours[2], colours[1], colours[0]};
    return theme;
}

// Reversed indexes of styles 1 and 2 by kind; style 3 is style 1 but for kind 1.
constexpr int kStyle1[WizardTheme::KindCount] = {3, 1, 2, 1, 2, 0, 0, 0, 3, 1, 1};
constexpr int kStyle2[WizardTheme::KindCount] = {3, 3, 2, 3, 2, 0, 0, 0, 1, 1, 1};

} // namespace

QList<WizardTheme> WizardTheme::themesFromXml(const QByteArray& xml)
{
    QList<WizardTheme> themes;
    if (xml.isEmpty())
        return themes;
    // Recovery mode keeps what can be parsed of malformed XML, and NONET forbids network access
    // while parsing.
    xmlDoc* doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, "UTF-8",
                                XML_PARSE_RECOVER | XML_PARSE_NOBLANKS | XML_PARSE_NONET | XML_PARSE_NOERROR |
                                    XML_PARSE_NOWARNING);
    if (!doc)
        return themes;
    for (xmlNode* element : XmlThemeText::select(doc, "//Theme")) {
        if (auto theme = themeFromElement(element))
            themes.append(*theme);
    }
    // The selected elements belong to the document, so it can be freed only after the loop.
    xmlFreeDoc(doc);
    return themes;
}

// The result counts in the file's order, 0 for color1 up to 3 for color4. A bad kind or style is
// logged and gives 0.
int WizardTheme::colorArrayReversedIndexforKindIndex(int kind, int style)
{
    if (!validKind(kind) || style < 1 || style > 3) {
        QV_LOG_ERROR("colorArrayIndexforKindIndex UNKNOW THEME : %1 OR KIND INDEX : %2", style, kind);
        return 0;
    }
    if (style == 2)
        return kStyle2[kind];
    // The one place where style 3 differs from style 1: kind 1 takes color4 instead of color2.
    if (style == 3 && kind == 1)
        return 3;
    return kStyle1[kind];
}

int WizardTheme::colorArrayIndexforKindIndex(int kind, int style)
{
    // Turns the file's order into a colorsArray position: kind 0 in style 1 has reversed index 3,
    // so it reads position 0, which is color4.
    return 3 - colorArrayReversedIndexforKindIndex(kind, style);
}

int WizardThemeColours::style() const
{
    return styleTheme1 ? 1 : styleTheme2 ? 2 : 3;
}

void WizardThemeColours::setStyle(int style)
{
    styleTheme1 = style == 1;
    styleTheme2 = style == 2;
    // Any number other than 1 or 2 selects style 3, so exactly one flag is set.
    styleTheme3 = style != 1 && style != 2;
}

QString WizardThemeColours::rawValueAtIndex(int kind) const
{
    return validKind(kind) ? m_values[kind] : QString();
}

void WizardThemeColours::setRawValue(const QString& text, int kind)
{
    if (validKind(kind))
        m_values[kind] = text;
}

// The stored text stays as it was given; getGoodColor is applied at each reading.
QString WizardThemeColours::valueAtIndex(int kind) const
{
    return validKind(kind) ? getGoodColor(m_values[kind]) : QString();
}

QColor WizardThemeColours::colorAtIndex(int kind) const
{
    const QString value = valueAtIndex(kind);
    // An empty value reads as transparent, which keepTextReadable takes as nothing to compare.
    if (value.isEmpty())
        return QColor(Qt::transparent);
    return ColorHTML::colorFromHTMLColor(value);
}

void WizardThemeColours::setColor(const QColor& color, int kind)
{
    if (validKind(kind))
        m_values[kind] = htmlValueForColor(color);
}

bool WizardThemeColours::customValueAtIndex(int kind) const
{
    return validKind(kind) && m_custom[kind];
}

void WizardThemeColours::setCustom(bool custom, int kind)
{
    if (validKind(kind))
        m_custom[kind] = custom;
}

void WizardThemeColours::loadTheme(const WizardTheme& theme, int style)
{
    // The index tables reach positions 0 to 3, so a theme of another size is ignored and the
    // colours stay as they were.
    if (theme.colorsArray.size() != 4)
        return;
    for (int kind = 0; kind < WizardTheme::KindCount; ++kind) {
        if (theme.kind == WizardTheme::KeepCustom && m_custom[kind])
            continue;
        // Only the value changes; the kind's custom flag stays as it was.
        setColor(theme.colorsArray[WizardTheme::colorArrayIndexforKindIndex(kind, style)], kind);
    }
}

namespace {

// Undoes the sRGB curve of each channel before weighting them, as the WCAG definition requires.
// Black gives 0 and white gives 1.
double relativeLuminance(const QColor& colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) + 0.0722 * linear(rgb.blueF());
}

} // namespace

// The lighter colour goes on top, so the order of the arguments does not matter. Equal colours
// give 1, and black with white gives 1.05 / 0.05 = 21.
double WizardThemeColours::contrastRatio(const QColor& first, const QColor& second)
{
    const double a = relativeLuminance(first);
    const double b = relativeLuminance(second);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void WizardThemeColours::keepTextReadable(const WizardTheme& theme)
{
    // Each text kind with the kind of the background it sits on.
    static constexpr std::pair<int, int> kTexts[] = {{7, 3}, {8, 3}, {9, 0}, {10, 5}};
    for (const auto& [text, background] : kTexts) {
        if (theme.kind == WizardTheme::KeepCustom && m_custom[text])
            continue;
        const QColor under = colorAtIndex(background);
        const QColor over = colorAtIndex(text);
        // Contrast means nothing with a fully transparent colour, and a text that is readable
        // already keeps its colour.
        if (under.alpha() == 0 || over.alpha() == 0 || contrastRatio(over, under) >= MinimumTextContrast)
            continue;
        QColor best = over;
        // Looks for the theme colour with the highest contrast; on a tie the earlier choice stays,
        // starting with the current colour.
        for (const QColor& candidate : theme.colorsArray) {
            if (contrastRatio(candidate, under) > contrastRatio(best, under))
                best = candidate;
        }
        // When the whole theme falls short, black or white is used. On a background of luminance
        // 0.5 black reaches 0.55 / 0.05 = 11 and white about 1.9, so black is chosen.
        if (contrastRatio(best, under) < MinimumTextContrast)
            best = contrastRatio(Qt::black, under) >= contrastRatio(Qt::white, under) ? QColor(Qt::black)
                                                                                      : QColor(Qt::white);
        setColor(best, text);
    }
}

// Drops the two digits after the # of a nine-character value: "#FF336699" becomes "#336699". Texts
// under eight characters, such as "#336699", pass unchanged.
QString WizardThemeColours::getGoodColor(const QString& text)
{
    if (text.size() < 8)
        return text;
    return u'#' + text.mid(3);
}

// An invalid colour is stored as an empty text, which colorAtIndex reads back as transparent.
QString WizardThemeColours::htmlValueForColor(const QColor& color)
{
    return color.isValid() ? ColorHex::hexColor(color) : QString();
}
