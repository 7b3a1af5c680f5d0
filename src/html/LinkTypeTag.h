#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// One entry of the link menus of the editors: an activity kind with its localized
// caption, its icon (the name of an image resource) and the address template of a new
// link of that kind. Placeholders in angle brackets stay in an address until the user
// overwrites them.
class LinkTypeTag
{
public:
    LinkTypeTag() = default;
    LinkTypeTag(int code, const QString& caption, const QString& icon, const std::optional<QString>& url);
    static LinkTypeTag linkWithCode(int code, const QString& caption, const QString& icon,
                                    const std::optional<QString>& url)
    {
        return LinkTypeTag(code, caption, icon, url);
    }

    // The 16 link types in menu order (no FORWARD nor PRINT).
    static const QList<LinkTypeTag>& allLinkTypes();
    // The same without UNSUBSCRIBESHOW.
    static const QList<LinkTypeTag>& allLinkTypes_diff();
    // The 16 link types by code.
    static const QHash<int, LinkTypeTag>& allLinkTypesByType();

    int code() const { return m_code; }
    void setCode(int code) { m_code = code; }
    QString caption() const { return m_caption; }
    void setCaption(const QString& caption) { m_caption = caption; }
    QString icon() const { return m_icon; }
    void setIcon(const QString& icon) { m_icon = icon; }
    std::optional<QString> url() const { return m_url; }
    void setUrl(const std::optional<QString>& url) { m_url = url; }
    std::optional<QString> ID() const { return m_id; }
    void setID(const std::optional<QString>& id) { m_id = id; }

    // Code, caption, icon and address template; not the identifier.
    bool operator==(const LinkTypeTag& other) const;
    size_t hash() const;

private:
    int m_code = 0;
    QString m_caption;
    QString m_icon;
    std::optional<QString> m_url;
    std::optional<QString> m_id;
};

inline size_t qHash(const LinkTypeTag& type, size_t seed = 0)
{
    return type.hash() ^ seed;
}
