#pragma once

#include <QList>
#include <QString>

// Cuts a text around every occurrence of a tag's text: the text before, the tag at
// each occurrence and the text after, with no empty text pieces. A text without an
// occurrence comes back whole, even when it is empty.
template <typename Piece, typename Tag>
QList<Piece> splitAroundOccurrences(const QString& text, const QString& needle, const Tag& tag)
{
    if (needle.isEmpty() || !text.contains(needle))
        return {Piece(text)};
    QList<Piece> pieces;
    qsizetype from = 0;
    for (qsizetype at = text.indexOf(needle); at >= 0; at = text.indexOf(needle, from)) {
        if (at > from)
            pieces.append(Piece(text.mid(from, at - from)));
        pieces.append(Piece(tag));
        from = at + needle.size();
    }
    if (from < text.size())
        pieces.append(Piece(text.mid(from)));
    return pieces;
}
