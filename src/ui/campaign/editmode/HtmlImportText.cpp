#include "HtmlImportText.h"

#include "core/CharsetDetector.h"
#include "core/Log.h"
#include "core/TextDecoder.h"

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

} // namespace

namespace HtmlImportText {

std::optional<QString> decode(const QByteArray& bytes, Error* error)
{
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
        *error = Error::withDescription(ErrorDomain, Undecodable, QStringLiteral("The page holds no readable text"));
    return std::nullopt;
}

} // namespace HtmlImportText
