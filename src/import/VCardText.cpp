#include "VCardText.h"

#include "LineCutter.h"
#include "TextFileCheck.h"
#include "core/CharsetJudgement.h"
#include "core/TextDecoder.h"
#include "core/TextValidity.h"

#include <QFile>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <memory>
#include <optional>

// Named, so that its helpers meet no others of the same name in a batch of sources.
namespace vcardtext {
namespace {

#if defined(TARVONEL_SMALL_FILE_PIECES)
// The fuzz build: pieces of a few dozen bytes, so that lines and folds are cut across
// them as a large book's are.
constexpr qint64 kPieceBytes = 61;
constexpr qsizetype kSampleBytes = 509;
constexpr qsizetype kJudgedUnits = 127;
#else
constexpr qint64 kPieceBytes = qint64(1) << 20;
// The book's set is judged on its start: the detector settles long before.
constexpr qsizetype kSampleBytes = qsizetype(4) << 20;
constexpr qsizetype kJudgedUnits = qsizetype(64) << 10;
#endif
// Whether the book is text is judged on its first units, which the start holds in any
// encoding: a unit takes at most three bytes in UTF-8 and two in UTF-16.
static_assert(kJudgedUnits * 4 <= kSampleBytes);

// Where a property line's parameters end: its first ":" outside a quoted parameter
// value; -1 when it has none (no property).
qsizetype colonOf(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == '"')
            quoted = !quoted;
        else if (line.at(i) == ':' && !quoted)
            return i;
    }
    return -1;
}

bool isQuotedPrintable(QByteArrayView parameters)
{
    return parameters.toByteArray().toUpper().contains("QUOTED-PRINTABLE");
}

// The CHARSET a property names, null when none.
QByteArrayView charsetParameter(QByteArrayView parameters)
{
    for (qsizetype at = 0; at < parameters.size();) {
        qsizetype end = parameters.indexOf(';', at);
        if (end < 0)
            end = parameters.size();
        const QByteArrayView parameter = parameters.sliced(at, end - at);
        if (parameter.size() > 8 && parameter.first(8).compare("CHARSET=", Qt::CaseInsensitive) == 0)
            return parameter.sliced(8);
        at = end + 1;
    }
    return {};
}

bool hasHighByte(QByteArrayView bytes)
{
    for (const char c : bytes) {
        if (c & 0x80)
            return true;
    }
    return false;
}

// Cuts bytes into the book's lines (LF, CR LF and CR each end one), folds joined: a
// line that starts with a space or a tab goes on with the line before it, after any
// blank lines between them, which then follow the joined line.
class Unfolder
{
public:
    // An empty line is a blank line. Answers false to stop.
    using LineConsumer = std::function<bool(QByteArrayView line)>;

    explicit Unfolder(LineConsumer onLine)
        : m_onLine(std::move(onLine))
    {
    }

    bool feed(QByteArrayView bytes)
    {
        return m_lines.feed(bytes, [this](QByteArrayView line) { return physicalLine(line); });
    }

    bool finish()
    {
        if (m_lines.hasRest() && !physicalLine(m_lines.takeRest()))
            return false;
        return !m_holding || flush();
    }

private:
    bool physicalLine(QByteArrayView line)
    {
        if (line.isEmpty()) {
            if (m_holding) {
                m_blankAfter = true;
                return true;
            }
            return m_onLine({});
        }
        if ((line.front() == ' ' || line.front() == '\t') && m_holding) {
            // A quoted-printable soft break before a fold breaks nothing either.
            if (m_held.endsWith('=') &&
                isQuotedPrintable(QByteArrayView(m_held).first(std::max<qsizetype>(0, colonOf(m_held)))))
                m_held.chop(1);
            m_held.append(line.sliced(1));
            return true;
        }
        if (m_holding && !flush())
            return false;
        m_held = line.toByteArray();
        m_holding = true;
        return true;
    }

