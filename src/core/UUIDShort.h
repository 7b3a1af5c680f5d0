#pragma once

#include <QByteArray>
#include <QString>
#include <QUuid>

// Short identifiers of local objects.
namespace UUIDShort {

// The 22-character URL-safe Base64 text of the UUID's 16 bytes (standard byte order).
// Without an argument, of a fresh random UUID.
QString UUIDShortString(const QUuid& uuid = QUuid::createUuid());

// Whether every character of the text is of the short identifiers' alphabet: ASCII
// letters, digits, "-" and "_" (true for an empty text).
bool isInAlphabet(const QString& text);

// "0000000000000000000000": the identifier of the account's default blacklist.
QString defaultUUIDShortString();

// The 26-letter form (no digits) of the UUID, for element names in HTML documents.
QString UUIDWithoutNumber(const QUuid& uuid = QUuid::createUuid());

// The bytes in base 32 over "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdef", most significant bit
// first, the last group filled with zero bits, no padding characters.
QString base32StringFromData(const QByteArray& data);

} // namespace UUIDShort
