#pragma once

#include <QString>

#include <optional>

// Percent escapes in URL texts.
namespace StringEncoding {

// Escapes, as "%" and two upper-case hexadecimal digits per UTF-8 byte, every
// character other than the unreserved ones (letters, digits, "-", ".", "_", "~") and
// the URL syntax characters ":/?#[]@!$&'()*+,;=". "%" is escaped too, so that
// decoding gives the text back.
QString stringByEncodingForURL(const QString& text);

// Replaces every "%" followed by two hexadecimal digits by that byte and reads the
// bytes as UTF-8; nothing when they are not valid UTF-8. "+" stays "+".
std::optional<QString> stringByDecodingForURL(const QString& text);

} // namespace StringEncoding
