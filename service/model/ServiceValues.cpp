/*
 * Makes random identifiers, tokens and keys and the current time as text, and checks the form of
 * identifiers and domain names. Tokens and licence keys share one source of random bytes and
 * differ in length and encoding. No function keeps state, so calls need no order.
 */
#include "Records.h"

#include <QDateTime>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <openssl/rand.h>

namespace ServiceValues {
namespace {

QByteArray randomBytes(int count)
{
    QByteArray bytes(count, Qt::Uninitialized);
    // The array is uninitialised until RAND_bytes returns 1, so a failure ends the process instead
    // of passing on bytes that may be predictable.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), count) != 1)
        qFatal("no random bytes");
    return bytes;
}

} // namespace

QString newId()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString newToken()
{
    // 32 bytes become 43 characters once the padding is dropped, all of them usable in a URL.
    return QString::fromLatin1(
        randomBytes(32).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString newLicenseKey()
{
    return QString::fromLatin1(randomBytes(16).toHex());
}

QString accountSignature()
{
    return QString::fromLatin1(QByteArrayLiteral("<p>Sent with Tarvonel</p>").toBase64());
}

QString now()
{
    // Fixed width in UTC, so comparing two of these texts compares their times.
    return QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

bool isIdentifier(const QString& text)
{
    if (text.isEmpty() || text.size() > 64)
        return false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool alphabet =
            (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-' || u == u'_';
        if (!alphabet)
            return false;
    }
    return true;
}

bool isDomainName(const QString& text)
{
    // At most 253 characters in two labels or more; each label 1 to 63 letters, digits
    // or hyphens, neither starting nor ending with a hyphen. An internationalised name
    // is judged in its "xn--" form, as it may arrive either way.
    if (text.isEmpty())
        return false;
    // toAce returns an empty text for a name it cannot convert; the limits below count the
    // converted form.
    const QString ascii = QString::fromLatin1(QUrl::toAce(text));
    if (ascii.isEmpty() || ascii.size() > 253)
        return false;
    const QStringList labels = ascii.split(u'.');
    // "localhost" gives one label and is refused.
    if (labels.size() < 2)
        return false;
    for (const QString& label : labels) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(u'-') || label.endsWith(u'-'))
            return false;
        for (const QChar c : label) {
            const char16_t u = c.unicode();
            if (!((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'))
                return false;
        }
    }
    return true;
}

} // namespace ServiceValues
