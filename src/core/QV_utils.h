#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariant>

// Address parts, digests and small conversions.
class QV_utils
{
public:
    // "yyyyMMdd'T'HHmmss'Z'" in UTC; a null text for no date.
    static QString dateToZulu(const QDateTime& date);
    // Exactly one "@" with text on both sides.
    static bool isEmailFormat(const QString& text);
    // Before the first "@" (the whole text without one).
    static QString getLocalPart(const QString& text);
    // Between the first "@" and the next one or the end; empty without "@".
    static QString getDomainPart(const QString& text);
    // SHA-1 (40 lowercase hexadecimal digits) of the text made 7-bit ASCII: accents are
    // dropped from letters and other characters become "?".
    static QString get_sha1_str(const QString& text);
    // get_sha1_str of the file read as UTF-8 (an empty text when it cannot be read).
    static QString get_sha1_file(const QString& path);
    // The UTF-8 bytes; null for a null text.
    static QByteArray str_to_utf8(const QString& text);
    // The value, or an empty text for no value.
    static QVariant nz(const QVariant& value);
};
