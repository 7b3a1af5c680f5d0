/*
 * Puts fonts, colours and paragraph settings over a whole text, either from a numbered style or
 * from a size, weight and colour given by the caller. The numbered path looks the code up in
 * FontManagerStyles and applies the attributes that the row holds. In the free-form path each
 * styledText() overload adds one thing to the result of the next simpler one, ending in
 * stringWithString(). Both work on a copy; the arialize and colorize helpers change the string
 * they are given.
 */
#include "ui/kit/FontManager.h"

#include "core/Log.h"
#include "ui/kit/FontManagerStyles.h"
#include "ui/kit/KitFonts.h"

AttributedString FontManager::styledText(const QString& text, int style)
{
    return FontManager::stringWithString(AttributedString(text.isNull() ? QString(QLatin1String("")) : text), style);
}

AttributedString FontManager::stringWithString(const AttributedString& text, int style)
{
    AttributedString copy = text;
    const std::optional<FontManagerStyles::Style> found = FontManagerStyles::style(style);
    // An unknown code is not an error: the text comes back with the attributes it had.
    if (!found)
        return copy;
    copy.setFont(found->font);
    // A row without a colour leaves the text's existing colour in place.
    if (found->color)
        copy.setForegroundColor(*found->color);
    if (found->paragraph)
        copy.setParagraphStyle(*found->paragraph);
    if (found->underline)
        copy.setUnderlineStyle(1);
    if (found->baselineOffset != 0)
        copy.setBaselineOffset(found->baselineOffset);
    return copy;
}

AttributedString FontManager::styledText(const QString& text, float size, bool bold, const QColor& color, bool centered,
                                         bool underlined)
{
    // Each overload checks for null before delegating, so a null text is logged once, and the
    // number in the message tells which overload was called.
    if (text.isNull()) {
        QV_LOG_ERROR("FontManager ERROR 1 -> styledText -> nil string");
        return AttributedString(QString());
    }
    AttributedString result = styledText(text, size, bold, color, centered);
    if (underlined)
        result.setUnderlineStyle(1);
    return result;
}

AttributedString FontManager::styledText(const QString& text, float size, bool bold, const QColor& color, bool centered)
{
    if (text.isNull()) {
        QV_LOG_ERROR("FontManager ERROR 2 -> styledText -> nil string");
        return AttributedString(QString());
    }
    AttributedString result = styledText(text, size, bold, color);
    ParagraphStyle paragraph;
    // Left is set explicitly too, so this overload always replaces the paragraph style.
    paragraph.alignment = centered ? TextAlignment::Center : TextAlignment::Left;
    result.setParagraphStyle(paragraph);
    return result;
}

AttributedString FontManager::styledText(const QString& text, float size, bool bold, const QColor& color)
{
    if (text.isNull()) {
        QV_LOG_ERROR("FontManager ERROR 3 -> styledText -> nil string");
        return AttributedString(QString());
    }
    return stringWithString(AttributedString(text), size, bold, color);
}

AttributedString FontManager::stringWithString(const AttributedString& text, float size, bool bold, const QColor& color)
{
    if (text.isNull()) {
        QV_LOG_ERROR("FontManager ERROR 4 -> styledText -> nil string");
        return AttributedString(QString());
    }
    AttributedString copy = text;
    arializeBoldWithSize(copy, bold, size);
    colorize(copy, color);
    return copy;
}

AttributedString& FontManager::arializeBoldWithSize(AttributedString& text, bool bold, float size)
{
    text.setFont(KitFonts::arial(size, bold ? KitFonts::Trait::Bold : KitFonts::Trait::None));
    return text;
}

// Sets a complete font with at most one trait, so calling this after the bold variant replaces
// bold instead of adding to it.
AttributedString& FontManager::arializeItalicWithSize(AttributedString& text, bool italic, float size)
{
    text.setFont(KitFonts::arial(size, italic ? KitFonts::Trait::Italic : KitFonts::Trait::None));
    return text;
}

AttributedString& FontManager::colorize(AttributedString& text, const QColor& color)
{
    // An invalid colour means "keep the present one".
    if (color.isValid())
        text.setForegroundColor(color);
    return text;
}

bool FontManager::hasStyle(int style)
{
    return FontManagerStyles::style(style).has_value();
}
