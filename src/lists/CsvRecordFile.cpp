#include "CsvRecordFile.h"

#include "CsvText.h"
#include "core/CharsetJudgement.h"
#include "core/TextDecoder.h"
#include "core/TextValidity.h"

#include <QBuffer>
#include <QFile>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>

namespace csvtext {

namespace {

#if defined(TARVONEL_SMALL_FILE_PIECES)
// The fuzz build: lines and records cut across pieces within small inputs.
constexpr qsizetype kChunkBytes = 53;
#else
constexpr qsizetype kChunkBytes = qsizetype(1) << 20;
#endif

bool hasHighByte(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (c & 0x80)
            return true;
    }
    return false;
}

bool isBlankLine(QStringView text)
{
    for (const QChar c : text) {
        if (c != u' ' && c != u'\t')
            return false;
    }
    return true;
}

bool isBlankLine(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (c != ' ' && c != '\t')
            return false;
    }
    return true;
}

// The first line "sep=;" that a spreadsheet writes names the separator of the lines
// after it: that character (repeated, as a file saved again pads the line), or null when
// the line is no such directive. Only the separators the reader knows are taken: any
// other line stays a record.
QChar separatorDirective(QByteArrayView line)
{
    if (line.size() < 5 || qstrnicmp(line.data(), "sep=", 4) != 0)
        return {};
    const char separator = line.at(4);
    if (separator != ',' && separator != ';' && separator != '\t')
        return {};
    for (const char c : line.sliced(5)) {
        if (c != separator)
            return {};
    }
    return QChar(separator);
}

} // namespace

QString refusalText(Refusal reason)
{
    switch (reason) {
    case Refusal::UnterminatedQuote:
        return QStringLiteral("a quote that does not close");
    case Refusal::StrayQuote:
        return QStringLiteral("a quote that closes into no well-formed record");
    case Refusal::LineTooLong:
        return QStringLiteral("a line too long");
    case Refusal::InvalidText:
        return QStringLiteral("bytes that are not text");
    case Refusal::ControlCharacter:
        return QStringLiteral("a control character");
    case Refusal::ValueTooLong:
        return QStringLiteral("a value too long");
    case Refusal::NoValidAddress:
        return QStringLiteral("no valid address");
    case Refusal::TooManyValues:
        return QStringLiteral("more values than columns");
    case Refusal::UnendedCard:
        return QStringLiteral("cards that no END line closes");
    }
    return {};
}

std::optional<Refusal> addressRefusal(QStringView value)
{
    constexpr qsizetype kMaxAddressLength = 254;
    for (const QChar c : value) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return Refusal::ControlCharacter;
    }
    if (value.trimmed().size() > kMaxAddressLength)
        return Refusal::ValueTooLong;
    return std::nullopt;
}

std::optional<Refusal> addressRefusal(QByteArrayView utf8)
{
    // Control characters are ASCII bytes, and 254 bytes hold at most 254 characters:
    // only a longer value is decoded to be measured.
    for (const char c : utf8) {
        if (uchar(c) < 0x20 || c == 0x7F)
            return Refusal::ControlCharacter;
    }
    if (utf8.size() <= 254)
        return std::nullopt;
    return addressRefusal(QStringView(QString::fromUtf8(utf8)));
}

RecordFile::RecordFile(const QString& path, QChar separator)
    : m_path(path)
    , m_separator(separator)
{
}

RecordFile::~RecordFile() = default;

std::unique_ptr<RecordFile> RecordFile::fromText(const QString& text, QChar separator, const QString& name)
{
    auto file = std::make_unique<RecordFile>(name, separator);
    // One line end for all: CR LF, then a bare CR, become LF.
    QString lines = text;
    // A NUL stays, as in a file: in an address it refuses its line rather than being
    // dropped into another address.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    file->m_text = lines.toUtf8();
    file->m_inMemory = true;
    return file;
}

qint64 RecordFile::nonBlankLines(const QString& text)
{
    qint64 count = 0;
    bool blank = true;
    for (const QChar c : text) {
        if (c == u'\n' || c == u'\r') {
            count += blank ? 0 : 1;
            blank = true;
        } else if (c != u' ' && c != u'\t') {
            blank = false;
        }
    }
    return count + (blank ? 0 : 1);
}

