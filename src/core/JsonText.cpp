#include "JsonText.h"

namespace JsonText {

namespace {

constexpr QByteArrayView kNoBreakSpace("\xEF\xBB\xBF");

// The same text with every U+FEFF inside a string written as an escape, which Qt's
// reader turns into the character itself. Outside strings the character is no JSON and
// stays as it is, to be refused (or skipped as a mark before the text) as before. The
// quote and the backslash are single bytes in UTF-8, never part of another character.
QByteArray withEscapedNoBreakSpaces(const QByteArray& utf8)
{
    QByteArray escaped;
    escaped.reserve(utf8.size() + 16);
    bool inString = false;
    bool afterBackslash = false;
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8.at(i);
        if (inString && !afterBackslash && QByteArrayView(utf8).sliced(i).startsWith(kNoBreakSpace)) {
            escaped.append("\\ufeff");
            i += kNoBreakSpace.size() - 1;
            continue;
        }
        if (afterBackslash)
            afterBackslash = false;
        else if (inString && c == '\\')
            afterBackslash = true;
        else if (c == '"')
            inString = !inString;
        escaped.append(c);
    }
    return escaped;
}

} // namespace

QJsonDocument read(const QByteArray& utf8, QJsonParseError* error)
{
    if (!utf8.contains(kNoBreakSpace))
        return QJsonDocument::fromJson(utf8, error);
    return QJsonDocument::fromJson(withEscapedNoBreakSpaces(utf8), error);
}

} // namespace JsonText
