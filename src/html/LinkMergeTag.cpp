/*
 * Builds link tags from JSON or from single values and writes them back in their text forms. A
 * stored tag is unpacked by decodeLinkObject, and urlStringToArray cuts its address into a list of
 * plain texts and field tags. Writing goes the other way: tagString() puts the members into a JSON
 * object, and the two HTML forms re-encode that text. Where only the type name or the kind number
 * is given, Link supplies the other.
 */
#include "LinkMergeTag.h"

#include "Link.h"
#include "LinkTypeTag.h"
#include "MergeTagJson.h"
#include "TagEscaping.h"
#include "TagPieces.h"

#include "core/UUIDShort.h"

#include <QHash>
#include <QRegularExpression>

namespace {

// Group 1 is the inside of the double brackets. It can hold no square bracket, so a match stays
// within one tag even when several follow one another. The pattern is compiled once and shared by
// later calls.
const QRegularExpression& storedTagPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[\\[([^\\[\\]]+)\\]\\]"),
                                            QRegularExpression::CaseInsensitiveOption);
    return pattern;
}

// The "link" (else "Link") object of a `qvtag` value in stored or attribute form.
std::optional<QJsonObject> decodeLinkObject(const QString& qvtag)
{
    QString text = qvtag;
    // Cuts two characters from each end: "[[abc]]" has 7, so mid(2, 3) leaves "abc".
    if (text.startsWith(QLatin1String("[[")))
        text = text.mid(2, text.size() - 4);
    text.replace(QLatin1String("&lcub"), QLatin1String("{"));
    text.replace(QLatin1String("&rcub"), QLatin1String("}"));
    // Comes after the braces, so that an escaped ampersand followed by "lcub" ends up as that
    // plain text and not as an opening brace.
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    // Apostrophes come back too, or captions and addresses would keep "|§|".
    text = TagEscaping::restoreQuotes(text);

    const std::optional<QJsonObject> object = MergeTagJson::parseObject(text);
    if (!object)
        return std::nullopt;
    const QString key = object->contains(QLatin1String("link")) ? QStringLiteral("link") : QStringLiteral("Link");
    const QJsonValue link = object->value(key);
    // A missing key gives an undefined value, which is not an object either, so it is refused here
    // too.
    if (!link.isObject())
        return std::nullopt;
    return link.toObject();
}

// Field tags are compared by content and not by pointer, so addresses parsed separately can be
// equal. Two null tags count as equal; a null tag and a set one do not.
bool piecesEqual(const UrlPieces& a, const UrlPieces& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        // Once the indexes agree, both pieces hold the same alternative, so the std::get calls on
        // b below cannot throw.
        if (a[i].index() != b[i].index())
            return false;
        if (const QString* text = std::get_if<QString>(&a[i])) {
            if (*text != std::get<QString>(b[i]))
                return false;
            continue;
        }
        const FieldMergeTagPtr& left = std::get<FieldMergeTagPtr>(a[i]);
        const FieldMergeTagPtr& right = std::get<FieldMergeTagPtr>(b[i]);
        if (bool(left) != bool(right) || (left && !(*left == *right)))
            return false;
    }
    return true;
}

size_t optionalHash(const std::optional<QString>& text)
{
    return text ? qHash(*text) : 0;
}

QString urlText(const QJsonValue& value)
{
    return MergeTagJson::text(value).value_or(QString(QLatin1String("")));
}

} // namespace

