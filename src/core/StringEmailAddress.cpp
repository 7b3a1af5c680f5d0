#include "StringEmailAddress.h"

#include "EmailAddress.h"

#include <QRegularExpression>
#include <QUrl>

#include <algorithm>
#include <cstring>

namespace {

// The signs a local part may hold besides lower-case letters and digits, for the pattern
// and for the check of UTF-8 bytes alike.
constexpr char LocalPartSigns[] = "!#$%&'*+/=?^_`{|}~-";
const QString LocalPartAtom = QStringLiteral("[a-z0-9") + QLatin1String(LocalPartSigns) + u']';
const QString LocalPartPattern = LocalPartAtom + QStringLiteral("+(?:\\.") + LocalPartAtom + QStringLiteral("+)*");
const QString DomainPattern = QStringLiteral("(?:[a-z0-9](?:[a-z0-9-]*[a-z0-9])?\\.)+[a-z0-9](?:[a-z0-9-]*[a-z0-9])?");

bool isBlank(QChar c)
{
    return c == u'\t' || (c.category() == QChar::Separator_Space);
}

QString trimmedOfBlanks(const QString& text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isBlank(text.at(start)))
        ++start;
    while (end > start && isBlank(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

bool matchesWhole(const QRegularExpression& pattern, const QString& text)
{
    QRegularExpressionMatchIterator matches = pattern.globalMatch(text);
    if (!matches.hasNext())
        return false;
    const QRegularExpressionMatch first = matches.next();
    return !matches.hasNext() && first.capturedStart() == 0 && first.capturedLength() == text.size();
}

bool isAsciiBlank(char c)
{
    return c == ' ' || c == '\t';
}

QByteArrayView trimmedOfAsciiBlanks(QByteArrayView text)
{
    while (!text.isEmpty() && isAsciiBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isAsciiBlank(text.back()))
        text.chop(1);
    return text;
}

bool isLowerAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

bool isLocalPartCharacter(char c)
{
    return isLowerAlnum(c) || (c != '\0' && std::strchr(LocalPartSigns, c));
}

// The pattern's local part: atoms of its characters joined by single dots.
bool isLocalPart(QByteArrayView text)
{
    bool atomStarted = false;
    for (const char c : text) {
        if (c == '.') {
            if (!atomStarted)
                return false;
            atomStarted = false;
        } else if (isLocalPartCharacter(c)) {
            atomStarted = true;
        } else {
            return false;
        }
    }
    return atomStarted;
}

// The pattern's domain: two labels or more joined by dots, each of letters, digits and
// inner hyphens.
bool isDomain(QByteArrayView text)
{
    qsizetype labels = 0;
    qsizetype labelStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != '.') {
            if (!isLowerAlnum(text[i]) && text[i] != '-')
                return false;
            continue;
        }
        if (i == labelStart || text[labelStart] == '-' || text[i - 1] == '-')
            return false;
        ++labels;
        labelStart = i + 1;
    }
    return labels >= 2;
}

// The limits of RFC 5321 on what a mail server takes, in bytes of ASCII.
constexpr qsizetype kMostLocalPartBytes = 64;
constexpr qsizetype kMostDomainBytes = 255;
constexpr qsizetype kMostAddressBytes = 254;
// A label of the domain name system.
constexpr qsizetype kMostLabelBytes = 63;

bool isAsciiLetter(char c)
{
    return c >= 'a' && c <= 'z';
}

// Whether a lower-case label in ASCII-compatible form ("xn--" then Punycode) stands for
// a Unicode label, as a resolver reads it: it decodes, and encodes back to itself.
bool isValidALabel(QByteArrayView label)
{
    const QByteArray ascii = label.toByteArray();
    const QString unicode = QUrl::fromAce(ascii, QUrl::IgnoreIDNWhitelist);
    return !unicode.isEmpty() && unicode != QLatin1StringView(ascii) &&
           QUrl::toAce(unicode, QUrl::IgnoreIDNWhitelist) == ascii;
}

bool isALabelForm(QByteArrayView label)
{
    return label.startsWith("xn--");
}

// The rules the pattern does not tell, on the lower-case ASCII parts of an address it
// matched: the lengths a mail server takes, labels of at most 63 bytes, a label in
// ASCII-compatible form only when it is a valid one, and a top-level label of letters
// (or a valid label in that form), never of digits or with a hyphen.
bool followsServerRules(QByteArrayView localPart, QByteArrayView domain)
{
    if (localPart.size() > kMostLocalPartBytes || domain.size() > kMostDomainBytes ||
        localPart.size() + 1 + domain.size() > kMostAddressBytes)
        return false;
    qsizetype start = 0;
    for (;;) {
        qsizetype end = domain.indexOf('.', start);
        const bool last = end < 0;
        if (last)
            end = domain.size();
        const QByteArrayView label = domain.sliced(start, end - start);
        if (label.size() > kMostLabelBytes)
            return false;
        if (isALabelForm(label)) {
            if (!isValidALabel(label))
                return false;
        } else if (last && !std::all_of(label.begin(), label.end(), isAsciiLetter)) {
            return false;
        }
        if (last)
            return true;
        start = end + 1;
    }
}

// Whether the bytes need the check on Unicode text: anything but printable ASCII and
// blanks, or a label that may be an internationalised one.
bool needsUnicodeCheck(QByteArrayView text)
{
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte < 0x20 && c != '\t') || byte >= 0x7f)
            return true;
    }
    for (qsizetype i = 0; i + 4 <= text.size(); ++i) {
        if ((text[i] | 0x20) == 'x' && (text[i + 1] | 0x20) == 'n' && text[i + 2] == '-' && text[i + 3] == '-')
            return true;
    }
    return false;
}

