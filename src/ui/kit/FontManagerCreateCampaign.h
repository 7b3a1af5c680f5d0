#pragma once

#include "ui/kit/AttributedString.h"

#include <QColor>
#include <QString>

// The second numbered style table, used by the campaign screens and the merge-tag
// fields: 27 codes from 10 to 60 (Arial, and the handwriting "Segoe Print" for 32 and
// 60). Its codes are not those of FontManager and it never falls back to that table:
// any other code gives the text without attributes. Class operations only; the given
// text is never changed.
class FontManagerCreateCampaign
{
public:
    static AttributedString stringWithString(const AttributedString& text, int style);
    // Only 34 (bold) and 35 (regular) are styled, at the given size: white Arial, centred.
    static AttributedString stringWithString(const AttributedString& text, int style, float size);
    // A null text is taken as the empty text.
    static AttributedString styledText(const QString& text, int style);
    static AttributedString styledText(const QString& text, int style, float size);

    // In place over the whole text; each answers the same string.
    static AttributedString& segoePrint(AttributedString& text, bool bold, float size);
    static AttributedString& segoePrint(AttributedString& text, bool bold, float size, TextAlignment alignment);

    // Whether the code is a row of the table.
    static bool hasStyle(int style);
};

// A FontManager style recoloured with one of 15 fixed colours (blues 0-2, greens 3-5,
// greys 6-8, reds 9-11, oranges 12-14; any other index grey 88) or with a given colour.
class FontColorManager
{
public:
    static QColor colorAtIndex(int index);
    static AttributedString stringWithString(const AttributedString& text, int style, int colorIndex);
    static AttributedString styledText(const QString& text, int style, int colorIndex);
    static AttributedString stringWithString(const AttributedString& text, int style, const QColor& color);
    static AttributedString styledText(const QString& text, int style, const QColor& color);
};
