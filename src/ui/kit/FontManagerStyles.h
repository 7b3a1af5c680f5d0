#pragma once

#include "ui/kit/TextAttributes.h"

#include <QColor>
#include <QFont>

#include <optional>

// The style table behind FontManager (internal to the kit).
namespace FontManagerStyles {

struct Style
{
    QFont font;
    std::optional<QColor> color;
    std::optional<ParagraphStyle> paragraph;
    bool underline = false;
    qreal baselineOffset = 0;
};

// The style of a code, fonts built once per code; none for a code outside the table.
std::optional<Style> style(int code);

} // namespace FontManagerStyles
