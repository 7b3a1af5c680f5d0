#include "EmailAddress.h"

#include "core/StringAdditions.h"

namespace {

QString normalised(const QString& part)
{
    using namespace StringAdditions;
    return stringByTrimmingTrailingWhitespace(stringByTrimmingLeadingWhitespace(part)).toLower();
}

} // namespace

QString EmailAddress::emailAddressStringFromLocalpart(const QString& localPart, const QString& andDomain)
{
    const QString local = normalised(localPart);
    const QString domain = normalised(andDomain);
    // The two-argument arg fills both places in one pass, so a "%2" inside the local part stays as
    // it is.
    if (!local.isEmpty() && !domain.isEmpty())
        return QStringLiteral("%1@%2").arg(local, domain);
    if (!local.isEmpty())
        return local;
    if (!domain.isEmpty())
        return domain;
    return QString();
}
