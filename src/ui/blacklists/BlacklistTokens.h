#pragma once

#include "html/Taggable.h"

#include <QString>
#include <QStringList>

// The tokens of the blacklist token field, apart from their drawing: plain texts and
// merge tags in their stored text form, and the position where a tag goes. Positions
// count a merge-tag token as one and a plain token as its characters.
class BlacklistTokens
{
public:
    // The characters that cut typed text into tokens.
    static constexpr char16_t CombiningGraphemeJoiner = 0x034F;
    static constexpr char16_t ModifierLetterLowLeftArrow = 0x02FF;

    const QStringList& tokens() const { return m_tokens; }
    // One token holding the text (none for an empty text); the selection goes to the start.
    void setStringValue(const QString& text);
    // The text appended as a last token; the cursor is taken from the selection first.
    void addString(const QString& text);
    // Text typed or pasted: cut at the tokenizing characters, each non-empty piece a token.
    void addTypedText(const QString& text);
    // Inserts the tag's stored form at the cursor position (splitting a plain token
    // when the position falls inside it), then moves the cursor past it.
    void addTag(const Taggable& tag);
    // The token texts joined with nothing between them.
    QString getStringValue() const { return m_tokens.join(QString()); }
    // Removes the token, then keeps what is left as one token without U+02FF.
    void removeToken(int index);
    void refreshTokenField();

    static bool isTag(const QString& token);
    // The token's width in positions.
    static qsizetype positions(const QString& token);
    qsizetype totalPositions() const;

    quint64 cursorPosition() const { return m_cursorPosition; }
    void setCursorPosition(quint64 position) { m_cursorPosition = position; }
    // The start of the selection of the (virtual) text editor, in positions.
    quint64 selectionStart() const { return m_selectionStart; }
    void setSelectionStart(quint64 start) { m_selectionStart = start; }
    // cursorPosition := the selection's start.
    void updateCursorPosition() { m_cursorPosition = m_selectionStart; }

private:
    QStringList m_tokens;
    quint64 m_cursorPosition = 0;
    quint64 m_selectionStart = 0;
};
