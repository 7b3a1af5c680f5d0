#pragma once

#include <QColor>
#include <QString>

// Colours as "#RRGGBB" texts.
namespace ColorHex {

// The opaque colour of a three- or six-digit hexadecimal text ("#" signs ignored); an
// invalid QColor (no colour) for any other length. A pair that is not hexadecimal is
// skipped and the following pairs move up; missing components are 0.
QColor colorWithHex(const QString& text);
// "#RRGGBB", each component times 255 truncated, alpha dropped; "#000000" for an
// invalid colour.
QString hexColor(const QColor& color);

} // namespace ColorHex