qint64 RecordFile::readChunk()
{
    // No more room than what is left of a source of known size (one byte more, so that
    // the read after the last sees its end): a pasted line does not take a whole piece.
    qint64 room = kChunkBytes;
    if (!m_file->isSequential())
        room = std::clamp<qint64>(m_file->size() - m_file->pos() + 1, 1, kChunkBytes);
    m_chunk.resize(room);
    const qint64 size = m_file->read(m_chunk.data(), room);
    m_chunk.resize(std::max<qint64>(size, 0));
    m_nextLF = -1;
    m_nextCR = -1;
    if (m_wide && size >= 0) {
        // UTF-16 is turned into UTF-8 piece by piece: the decoder keeps a unit or a
        // surrogate cut at a piece's end for the next one.
        const QString text = m_wide->decode(m_chunk);
        m_chunk = text.toUtf8();
        if (size == 0 && m_chunk.isEmpty())
            return 0;
        // A piece whose bytes gave no whole character yet is not the end.
        if (m_chunk.isEmpty())
            return readChunk();
    }
    return size;
}

bool RecordFile::readLine(Line& line, QString* error)
{
    line.bytes.resize(0);
    line.tooLong = false;
    line.number = ++m_lineNumber;
    bool any = false;
    for (;;) {
        if (m_position == m_chunk.size()) {
            if (m_atEnd)
                break;
            const qint64 size = readChunk();
            if (size < 0) {
                m_readFailed = true;
                if (error)
                    *error = QStringLiteral("%1: %2").arg(m_path, m_file->errorString());
                return false;
            }
            m_position = 0;
            m_atEnd = size == 0;
            continue;
        }
        // The LF of a CR LF cut between two pieces belongs to the line before.
        if (m_afterCR) {
            m_afterCR = false;
            if (m_chunk.at(m_position) == '\n') {
                ++m_position;
                continue;
            }
        }
        any = true;
        // A line ends at LF, CR LF or a bare CR. The next of each is kept, so that every
        // byte is looked at about once whatever the line ends.
        if (m_nextLF < m_position && m_nextLF != m_chunk.size())
            m_nextLF = nextOf('\n');
        if (m_nextCR < m_position && m_nextCR != m_chunk.size())
            m_nextCR = nextOf('\r');
        const qsizetype endAt = std::min(m_nextLF, m_nextCR);
        const bool ended = endAt < m_chunk.size();
        const qsizetype length = endAt - m_position;
        if (!line.tooLong && line.bytes.size() + length > kMaxLineBytes) {
            line.tooLong = true;
            line.bytes = QByteArray(); // its memory too
        }
        if (!line.tooLong)
            line.bytes.append(m_chunk.constData() + m_position, length);
        m_position = endAt;
        if (ended) {
            const bool cr = m_chunk.at(m_position) == '\r';
            ++m_position;
            if (cr) {
                if (m_position < m_chunk.size())
                    m_position += m_chunk.at(m_position) == '\n' ? 1 : 0;
                else
                    m_afterCR = true;
            }
            break;
        }
    }
    if (!any) {
        --m_lineNumber;
        return false;
    }
    return true;
}

qsizetype RecordFile::nextOf(char end) const
{
    const char* start = m_chunk.constData() + m_position;
    const auto* found = static_cast<const char*>(std::memchr(start, end, size_t(m_chunk.size() - m_position)));
    return found ? found - m_chunk.constData() : m_chunk.size();
}

bool RecordFile::chooseDecoder(QString* error)
{
    // The first chunk is the sample: per line, UTF-8 or not.
    const qint64 size = readChunk();
    if (size < 0) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_path, m_file->errorString());
        return false;
    }
    m_atEnd = size == 0;
    // Text held in memory is UTF-8 already.
    const std::optional<QStringConverter::Encoding> wide =
        m_inMemory ? std::nullopt : charsetjudgement::wideEncoding(m_chunk);
    if (wide) {
        // Read as UTF-8 from here on: the same lines, refusals and separators.
        m_wide = std::make_unique<QStringDecoder>(*wide);
        const QString text = m_wide->decode(m_chunk);
        m_chunk = text.toUtf8();
        m_nextLF = -1;
        m_nextCR = -1;
    }
    if (m_chunk.startsWith("\xEF\xBB\xBF"))
        m_position = 3;
    qsizetype utf8Lines = 0;
    qsizetype otherLines = 0;
    for (qsizetype start = m_position; start < m_chunk.size();) {
        // Lines of any end (LF, CR LF, CR) are judged one by one.
        qsizetype end = start;
        while (end < m_chunk.size() && m_chunk.at(end) != '\n' && m_chunk.at(end) != '\r')
            ++end;
        const QByteArrayView line = QByteArrayView(m_chunk).sliced(start, end - start);
        if (hasHighByte(line))
            ++(QUtf8StringView(line).isValidUtf8() ? utf8Lines : otherLines);
        start = end + 1;
    }
    // 7-bit text with ISO-2022 escapes is Japanese, Korean or Chinese, not ASCII (text
    // held in memory is UTF-8 whatever it holds).
    const bool shifted = !m_inMemory && utf8Lines == 0 &&
                         charsetjudgement::hasIso2022Escapes(QByteArrayView(m_chunk).sliced(m_position));
    if (otherLines <= utf8Lines && !shifted)
        return true; // UTF-8, checked line by line
    Error reason;
    const QByteArray charset = charsetjudgement::judge(QByteArrayView(m_chunk).sliced(m_position));
    m_decoder = charset.isEmpty() ? nullptr : TextDecoder::forCharset(charset, &reason);
    if (!m_decoder) {
        if (error)
            *error = charset.isEmpty() ? QStringLiteral("%1: Unable to detect the character set").arg(m_path)
                                       : reason.description();
        return false;
    }
    return true;
}

