/*
 * Splits address text into two raw parts and normalises them only when they are joined, so the
 * validity check judges the normalised text, not the stored one.
 */
#include "EmailAddress.h"

#include "StringEmailAddress.h"
#include "core/StringAdditions.h"

namespace {

QString normalised(const QString& part)
{
    using namespace StringAdditions;
    return stringByTrimmingTrailingWhitespace(stringByTrimmingLeadingWhitespace(part)).toLower();
}

QString joined(const QString& local, const QString& domain)
{
    // The two-argument arg fills both places in one pass, so a "%2" inside the local part stays as
    // typed; chained calls would replace it.
    if (!local.isEmpty() && !domain.isEmpty())
        return QStringLiteral("%1@%2").arg(local, domain);
    if (!local.isEmpty())
        return local;
    if (!domain.isEmpty())
        return domain;
    return QString();
}

} // namespace

EmailAddress::EmailAddress(const QString& text)
    : m_localpart(QStringLiteral(""))
    , m_domain(QStringLiteral(""))
{
    const qsizetype at = text.indexOf(u'@');
    // "a@b" splits into "a" and "b"; "a@b@c" has a second "@" and stays whole.
    if (at >= 0 && text.indexOf(u'@', at + 1) < 0) {
        m_localpart = text.left(at);
        m_domain = text.mid(at + 1);
    } else if (!text.isNull()) {
        m_localpart = text;
    }
}

QString EmailAddress::emailAddressString() const
{
    return emailAddressStringFromLocalpart(m_localpart, m_domain);
}

bool EmailAddress::isValidEmailAddress() const
{
    const QString text = emailAddressString();
    return !text.isNull() && StringEmailAddress::isValidEmailAddress(text);
}

QString EmailAddress::emailAddressStringFromLocalpart(const QString& localPart, const QString& andDomain)
{
    // Trimming comes before the join's emptiness tests, so a part of blanks alone counts as
    // missing: " " and "B.c" give "b.c".
    return joined(normalised(localPart), normalised(andDomain)).toLower();
}

QString EmailAddress::emailAddressStringWithoutLowercasingFromLocalpart(const QString& localPart,
                                                                        const QString& andDomain)
{
    return joined(localPart, andDomain);
}
