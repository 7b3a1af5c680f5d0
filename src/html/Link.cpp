/*
 * Copies links and translates between activity kind numbers and their names. One table serves both
 * directions: verboseEnumOfKind indexes it and enumWithVerbose searches it, while verboseOfType
 * turns the name found into the key of a localized caption.
 */
#include "Link.h"

#include "core/Strings.h"

#include <array>

namespace {
// The position of a name is its number in ItemActivityKindEnum: index 3 is "CLICK", index 20 is
// "WEBCOPY". A kind added to the enum needs its name at the same place here.
constexpr std::array<const char*, 27> kKindNames = {
    "OPEN",    "READ",       "MOBILEOPEN", "CLICK",     "FORWARD",         "PRINT",           "FACEBOOK",
    "TWITTER", "GOOGLEPLUS", "LINKEDIN",   "VIADEO",    "NETVIBES",        "MAILTO",          "RSS",
    "YOUTUBE", "FLICKR",     "MYSPACE",    "PINTEREST", "UNSUBSCRIBESHOW", "UNSUBSCRIBEREAL", "WEBCOPY",
    "BOUNCE",  "ABUSE",      "SUBSCRIBE",  "SENT",      "BLACKLIST",       "TECHNO",
};
} // namespace

// m_lifetime is not in the list, so the copy gets a fresh token from the member's default
// initialiser. A new field has to be added both here and in operator=.
Link::Link(const Link& other)
    : m_isSelected(other.m_isSelected)
    , m_type(other.m_type)
    , m_url(other.m_url)
    , m_guid(other.m_guid)
    , m_statusCode(other.m_statusCode)
    , m_delegate(other.m_delegate)
    , m_nameOrCategory(other.m_nameOrCategory)
{
}

Link& Link::operator=(const Link& other)
{
    if (this != &other) {
        // The lifetime token stays: tests running for this link still report to it.
        m_isSelected = other.m_isSelected;
        m_type = other.m_type;
        m_url = other.m_url;
        m_guid = other.m_guid;
        m_statusCode = other.m_statusCode;
        m_delegate = other.m_delegate;
        m_nameOrCategory = other.m_nameOrCategory;
    }
    return *this;
}

QString Link::verboseEnumOfKind(int kind)
{
    if (kind < 0 || kind >= int(kKindNames.size()))
        return QString(QLatin1String(""));
    return QString::fromLatin1(kKindNames[size_t(kind)]);
}

int Link::enumWithVerbose(const QString& name)
{
    const QString upper = name.toUpper();
    for (size_t kind = 0; kind < kKindNames.size(); ++kind) {
        if (upper == QLatin1String(kKindNames[kind]))
            return int(kind);
    }
    return 0;
}

QString Link::verboseOfType(int kind)
{
    const QString name = verboseEnumOfKind(kind);
    if (name.isEmpty())
        return name;
    return Strings::text(QStringLiteral("ItemActivityKindEnum_") + name);
}

QString Link::description() const
{
    return QStringLiteral("[Link = %1]").arg(m_url);
}