bool RecordFile::open(QString* error)
{
    m_lineDecoder.reset();
    m_judgementsLeft = kJudgements;
    if (m_inMemory) {
        auto buffer = std::make_unique<QBuffer>();
        buffer->setData(m_text);
        m_file = std::move(buffer);
    } else {
        m_file = std::make_unique<QFile>(m_path);
    }
    if (!m_file->open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_path, m_file->errorString());
        return false;
    }
    return chooseDecoder(error);
}

bool RecordFile::decodeLine(const Line& line, QString& text)
{
    // A UTF-8 line that holds a character no text holds is judged again as any line that
    // does not read.
    if (!m_decoder && QUtf8StringView(line.bytes).isValidUtf8() && textvalidity::isText(line.bytes)) {
        // A byte-order mark that starts a line past the file's beginning is text (a
        // record's later line), as the UTF-8 reader keeps it.
        text = textOfUtf8(line.bytes);
        return true;
    }
    if (m_decoder && decodeLineIn(m_decoder, line, text))
        return true;
    // A file of a set of several bytes a character is that set: a line that does not
    // read in it is a damaged line, not one of another set.
    if (m_decoder && !charsetjudgement::isSingleByte(m_decoder->name()))
        return false;
    // The line does not read in the file's set: in the one judged for a line before it
    // that did not either, or in the one judged again from this line on.
    if (m_lineDecoder && decodeLineIn(m_lineDecoder, line, text))
        return true;
    if (m_judgementsLeft <= 0)
        return false;
    --m_judgementsLeft;
    QByteArray sample = line.bytes;
    if (m_position < m_chunk.size())
        sample += QByteArrayView(m_chunk).sliced(m_position, std::min(m_chunk.size() - m_position, kJudgedBytes));
    // Lines are cut at line-end bytes: a set of wide units cannot be one line's.
    const QByteArray charset = charsetjudgement::judge(sample);
    if (charset.startsWith("UTF-16") || charset.startsWith("UTF-32"))
        return false;
    std::unique_ptr<TextDecoder> judged = TextDecoder::forCharset(charset);
    if (!judged || (m_decoder && judged->name() == m_decoder->name()) ||
        (m_lineDecoder && judged->name() == m_lineDecoder->name()))
        return false;
    judged->startInsideText();
    if (!decodeLineIn(judged, line, text))
        return false;
    m_lineDecoder = std::move(judged);
    return true;
}

bool RecordFile::decodeLineIn(std::unique_ptr<TextDecoder>& decoder, const Line& line, QString& text)
{
    QStringView decoded;
    // A decoded line with C1 controls was read in the wrong set, one with U+FFFD lost its
    // bytes before: no real text holds them.
    const bool read = decoder->decode(line.bytes, false, &decoded) && textvalidity::isText(decoded);
    if (!read) {
        // A fresh state for the next line, which does not start the file.
        decoder = TextDecoder::forCharset(decoder->name());
        decoder->startInsideText();
        return false;
    }
    text = decoded.toString();
    return true;
}

