/*
 * Measures text on one line with Qt's font metrics. For attributed text, the font of the first
 * character stands for the whole string, so later runs in other fonts do not change the result.
 */
#include "ui/kit/TextMeasure.h"

#include "ui/kit/KitFonts.h"

#include <QFontMetricsF>

namespace TextMeasure {

namespace {

QFont firstFont(const AttributedString& text)
{
    return text.attributesAt(0).font.value_or(KitFonts::systemFont(12));
}

} // namespace

AttributedString fakeHyperlink(const QString& text, const QColor& color)
{
    TextAttributes attributes;
    attributes.foregroundColor = color;
    return AttributedString(text, attributes);
}

QSizeF sizeOfString(const QString& text, const QFont& font)
{
    const QFontMetricsF metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

qreal sizeWidth(const AttributedString& text)
{
    if (text.string().isEmpty())
        return 0;
    return QFontMetricsF(firstFont(text)).horizontalAdvance(text.string());
}

qsizetype charactersLengthWithPixelWidth(const AttributedString& text, qreal width)
{
    QString rest = text.string();
    if (rest.isEmpty() || width <= 0)
        return 0;
    const QFontMetricsF metrics(firstFont(text));
    // Measures the whole rest again after every cut: if each character is 10 wide and the width is
    // 35, "abcde" shrinks to "abc" and the answer is 3. The count is in UTF-16 units, so a
    // surrogate pair adds 2.
    while (!rest.isEmpty() && metrics.horizontalAdvance(rest) > width) {
        const bool pair =
            rest.size() >= 2 && rest.back().isLowSurrogate() && rest.at(rest.size() - 2).isHighSurrogate();
        rest.chop(pair ? 2 : 1);
    }
    return rest.size();
}

} // namespace TextMeasure
