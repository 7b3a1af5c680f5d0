#pragma once

#include "ui/kit/TextAttributes.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QTextDocument;

// A text whose runs carry font, colour, paragraph, underline, baseline and link
// attributes. A default-constructed string is null (no string at all), which the
// text-style operations tell apart from an empty one.
class AttributedString
{
public:
    struct Run
    {
        qsizetype start = 0;
        qsizetype length = 0;
        TextAttributes attributes;
        bool operator==(const Run&) const = default;
    };

    AttributedString() = default;
    explicit AttributedString(const QString& text, const TextAttributes& attributes = {});

    bool isNull() const { return m_text.isNull(); }
    const QString& string() const { return m_text; }
    qsizetype length() const { return m_text.size(); }
    // Runs cover the whole text in order; adjacent runs differ.
    const QList<Run>& runs() const { return m_runs; }

    // The attributes at a character; none outside the text.
    TextAttributes attributesAt(qsizetype index) const;

    // Attribute setters over [start, start + length); a negative length runs to the end.
    void setFont(const QFont& font, qsizetype start = 0, qsizetype length = -1);
    void setForegroundColor(const QColor& color, qsizetype start = 0, qsizetype length = -1);
    void setParagraphStyle(const ParagraphStyle& style, qsizetype start = 0, qsizetype length = -1);
    void setUnderlineStyle(int style, qsizetype start = 0, qsizetype length = -1);
    void setBaselineOffset(qreal offset, qsizetype start = 0, qsizetype length = -1);
    void setLink(const QString& link, qsizetype start = 0, qsizetype length = -1);
    void setAttributes(const TextAttributes& attributes, qsizetype start = 0, qsizetype length = -1);

    void append(const AttributedString& other);

    // Size of the text laid out on one line per paragraph (no wrapping).
    QSizeF size() const;
    // Height of the text wrapped to the width.
    qreal heightForWidth(qreal width) const;
    // Draws the text from the top of the rectangle, wrapped (or truncated, as the
    // paragraph style says) to its width and clipped to it.
    void draw(QPainter& painter, const QRectF& rect) const;
    // A new document holding the text with its attributes, as the two above lay it out
    // (links become anchors), for text views that show it.
    std::unique_ptr<QTextDocument> textDocument() const;

    bool operator==(const AttributedString&) const = default;

private:
    template <typename Change> void modify(qsizetype start, qsizetype length, Change change);
    void normalize();

    QString m_text;
    QList<Run> m_runs;
};
