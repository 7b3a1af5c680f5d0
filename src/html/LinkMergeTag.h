#pragma once

#include "FieldMergeTag.h"
#include "Taggable.h"

#include <QJsonObject>
#include <QJsonValue>

class LinkTypeTag;

// One piece of a link address: text, or a recipient-field tag personalising it.
using UrlPiece = std::variant<QString, FieldMergeTagPtr>;
using UrlPieces = QList<UrlPiece>;

// The tracking data of a link, kept in the `qvtag` attribute of a and area elements
// and in text versions as [[{"link":{"IsFollowed":…,"URL":…,"ID":…,"Type":…,
// "Length":…,"Caption":…[,"XPath":…][,"Picto":…]}}]]. `kind` and `type` describe the
// same activity kind; the readers and the constructors that take a kind keep them in
// step, the setters change one only.
class LinkMergeTag : public Taggable
{
public:
    LinkMergeTag() = default;
    // From the inner object of a "link" tag.
    explicit LinkMergeTag(const QJsonObject& dictionary);

    // Reads a `qvtag` value, in its stored or attribute form. Never fails: a short or
    // unreadable value gives a link with a fresh identifier.
    static LinkMergeTag withQVtagString(const QString& qvtag);
    // `type` from the kind, caption empty, length absent.
    static LinkMergeTag withID(const std::optional<QString>& id, const QJsonValue& isFollowed, const QString& url,
                               int kind);
    static LinkMergeTag withID(const std::optional<QString>& id, const QJsonValue& isFollowed,
                               const UrlPieces& urlArray, int kind);
    // As the first, with the caption and its length.
    static LinkMergeTag withID(const std::optional<QString>& id, const QJsonValue& isFollowed, const QString& url,
                               int kind, const std::optional<QString>& caption);
    // A tracked link of the type, with a fresh identifier and the type's address template.
    static LinkMergeTag linkTagFromLinkTypeTag(const LinkTypeTag& linkType);
    // A tracked web-copy link with a fresh identifier and an empty address.
    static LinkMergeTag webcopyLinkMergeTag();

    // Whether a `qvtag` value carries a non-empty link identifier.
    static bool hasIDInQvtag(const QString& qvtag);

    QString tagString() const override;
    QString htmlTagString() const override;
    // The stored form escaped for the builder's document (quotes as "\¤").
    QString htmlTagStringRaw() const;
    // "((" + caption + "))".
    QString pTagString() const override;
    // "{" + caption in lower case + "}".
    QString basicTagString() const;

    // The social prefix and every piece joined, field tags in their stored form.
    QString URLString() const { return URLStringWithSocialPrefix(true); }
    QString URLStringWithSocialPrefix(bool withSocialPrefix) const;
    void setUrlString(const QString& url) { m_url = urlStringToArray(url); }
    // The address cut into text and the field tags it holds (in their stored form,
    // all occurrences of one tag sharing one object); an empty address is one empty
    // text piece.
    static UrlPieces urlStringToArray(const QString& url);
    // The text cut around every occurrence of the field tag's text (the text it was
    // read from when known, else its stored form), without empty text pieces.
    static UrlPieces neArrayString(const QString& text, const FieldMergeTagPtr& field);

    // The tracking flag counts as true for a non-zero number, true, or the text "true".
    bool followed() const;
    QJsonValue isFollowed() const { return m_isFollowed; }
    void setIsFollowed(const QJsonValue& isFollowed) { m_isFollowed = isFollowed; }

    std::optional<QString> caption() const override { return m_caption; }
    void setCaption(const std::optional<QString>& caption) override { m_caption = caption; }
    std::optional<QString> ID() const override { return m_id; }
    void setID(const std::optional<QString>& id) override { m_id = id; }
    std::optional<int> length() const override { return m_length; }
    void setLength(std::optional<int> length) override { m_length = length; }

    UrlPieces url() const { return m_url; }
    void setUrl(const UrlPieces& pieces) { m_url = pieces; }
    std::optional<int> kind() const { return m_kind; }
    void setKind(std::optional<int> kind) { m_kind = kind; }
    std::optional<QString> type() const { return m_type; }
    void setType(const std::optional<QString>& type) { m_type = type; }
    std::optional<QString> xPath() const { return m_xPath; }
    void setXPath(const std::optional<QString>& xPath) { m_xPath = xPath; }
    std::optional<QString> picto() const { return m_picto; }
    void setPicto(const std::optional<QString>& picto) { m_picto = picto; }
    std::optional<QString> socialPrefix() const { return m_socialPrefix; }
    void setSocialPrefix(const std::optional<QString>& prefix) { m_socialPrefix = prefix; }

    // Caption, ID, length, tracking flag, pieces, XPath and social prefix; not kind,
    // type nor picto.
    bool operator==(const LinkMergeTag& other) const;
    size_t hash() const;

private:
    std::optional<QString> m_id;
    QJsonValue m_isFollowed = QJsonValue(QJsonValue::Undefined);
    UrlPieces m_url;
    std::optional<int> m_kind;
    std::optional<QString> m_type;
    std::optional<QString> m_caption;
    std::optional<int> m_length;
    std::optional<QString> m_xPath;
    std::optional<QString> m_picto;
    std::optional<QString> m_socialPrefix;
};

using LinkMergeTagPtr = std::shared_ptr<LinkMergeTag>;

inline size_t qHash(const LinkMergeTag& tag, size_t seed = 0)
{
    return tag.hash() ^ seed;
}
