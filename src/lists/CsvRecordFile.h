#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QIODevice;
class QStringDecoder;
class TextDecoder;

namespace csvtext {

// Why a line of a CSV file gives no record.
enum class Refusal
{
    UnterminatedQuote, // a quoted field that no quote closes
    StrayQuote, // a quote that opens a value over line ends and closes into no well-formed record
    LineTooLong, // a line (or a quoted record) over the size limit
    InvalidText, // bytes that are not text in the file's character set
    ControlCharacter, // a NUL or another control character in a value
    ValueTooLong, // a value longer than an address may be
    NoValidAddress, // a record whose address field holds no valid address
    TooManyValues, // a record with values beyond the columns the person was shown
    UnendedCard, // address book cards that no END line closes (their count, not a line)
};

// The text of a refusal for the log.
QString refusalText(Refusal reason);

// Why a value read as an address is refused before any check of its form: a control
// character (a NUL among them) or more characters than an address may have (254,
// spaces around it aside); none when the value may be taken. The contact and the
// blacklist imports apply this same rule.
std::optional<Refusal> addressRefusal(QStringView value);
std::optional<Refusal> addressRefusal(QByteArrayView utf8);

// Streams the records of a CSV file, each with the number of its first line, and says
// which lines give none and why, so no line is ever dropped silently: every line read is
// blank, the first line of a record, a later line of a record (continued), or refused.
// - a quoted field may hold line ends, but a quote that does not close within
//   kMaxRecordLines lines (or before the end of the file), or that closes into a record
//   that is not well formed (text after a closing quote, or a line end in the
//   single-line field), refuses its first line only, with the span of lines it ran
//   over (spanEnd): the lines after it are read again as records of their own;
// - a line over kMaxLineBytes is refused without being held whole, so memory stays flat
//   whatever the file;
// - the character set is judged on the start of the file (charsetjudgement): UTF-8 when
//   the lines that are not ASCII mostly are UTF-8, otherwise the judged set; a line that
//   does not read in it (bytes it lacks, or C1 controls, which no real text holds) has
//   the set judged again from that line on, and is refused only when that set does not
//   read it either; UTF-16, with a byte-order mark or told by its units, is read as its
//   UTF-8;
// - LF, CR LF and a bare CR each end a line;
// - a first line "sep=;" (a spreadsheet's directive, for ",", ";" or tab) sets the
//   separator and gives no record (directiveLines).
// Blank lines (nothing but spaces and tabs) are passed over.
class RecordFile
{
public:
#if defined(TARVONEL_SMALL_FILE_PIECES)
    static constexpr qsizetype kMaxLineBytes = 700; // the fuzz build reaches the limit
#else
    static constexpr qsizetype kMaxLineBytes = qsizetype(1) << 20;
#endif
    static constexpr int kMaxRecordLines = 100;

    using RecordConsumer = std::function<bool(const QStringList& fields, qint64 line)>;
    using Utf8RecordConsumer = std::function<bool(const QList<QByteArrayView>& fields, qint64 line)>;
    using RefusalConsumer = std::function<void(qint64 line, Refusal reason)>;

    RecordFile(const QString& path, QChar separator);
    ~RecordFile();

    // Records of text held in memory (pasted text) under the same rules: every line
    // end (LF, CR LF or a bare CR) ends a line and U+0000 characters are dropped.
    // `name` stands for the text in errors and logs.
    static std::unique_ptr<RecordFile> fromText(const QString& text, QChar separator,
                                                const QString& name = QStringLiteral("pasted text"));
    // The number of lines of such text that are not blank.
    static qint64 nonBlankLines(const QString& text);

    // The field that never holds a line end (the address): a record over several lines
    // that has one there was opened by a stray quote. -1: none; kEveryField: no field
    // holds one (text of addresses only).
    static constexpr int kEveryField = -2;
    void setSingleLineField(int field)
    {
        m_singleLineField = field;
    }

    // False (and `error`) when the file cannot be read; `onRecord` answers false to stop.
    bool run(const RecordConsumer& onRecord, const RefusalConsumer& onRefused, QString* error = nullptr);
    // The same records and refusals with fields in UTF-8, for writers that bind bytes:
    // a UTF-8 file is split on its bytes without decoding; a file in another character
    // set is decoded and its fields encoded again.
    bool runUtf8(const Utf8RecordConsumer& onRecord, const RefusalConsumer& onRefused, QString* error = nullptr);

