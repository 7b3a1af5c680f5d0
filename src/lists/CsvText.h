#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

// Comma-separated text as RFC 4180 writes it, for the blacklist and bounce files.
namespace csvtext {

// One cell: a text that a spreadsheet would run as a formula (leading "=", "+", "-",
// "@", tab or carriage return), or that starts with "'", gets a leading "'"; then a text holding the separator
// (or any of ",", ";" and tab), a double quote or a line end is put in double quotes with inner
// quotes doubled.
QString cell(const QString& text, const QString& separator);
// The text of UTF-8 bytes with every byte-order mark they hold: QString::fromUtf8 drops
// the ones that start its input, but inside a file they are the text of a record.
QString textOfUtf8(QByteArrayView utf8);
// The same cell on UTF-8 text, appended to `out` (the rules only look at ASCII
// characters, so the bytes are those of `cell` on the decoded text).
void appendCell(QByteArray& out, QByteArrayView utf8, QByteArrayView separator);

// The one of ",", ";" and tab that splits the line into the most fields, the first of
// equals (characters inside quotes do not split); null when none splits it.
QChar separatorOfLine(QStringView line);

// A header field as the header word lists compare it: line ends and spaces removed,
// lower-cased.
QString headerWord(QString field);

// Reads records from lines: a quoted field may hold separators, doubled quotes and
// line ends, so a record may span several lines. Cells written by `cell` come back as
// they were given (the formula guard removed).
class RecordReader
{
public:
    explicit RecordReader(QChar separator)
        : m_separator(separator)
    {
    }
    void setSeparator(QChar separator) { m_separator = separator; }
    // Takes one more line; true when it ends a record, whose fields are then in
    // `fields()` (valid until the next call).
    bool addLine(QStringView line);
    const QStringList& fields() const { return m_fields; }
    // Whether a quoted field is still open (the record goes on at the next line).
    bool isInsideQuotes() const { return m_insideQuotes; }
    // Whether the last record's every closing quote stood before a separator or the
    // record's end: a record over several lines that is not, was opened by a stray quote.
    bool closedWellFormed() const { return !m_textAfterQuote; }

private:
    void endField();

    QChar m_separator;
    QStringList m_fields;
    QString m_field;
    bool m_insideQuotes = false;
    bool m_fieldWasQuoted = false;
    bool m_recordStarted = false;
    bool m_textAfterQuote = false;
};

// The same records read from UTF-8 lines without decoding them: each field is a view
// into the line when it needs no unquoting, or into a buffer of the reader otherwise.
// A record spanning several lines is kept whole until its quote closes.
class Utf8RecordReader
{
public:
    explicit Utf8RecordReader(char separator)
        : m_separator(separator)
    {
    }
    // Takes one more line; true when it ends a record, whose fields are then in
    // `fields()`: views valid until the next call and as long as the line is.
    bool addLine(QByteArrayView line);
    const QList<QByteArrayView>& fields() const { return m_fields; }
    bool isInsideQuotes() const { return m_open; }
    // As RecordReader::closedWellFormed.
    bool closedWellFormed() const { return !m_textAfterQuote; }

private:
    bool split(QByteArrayView record);

    char m_separator;
    QList<QByteArrayView> m_fields;
    // The lines of a record whose quote is still open, joined by line ends.
    QByteArray m_pending;
    // Unquoted field texts, one after the other; `m_spans` says where each field lies.
    QByteArray m_unquoted;
    struct Span
    {
        qsizetype start;
        qsizetype length;
        bool inBuffer;
    };
    QList<Span> m_spans;
    bool m_open = false;
    bool m_textAfterQuote = false;
};

} // namespace csvtext