bool RecordFile::runLines(LineReader& reader, const RefusalConsumer& onRefused, QString* error)
{
    // Lines of an open quoted record, kept so that they can be read again as records of
    // their own when its quote never closes (at most kMaxRecordLines, each bounded).
    std::deque<Line> held;
    std::deque<Line> again;
    qsizetype heldBytes = 0;
    Line line;
    m_blankLines = 0;
    m_continuedLines = 0;
    m_directiveLines = 0;

    // The lines of an open record but its first are read again; the first is refused,
    // with the span the quote ran over.
    auto abandonRecord = [&](Refusal reason) {
        m_spanEnd = held.back().number;
        onRefused(held.front().number, reason);
        held.pop_front();
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            again.push_front(std::move(*it));
        held.clear();
        heldBytes = 0;
        reader.restart();
    };
    auto refuseLine = [&](qint64 number, Refusal reason) {
        m_spanEnd = number;
        onRefused(number, reason);
    };

    for (;;) {
        if (!again.empty()) {
            line = std::move(again.front());
            again.pop_front();
        } else if (!readLine(line, error)) {
            if (m_readFailed)
                return false;
            if (held.empty())
                return true;
            abandonRecord(Refusal::UnterminatedQuote);
            continue;
        }
        if (line.number == 1 && !line.tooLong) {
            // A separator directive is no record: the lines after it are split as it says.
            const QChar directive = separatorDirective(line.bytes);
            if (!directive.isNull()) {
                m_separator = directive;
                ++m_directiveLines;
                reader.restart();
                continue;
            }
        }
        const bool inside = reader.isInsideQuotes();
        const LineResult result = line.tooLong ? LineResult::Invalid : reader.take(line);
        if (result == LineResult::Invalid) {
            const Refusal reason = line.tooLong ? Refusal::LineTooLong : Refusal::InvalidText;
            if (inside) {
                // The open record cannot hold this line: it ends unterminated.
                again.push_front(std::move(line));
                abandonRecord(Refusal::UnterminatedQuote);
            } else {
                refuseLine(line.number, reason);
            }
            continue;
        }
        if (result == LineResult::Blank) {
            ++m_blankLines;
            continue;
        }
        const qint64 first = inside ? held.front().number : line.number;
        if (result == LineResult::Open) {
            heldBytes += line.bytes.size();
            held.push_back(std::move(line));
            if (int(held.size()) > kMaxRecordLines || heldBytes > kMaxLineBytes)
                abandonRecord(Refusal::UnterminatedQuote);
            continue;
        }
        if (inside && !reader.isWellFormed(m_singleLineField)) {
            // A stray quote that another one, lines later, happened to close.
            held.push_back(std::move(line));
            abandonRecord(Refusal::StrayQuote);
            continue;
        }
        m_continuedLines += qint64(held.size());
        held.clear();
        heldBytes = 0;
        m_recordEnd = line.number;
        if (!reader.deliver(first))
            return true;
    }
}

bool RecordFile::run(const RecordConsumer& onRecord, const RefusalConsumer& onRefused, QString* error)
{
    if (!open(error))
        return false;

    struct TextLines : LineReader
    {
        RecordFile& file;
        const RecordConsumer& onRecord;
        RecordReader reader;
        QString text;
        TextLines(RecordFile& f, const RecordConsumer& consumer)
            : file(f)
            , onRecord(consumer)
            , reader(f.m_separator)
        {
        }
        bool isInsideQuotes() const override { return reader.isInsideQuotes(); }
        bool isWellFormed(int field) const override
        {
            if (!reader.closedWellFormed())
                return false;
            if (field == kEveryField)
                return std::none_of(reader.fields().cbegin(), reader.fields().cend(),
                                    [](const QString& value) { return value.contains(u'\n'); });
            return field < 0 || !reader.fields().value(field).contains(u'\n');
        }
        void restart() override { reader = RecordReader(file.m_separator); }
        LineResult take(const Line& line) override
        {
            if (!file.decodeLine(line, text))
                return LineResult::Invalid;
            if (!reader.isInsideQuotes() && isBlankLine(QStringView(text)))
                return LineResult::Blank;
            return reader.addLine(text) ? LineResult::Record : LineResult::Open;
        }
        bool deliver(qint64 first) override { return onRecord(reader.fields(), first); }
    } lines(*this, onRecord);
    return runLines(lines, onRefused, error);
}

