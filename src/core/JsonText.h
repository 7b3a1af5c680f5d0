#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>

// JSON texts read so that every string keeps each of its characters.
namespace JsonText {

// QJsonDocument::fromJson, except that a string beginning with U+FEFF keeps it: Qt's
// reader keeps such a string as UTF-8 and takes that character for a byte order mark
// when it gives the string out (a key still matches with it, its text comes without
// it), so a page's text beginning with one reads one character short. An error's
// offset counts each such character inside a string as its six-byte escape.
QJsonDocument read(const QByteArray& utf8, QJsonParseError* error = nullptr);

} // namespace JsonText
