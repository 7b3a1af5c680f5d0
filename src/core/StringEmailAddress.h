#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class EmailAddress;
class QRegularExpression;

// Address checks on plain text, with the application's one e-mail pattern.
namespace StringEmailAddress {

// The address parsed from the text (EmailAddress(text)).
EmailAddress emailAddress(const QString& text);
// The shared compiled address pattern (lower-case addresses only).
const QRegularExpression& emailRegex();
// Whether the text, lower-cased and trimmed of spaces and tabs, split at its "@", with a
// non-empty domain, matches the pattern as a whole and follows the rules mail servers
// apply: at most 64 bytes before the "@", 255 after it and 254 in all, labels of at most
// 63, a label in ASCII-compatible form ("xn--") only when it is a valid one, and a
// top-level label of letters or in that form. Line breaks are not trimmed; a domain
// written in Unicode never matches. The one address rule of the application: the
// imports, the analyses and the grids all ask it.
bool isValidEmailAddress(const QString& text);
// The two parts of an address checked on its UTF-8 bytes: views into the checked text,
// or into `buffer` where lower-casing or decoding changed them.
struct Utf8AddressParts
{
    QByteArrayView localPart;
    QByteArrayView domain;
    QByteArray buffer;
};
// isValidEmailAddress on UTF-8 bytes, with no copy of plain ASCII addresses; a valid
// address gives its parts trimmed and lower-cased as EmailAddress stores them.
bool splitValidEmailAddress(QByteArrayView text, Utf8AddressParts& parts);
// Whether the text, unchanged, is a local part alone.
bool isValidEmailAddressLocalPart(const QString& text);

} // namespace StringEmailAddress
