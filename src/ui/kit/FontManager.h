#pragma once

#include "ui/kit/AttributedString.h"

#include <QColor>
#include <QString>

class QComboBox;

// The numbered text styles of the interface and the free-form Arial operations.
// Class operations only. A style sets, over the whole text, a font, a colour (all but
// codes 44, 45, 46 and 48), and for some codes a paragraph style, an underline or a
// baseline offset; a code outside the table adds nothing. Fonts are built once per
// style and reused.
class FontManager
{
public:
    // The common entry point; a null text is taken as the empty text.
    static AttributedString styledText(const QString& text, int style);
    // A copy of the text with the style's attributes over its whole length; other
    // attributes (links…) are kept.
    static AttributedString stringWithString(const AttributedString& text, int style);

    // Arial of the size, bold or regular, in the colour; plus a paragraph style centred
    // (or left) and an optional single underline. A null text is refused: the error is
    // logged and an empty string returned.
    static AttributedString styledText(const QString& text, float size, bool bold, const QColor& color, bool centered,
                                       bool underlined);
    static AttributedString styledText(const QString& text, float size, bool bold, const QColor& color, bool centered);
    static AttributedString styledText(const QString& text, float size, bool bold, const QColor& color);
    static AttributedString stringWithString(const AttributedString& text, float size, bool bold, const QColor& color);

    // In place, over the whole text; each answers the same string.
    static AttributedString& arializeBoldWithSize(AttributedString& text, bool bold, float size);
    static AttributedString& arializeItalicWithSize(AttributedString& text, bool italic, float size);
    static AttributedString& colorize(AttributedString& text, const QColor& color);

    // Pop-up button looks: Arial bold 14 in #474747 for the button (and, with the filter
    // style, for every item); the calendar selection lists its items in Arial 12.
    static void customizePopUpButtonWithWhiteStyle(QComboBox* button);
    static void customizePopUpButtonWithWhiteFilterStyle(QComboBox* button);
    static void customizePopUpSelectionCalendarButton(QComboBox* button);

    // Whether the code is a row of the style table.
    static bool hasStyle(int style);
};
