#include "CsvRecordFile.h"

#include "CsvText.h"
#include "core/CharsetDetector.h"
#include "core/File.h"
#include "core/TextDecoder.h"

#include <QBuffer>
#include <QFile>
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

bool isWideUnicode(QByteArrayView start)
{
    return start.startsWith("\xFF\xFE") || start.startsWith("\xFE\xFF");
}

} // namespace

QString refusalText(Refusal reason)
{
    switch (reason) {
    case Refusal::UnterminatedQuote:
        return QStringLiteral("a quote that does not close");
    case Refusal::LineTooLong:
        return QStringLiteral("a line too long");
    case Refusal::InvalidText:
        return QStringLiteral("bytes that are not text");
    case Refusal::ControlCharacter:
        return QStringLiteral("a control character");
    case Refusal::ValueTooLong:
        return QStringLiteral("a value too long");
    }
    return {};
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
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').remove(QChar(u'\0'));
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
        } else if (c != u'\0') {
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
        any = true;
        const char* start = m_chunk.constData() + m_position;
        const auto* end = static_cast<const char*>(std::memchr(start, '\n', size_t(m_chunk.size() - m_position)));
        const qsizetype length = end ? end - start : m_chunk.size() - m_position;
        if (!line.tooLong && line.bytes.size() + length > kMaxLineBytes) {
            line.tooLong = true;
            line.bytes = QByteArray(); // its memory too
        }
        if (!line.tooLong)
            line.bytes.append(start, length);
        m_position += length + (end ? 1 : 0);
        if (end)
            break;
    }
    if (!any) {
        --m_lineNumber;
        return false;
    }
    if (line.bytes.endsWith('\r'))
        line.bytes.chop(1);
    return true;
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
    if (m_chunk.startsWith("\xEF\xBB\xBF"))
        m_position = 3;
    qsizetype utf8Lines = 0;
    qsizetype otherLines = 0;
    for (qsizetype start = m_position; start < m_chunk.size();) {
        qsizetype end = m_chunk.indexOf('\n', start);
        if (end < 0)
            end = m_chunk.size();
        const QByteArrayView line = QByteArrayView(m_chunk).sliced(start, end - start);
        if (hasHighByte(line))
            ++(QUtf8StringView(line).isValidUtf8() ? utf8Lines : otherLines);
        start = end + 1;
    }
    if (otherLines <= utf8Lines)
        return true; // UTF-8, checked line by line
    CharsetDetector detector;
    detector.feed(QByteArrayView(m_chunk).sliced(m_position));
    QByteArray charset = detector.finish();
    if (charset.isEmpty() || charset == "ASCII" || charset == "UTF-8")
        charset = "ISO-8859-1";
    Error reason;
    m_decoder = TextDecoder::forCharset(charset, &reason);
    if (!m_decoder) {
        if (error)
            *error = reason.description();
        return false;
    }
    return true;
}