bool RecordFile::runUtf8(const Utf8RecordConsumer& onRecord, const RefusalConsumer& onRefused, QString* error)
{
    if (!open(error))
        return false;
    if (m_decoder || m_separator.unicode() > 0x7F) {
        // Another character set: the decoded fields are handed over in UTF-8.
        m_file.reset();
        m_chunk.clear();
        m_position = 0;
        m_lineNumber = 0;
        m_atEnd = false;
        m_decoder.reset();
        m_lineDecoder.reset();
        m_judgementsLeft = kJudgements;
        m_wide.reset();
        m_afterCR = false;
        QList<QByteArray> encoded;
        QList<QByteArrayView> views;
        return run(
            [&](const QStringList& fields, qint64 line) {
                encoded.resize(fields.size());
                views.resize(fields.size());
                for (qsizetype i = 0; i < fields.size(); ++i) {
                    encoded[i] = fields.at(i).toUtf8();
                    views[i] = encoded.at(i);
                }
                return onRecord(views, line);
            },
            onRefused, error);
    }

    struct Utf8Lines : LineReader
    {
        RecordFile& file;
        const Utf8RecordConsumer& onRecord;
        char separator;
        Utf8RecordReader reader;
        // A line that is not UTF-8, read in the set judged for it, in UTF-8: the record's
        // fields point into it until the next line.
        QString decoded;
        QByteArray converted;
        Utf8Lines(RecordFile& f, char s, const Utf8RecordConsumer& consumer)
            : file(f)
            , onRecord(consumer)
            , separator(s)
            , reader(s)
        {
        }
        bool isInsideQuotes() const override { return reader.isInsideQuotes(); }
        bool isWellFormed(int field) const override
        {
            if (!reader.closedWellFormed())
                return false;
            if (field == kEveryField)
                return std::none_of(reader.fields().cbegin(), reader.fields().cend(),
                                    [](QByteArrayView value) { return value.contains('\n'); });
            return field < 0 || field >= reader.fields().size() || !reader.fields().at(field).contains('\n');
        }
        void restart() override { reader = Utf8RecordReader(char(file.m_separator.unicode())); }
        LineResult take(const Line& line) override
        {
            if (!reader.isInsideQuotes() && isBlankLine(QByteArrayView(line.bytes)))
                return LineResult::Blank;
            if (!QUtf8StringView(line.bytes).isValidUtf8() || !textvalidity::isText(QByteArrayView(line.bytes))) {
                if (!file.decodeLine(line, decoded))
                    return LineResult::Invalid;
                if (!reader.isInsideQuotes() && isBlankLine(QStringView(decoded)))
                    return LineResult::Blank;
                converted = decoded.toUtf8();
                return reader.addLine(converted) ? LineResult::Record : LineResult::Open;
            }
            return reader.addLine(line.bytes) ? LineResult::Record : LineResult::Open;
        }
        bool deliver(qint64 first) override { return onRecord(reader.fields(), first); }
    } lines(*this, char(m_separator.unicode()), onRecord);
    return runLines(lines, onRefused, error);
}

qint64 RecordFile::nonBlankLinesOfFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return -1;
    QByteArray chunk(kChunkBytes, Qt::Uninitialized);
    qint64 count = 0;
    bool blank = true;
    for (;;) {
        const qint64 size = file.read(chunk.data(), chunk.size());
        if (size < 0)
            return -1;
        if (size == 0)
            break;
        for (qint64 i = 0; i < size; ++i) {
            const char c = chunk.at(i);
            if (c == '\n' || c == '\r') {
                count += blank ? 0 : 1;
                blank = true;
            } else if (c != ' ' && c != '\t' && c != '\0') {
                blank = false;
            }
        }
    }
    return count + (blank ? 0 : 1);
}

qint64 RecordFile::estimatedRecords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const qint64 size = file.size();
    QByteArray sample = file.read(kChunkBytes);
    const qint64 sampled = sample.size();
    // Every line end counts one: LF, CR LF and a bare CR.
    sample.replace("\r\n", "\n").replace('\r', '\n');
    qint64 lines = sample.count('\n');
    if (!sample.isEmpty() && !sample.endsWith('\n'))
        ++lines;
    if (size <= sampled || sample.isEmpty())
        return lines;
    // The rest of the file is taken to hold lines of the sample's mean length.
    const qsizetype measured = sample.lastIndexOf('\n') + 1;
    const qint64 sampleLines = sample.left(measured).count('\n');
    if (sampleLines == 0)
        return 1;
    return qint64(double(size) * double(sampleLines) / double(measured));
}

QChar RecordFile::guessSeparator(const QString& path)
{
    return RecordFile(path, {}).firstLineSeparator();
}

QChar RecordFile::firstLineSeparator()
{
    if (!open(nullptr))
        return {};
    // Blank lines before the first record say nothing of the separator; a record whose
    // quoted field holds a line end is read on to its end.
    Line line;
    QString text;
    QString record;
    while (readLine(line, nullptr)) {
        if (line.tooLong || !decodeLine(line, text))
            return {};
        if (line.number == 1) {
            if (const QChar directive = separatorDirective(line.bytes); !directive.isNull())
                return directive;
        }
        if (record.isEmpty() && isBlankLine(QStringView(text)))
            continue;
        if (!record.isEmpty())
            record += u'\n';
        record += text;
        if (record.count(u'"') % 2 == 0)
            return separatorOfLine(record);
    }
    return record.isEmpty() ? QChar() : separatorOfLine(record);
}

} // namespace csvtext
