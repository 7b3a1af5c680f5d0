#include "HtmlImportText.h"

#include "core/CharsetJudgement.h"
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

// A declared name as browsers read it (their label table: Latin-1 and ASCII labels stand
// for windows-1252, gb2312 for GBK, euc-kr for windows-949…); empty when no decoder
// knows it.
QByteArray browserCharset(const QByteArray& declared)
{
    return charsetjudgement::standardCharset(declared);
}

// The text with every declaration of its character set naming UTF-8, the set it is
// stored in from here on: the stored page must not send its reader to the set the page
// came in.
QString declaringUtf8(QString text)
{
    static const QRegularExpression meta(QStringLiteral("<meta\\b[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression charset(QStringLiteral("(\\bcharset\\s*=\\s*[\"']?\\s*)[A-Za-z0-9_:.()+-]+"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression xml(
        QStringLiteral("^(\\s*<\\?xml\\s[^>]*?\\bencoding\\s*=\\s*[\"']\\s*)[A-Za-z0-9_:.()+-]+"),
        QRegularExpression::CaseInsensitiveOption);
    text.replace(xml, QStringLiteral("\\1UTF-8"));
    QString restated;
    qsizetype done = 0;
    for (auto it = meta.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch found = it.next();
        QString tag = found.captured();
        tag.replace(charset, QStringLiteral("\\1utf-8"));
        restated += QStringView(text).sliced(done, found.capturedStart() - done);
        restated += tag;
        done = found.capturedEnd();
    }
    if (done == 0)
        return text;
    restated += QStringView(text).sliced(done);
    return restated;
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
    // A byte-order mark (which no declaration overrides), as every reader of files
    // judges it.
    if (bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF"))
        declared.append(charsetjudgement::judge(bytes.left(4)));
    if (const QByteArray header = browserCharset(headerCharset); !header.isEmpty())
        declared.append(header);
    if (QByteArray meta = browserCharset(charsetOfMeta(bytes)); !meta.isEmpty()) {
        if (meta.startsWith("UTF-16"))
            meta = QByteArrayLiteral("UTF-8");
        declared.append(meta);
    }
    // Pages written as XHTML by mail programs and editors often declare it only there.
    if (QByteArray xml = browserCharset(charsetOfXmlDeclaration(bytes)); !xml.isEmpty() && !xml.startsWith("UTF-16"))
        declared.append(xml);
    for (const QByteArray& charset : std::as_const(declared)) {
        std::optional<QString> text = decodeWith(charset, bytes);
        if (text && !text->trimmed().isEmpty())
            return declaringUtf8(*text);
        QV_LOG_WARN("HTML import : the page declares %1, which does not read it; its character set is guessed",
                    QString::fromLatin1(charset));
    }

    // Undeclared: judged as every file is.
    const QByteArray detected = charsetjudgement::judge(bytes);
    QList<QByteArray> charsets;
    if (!detected.isEmpty())
        charsets.append(detected);
    charsets.append({QByteArrayLiteral("UTF-8"), QByteArrayLiteral("WINDOWS-1252")});
    for (const QByteArray& charset : std::as_const(charsets)) {
        std::optional<QString> text = decodeWith(charset, bytes);
        if (!text)
            continue;
        if (text->trimmed().isEmpty())
            break;
        if (charset != charsets.first())
            QV_LOG_DEBUG("HTML import : read as %1 (detected: %2)", QString::fromLatin1(charset),
                         QString::fromLatin1(detected));
        return declaringUtf8(*text);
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
