#pragma once

#include <QString>
#include <QStringList>

// The value of the sharing token field: an ordered list of items, each a text run or a
// merge tag in its text form (one the merge-tag parser recognises), and a caret counted
// in characters where a merge tag counts as one.
class SharingTokenItems
{
public:
    // The characters that split tokens; none a person types by mistake.
    static const QString TokenizingCharacters;

    const QStringList& items() const { return m_items; }
    int cursorPosition() const { return m_cursorPosition; }
    void setCursorPosition(int position) { m_cursorPosition = position; }

    // One item, the text; the caret at the start.
    void setStringValue(const QString& text);
    // Appends the text as a new last item; the caret at the start.
    void addString(const QString& text);
    // Inserts the tag's text form at the caret: before the item the caret stands at,
    // splitting a text item the caret falls inside, or at the end. The caret moves one
    // character on, unless it stood at the end.
    void addTag(const QString& tagString);
    // All items joined.
    QString stringValue() const;
    // The character length of the value, a merge tag counting as one.
    int length() const;
    // One item: the joined text without the U+02FF separators.
    void refresh();
    static bool isTag(const QString& item);

private:
    QStringList m_items;
    int m_cursorPosition = 0;
};
