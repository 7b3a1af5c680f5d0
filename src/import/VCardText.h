#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

// The bytes of a vCard file made UTF-8 lines for its reader. Folded lines are joined
// first (a writer may fold inside a multi-byte character), and a quoted-printable line
// ending in "=" before a folded one loses that soft break too. The book's character set
// is then judged on its joined lines, those with a CHARSET of their own aside; each
// property that names a CHARSET has its value decoded in it, the others in the book's.
// A value that does not decode, or decodes into no text (a C1 control, a replacement
// character), refuses its property alone. UTF-16 books, marked or not, are read whole
// in their byte order. Quoted-printable values are handed over as written: their
// reader decodes them in their CHARSET, or the book's (`charset()`).
class VCardText
{
public:
    explicit VCardText(const QString& path)
        : m_path(path)
    {
    }

    // Hands over the lines (each ended with "\n") in pieces of any size; `onPiece`
    // answers false to stop. False (and `error`) when the file cannot be read, or holds
    // no text.
    bool run(const std::function<bool(QByteArrayView piece)>& onPiece, QString* error = nullptr);

    // The book's character set, known once run has started handing over.
    const QByteArray& charset() const { return m_charset; }
    // Whether the last run refused the file as no text (control characters in numbers).
    bool notText() const { return m_notText; }
    // The properties refused because their value is no text in their character set.
    qint64 refusedProperties() const { return m_refused; }
    // The bytes of the book read so far (of its UTF-8 text for a UTF-16 book), its
    // byte-order mark aside.
    qint64 bytesRead() const { return m_bytes; }

private:
    QString m_path;
    QByteArray m_charset;
    qint64 m_refused = 0;
    qint64 m_bytes = 0;
    bool m_notText = false;
};
