#include "StringEmailAddress.h"

#include "EmailAddress.h"

#include <QRegularExpression>
#include <QUrl>

namespace {

const QString LocalPartPattern = QStringLiteral("[a-z0-9!#$%&'*+/=?^_`{|}~-]+(?:\\.[a-z0-9!#$%&'*+/=?^_`{|}~-]+)*");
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

} // namespace

namespace StringEmailAddress {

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
    // An internationalised label decodes to Unicode, which the pattern then refuses.
    const QString decoded = QUrl::fromAce(parts.domain().toLatin1(), QUrl::IgnoreIDNWhitelist);
    const QString joined = EmailAddress::emailAddressStringFromLocalpart(
        parts.localpart(), decoded.isEmpty() ? parts.domain() : decoded);
    return !joined.isEmpty() && matchesWhole(emailRegex(), joined);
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
