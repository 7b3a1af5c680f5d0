#include "File.h"

#include "CharsetJudgement.h"
#include "FilePath.h"
#include "LineSplitter.h"
#include "Log.h"
#include "TextDecoder.h"

#include <QFile>
#include <QStringDecoder>

#include <memory>

namespace {

#if defined(TARVONEL_SMALL_FILE_PIECES)
// The fuzz build: pieces and samples of a few dozen bytes, so that inputs of a few
// kilobytes have their lines, multi-byte characters and byte order marks cut across
// pieces, and their character set decided on part of them, as large files do.
constexpr qsizetype kChunkSize = 61;
constexpr qsizetype kSampleStep = 29;
constexpr qsizetype kSampleMaximum = 509;
constexpr qsizetype kSampleNonAsciiBytes = 48;
#else
constexpr qsizetype kChunkSize = qsizetype(1) << 20;
// The detector costs about 55 ms per MiB, so the sample stops growing once it holds
// enough non-ASCII bytes for a confident guess; text with rare accents gets the
// largest sample. Either way detection never costs a pass over a large file.
constexpr qsizetype kSampleStep = qsizetype(256) << 10;
constexpr qsizetype kSampleMaximum = qsizetype(4) << 20;
constexpr qsizetype kSampleNonAsciiBytes = 4096;
#endif

// The index of the first byte that is not plain ASCII text, -1 when there is none:
// a byte with the high bit set, or (`withEscape`) ESC, which starts the shift
// sequences of the 7-bit ISO-2022 sets.
qsizetype firstNonAscii(QByteArrayView bytes, bool withEscape)
{
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype size = bytes.size();
    const unsigned char escape = withEscape ? 0x1B : 0x80; // 0x80 never equals a 7-bit byte
    const auto isNonAscii = [escape](unsigned char c) { return (c & 0x80) || c == escape; };
    constexpr qsizetype kBlock = 64;
    qsizetype i = 0;
    for (; i + kBlock <= size; i += kBlock) {
        unsigned char found = 0;
        for (qsizetype j = 0; j < kBlock; ++j) // no early exit, so that it vectorises
            found |= (data[i + j] & 0x80) | (data[i + j] == escape);
        if (found)
            break;
    }
    for (; i < size; ++i) {
        if (isNonAscii(data[i]))
            return i;
    }
    return -1;
}

qsizetype countHighBytes(QByteArrayView bytes)
{
    qsizetype count = 0;
    for (const char c : bytes)
        count += static_cast<unsigned char>(c) >> 7;
    return count;
}

// The character set a byte order mark at the start of a file names; empty when none (or
// when it may be UTF-32's, which the detector tells apart).
QByteArray charsetOfByteOrderMark(QByteArrayView start)
{
    if (start.startsWith("\xEF\xBB\xBF"))
        return "UTF-8";
    if (start.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        return {};
    if (start.startsWith("\xFF\xFE"))
        return "UTF-16LE";
    if (start.startsWith("\xFE\xFF"))
        return "UTF-16BE";
    return {};
}

std::unique_ptr<TextDecoder> decoderForSample(QByteArrayView sample, Error* error)
{
    const QByteArray charset = charsetjudgement::judge(sample);
    if (charset.isEmpty()) {
        *error = Error::withDescription(TextDecoder::ErrorDomain, TextDecoder::UnsupportedCharset,
                                        QStringLiteral("Unable to detect the character set"));
        return nullptr;
    }
    return TextDecoder::forCharset(charset, error);
}

// Reads the file chunk by chunk. Up to the first chunk that is not plain ASCII the
// bytes are ASCII in every character set that matters, so they are decoded as such;
// from that chunk on a sample is taken, the character set detected on it, and the rest
// decoded in that set.
class LineReader
{
public:
    // Where the bytes read go, in order: `ascii` when they are plain ASCII read before
    // the character set was known (`decoder` is then ISO-8859-1). False (and `reason`)
    // when they cannot be decoded; `goOn` false once the consumer asked to stop.
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual bool take(TextDecoder& decoder, bool ascii, QByteArrayView bytes, bool last, bool* goOn,
                          Error* reason) = 0;
        virtual void finish() = 0;
    };

    LineReader(const QString& path, Sink& sink)
        : m_path(path)
        , m_sink(sink)
    {
    }

    bool run(QString* error)
    {
        QFile file(m_path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
            return fail(error, QStringLiteral("%1: %2").arg(m_path, file.errorString()));
        for (;;) {
            const qint64 size = file.read(m_chunk.data(), kChunkSize);
            if (size < 0)
                return fail(error, QStringLiteral("%1: %2").arg(m_path, file.errorString()));
            if (size == 0)
                break;
            const QByteArrayView bytes(m_chunk.constData(), size);
            // UTF-16 without a byte-order mark is told by its units, as contact files are.
            if (m_atStart && charsetOfByteOrderMark(bytes).isEmpty()) {
                if (const auto wide = charsetjudgement::wideEncoding(bytes))
                    m_decoder = TextDecoder::forCharset(*wide == QStringConverter::Utf16LE ? "UTF-16LE" : "UTF-16BE");
            }
            qsizetype start = -1;
            bool decoded;
            if (m_decoder)
                decoded = decodeAndSplit(*m_decoder, bytes, false, error);
            else if ((start = firstNonAscii(bytes, true)) < 0)
                decoded = decodeAndSplit(*m_asciiDecoder, bytes, false, error);
            else
                decoded = detectThenDecode(file, bytes, start, error);
            if (!decoded)
                return false;
            m_atStart = false;
            if (m_stopped)
                return true;
        }
        if (m_decoder && !decodeAndSplit(*m_decoder, {}, true, error))
            return false;
        if (!m_stopped)
            m_sink.finish();
        return true;
    }

private:
    // Called with the first chunk that is not plain ASCII: holds the bytes from the
    // start of that chunk, detects the character set on a sample that starts at its
    // first non-ASCII byte (`start`), then decodes what is held.
    bool detectThenDecode(QFile& file, QByteArrayView chunk, qsizetype start, QString* error)
    {
        QByteArray held(chunk.data(), chunk.size()); // copied before m_chunk is read into again
        qsizetype end = start;
        qsizetype highBytes = 0;
        while (end - start < kSampleMaximum && highBytes < kSampleNonAsciiBytes) {
            if (end == held.size()) {
                const qint64 more = file.read(m_chunk.data(), kChunkSize);
                if (more < 0)
                    return fail(error, QStringLiteral("%1: %2").arg(m_path, file.errorString()));
                if (more == 0)
                    break;
                held.append(m_chunk.constData(), more);
            }
            const qsizetype next = qMin(qMin(held.size(), end + kSampleStep), start + kSampleMaximum);
            highBytes += countHighBytes(QByteArrayView(held).sliced(end, next - end));
            end = next;
        }
        Error reason;
        // A byte order mark decides: the detector, given it and little text (a file
        // with only its mark), may take it for two letters of another set.
        const QByteArray marked = m_atStart && start == 0 ? charsetOfByteOrderMark(held) : QByteArray();
        m_decoder = marked.isEmpty() ? decoderForSample(QByteArrayView(held).sliced(start, end - start), &reason)
                                     : TextDecoder::forCharset(marked, &reason);
        if (!m_decoder)
            return fail(error, reason.description());
        // Past the first chunk, a U+FEFF that starts the held bytes is text.
        if (!m_atStart)
            m_decoder->startInsideText();
        for (qsizetype offset = 0; offset < held.size() && !m_stopped; offset += kChunkSize) {
            const QByteArrayView slice = QByteArrayView(held).sliced(offset, qMin(kChunkSize, held.size() - offset));
            if (!decodeAndSplit(*m_decoder, slice, false, error))
                return false;
        }
        return true;
    }

    bool decodeAndSplit(TextDecoder& decoder, QByteArrayView bytes, bool last, QString* error)
    {
        Error reason;
        bool goOn = true;
        if (!m_sink.take(decoder, &decoder == m_asciiDecoder.get(), bytes, last, &goOn, &reason))
            return fail(error, QStringLiteral("%1: %2").arg(m_path, reason.description()));
        if (!goOn)
            m_stopped = true;
        return true;
    }

    static bool fail(QString* error, const QString& reason)
    {
        QV_LOG_ERROR("[file_utils] getLinesOfFile ERROR = %1", reason);
        if (error)
            *error = reason;
        return false;
    }

    const QString& m_path;
    QByteArray m_chunk = QByteArray(kChunkSize, Qt::Uninitialized);
    Sink& m_sink;
    std::unique_ptr<TextDecoder> m_asciiDecoder = TextDecoder::forCharset("ISO-8859-1");
    std::unique_ptr<TextDecoder> m_decoder;
    bool m_atStart = true; // before the first chunk is decoded
    bool m_stopped = false;
};

// Decodes everything into UTF-16 lines.
class TextSink final : public LineReader::Sink
{
public:
    explicit TextSink(const LineSplitter::Consumer& onLine)
        : m_splitter(onLine)
    {
    }

    bool take(TextDecoder& decoder, bool, QByteArrayView bytes, bool last, bool* goOn, Error* reason) override
    {
        QStringView text;
        if (!decoder.decode(bytes, last, &text, reason))
            return false;
        *goOn = m_splitter.feed(text);
        return true;
    }
    void finish() override { m_splitter.finish(); }

private:
    LineSplitter m_splitter;
};

// Hands over UTF-8 bytes: plain ASCII and UTF-8 bytes as read (UTF-8 checked by its
// decoder first), any other character set decoded and encoded again.
class Utf8Sink final : public LineReader::Sink
{
public:
    explicit Utf8Sink(const std::function<bool(QByteArrayView piece)>& onPiece)
        : m_onPiece(onPiece)
    {
    }

    bool take(TextDecoder& decoder, bool ascii, QByteArrayView bytes, bool last, bool* goOn, Error* reason) override
    {
        const bool atFileStart = m_atFileStart;
        m_atFileStart = m_atFileStart && bytes.isEmpty();
        if (ascii) {
            *goOn = m_onPiece(bytes);
            return true;
        }
        QStringView text;
        if (!decoder.decode(bytes, last, &text, reason))
            return false;
        if (decoder.name().compare("UTF-8", Qt::CaseInsensitive) != 0) {
            m_encoded = text.toUtf8();
            *goOn = m_onPiece(m_encoded);
            return true;
        }
        // The decoder drops a byte order mark at the start of the file, and only there.
        if (atFileStart && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        *goOn = m_onPiece(bytes);
        return true;
    }
    void finish() override {}

private:
    const std::function<bool(QByteArrayView piece)>& m_onPiece;
    QByteArray m_encoded;
    bool m_atFileStart = true; // no byte handed over yet
};

} // namespace

QString File::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("");
    const QByteArray bytes = file.readAll();
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError() || text.isNull())
        return QStringLiteral("");
    return text;
}

