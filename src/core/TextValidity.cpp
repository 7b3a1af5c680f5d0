#include "TextValidity.h"

namespace textvalidity {

std::optional<char16_t> firstNotText(QStringView text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x80 && u <= 0x9F) || u == 0xFFFD)
            return u;
    }
    return std::nullopt;
}

std::optional<char16_t> firstNotText(QByteArrayView utf8)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(utf8.data());
    const qsizetype size = utf8.size();
    for (qsizetype i = 0; i + 1 < size; ++i) {
        // C1 controls are C2 80 to C2 9F; U+FFFD is EF BF BD.
        if (bytes[i] == 0xC2 && bytes[i + 1] >= 0x80 && bytes[i + 1] <= 0x9F)
            return char16_t(bytes[i + 1]);
        if (bytes[i] == 0xEF && i + 2 < size && bytes[i + 1] == 0xBF && bytes[i + 2] == 0xBD)
            return char16_t(0xFFFD);
    }
    return std::nullopt;
}

} // namespace textvalidity