    // While `onRecord` runs: the last line of the record handed over. While `onRefused`
    // runs: the last line the refused line's open quote ran over (the line itself when
    // it is refused for another reason).
    qint64 recordEnd() const
    {
        return m_recordEnd;
    }
    qint64 spanEnd() const
    {
        return m_spanEnd;
    }
    // After a run: the lines read, those that were blank (outside a record) and those
    // that continued a record handed over past its first line.
    qint64 linesRead() const
    {
        return m_lineNumber;
    }
    qint64 blankLines() const
    {
        return m_blankLines;
    }
    qint64 continuedLines() const
    {
        return m_continuedLines;
    }
    // The first line when it was a separator directive ("sep=;"): the separator it named
    // was used and the line gave no record.
    qint64 directiveLines() const
    {
        return m_directiveLines;
    }

    // The lines of the file that are not blank, counted on its bytes in one pass (a NUL
    // byte, as UTF-16 has beside each Latin letter, counts as blank); -1 when it cannot
    // be read. The total the import's progress shows.
    static qint64 nonBlankLinesOfFile(const QString& path);

    // About how many lines the file holds, from its size and the mean length of the
    // lines of its first megabyte (exact for a smaller file); -1 when it cannot be read.
    // Bulk writers take it as the expected row count.
    static qint64 estimatedRecords(const QString& path);

    // The separator among ",", ";" and tab that splits the first line into the most
    // fields (characters inside quotes do not split); null when none splits it.
    static QChar guessSeparator(const QString& path);
    // The same on the first line of this file or text.
    QChar firstLineSeparator();

private:
    struct Line
    {
        QByteArray bytes;
        qint64 number = 0;
        bool tooLong = false;
    };
    enum class LineResult
    {
        Invalid, // bytes that are not text
        Blank, // an empty line outside a record
        Open, // the record goes on at the next line
        Record // the record is complete
    };
    // Turns lines into records for runLines.
    struct LineReader
    {
        virtual ~LineReader() = default;
        virtual bool isInsideQuotes() const = 0;
        // The record just completed closed well formed, with no line end in `field`.
        virtual bool isWellFormed(int field) const = 0;
        virtual void restart() = 0;
        virtual LineResult take(const Line& line) = 0;
        // Hands over the record that the last line completed; false to stop.
        virtual bool deliver(qint64 firstLine) = 0;
    };
    bool runLines(LineReader& reader, const RefusalConsumer& onRefused, QString* error);
    bool open(QString* error);
    bool chooseDecoder(QString* error);
    // The next piece of the source into the chunk; its size, or -1 when the read fails.
    qint64 readChunk();
    bool readLine(Line& line, QString* error);
    bool decodeLine(const Line& line, QString& text);
    bool decodeLineIn(std::unique_ptr<TextDecoder>& decoder, const Line& line, QString& text);
    // Where the next `end` byte lies in the chunk from the position; its size when none.
    qsizetype nextOf(char end) const;

    QString m_path;
    QChar m_separator;
    int m_singleLineField = -1;
    qint64 m_recordEnd = 0;
    qint64 m_spanEnd = 0;
    qint64 m_blankLines = 0;
    qint64 m_continuedLines = 0;
    qint64 m_directiveLines = 0;
    // The text of fromText, in UTF-8; null for a file.
    QByteArray m_text;
    bool m_inMemory = false;
    std::unique_ptr<QIODevice> m_file;
    QByteArray m_chunk;
    qsizetype m_position = 0;
    qint64 m_lineNumber = 0;
    bool m_atEnd = false;
    bool m_readFailed = false;
    std::unique_ptr<TextDecoder> m_decoder;
    // The set judged again on a line that did not read in the file's (and the text
    // after it), for the lines that do not either; judged at most kJudgements times.
    static constexpr int kJudgements = 16;
    static constexpr qsizetype kJudgedBytes = qsizetype(256) << 10;
    std::unique_ptr<TextDecoder> m_lineDecoder;
    int m_judgementsLeft = kJudgements;
    // UTF-16 (with or without a byte-order mark), turned into UTF-8 as it is read.
    std::unique_ptr<QStringDecoder> m_wide;
    // The next LF and CR in the chunk (-1: not looked for yet).
    qsizetype m_nextLF = -1;
    qsizetype m_nextCR = -1;
    // The last line ended at a CR that was the chunk's last byte.
    bool m_afterCR = false;
};

} // namespace csvtext
