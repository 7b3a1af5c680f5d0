#pragma once

#include <QByteArrayView>
#include <QStringView>

#include <optional>

// Decoded text that no person wrote: a C1 control character (U+0080 to U+009F), the mark
// of single-byte text read in the wrong set, or the replacement character U+FFFD, the
// mark of bytes an earlier reading could not decode. A reader refuses the line or value
// that holds one rather than store it as read. Shared by every reader of files.
namespace textvalidity {

// The first such character of `text`, none when it holds none.
std::optional<char16_t> firstNotText(QStringView text);
// The same for UTF-8 bytes (valid or not: only whole sequences of those characters count).
std::optional<char16_t> firstNotText(QByteArrayView utf8);

inline bool isText(QStringView text)
{
    return !firstNotText(text);
}

inline bool isText(QByteArrayView utf8)
{
    return !firstNotText(utf8);
}

} // namespace textvalidity
