/*
 * Converts the check lists between their tables in memory and the bytes of their files. On the way
 * out domainsJson writes its text by hand into one buffer sized beforehand, and wrap compresses
 * then enciphers a text; on the way in unwrap undoes the two steps in reverse, and one reader per
 * kind of list builds the table. The helpers put, putUtf8 and putString take the place to write at
 * and return the place after it without checking for room, so the size domainsJson reserves must
 * cover the worst case.
 */
#include "CheckListFile.h"

#include "core/DataAES256.h"
#include "core/Gzip.h"
#include "core/JsonText.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace checklistfile {
namespace {

// A UTF-16 unit never takes more than six bytes of JSON ("\u001f"), so a buffer of six
// bytes a unit never overflows; pages the text does not reach are never touched.
constexpr qsizetype MostBytesPerUnit = 6;

char* put(char* out, const char* text)
{
    // The closing zero is not copied, so consecutive pieces join directly.
    const std::size_t length = std::strlen(text);
    std::memcpy(out, text, length);
    return out + length;
}

char* putUtf8(char* out, char32_t code)
{
    // Expects a code of 0x80 or more, as there is no one-byte form here; putString writes ASCII
    // itself. For U+00E9, 0xE9 >> 6 is 3, giving C3, and the low six bits, 0x29, give A9.
    if (code < 0x800) {
        *out++ = char(0xC0 | (code >> 6));
    } else if (code < 0x10000) {
        *out++ = char(0xE0 | (code >> 12));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
    } else {
        *out++ = char(0xF0 | (code >> 18));
        *out++ = char(0x80 | ((code >> 12) & 0x3F));
        *out++ = char(0x80 | ((code >> 6) & 0x3F));
    }
    *out++ = char(0x80 | (code & 0x3F));
    return out;
}

// A JSON string, quotes included. A lone surrogate becomes U+FFFD.
char* putString(char* out, QStringView text)
{
    static constexpr char Hex[] = "0123456789abcdef";
    *out++ = '"';
    const char16_t* unit = text.utf16();
    const char16_t* const end = unit + text.size();
    while (unit < end) {
        const char16_t c = *unit++;
        if (c >= 0x20 && c < 0x80) {
            if (c == u'"' || c == u'\\')
                *out++ = '\\';
            *out++ = char(c);
        } else if (c < 0x20) {
            *out++ = '\\';
            switch (c) {
            case u'\b':
                *out++ = 'b';
                break;
            case u'\f':
                *out++ = 'f';
                break;
            case u'\n':
                *out++ = 'n';
                break;
            case u'\r':
                *out++ = 'r';
                break;
            case u'\t':
                *out++ = 't';
                break;
            default:
                // Control characters without a short form: being below 0x20, they need only two
                // hex digits after the fixed zeros.
                out = put(out, "u00");
                *out++ = Hex[c >> 4];
                *out++ = Hex[c & 0xF];
            }
        } else if (QChar::isHighSurrogate(c) && unit < end && QChar::isLowSurrogate(*unit)) {
            // Both halves are consumed here: two units become four bytes, within the twelve
            // reserved for them.
            out = putUtf8(out, QChar::surrogateToUcs4(c, *unit++));
        } else {
            // A lone half encoded as it is would make the text invalid UTF-8.
            out = putUtf8(out, QChar::isSurrogate(c) ? char32_t(0xFFFD) : char32_t(c));
        }
    }
    *out++ = '"';
    return out;
}

} // namespace

std::optional<QByteArray> wrap(const QByteArray& json)
{
    const QByteArray compressed = Gzip::compress(json);
    // A gzip stream has a header even for empty input, so an empty result means that compressing
    // failed.
    if (compressed.isEmpty())
        return std::nullopt;
    return DataAES256::cryptData(compressed);
}

std::optional<QByteArray> unwrap(const QByteArray& bytes, UnwrapFailure* failure)
{
    const std::optional<QByteArray> deciphered = DataAES256::decryptData(bytes);
    if (!deciphered) {
        // `failure` is written only when a step fails; after a success it keeps the caller's
        // value.
        if (failure)
            *failure = UnwrapFailure::Decipher;
        return std::nullopt;
    }
    std::optional<QByteArray> json = Gzip::decompress(*deciphered);
    if (!json && failure)
        *failure = UnwrapFailure::Decompress;
    return json;
}

