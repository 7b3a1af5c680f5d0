#pragma once

#include "ui/kit/AttributedString.h"

#include <QColor>
#include <QFont>
#include <QSizeF>
#include <QString>

// How much room a text takes, measured with the fonts it is drawn in. A run without a
// font measures in the kit's system font at 12 points, as it is drawn.
namespace TextMeasure {

// The text in that colour and nothing else: it reads as a link without being one (no
// underline, no address).
AttributedString fakeHyperlink(const QString& text, const QColor& color);
// The size of the text on one line in that font alone.
QSizeF sizeOfString(const QString& text, const QFont& font);
// The width of the plain text in the attributes of its first character; 0 when empty.
qreal sizeWidth(const AttributedString& text);
// How many characters from the start fit in the width, in the font of the text's first
// character: characters go from the end until the rest fits (0 for a width of 0 or
// less). A character outside the basic plane goes whole, never half of it.
qsizetype charactersLengthWithPixelWidth(const AttributedString& text, qreal width);

} // namespace TextMeasure
