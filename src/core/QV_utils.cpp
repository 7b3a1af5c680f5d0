/*
 * Stateless helpers that split addresses at "@", format dates in UTC, compute SHA-1 digests and
 * convert texts. The file digest goes through the text digest, so both reduce their input to ASCII
 * in the same way.
 */
#include "QV_utils.h"

#include "DateFormatter.h"
#include "TimeZones.h"

#include <QCryptographicHash>
#include <QFile>

QString QV_utils::dateToZulu(const QDateTime& date)
{
    if (!date.isValid())
        return QString();
    return DateFormatter(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"), TimeZones::utc()).stringFromDate(date);
}

bool QV_utils::isEmailFormat(const QString& text)
{
    if (text.isNull())
        return false;
    const QStringList parts = text.split(u'@');
    // "a@b" splits into two parts and passes; "a@b@c" gives three and "@b" an empty first part, so
    // both fail.
    return parts.size() == 2 && !parts[0].isEmpty() && !parts[1].isEmpty();
}

QString QV_utils::getLocalPart(const QString& text)
{
    if (text.isNull())
        return QStringLiteral("");
    const qsizetype at = text.indexOf(u'@');
    return at < 0 ? text : text.left(at);
}

QString QV_utils::getDomainPart(const QString& text)
{
    const qsizetype at = text.indexOf(u'@');
    if (at < 0)
        return QStringLiteral("");
    const qsizetype next = text.indexOf(u'@', at + 1);
    // For "a@b@c", at is 1 and next is 3, so one character is taken from position 2: "b".
    return next < 0 ? text.mid(at + 1) : text.mid(at + 1, next - at - 1);
}

QString QV_utils::get_sha1_str(const QString& text)
{
    // Decomposition splits "é" into "e" and a combining accent, so the loop keeps the letter and
    // drops the mark. "ß" has no decomposition and becomes "?".
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QByteArray ascii;
    ascii.reserve(decomposed.size());
    for (qsizetype i = 0; i < decomposed.size(); ++i) {
        const QChar c = decomposed[i];
        if (c.unicode() < 0x80) {
            ascii.append(char(c.unicode()));
        } else if (c.category() == QChar::Mark_NonSpacing) {
            continue; // the accent of a decomposed letter
        } else {
            ascii.append('?');
            // A character outside the basic plane takes two UTF-16 units; skipping the second
            // gives one "?" for it instead of two.
            if (c.isHighSurrogate() && i + 1 < decomposed.size() && decomposed[i + 1].isLowSurrogate())
                ++i;
        }
    }
    return QString::fromLatin1(QCryptographicHash::hash(ascii, QCryptographicHash::Sha1).toHex());
}

QString QV_utils::get_sha1_file(const QString& path)
{
    QFile file(path);
    QString content;
    // The digest is that of the decoded text, not of the raw bytes, so it can differ from what a
    // checksum tool gives for a file with accents.
    if (file.open(QIODevice::ReadOnly))
        content = QString::fromUtf8(file.readAll());
    return get_sha1_str(content);
}

QByteArray QV_utils::str_to_utf8(const QString& text)
{
    if (text.isNull())
        return QByteArray();
    return text.toUtf8();
}

QVariant QV_utils::nz(const QVariant& value)
{
    if (!value.isValid() || value.isNull())
        return QStringLiteral("");
    return value;
}
