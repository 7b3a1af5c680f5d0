#include "Functions.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

// Written for ICU originally; the same text compiles to the same matches in PCRE2
// (a "-" after a range inside a class is a literal in both).
const QString& addressPattern()
{
    static const QString pattern = QStringLiteral(
        R"re(((http:\/\/|ftp:\/\/|https:\/\/|mailto:([a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*\@)|www\.)(www\.)?(((([a-zA-Z0-9-]){1,}\.){1,4})([a-zA-Z])+|(([0-9]{1,3}\.)([0-9]{1,3}\.)([0-9]{1,3}\.)([0-9]{1,3}))|(([a-zA-Z0-9-]){1,}))(\:([0-9]{1,5})|)(\/([a-zA-Z-_\/\.0-9#:?=&;,%+$!*'()]*)?)?))re");
    return pattern;
}

const QRegularExpression& addressExpression()
{
    static const QRegularExpression expression(QRegularExpression::anchoredPattern(addressPattern()));
    return expression;
}

// Query values keep every ASCII character except these, and blanks; control
// characters are escaped too, since a raw one would break the address.
bool isEscapedInValue(char16_t c)
{
    static const QStringView reserved = u"!#$&'()*+,/:;=?@[]%";
    return c < 0x20 || c >= 0x7F || reserved.contains(QChar(c));
}

QString escapedValue(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const char16_t c = value.at(i).unicode();
        if (!isEscapedInValue(c)) {
            out.append(QChar(c));
            continue;
        }
        // A whole code point at a time, so that surrogate pairs give one UTF-8 sequence.
        qsizetype length = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < value.size() && value.at(i + 1).isLowSurrogate())
            length = 2;
        const QByteArray utf8 = QStringView(value).mid(i, length).toUtf8();
        for (const char byte : utf8)
            out.append(u'%' + QString::number(uchar(byte), 16).toUpper().rightJustified(2, u'0'));
        i += length - 1;
    }
    return out;
}

// Keys lose only what an address cannot hold: reserved characters stay.
QString escapedKey(const QString& key)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(key, QByteArrayLiteral(":/?#[]@!$&'()*+,;=")));
}

} // namespace

QString Functions::urlPattern()
{
    return addressPattern();
}

bool Functions::validateURL(const QString& text)
{
    return addressExpression().match(text).hasMatch();
}

bool Functions::validateURL_1(const QString& text)
{
    return validateURL(text);
}

bool Functions::validateURLWithArray(const QVariantList& array)
{
    QString joined;
    for (const QVariant& element : array)
        joined += element.typeId() == QMetaType::QString ? element.toString() : QStringLiteral("abc");
    return validateURL(joined);
}

QString Functions::addQueryStringToUrlString(const QString& url, const QVariantMap& dictionary)
{
    QString result = url;
    for (auto it = dictionary.cbegin(); it != dictionary.cend(); ++it) {
        result += result.contains(u'?') ? u'&' : u'?';
        result += escapedKey(it.key()) + u'=' + escapedValue(it.value().toString());
    }
    return result;
}
