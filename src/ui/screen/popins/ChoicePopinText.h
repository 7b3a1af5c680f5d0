#pragma once

#include "ui/kit/AttributedString.h"
#include "ui/kit/TextAttributes.h"

class QString;

// Texts shared by the choice popins.
namespace ChoicePopinText {

// The caption in style 253 with a line spacing of 4, aligned as asked.
AttributedString caption(const QString& text, TextAlignment alignment);
// The drawn width of a text on one line.
double drawnWidth(const AttributedString& text);

} // namespace ChoicePopinText
