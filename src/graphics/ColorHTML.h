#pragma once

#include <QColor>
#include <QString>

// Colours as HTML writes them.
namespace ColorHTML {

// "rgb(r, g, b)" (any text holding "rgb", a fourth value ignored) or hexadecimal.
// Transparent for a null text, a text of 2 characters or fewer besides "#" signs and an
// rgb text without three values; an invalid QColor for a hexadecimal text that does not read.
QColor colorFromHTMLColor(const QString& text);

} // namespace ColorHTML