QByteArray domainsJson(const CheckListDomains& domains)
{
    using Entry = std::pair<const QString*, const CheckListDomain*>;
    // Pointers into `domains`, so that sorting moves no strings; the table must not change until
    // the text is written.
    std::vector<Entry> entries;
    entries.reserve(std::size_t(domains.size()));
    // Quotes, separators and indents of one entry, with room to spare.
    constexpr qsizetype EntryFrame = 96;
    // The outer braces and line ends take 4 bytes, and the fixed text of an entry at most 80 of
    // its 96. A single "a.fr" without a correction reserves 8 + 96 + 6 * (4 + 6) = 164 bytes. Any
    // text added to the entries below must still fit.
    qsizetype room = 8;
    for (auto it = domains.cbegin(); it != domains.cend(); ++it) {
        entries.emplace_back(&it.key(), &it.value());
        room += EntryFrame + MostBytesPerUnit * (it.key().size() + std::max<qsizetype>(it.value().correction.size(),
                                                                                       NoCorrection.size()));
    }
    // A hash has no dependable order; sorting gives the same text for the same table.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return *a.first < *b.first; });

    QByteArray json(room, Qt::Uninitialized);
    char* out = json.data();
    *out++ = '{';
    bool first = true;
    for (const auto& [name, domain] : entries) {
        out = put(out, first ? "\n  " : ",\n  ");
        first = false;
        out = putString(out, *name);
        out = put(out, " : {\n    \"Correction\" : ");
        out = putString(out, domain->correction.isEmpty() ? NoCorrection : domain->correction);
        out = put(out, domain->isValid ? ",\n    \"IsValid\" : true" : ",\n    \"IsValid\" : false");
        // Written only when true: the reader takes a missing "Judged" as false.
        out = put(out, domain->judged ? ",\n    \"Judged\" : true\n  }" : "\n  }");
    }
    out = put(out, "\n}\n");
    // Drops the uninitialized rest of the buffer, which would otherwise end up in the file.
    json.truncate(out - json.constData());
    return json;
}

std::optional<CheckListDomains> domainsFromJson(const QByteArray& json)
{
    const QJsonDocument document = JsonText::read(json);
    if (!document.isObject())
        return std::nullopt;
    const QJsonObject object = document.object();
    CheckListDomains domains;
    domains.reserve(object.size());
    for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
        if (!it->isObject())
            continue;
        const QJsonObject entry = it->toObject();
        const QJsonValue valid = entry.value(QLatin1StringView("IsValid"));
        QString correction = entry.value(QLatin1StringView("Correction")).toString();
        if (correction == NoCorrection)
            correction.clear();
        // A number is accepted for "IsValid" as well: toBool gives false for anything but a JSON
        // boolean, so a 1 would otherwise read as invalid.
        domains.insert(it.key(), {valid.isDouble() ? valid.toDouble() != 0 : valid.toBool(), std::move(correction),
                                  entry.value(QLatin1StringView("Judged")).toBool()});
    }
    return domains;
}

std::optional<QSet<QString>> tldsFromJson(const QByteArray& json)
{
    const QJsonDocument document = JsonText::read(json);
    if (!document.isArray())
        return std::nullopt;
    QSet<QString> tlds;
    // Items that are not texts are skipped and duplicates merge. An empty array gives an empty
    // set, distinct from the none returned above.
    for (const QJsonValue& value : document.array()) {
        if (value.isString())
            tlds.insert(value.toString());
    }
    return tlds;
}

QHash<QString, QString> firstNamesFromText(const QString& text, QStringList* rejected)
{
    QString flat = text;
    flat.remove(u'{').remove(u'}').remove(u'"');
    QHash<QString, QString> names;
    // The items are views into `flat`, which must stay unchanged during the loop. An empty text
    // still gives one empty item, which lands in `rejected`.
    for (const QStringView item : QStringView(flat).split(u',')) {
        const qsizetype colon = item.indexOf(u':');
        if (colon < 0) {
            if (rejected)
                rejected->append(item.toString());
            continue;
        }
        QStringView code = item.sliced(colon + 1);
        // Cuts at a second colon, if there is one: "anne:2:x" gives the code "2".
        code = code.left(code.indexOf(u':') < 0 ? code.size() : code.indexOf(u':'));
        // A repeated name keeps its last code.
        names.insert(item.first(colon).toString(), code.toString());
    }
    return names;
}

} // namespace checklistfile