bool RecordFile::open(QString* error)
{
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
    if (!m_decoder) {
        if (!QUtf8StringView(line.bytes).isValidUtf8())
            return false;
        // A byte-order mark that starts a line past the file's beginning is text (a
        // record's later line), as the UTF-8 reader keeps it.
        text = textOfUtf8(line.bytes);
        return true;
    }
    QStringView decoded;
    if (!m_decoder->decode(line.bytes, false, &decoded)) {
        m_decoder = TextDecoder::forCharset(m_decoder->name()); // a fresh state for the next line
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

    // The lines of an open record but its first are read again; the first is refused.
    auto abandonRecord = [&](Refusal reason) {
        onRefused(held.front().number, reason);
        held.pop_front();
        for (auto it = held.rbegin(); it != held.rend(); ++it)
            again.push_front(std::move(*it));
        held.clear();
        heldBytes = 0;
        reader.restart();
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
        const bool inside = reader.isInsideQuotes();
        const LineResult result = line.tooLong ? LineResult::Invalid : reader.take(line);
        if (result == LineResult::Invalid) {
            const Refusal reason = line.tooLong ? Refusal::LineTooLong : Refusal::InvalidText;
            if (inside) {
                // The open record cannot hold this line: it ends unterminated.
                again.push_front(std::move(line));
                abandonRecord(Refusal::UnterminatedQuote);
            } else {
                onRefused(line.number, reason);
            }
            continue;
        }
        if (result == LineResult::Blank)
            continue;
        const qint64 first = inside ? held.front().number : line.number;
        if (result == LineResult::Open) {
            heldBytes += line.bytes.size();
            held.push_back(std::move(line));
            if (int(held.size()) > kMaxRecordLines || heldBytes > kMaxLineBytes)
                abandonRecord(Refusal::UnterminatedQuote);
            continue;
        }
        held.clear();
        heldBytes = 0;
        if (!reader.deliver(first))
            return true;
    }
}

bool RecordFile::run(const RecordConsumer& onRecord, const RefusalConsumer& onRefused, QString* error)
{
    if (!open(error))
        return false;
    if (isWideUnicode(m_chunk)) {
        // Lines of UTF-16 are not cut at a byte: the whole-text reader takes them.
        m_file.reset();
        RecordReader reader(m_separator);
        qint64 number = 0;
        qint64 first = 1;
        return File::forEachLineView(
            m_path,
            [&](QStringView text) {
                ++number;
                if (!reader.isInsideQuotes())
                    first = number;
                if (text.isEmpty() && !reader.isInsideQuotes())
                    return true;
                return !reader.addLine(text) || onRecord(reader.fields(), first);
            },
            error);
    }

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
        void restart() override { reader = RecordReader(file.m_separator); }
        LineResult take(const Line& line) override
        {
            if (!file.decodeLine(line, text))
                return LineResult::Invalid;
            if (text.isEmpty() && !reader.isInsideQuotes())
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
    if (m_decoder || isWideUnicode(m_chunk) || m_separator.unicode() > 0x7F) {
        // Another character set: the decoded fields are handed over in UTF-8.
        m_file.reset();
        m_chunk.clear();
        m_position = 0;
        m_lineNumber = 0;
        m_atEnd = false;
        m_decoder.reset();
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
        const Utf8RecordConsumer& onRecord;
        char separator;
        Utf8RecordReader reader;
        Utf8Lines(char s, const Utf8RecordConsumer& consumer)
            : onRecord(consumer)
            , separator(s)
            , reader(s)
        {
        }
        bool isInsideQuotes() const override { return reader.isInsideQuotes(); }
        void restart() override { reader = Utf8RecordReader(separator); }
        LineResult take(const Line& line) override
        {
            if (line.bytes.isEmpty() && !reader.isInsideQuotes())
                return LineResult::Blank;
            if (!QUtf8StringView(line.bytes).isValidUtf8())
                return LineResult::Invalid;
            return reader.addLine(line.bytes) ? LineResult::Record : LineResult::Open;
        }
        bool deliver(qint64 first) override { return onRecord(reader.fields(), first); }
    } lines(char(m_separator.unicode()), onRecord);
    return runLines(lines, onRefused, error);
}

qint64 RecordFile::estimatedRecords(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const qint64 size = file.size();
    const QByteArray sample = file.read(kChunkBytes);
    qint64 lines = sample.count('\n');
    if (!sample.isEmpty() && !sample.endsWith('\n'))
        ++lines;
    if (size <= sample.size() || sample.isEmpty())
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
    std::optional<QString> first;
    if (isWideUnicode(m_chunk)) {
        m_file.reset();
        first = File::getFirstLineOfFile(m_path);
    } else {
        Line line;
        QString text;
        if (readLine(line, nullptr) && !line.tooLong && decodeLine(line, text))
            first = text;
    }
    return first ? separatorOfLine(*first) : QChar();
}

} // namespace csvtext