    bool flush()
    {
        m_holding = false;
        if (!m_onLine(m_held))
            return false;
        if (std::exchange(m_blankAfter, false))
            return m_onLine({});
        return true;
    }

    LineConsumer m_onLine;
    LineCutter m_lines;
    QByteArray m_held;
    bool m_holding = false;
    bool m_blankAfter = false;
};

// The UTF-8 text of bytes in a set; null when they are not text in it.
QByteArray decodedIn(QByteArrayView bytes, const QByteArray& charset)
{
    if (!hasHighByte(bytes) && !charsetjudgement::hasIso2022Escapes(bytes))
        return bytes.isEmpty() ? QByteArray("") : bytes.toByteArray();
    if (charset == "UTF-8") {
        if (!QUtf8StringView(bytes).isValidUtf8() || !textvalidity::isText(bytes))
            return {};
        return bytes.toByteArray();
    }
    const std::unique_ptr<TextDecoder> decoder = TextDecoder::forCharset(charset);
    QStringView text;
    if (!decoder || !decoder->decode(bytes, true, &text) || !textvalidity::isText(text))
        return {};
    QByteArray utf8 = text.toUtf8();
    return utf8.isNull() ? QByteArray("") : utf8;
}

// The ASCII bytes of a line that is no property and no text: enough for the reader to
// tell it is none.
QByteArray asciiOf(QByteArrayView bytes)
{
    QByteArray ascii;
    for (const char c : bytes) {
        if (!(c & 0x80))
            ascii.append(c);
    }
    return ascii;
}

// Whether units without a byte-order mark make a book in UTF-16: read so, they hold a
// card, which their bytes do not (ASCII with NULs is both).
bool isWideBook(QByteArrayView start, QStringConverter::Encoding encoding)
{
    const QByteArrayView head = start.first(std::min<qsizetype>(start.size(), 4096));
    QStringDecoder decoder(encoding);
    const QString text = decoder.decode(head);
    return text.contains(QStringLiteral("BEGIN:VCARD"), Qt::CaseInsensitive) &&
           !head.toByteArray().toUpper().contains("BEGIN:VCARD");
}

} // namespace
} // namespace vcardtext

using namespace vcardtext;

