#include "LinkTypeTag.h"

#include "Link.h"

#include "core/Strings.h"

LinkTypeTag::LinkTypeTag(int code, const QString& caption, const QString& icon, const std::optional<QString>& url)
    : m_code(code)
    , m_caption(caption)
    , m_icon(icon)
    , m_url(url)
{
}

namespace {

struct TypeEntry
{
    ItemActivityKindEnum kind;
    const char* icon;
    const char* url; // nullptr: no template; "" : the simple-link template of the strings table
};

constexpr TypeEntry kTypes[] = {
    {ItemActivityKindEnum::CLICK, "click", ""},
    {ItemActivityKindEnum::UNSUBSCRIBEREAL, "roundcross", nullptr},
    {ItemActivityKindEnum::UNSUBSCRIBESHOW, "roundcross", nullptr},
    {ItemActivityKindEnum::WEBCOPY, "globe", nullptr},
    {ItemActivityKindEnum::FACEBOOK, "facebook", "http://www.facebook.com/<facebook-account>"},
    {ItemActivityKindEnum::TWITTER, "twitter", "https://twitter.com/<twitter-account>"},
    {ItemActivityKindEnum::FLICKR, "flickr", "http://www.flickr.com/photos/<flickr-account>"},
    {ItemActivityKindEnum::GOOGLEPLUS, "google", "https://plus.google.com/<google-plus-account>/posts"},
    {ItemActivityKindEnum::MYSPACE, "myspace", "http://www.myspace.com/<myspace-account>"},
    {ItemActivityKindEnum::NETVIBES, "netvibes", "http://www.netvibes.com/<netvibes-link>"},
    {ItemActivityKindEnum::PINTEREST, "pinterest", "http://www.pinterest.com/<pinterest-account>"},
    {ItemActivityKindEnum::YOUTUBE, "youtube", "http://www.youtube.com/user/<youtube-account>"},
    {ItemActivityKindEnum::VIADEO, "viadeo", "http://fr.viadeo.com/fr/company/<viadeo-account>"},
    {ItemActivityKindEnum::LINKEDIN, "linkedin", "http://www.linkedin.com/company/<linkedin-account>"},
    {ItemActivityKindEnum::RSS, "rss", "<rss>"},
    {ItemActivityKindEnum::MAILTO, "arobase", "mailto:<contact-mail>"},
};

QList<LinkTypeTag> buildTypes()
{
    QList<LinkTypeTag> types;
    for (const TypeEntry& entry : kTypes) {
        const int code = int(entry.kind);
        std::optional<QString> url;
        if (entry.url)
            url = *entry.url ? QString::fromLatin1(entry.url)
                             : Strings::text(QStringLiteral("UcCampTextMsg_SimpleLinkTemplate"));
        types.append(LinkTypeTag(code, Link::verboseOfType(code), QString::fromLatin1(entry.icon), url));
    }
    return types;
}

} // namespace

const QList<LinkTypeTag>& LinkTypeTag::allLinkTypes()
{
    static const QList<LinkTypeTag> types = buildTypes();
    return types;
}

const QList<LinkTypeTag>& LinkTypeTag::allLinkTypes_diff()
{
    static const QList<LinkTypeTag> types = [] {
        QList<LinkTypeTag> list = allLinkTypes();
        list.removeIf(
            [](const LinkTypeTag& type) { return type.code() == int(ItemActivityKindEnum::UNSUBSCRIBESHOW); });
        return list;
    }();
    return types;
}

const QHash<int, LinkTypeTag>& LinkTypeTag::allLinkTypesByType()
{
    static const QHash<int, LinkTypeTag> types = [] {
        QHash<int, LinkTypeTag> byCode;
        for (const LinkTypeTag& type : allLinkTypes())
            byCode.insert(type.code(), type);
        return byCode;
    }();
    return types;
}

bool LinkTypeTag::operator==(const LinkTypeTag& other) const
{
    return m_caption == other.m_caption && m_code == other.m_code && m_icon == other.m_icon && m_url == other.m_url;
}

size_t LinkTypeTag::hash() const
{
    return qHash(m_caption) ^ qHash(m_code) ^ qHash(m_icon) ^ (m_url ? qHash(*m_url) : 0);
}
