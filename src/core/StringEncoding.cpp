#include "StringEncoding.h"

#include <QByteArray>
#include <QStringDecoder>

namespace StringEncoding {

QString stringByEncodingForURL(const QString& text)
{
    static const QByteArray urlSyntax = QByteArrayLiteral(":/?#[]@!$&'()*+,;=");
    return QString::fromLatin1(text.toUtf8().toPercentEncoding(urlSyntax));
}

std::optional<QString> stringByDecodingForURL(const QString& text)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = decoder.decode(bytes);
    if (decoder.hasError())
        return std::nullopt;
    return decoded;
}

} // namespace StringEncoding
