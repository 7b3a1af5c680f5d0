#pragma once

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

// Horizontal alignment of a paragraph; Natural follows the writing direction.
enum class TextAlignment
{
    Natural,
    Left,
    Right,
    Center,
    Justified
};

// How a line too long for its box ends.
enum class LineBreakMode
{
    WordWrapping,
    CharWrapping,
    Clipping,
    TruncatingHead,
    TruncatingTail,
    TruncatingMiddle
};

struct ParagraphStyle
{
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
    qreal lineSpacing = 0; // extra points between lines
    qreal maximumLineHeight = 0; // 0: no maximum

    bool operator==(const ParagraphStyle&) const = default;
};

// The attributes of a run of text. An absent attribute leaves the drawing default:
// the kit's system font, black, the default paragraph style, no underline.
struct TextAttributes
{
    std::optional<QFont> font;
    std::optional<QColor> foregroundColor;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<int> underlineStyle; // 1: single
    std::optional<qreal> baselineOffset; // points, upward
    std::optional<QString> link;

    bool operator==(const TextAttributes&) const = default;
};