std::optional<QStringList> File::getAllLinesOfFile(const QString& path)
{
    QV_LOG_DEBUG("[file_utils] getLinesOfFile %1", path);
    if (path.isEmpty())
        return std::nullopt;
    QStringList lines;
    const bool read = forEachLineView(path, [&lines](QStringView line) {
        lines.append(line.toString());
        return true;
    });
    if (!read)
        return std::nullopt;
    return lines;
}

std::optional<QString> File::getFirstLineOfFile(const QString& path)
{
    if (path.isEmpty())
        return std::nullopt;
    std::optional<QString> first;
    const bool read = forEachLineView(path, [&first](QStringView line) {
        first = line.toString();
        return false;
    });
    if (!read)
        return std::nullopt;
    return first;
}

bool File::forEachLine(const QString& path, const std::function<bool(const QString& line)>& onLine, QString* error)
{
    QString line; // one buffer for every line: no allocation once it is big enough
    return forEachLineView(
        path,
        [&line, &onLine](QStringView view) {
            line.resize(0);
            line.append(view);
            return onLine(line);
        },
        error);
}

bool File::forEachLineView(const QString& path, const std::function<bool(QStringView line)>& onLine, QString* error)
{
    TextSink sink(onLine);
    return LineReader(path, sink).run(error);
}

bool File::forEachUtf8Line(const QString& path, const std::function<bool(QByteArrayView line)>& onLine, QString* error)
{
    ByteLineSplitter splitter(onLine);
    bool stopped = false;
    const bool read = forEachUtf8Piece(
        path,
        [&](QByteArrayView piece) {
            stopped = !splitter.feed(piece);
            return !stopped;
        },
        error);
    if (read && !stopped)
        splitter.finish();
    return read;
}

bool File::forEachUtf8Piece(const QString& path, const std::function<bool(QByteArrayView piece)>& onPiece,
                            QString* error)
{
    Utf8Sink sink(onPiece);
    return LineReader(path, sink).run(error);
}

void File::removeAllFileOfDirectory(const QString& folder)
{
    QStringList entries;
    FilePath::listEntries(folder, &entries);
    for (const QString& entry : std::as_const(entries)) {
        QString error;
        if (!FilePath::removeEntry(FilePath::join(folder, entry), &error))
            QV_LOG_ERROR("Utils - removeAllFileOfDirectory - oops: %1", error);
    }
}
