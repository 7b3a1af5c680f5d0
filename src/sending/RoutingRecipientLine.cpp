/*
 * Builds a recipient's JSON line by appending bytes to the caller's string, without going through
 * a JSON document. The field set is sorted once, its names are escaped once into ready keys, and
 * each line then pairs those keys with the recipient's values by position alone. The caller must
 * therefore give the values in the same order as the keys.
 */
#include "RoutingRecipientLine.h"

#include "core/EmailAddress.h"

#include <algorithm>

namespace RoutingRecipientLine {
namespace {

// Bytes from 0x80 up need no escape, so multi-byte UTF-8 characters pass through unchanged.
bool needsEscape(unsigned char c)
{
    return c < 0x20 || c == '"' || c == '\\';
}

void appendView(std::string& out, QByteArrayView text)
{
    out.append(text.data(), std::size_t(text.size()));
}

// Copies unescaped runs whole and stops only at bytes that need an escape. For a"b it copies a,
// writes \" and sets start to 2, then the final append copies b.
void appendString(std::string& out, QByteArrayView text)
{
    out.push_back('"');
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (!needsEscape(c))
            continue;
        appendView(out, text.sliced(start, i - start));
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\r':
            out.append("\\r");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '\b':
            out.append("\\b");
            break;
        case '\f':
            out.append("\\f");
            break;
        default: {
            static const char hex[] = "0123456789abcdef";
            const char escaped[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 0xF]};
            out.append(escaped, sizeof escaped);
        }
        }
        start = i + 1;
    }
    appendView(out, text.sliced(start));
    out.push_back('"');
}

bool isAscii(QByteArrayView text)
{
    // The cast matters where char is signed: a byte such as 0xC3 would be negative there and pass
    // for ASCII.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// An address part trimmed of blanks and tabs and lower-cased (ASCII only).
QByteArray normalisedAscii(QByteArrayView part)
{
    qsizetype begin = 0;
    qsizetype end = part.size();
    while (begin < end && (part[begin] == ' ' || part[begin] == '\t'))
        ++begin;
    while (end > begin && (part[end - 1] == ' ' || part[end - 1] == '\t'))
        --end;
    QByteArray result = part.sliced(begin, end - begin).toByteArray();
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
    return result;
}

// The address as EmailAddress joins it; the byte path gives the same text for ASCII.
QByteArray emailOf(QByteArrayView localPart, QByteArrayView domain)
{
    // One non-ASCII byte in either part sends both through EmailAddress, because the byte path
    // lower-cases only A to Z.
    if (!isAscii(localPart) || !isAscii(domain))
        return EmailAddress::emailAddressStringFromLocalpart(QString::fromUtf8(localPart), QString::fromUtf8(domain))
            .toUtf8();
    const QByteArray local = normalisedAscii(localPart);
    const QByteArray host = normalisedAscii(domain);
    if (!local.isEmpty() && !host.isEmpty())
        return local + '@' + host;
    // With one part missing the other stands alone, without "@"; with both missing the result is
    // empty and append() leaves the "email" member out.
    return local.isEmpty() ? host : local;
}

} // namespace

QStringList orderedFields(const QSet<QString>& fields)
{
    // The iteration order of a QSet isn't fixed, so only the sort makes keys and values line up
    // from one use to the next.
    QStringList list(fields.cbegin(), fields.cend());
    std::sort(list.begin(), list.end());
    return list;
}

QList<std::string> encodedKeys(const QStringList& orderedFields)
{
    QList<std::string> keys;
    for (const QString& field : orderedFields) {
        std::string key;
        appendString(key, field.toUtf8());
        key.push_back(':');
        keys.append(key);
    }
    return keys;
}

void append(std::string& out, QByteArrayView id, QByteArrayView localPart, QByteArrayView domain,
            const QList<QByteArrayView>& fieldValues, const QList<std::string>& keys)
{
    out.append("{\"id\":");
    appendString(out, id);
    const QByteArray email = emailOf(localPart, domain);
    if (!email.isEmpty()) {
        out.append(",\"email\":");
        appendString(out, email);
    }
    out.append(",\"fields\":{");
    // The keys decide how many members are written. With three keys and two values, value(2)
    // returns an empty view and the third field becomes ""; surplus values are ignored.
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0)
            out.push_back(',');
        out.append(keys.at(i));
        appendString(out, fieldValues.value(i));
    }
    out.append("}}");
}

} // namespace RoutingRecipientLine