// A missing "Length" becomes 0 here, whereas withQVtagString leaves it unset.
LinkMergeTag::LinkMergeTag(const QJsonObject& dictionary)
    : m_id(MergeTagJson::text(dictionary.value(QStringLiteral("ID"))))
    , m_isFollowed(dictionary.value(QStringLiteral("IsFollowed")))
    , m_url(urlStringToArray(urlText(dictionary.value(QStringLiteral("URL")))))
    , m_type(MergeTagJson::text(dictionary.value(QStringLiteral("Type"))))
    , m_caption(MergeTagJson::text(dictionary.value(QStringLiteral("Caption"))))
    , m_length(MergeTagJson::integer(dictionary.value(QStringLiteral("Length"))).value_or(0))
    , m_xPath(MergeTagJson::text(dictionary.value(QStringLiteral("XPath"))))
    , m_picto(MergeTagJson::text(dictionary.value(QStringLiteral("Picto"))))
    , m_socialPrefix(MergeTagJson::text(dictionary.value(QStringLiteral("SocialPrefix"))))
{
    m_kind = Link::enumWithVerbose(m_type.value_or(QString()));
}

LinkMergeTag LinkMergeTag::withQVtagString(const QString& qvtag)
{
    LinkMergeTag tag;
    // Four characters hold at most the empty "[[]]", so there is nothing to decode. The result is
    // a new followed link with an identifier of its own and an empty caption.
    if (qvtag.size() <= 4) {
        tag.m_isFollowed = true;
        tag.m_id = UUIDShort::UUIDShortString();
        tag.m_caption = QString(QLatin1String(""));
        return tag;
    }
    const std::optional<QJsonObject> link = decodeLinkObject(qvtag);
    // A text that cannot be decoded still gives a tag with a new identifier, its address being a
    // single empty text. Unlike the short case above, it sets neither the followed mark nor the
    // caption.
    if (!link) {
        tag.m_id = UUIDShort::UUIDShortString();
        tag.m_kind = 0;
        tag.m_url = {QString(QLatin1String(""))};
        return tag;
    }
    tag.m_isFollowed = link->value(QStringLiteral("IsFollowed"));
    const std::optional<QString> id = MergeTagJson::text(link->value(QStringLiteral("ID")));
    // An empty identifier counts as a missing one, so the tag leaves here with a new identifier in
    // both cases.
    tag.m_id = id && !id->isEmpty() ? *id : UUIDShort::UUIDShortString();
    tag.m_type = MergeTagJson::text(link->value(QStringLiteral("Type")));
    tag.m_kind = Link::enumWithVerbose(tag.m_type.value_or(QString()));
    tag.m_length = MergeTagJson::integer(link->value(QStringLiteral("Length")));
    tag.m_xPath = MergeTagJson::text(link->value(QStringLiteral("XPath")));
    tag.m_caption = MergeTagJson::text(link->value(QStringLiteral("Caption")));
    tag.m_picto = MergeTagJson::text(link->value(QStringLiteral("Picto")));
    tag.m_url = urlStringToArray(urlText(link->value(QStringLiteral("URL"))));
    return tag;
}

LinkMergeTag LinkMergeTag::withID(const std::optional<QString>& id, const QJsonValue& isFollowed,
                                  const UrlPieces& urlArray, int kind)
{
    LinkMergeTag tag;
    tag.m_id = id;
    tag.m_isFollowed = isFollowed;
    tag.m_url = urlArray;
    tag.m_kind = kind;
    // tagString() writes the type name but not the kind number, so the name has to be set along
    // with it. A kind outside the table gives an empty type.
    tag.m_type = Link::verboseEnumOfKind(kind);
    tag.m_caption = QString(QLatin1String(""));
    return tag;
}

LinkMergeTag LinkMergeTag::withID(const std::optional<QString>& id, const QJsonValue& isFollowed, const QString& url,
                                  int kind)
{
    return withID(id, isFollowed, urlStringToArray(url), kind);
}

LinkMergeTag LinkMergeTag::withID(const std::optional<QString>& id, const QJsonValue& isFollowed, const QString& url,
                                  int kind, const std::optional<QString>& caption)
{
    LinkMergeTag tag = withID(id, isFollowed, url, kind);
    tag.m_caption = caption;
    // The length counts UTF-16 units, as QString does. Without a caption it stays as the call
    // above left it.
    if (caption)
        tag.m_length = int(caption->size());
    return tag;
}