bool VCardText::run(const std::function<bool(QByteArrayView piece)>& onPiece, QString* error)
{
    m_charset.clear();
    m_refused = 0;
    m_bytes = 0;
    m_notText = false;
    const auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(m_path, reason);
        return false;
    };
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    QByteArray start;
    while (start.size() < kSampleBytes) {
        const QByteArray more = file.read(kPieceBytes);
        if (more.isEmpty())
            break;
        start += more;
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());

    // UTF-16, marked or not, is read whole: its units are the book's text, whatever a
    // CHARSET says.
    std::optional<QStringConverter::Encoding> wideEncoding;
    if (start.startsWith("\xFF\xFE") && !start.startsWith(QByteArrayView("\xFF\xFE\x00\x00", 4)))
        wideEncoding = QStringConverter::Utf16LE;
    else if (start.startsWith("\xFE\xFF"))
        wideEncoding = QStringConverter::Utf16BE;
    else if (const auto encoding = charsetjudgement::wideEncoding(start); encoding && isWideBook(start, *encoding))
        wideEncoding = encoding;
    std::unique_ptr<QStringDecoder> wide;
    if (wideEncoding)
        wide = std::make_unique<QStringDecoder>(*wideEncoding);

    // Control characters other than white space are no text a person wrote: a book that
    // holds them in numbers is no address book, whatever its encoding. Judged on its
    // text, so that the same characters get the same answer in UTF-8 and in UTF-16 (the
    // control bytes of a book in another set are ASCII, its other bytes mere units).
    {
        const QByteArrayView judged = QByteArrayView(start).first(std::min(start.size(), kJudgedUnits * 4));
        const QString text = wideEncoding ? QStringDecoder(*wideEncoding).decode(judged) : QString::fromUtf8(judged);
        if (!textfilecheck::looksLikeDecodedText(QStringView(text).first(std::min(text.size(), kJudgedUnits)))) {
            m_notText = true;
            return fail(QStringLiteral("The file holds control characters: it is no text"));
        }
    }

    qsizetype skipped = 0;
    if (wide) {
        m_charset = "UTF-8";
    } else if (start.startsWith("\xEF\xBB\xBF")) {
        m_charset = "UTF-8";
        skipped = 3;
    } else {
        // Judged on the text of the book: the values of its joined lines that are not
        // plain ASCII and have no set of their own, without the names and markers that
        // every book spells alike.
        QByteArray sample;
        Unfolder sampler([&](QByteArrayView line) {
            const qsizetype colon = colonOf(line);
            const QByteArrayView parameters = line.first(std::max<qsizetype>(colon, 0));
            const QByteArrayView value = line.sliced(colon + 1);
            if (charsetParameter(parameters).isNull() && !isQuotedPrintable(parameters) &&
                (hasHighByte(value) || charsetjudgement::hasIso2022Escapes(value)))
                sample.append(value).append('\n');
            return true;
        });
        sampler.feed(start);
        sampler.finish();
        m_charset = charsetjudgement::judge(sample);
        // Control bytes in the values may look like wide units, but read so the book
        // holds no card (it would be wide above): values that are UTF-8 are read so, as
        // they would be in the same book in UTF-16.
        if ((m_charset.startsWith("UTF-16") || m_charset.startsWith("UTF-32")) && QUtf8StringView(sample).isValidUtf8())
            m_charset = "UTF-8";
        if (m_charset.isEmpty() || m_charset.startsWith("UTF-16") || m_charset.startsWith("UTF-32"))
            return fail(QStringLiteral("Unable to detect the character set"));
    }

    QByteArray out;
    bool stopped = false;
    const auto hand = [&]() {
        if (!out.isEmpty() && !onPiece(out))
            stopped = true;
        out.clear();
        return !stopped;
    };
    Unfolder unfolder([&](QByteArrayView line) {
        const qsizetype colon = colonOf(line);
        if (colon < 0) {
            const QByteArray text = wide ? line.toByteArray() : decodedIn(line, m_charset);
            out.append(text.isNull() ? asciiOf(line) : text).append('\n');
        } else {
            const QByteArrayView parameters = line.first(colon);
            const QByteArrayView value = line.sliced(colon + 1);
            QByteArray charset = m_charset;
            // A quoted-printable value is decoded by its reader, in its own CHARSET.
            if (!wide && !isQuotedPrintable(parameters)) {
                if (const QByteArray own = charsetjudgement::standardCharset(charsetParameter(parameters));
                    !own.isEmpty())
                    charset = own;
            }
            const QByteArray head = wide ? parameters.toByteArray() : decodedIn(parameters, m_charset);
            const QByteArray text = wide ? value.toByteArray() : decodedIn(value, charset);
            if (head.isNull() || text.isNull() || (wide && !textvalidity::isText(value))) {
                ++m_refused;
                return true;
            }
            out.append(head).append(':').append(text).append('\n');
        }
        return out.size() < kPieceBytes || hand();
    });

    const auto feed = [&](QByteArrayView bytes) {
        if (!wide) {
            m_bytes += bytes.size();
            return unfolder.feed(bytes);
        }
        const QByteArray utf8 = QString(wide->decode(bytes)).toUtf8();
        m_bytes += utf8.size();
        return unfolder.feed(utf8);
    };
    if (!feed(QByteArrayView(start).sliced(skipped)))
        return true;
    while (!stopped) {
        const QByteArray more = file.read(kPieceBytes);
        if (more.isEmpty())
            break;
        if (!feed(more))
            return true;
    }
    if (file.error() != QFileDevice::NoError)
        return fail(file.errorString());
    if (stopped || !unfolder.finish())
        return true;
    hand();
    return true;
}
