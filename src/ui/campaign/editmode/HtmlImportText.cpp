#include "HtmlImportText.h"

#include "core/CharsetDetector.h"
#include "core/FailureReason.h"
#include "core/Log.h"
#include "core/TextDecoder.h"

#include <QRegularExpression>

namespace {

std::optional<QString> decodeWith(const QByteArray& charset, const QByteArray& bytes)
{
    std::unique_ptr<TextDecoder> decoder = TextDecoder::forCharset(charset);
    if (!decoder)
        return std::nullopt;
    QStringView text;
    if (!decoder->decode(bytes, true, &text))
        return std::nullopt;
    return text.toString();
}

QByteArray byteOrderMarkCharset(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QByteArrayLiteral("UTF-8");
    if (bytes.startsWith("\xFF\xFE"))
        return QByteArrayLiteral("UTF-16LE");
    if (bytes.startsWith("\xFE\xFF"))
        return QByteArrayLiteral("UTF-16BE");
    return QByteArray();
}

// A declared name as browsers read it: Latin-1 and ASCII labels stand for
// windows-1252, and a page cannot declare UTF-16 in its own ASCII bytes.
QByteArray browserCharset(const QByteArray& declared)
{
    const QByteArray name = declared.trimmed().toLower();
    if (name.isEmpty())
        return QByteArray();
    if (name == "iso-8859-1" || name == "latin1" || name == "l1" || name == "iso8859-1" || name == "us-ascii" ||
        name == "ascii" || name == "iso_8859-1" || name == "cp1252" || name == "x-cp1252")
        return QByteArrayLiteral("windows-1252");
    if (name == "utf8" || name == "unicode-1-1-utf-8")
        return QByteArrayLiteral("UTF-8");
    return name;
}

QByteArray unquoted(QByteArray value)
{
    value = value.trimmed();
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value.trimmed();
}

} // namespace

namespace HtmlImportText {

QByteArray charsetOfContentType(const QByteArray& contentType)
{
    static const QRegularExpression parameter(QStringLiteral("(?:^|;)\\s*charset\\s*=\\s*(\"[^\"]*\"|[^;\\s]*)"),
                                              QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = parameter.match(QString::fromLatin1(contentType));
    return match.hasMatch() ? unquoted(match.captured(1).toLatin1()) : QByteArray();
}

QByteArray charsetOfMeta(const QByteArray& bytes)
{
    // Browsers look for the declaration in the first 1024 bytes; pages often put it a
    // little further, after long titles and comments.
    const QString head = QString::fromLatin1(bytes.left(4096));
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression charset(QStringLiteral("\\bcharset\\s*=\\s*[\"']?\\s*([A-Za-z0-9_:.()+-]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    for (auto it = meta.globalMatch(head); it.hasNext();) {
        const QRegularExpressionMatch found = charset.match(it.next().captured());
        if (found.hasMatch())
            return found.captured(1).toLatin1();
    }
    return QByteArray();
}

QByteArray charsetOfXmlDeclaration(const QByteArray& bytes)
{
    static const QRegularExpression declaration(
        QStringLiteral("^\\s*<\\?xml\\s[^>]*?\\bencoding\\s*=\\s*[\"']\\s*([A-Za-z0-9_:.()+-]+)\\s*[\"']"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch found = declaration.match(QString::fromLatin1(bytes.left(512)));
    return found.hasMatch() ? found.captured(1).toLatin1() : QByteArray();
}

std::optional<QString> decode(const QByteArray& bytes, const QByteArray& headerCharset, Error* error)
{
    QList<QByteArray> declared;
    const QByteArray bom = byteOrderMarkCharset(bytes);
    if (!bom.isEmpty())
        declared.append(bom);
    if (const QByteArray header = browserCharset(headerCharset); !header.isEmpty())
        declared.append(header);
    if (QByteArray meta = browserCharset(charsetOfMeta(bytes)); !meta.isEmpty()) {
        if (meta.startsWith("utf-16"))
            meta = QByteArrayLiteral("UTF-8");
        declared.append(meta);
    }
    // Pages written as XHTML by mail programs and editors often declare it only there.
    if (QByteArray xml = browserCharset(charsetOfXmlDeclaration(bytes)); !xml.isEmpty() && !xml.startsWith("utf-16"))
        declared.append(xml);
    for (const QByteArray& charset : std::as_const(declared)) {
        std::optional<QString> text = decodeWith(charset, bytes);
        if (text && !text->trimmed().isEmpty())
            return text;
        QV_LOG_WARN("HTML import : the page declares %1, which does not read it; its character set is guessed",
                    QString::fromLatin1(charset));
    }

    CharsetDetector detector;
    detector.feed(bytes);
    const QByteArray detected = detector.finish();
    QList<QByteArray> charsets;
    if (!detected.isEmpty() && detected != "ASCII")
        charsets.append(detected);
    charsets.append({QByteArrayLiteral("UTF-8"), QByteArrayLiteral("ISO-8859-1")});
    for (const QByteArray& charset : std::as_const(charsets)) {
        std::optional<QString> text = decodeWith(charset, bytes);
        if (!text)
            continue;
        if (text->trimmed().isEmpty())
            break;
        if (charset != charsets.first())
            QV_LOG_DEBUG("HTML import : read as %1 (detected: %2)", QString::fromLatin1(charset),
                         QString::fromLatin1(detected));
        return text;
    }
    if (error)
        *error = FailureReason::error(ErrorDomain, Undecodable, QStringLiteral("FailureReason_NoReadableText"));
    return std::nullopt;
}

std::optional<QString> decode(const QByteArray& bytes, Error* error)
{
    return decode(bytes, QByteArray(), error);
}

} // namespace HtmlImportText