LinkMergeTag LinkMergeTag::linkTagFromLinkTypeTag(const LinkTypeTag& linkType)
{
    return withID(UUIDShort::UUIDShortString(), QJsonValue(true), linkType.url().value_or(QString()), linkType.code());
}

LinkMergeTag LinkMergeTag::webcopyLinkMergeTag()
{
    const QString caption = Link::verboseOfType(int(ItemActivityKindEnum::WEBCOPY));
    LinkMergeTag tag(QJsonObject{
        {QStringLiteral("Caption"), caption},
        {QStringLiteral("ID"), UUIDShort::UUIDShortString()},
        {QStringLiteral("Length"), int(caption.size())},
        {QStringLiteral("Type"), QStringLiteral("WEBCOPY")},
        {QStringLiteral("URL"), QString(QLatin1String(""))},
        {QStringLiteral("IsFollowed"), true},
    });
    tag.m_socialPrefix.reset();
    return tag;
}

// Makes the same tests as withQVtagString: at least 5 characters, a decodable object and an "ID"
// that is not empty. True therefore means that withQVtagString would keep the identifier, and
// false that it would make a new one.
bool LinkMergeTag::hasIDInQvtag(const QString& qvtag)
{
    if (qvtag.size() < 5)
        return false;
    const std::optional<QJsonObject> link = decodeLinkObject(qvtag);
    if (!link)
        return false;
    const std::optional<QString> id = MergeTagJson::text(link->value(QStringLiteral("ID")));
    return id && !id->isEmpty();
}

QString LinkMergeTag::tagString() const
{
    // The followed mark goes out as the text "true" or "false" whatever JSON kind it is held in,
    // and followed() reads that text back to the same answer.
    QJsonObject inner{
        {QStringLiteral("IsFollowed"), followed() ? QStringLiteral("true") : QStringLiteral("false")},
        {QStringLiteral("URL"), URLString()},
        {QStringLiteral("ID"), m_id.value_or(QString(QLatin1String("")))},
        {QStringLiteral("Type"), m_type.value_or(QString(QLatin1String("")))},
        {QStringLiteral("Length"), m_length.value_or(0)},
        {QStringLiteral("Caption"), m_caption.value_or(QString(QLatin1String("")))},
    };
    // The path and the picto are left out when absent, whereas the members above are always
    // written, with an empty text or 0 standing for an absent value.
    if (m_xPath)
        inner.insert(QStringLiteral("XPath"), *m_xPath);
    if (m_picto)
        inner.insert(QStringLiteral("Picto"), *m_picto);
    QString text = MergeTagJson::tagText(QStringLiteral("link"), inner);
    // The JSON writer doubles the backslash of an edition-form quote ("\¤"); undo it
    // so that the quote comes back escaped once the "¤" is read as a quote.
    text.replace(QStringLiteral(u"\\\\\u00A4"), QStringLiteral(u"\\\u00A4"));
    return text;
}

QString LinkMergeTag::htmlTagString() const
{
    return TagEscaping::attributeForm(tagString());
}

QString LinkMergeTag::htmlTagStringRaw() const
{
    return TagEscaping::editionForm(tagString());
}

QString LinkMergeTag::pTagString() const
{
    return QStringLiteral("((") + m_caption.value_or(QString()) + QStringLiteral("))");
}

QString LinkMergeTag::basicTagString() const
{
    return QStringLiteral("{") + m_caption.value_or(QString()).toLower() + QStringLiteral("}");
}

QString LinkMergeTag::URLStringWithSocialPrefix(bool withSocialPrefix) const
{
    QString address;
    if (withSocialPrefix && m_socialPrefix)
        address += *m_socialPrefix;
    // Joins the pieces in order, with each field tag in its stored form. A null field tag adds
    // nothing.
    for (const UrlPiece& piece : m_url) {
        if (const QString* text = std::get_if<QString>(&piece))
            address += *text;
        else if (const FieldMergeTagPtr& field = std::get<FieldMergeTagPtr>(piece))
            address += field->tagString();
    }
    return address;
}

