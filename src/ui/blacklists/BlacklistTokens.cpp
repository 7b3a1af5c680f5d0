/*
 * Keeps the field's content as a list of strings in which a merge tag is recognised by parsing it,
 * not by a separate mark. Typed text is cut into tokens, and a tag is inserted at the cursor
 * position, splitting a plain token if needed. Cursor and selection start are separate numbers:
 * updateCursorPosition() copies the second into the first, and addTag() reads both.
 */
#include "BlacklistTokens.h"

#include "html/TagBuilder.h"

void BlacklistTokens::setStringValue(const QString& text)
{
    // The cursor position is left as it was; only the selection start goes back to 0.
    m_tokens.clear();
    if (!text.isEmpty())
        m_tokens.append(text);
    m_selectionStart = 0;
}

void BlacklistTokens::addString(const QString& text)
{
    // Must come before the selection is reset below, or the cursor would always become 0.
    updateCursorPosition();
    if (!text.isEmpty())
        m_tokens.append(text);
    m_selectionStart = 0;
}

void BlacklistTokens::addTypedText(const QString& text)
{
    QString piece;
    const auto flush = [&] {
        if (!piece.isEmpty())
            m_tokens.append(piece);
        piece.clear();
    };
    // Works on UTF-16 units. Both separators are single units outside the surrogate range, so a
    // surrogate pair is never cut.
    for (const QChar c : text) {
        if (c.unicode() == CombiningGraphemeJoiner || c.unicode() == ModifierLetterLowLeftArrow)
            flush();
        else
            piece.append(c);
    }
    flush();
}

bool BlacklistTokens::isTag(const QString& token)
{
    return TagBuilder::buildFromString(token) != nullptr;
}

qsizetype BlacklistTokens::positions(const QString& token)
{
    // A plain token counts UTF-16 units: "Hello" is 5 wide, a tag is 1 however long its stored
    // text.
    return isTag(token) ? 1 : token.size();
}

qsizetype BlacklistTokens::totalPositions() const
{
    qsizetype total = 0;
    for (const QString& token : m_tokens)
        total += positions(token);
    return total;
}

void BlacklistTokens::addTag(const Taggable& tag)
{
    const QString text = tag.tagString();
    const quint64 cursor = m_cursorPosition;
    quint64 pos = 0;
    bool inserted = false;
    QStringList result;
    for (const QString& token : std::as_const(m_tokens)) {
        const quint64 length = quint64(token.size());
        // The position falls on a boundary, so the tag goes before this token and nothing is
        // split.
        if (pos == cursor && !inserted) {
            result << text << token;
            inserted = true;
            pos += 1;
        } else if (isTag(token)) {
            result << token;
            pos += 1;
        } else if (inserted) {
            result << token;
            pos += length;
        } else if (cursor < pos + length) {
            // The cursor is past pos here, as equality was handled above, so the left part is
            // never empty. "Hello" with the cursor at 2 becomes "He", the tag, "llo".
            const qsizetype k = qsizetype(cursor - pos);
            result << token.left(k) << text << token.mid(k);
            inserted = true;
            pos += length + 1;
        } else {
            result << token;
            pos += length;
        }
    }
    // The cursor is at or past the end of the last token, or there are no tokens: the tag goes
    // last.
    if (!inserted)
        result << text;
    m_tokens = result;
    // The editor's text now holds the tag too: past it, unless the selection sat at its end.
    const quint64 editorLength = quint64(totalPositions());
    // The move starts from the selection, not from the cursor used above, so it lands past the tag
    // when the two were equal. For "Hello" with both at 2, the new length is 6 and both become 3.
    const quint64 start = m_selectionStart;
    m_cursorPosition = start + (start >= editorLength ? 0 : 1);
    m_selectionStart = m_cursorPosition;
}

void BlacklistTokens::removeToken(int index)
{
    if (index < 0 || index >= m_tokens.size())
        return;
    m_tokens.removeAt(index);
    refreshTokenField();
}

void BlacklistTokens::refreshTokenField()
{
    // Tags are joined in their stored text form, so the whole content ends up in one token.
    QString joined = getStringValue();
    joined.remove(QChar(ModifierLetterLowLeftArrow));
    setStringValue(joined);
}
