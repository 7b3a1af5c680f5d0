/*
 * Holds the value as a list of strings with no mark of their kind: whether an item is a tag is
 * found by parsing it each time. length() and addTag() both count a tag as one character, so the
 * caret means the same position in each.
 */
#include "SharingTokenItems.h"

#include "html/TagBuilder.h"

const QString SharingTokenItems::TokenizingCharacters = QStringLiteral("\u034F\u02FF");

bool SharingTokenItems::isTag(const QString& item)
{
    return TagBuilder::buildFromString(item) != nullptr;
}

void SharingTokenItems::setStringValue(const QString& text)
{
    m_items = QStringList{text};
    m_cursorPosition = 0;
}

void SharingTokenItems::addString(const QString& text)
{
    m_items.append(text);
    m_cursorPosition = 0;
}

QString SharingTokenItems::stringValue() const
{
    return m_items.join(QString());
}

int SharingTokenItems::length() const
{
    int length = 0;
    // "Hi " followed by a tag gives 3 + 1 = 4, whatever the length of the tag's text.
    for (const QString& item : m_items)
        length += isTag(item) ? 1 : int(item.size());
    return length;
}

void SharingTokenItems::addTag(const QString& tagString)
{
    const int caret = m_cursorPosition;
    // Measured on the items as they are before the insertion.
    const bool atEnd = caret >= length();
    QStringList result;
    bool inserted = false;
    int index = 0;
    for (const QString& item : std::as_const(m_items)) {
        // With the single item "Hello" and the caret at 2, this test fails at index 0 and the
        // split below gives "He", the tag, "llo", with the caret then at 3.
        if (!inserted && index == caret) {
            result.append(tagString);
            inserted = true;
        }
        if (isTag(item)) {
            result.append(item);
            index += 1;
            continue;
        }
        const int size = int(item.size());
        if (!inserted && caret > index && caret < index + size) {
            // The caret falls inside this text: the tag goes between its two parts.
            result.append(item.left(caret - index));
            result.append(tagString);
            result.append(item.mid(caret - index));
            inserted = true;
        } else {
            result.append(item);
        }
        index += size;
    }
    if (!inserted)
        result.append(tagString);
    m_items = result;
    if (!atEnd)
        m_cursorPosition = caret + 1;
}

void SharingTokenItems::refresh()
{
    QString joined = stringValue();
    // U+034F is left in the text, and the caret is not moved.
    joined.remove(QChar(0x02FF));
    m_items = QStringList{joined};
}