QByteArrayView lowered(QByteArrayView part, QByteArray& buffer)
{
    qsizetype upper = 0;
    while (upper < part.size() && !(part[upper] >= 'A' && part[upper] <= 'Z'))
        ++upper;
    if (upper == part.size())
        return part;
    const qsizetype start = buffer.size();
    buffer.append(part.data(), part.size());
    for (qsizetype i = start + upper; i < buffer.size(); ++i) {
        if (buffer[i] >= 'A' && buffer[i] <= 'Z')
            buffer[i] = char(buffer[i] + ('a' - 'A'));
    }
    return QByteArrayView(buffer).sliced(start, part.size());
}

} // namespace

namespace StringEmailAddress {

bool splitValidEmailAddress(QByteArrayView text, Utf8AddressParts& parts)
{
    // Emptied but keeping its room: a caller checking a million addresses in turn with
    // the same parts allocates once.
    parts.buffer.resize(0);
    if (needsUnicodeCheck(text)) {
        const QString unicode = QString::fromUtf8(text);
        if (!isValidEmailAddress(unicode))
            return false;
        const EmailAddress address(EmailAddress(unicode).emailAddressString());
        const QByteArray local = address.localpart().toUtf8();
        parts.buffer = local + address.domain().toUtf8();
        parts.localPart = QByteArrayView(parts.buffer).first(local.size());
        parts.domain = QByteArrayView(parts.buffer).sliced(local.size());
        return true;
    }
    text = trimmedOfAsciiBlanks(text);
    const qsizetype at = text.indexOf('@');
    if (at < 0 || text.sliced(at + 1).contains('@'))
        return false;
    // Room for both parts, so that the views into the buffer stay put.
    parts.buffer.reserve(text.size());
    const QByteArrayView local = lowered(trimmedOfAsciiBlanks(text.first(at)), parts.buffer);
    const QByteArrayView domain = lowered(trimmedOfAsciiBlanks(text.sliced(at + 1)), parts.buffer);
    if (!isLocalPart(local) || !isDomain(domain) || !followsServerRules(local, domain))
        return false;
    parts.localPart = local;
    parts.domain = domain;
    return true;
}

const QRegularExpression& emailRegex()
{
    static const QRegularExpression pattern(LocalPartPattern + u'@' + DomainPattern);
    return pattern;
}

bool isValidEmailAddress(const QString& text)
{
    // Split only at a single "@": with several, the whole text is the local part.
    const EmailAddress parts(trimmedOfBlanks(text.toLower()));
    if (parts.domain().isEmpty())
        return false;
    // A domain written in Unicode fails the pattern; one in ASCII-compatible form is
    // checked label by label.
    const QString joined = EmailAddress::emailAddressStringFromLocalpart(parts.localpart(), parts.domain());
    if (joined.isEmpty() || !matchesWhole(emailRegex(), joined))
        return false;
    const QByteArray ascii = joined.toLatin1();
    const qsizetype at = ascii.indexOf('@');
    return followsServerRules(QByteArrayView(ascii).first(at), QByteArrayView(ascii).sliced(at + 1));
}

EmailAddress emailAddress(const QString& text)
{
    return EmailAddress(text);
}

bool isValidEmailAddressLocalPart(const QString& text)
{
    static const QRegularExpression pattern(LocalPartPattern);
    return matchesWhole(pattern, text);
}

} // namespace StringEmailAddress