// Works in three passes: it collects the field tags, rewrites each one in the address to the form
// tagString() gives, then cuts the address around them.
UrlPieces LinkMergeTag::urlStringToArray(const QString& url)
{
    struct Found
    {
        QString written;
        FieldMergeTagPtr tag;
    };
    QList<Found> found;
    for (auto it = storedTagPattern().globalMatch(url); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const std::optional<QJsonObject> object = MergeTagJson::parseObject(match.captured(1));
        // Bracketed text that is not a JSON object, or has no "Field" object, is not collected and
        // so is not turned into a field tag.
        if (!object)
            continue;
        const QJsonValue field = object->value(QStringLiteral("Field"));
        if (!field.isObject())
            continue;
        found.append({match.captured(0), std::make_shared<FieldMergeTag>(field.toObject())});
    }

    QString address = url;
    // replace() changes all occurrences at once, so a tag that stands twice in the address, and is
    // listed twice, is already rewritten when its second turn comes.
    for (const Found& tag : std::as_const(found))
        address.replace(tag.written, tag.tag->tagString());

    // Starts as one text, so an address without field tags, even an empty one, comes back as a
    // list of just that text.
    UrlPieces pieces{address};
    for (const Found& tag : std::as_const(found)) {
        UrlPieces cut;
        for (const UrlPiece& piece : std::as_const(pieces)) {
            // Only texts are cut further; field tags placed by earlier rounds pass through as they
            // are. With two different tags, the second round works on the texts the first one
            // left.
            if (const QString* text = std::get_if<QString>(&piece))
                cut.append(neArrayString(*text, tag.tag));
            else
                cut.append(piece);
        }
        pieces = std::move(cut);
    }
    return pieces;
}

UrlPieces LinkMergeTag::neArrayString(const QString& text, const FieldMergeTagPtr& field)
{
    if (!field)
        return {text};
    // Searches for the field's original text when it has one, otherwise for its tagString().
    return splitAroundOccurrences<UrlPiece>(text, field->originalUnparsedStr().value_or(field->tagString()), field);
}

// The value keeps the JSON kind it was read with, so each kind has its own test: a number other
// than 0, the boolean true, or exactly the text "true". Other values give false, among them a
// missing one and the texts "True" and "1".
bool LinkMergeTag::followed() const
{
    if (m_isFollowed.isDouble())
        return m_isFollowed.toDouble() != 0;
    if (m_isFollowed.isBool())
        return m_isFollowed.toBool();
    return m_isFollowed.isString() && m_isFollowed.toString() == QLatin1String("true");
}

// Type, kind and picto are not compared, so tags that differ only in these are equal. The followed
// mark is compared as stored: the boolean true and the text "true" differ here although followed()
// gives true for both.
bool LinkMergeTag::operator==(const LinkMergeTag& other) const
{
    return m_caption == other.m_caption && m_id == other.m_id && m_length == other.m_length &&
           m_isFollowed == other.m_isFollowed && piecesEqual(m_url, other.m_url) && m_xPath == other.m_xPath &&
           m_socialPrefix == other.m_socialPrefix;
}

// Uses only members that operator== compares, so that equal tags get equal hashes; a member that
// is not compared there must not be added here. The length is compared but not hashed, which can
// only cause collisions.
size_t LinkMergeTag::hash() const
{
    size_t piecesHash = 0;
    for (const UrlPiece& piece : m_url) {
        // The factor 31 makes the order of the pieces count: A then B gives 31 * hash(A) +
        // hash(B), B then A the reverse.
        if (const QString* text = std::get_if<QString>(&piece))
            piecesHash = piecesHash * 31 + qHash(*text);
        else if (const FieldMergeTagPtr& field = std::get<FieldMergeTagPtr>(piece))
            piecesHash = piecesHash * 31 + field->hash();
    }
    return optionalHash(m_id) ^ optionalHash(m_caption) ^ qHash(m_isFollowed) ^ piecesHash ^ optionalHash(m_xPath) ^
           optionalHash(m_socialPrefix);
}
