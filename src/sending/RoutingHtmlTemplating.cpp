/*
 * Turns a message's HTML into the service's template form by editing one libxml2 tree in a fixed
 * sequence and serialising it at the end. Field names are rewritten first, then links found by
 * position, editor placeholders and stored tags, then pictures, tracking images and the signature.
 * Link and field values come from the content templating object, which must outlive this one. The
 * field, cloud and embedded collections passed by the caller are added to along the way and never
 * cleared here. The order matters, because recorded link positions hold only while the tree keeps
 * its shape.
 */
#include "RoutingHtmlTemplating.h"

#include "Routing.h"
#include "RoutingContentTemplating.h"

#include "core/Log.h"
#include "core/StringAdditions.h"
#include "html/FieldMergeTag.h"
#include "html/HTMLManagerSending.h"
#include "html/HTMLutilsDocument.h"
#include "html/LibxmlTree.h"
#include "html/LinkMergeTag.h"
#include "html/PictureReferences.h"
#include "html/PlaceholderForms.h"
#include "html/TagBuilder.h"
#include "html/TagTemplate.h"

#include <QRegularExpression>

#include <algorithm>

#include <libxml/tree.h>

#include <optional>

namespace {

using LibxmlTree::attribute;
using LibxmlTree::attributeIfPresent;
using LibxmlTree::setAttribute;

// Both placeholders must stay in lower case: the addresses compared with them are lower-cased
// first.
const QString UnsubscribePlaceholder = QStringLiteral("{$unsubscribereal}");
const QString WebcopyPlaceholder = QStringLiteral("{$webcopy}");

// The account's signature markup: Base64 of ISO 8859-1 text. A value that is not
// Base64 as a whole (plain text, a damaged record) is no markup: read leniently it
// would append bytes nobody wrote.
std::optional<QString> signatureMarkup(const QString& record)
{
    // A character beyond ISO 8859-1 becomes '?', which Base64 refuses too.
    const auto decoded = QByteArray::fromBase64Encoding(record.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    QString markup = QString::fromLatin1(*decoded);
    markup.replace(QLatin1String("&eacute;"), QStringLiteral("\u00E9"));
    return markup;
}

// The node name decides which attribute receives the value. An element whose name is not in the
// table is left as it is.
void setResource(xmlNode* element, const QString& value)
{
    const QString name = Routing::attributeByNodeName().value(LibxmlTree::tagName(element));
    if (!name.isEmpty())
        setAttribute(element, name.toLatin1().constData(), value);
}

bool isAnchor(const QVariantMap& link)
{
    return link.value(QStringLiteral("URL")).toString().startsWith(u'#');
}

// The order of the links decides, not the order of the kinds: with kinds 19 and 18, a link of kind
// 18 listed before one of kind 19 is returned. The pointer leads into the caller's list, which
// must stay alive and unchanged while it is used.
const QVariantMap* firstLinkOfKinds(const QList<QVariantMap>& links, std::initializer_list<qint64> kinds)
{
    for (const QVariantMap& link : links) {
        const qint64 kind = link.value(QStringLiteral("Kind")).toLongLong();
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end())
            return &link;
    }
    return nullptr;
}

xmlNode* bodyOf(xmlDoc* doc)
{
    if (xmlNode* body = LibxmlTree::selectFirst(doc, "/html/body"))
        return body;
    // Without a body the document itself serves as the parent. The cast works because libxml2
    // gives documents and nodes the same leading fields.
    return reinterpret_cast<xmlNode*>(doc);
}

// Appends the markup's nodes (its body's content when it makes one) to the element.
void appendMarkup(xmlDoc* doc, xmlNode* parent, const QString& markup)
{
    const LibxmlTree::DocPtr fragment = LibxmlTree::parseHtml(markup);
    if (!fragment)
        return;
    xmlNode* source = LibxmlTree::selectFirst(fragment.get(), "/html/body");
    if (!source)
        source = xmlDocGetRootElement(fragment.get());
    // The fragment frees its own nodes when this function ends, so the target receives copies made
    // for its document. Markup with no root element adds nothing.
    for (xmlNode* child = source ? source->children : nullptr; child; child = child->next)
        xmlAddChild(parent, LibxmlTree::copyInto(doc, child));
}

// Object rows by identifier and by address, the first of each.
struct ObjectIndex
{
    // The index stores pointers to the rows, not copies, so the list must outlive it and must not
    // change meanwhile.
    explicit ObjectIndex(const QList<QVariantMap>& objects)
    {
        for (const QVariantMap& object : objects) {
            byID.insert(object.value(QStringLiteral("ID")).toString(), &object);
            byURI.insert(object.value(QStringLiteral("URI")).toString(), &object);
        }
    }
    const QVariantMap* withID(const QString& id) const { return byID.value(id, nullptr); }
    const QVariantMap* withURI(const QString& uri) const { return byURI.value(uri, nullptr); }

    // QMultiHash would keep every row; only the first one counts.
    struct FirstOnly : QHash<QString, const QVariantMap*>
    {
        // Hides QHash::insert, which would replace the row: when two rows share an address, the
        // later one is ignored.
        void insert(const QString& key, const QVariantMap* row)
        {
            if (!contains(key))
                QHash::insert(key, row);
        }
    };
    FirstOnly byID;
    FirstOnly byURI;
};

// Works in two passes: elements that name a picture in an attribute, then style attributes, style
// sheets and comments. The first pass appends a row for each matching element, while the second
// adds only rows not listed yet.
void templateImages(xmlDoc* doc, const QList<QVariantMap>& objects, QList<QVariantMap>& cloudImages,
                    QList<QVariantMap>& embeddedImages)
{
    const ObjectIndex index(objects);
    for (xmlNode* element : LibxmlTree::select(doc, "//*[@guid] | //*[@src] | //*[@background]")) {
        const std::optional<QString> guid = attributeIfPresent(element, "guid");
        const std::optional<QString> src = attributeIfPresent(element, "src");
        const std::optional<QString> background = attributeIfPresent(element, "background");
        // The attribute goes whether or not a row is found, so it never reaches the message. Its
        // value was read above.
        LibxmlTree::removeAttribute(element, "guid");
        const QVariantMap* row = nullptr;
        // An element with a guid is looked up by that alone, and its address is not compared.
        // Otherwise src is preferred to background.
        if (guid) {
            row = index.withID(*guid);
        } else {
            QString address = HTMLutils::removeRand(src ? *src : background.value_or(QString()));
            // Object addresses are compared with plain spaces: "my%20photo.png" looks up "my
            // photo.png".
            address.replace(QLatin1String("%20"), QLatin1String(" "));
            row = index.withURI(address);
        }
        // The last resort is the identifier carried by the image's file name. It also serves a
        // guid that matched no row.
        if (!row)
            row = index.withID(StringAdditions::getIdFromImageName(src ? *src : background.value_or(QString())));
        if (!row)
            continue;
        const QString id = row->value(QStringLiteral("ID")).toString();
        // Types 0 and 1 become a placeholder and are listed as parts to deliver, while type 2
        // keeps its own address and adds no part. A row without a storage type reads as 0, so it
        // counts as a cloud image.
        switch (row->value(QStringLiteral("StorageType")).toLongLong()) {
        case 0:
            setResource(element, QStringLiteral("{{image.cloud.%1}}").arg(id));
            cloudImages.append(*row);
            break;
        case 1:
            setResource(element, QStringLiteral("{{image.embedded.%1}}").arg(id));
            embeddedImages.append(*row);
            break;
        case 2:
            setResource(element, row->value(QStringLiteral("URI")).toString());
            break;
        default:
            break;
        }
    }
    // The stored copies named by styles and by the markup of conditional comments
    // (Outlook's backgrounds): their addresses are the same parts as the images'.
    const auto stored = [&](const QString& address) -> std::optional<QString> {
        // Only the last path segment counts: "images/obj-12.png" gives "obj-12.png". Without the
        // "obj-" prefix no lookup is made, so ordinary addresses in styles yield no replacement.
        const QString name = HTMLutils::removeRand(address.trimmed()).section(u'/', -1);
        const QVariantMap* row =
            name.startsWith(QLatin1String("obj-")) ? index.withID(StringAdditions::getIdFromImageName(name)) : nullptr;
        if (!row)
            return std::nullopt;
        const QString id = row->value(QStringLiteral("ID")).toString();
        // Compares by identifier, so a picture used both by an image element and by a style is not
        // added again here.
        const auto listed = [&id](const QList<QVariantMap>& parts) {
            return std::any_of(parts.cbegin(), parts.cend(),
                               [&id](const QVariantMap& part) { return part.value(QStringLiteral("ID")) == id; });
        };
        switch (row->value(QStringLiteral("StorageType")).toLongLong()) {
        case 0:
            if (!listed(cloudImages))
                cloudImages.append(*row);
            return QStringLiteral("{{image.cloud.%1}}").arg(id);
        case 1:
            if (!listed(embeddedImages))
                embeddedImages.append(*row);
            return QStringLiteral("{{image.embedded.%1}}").arg(id);
        case 2:
            return row->value(QStringLiteral("URI")).toString();
        default:
            return std::nullopt;
        }
    };
    const auto storedReference = [&](const PictureReferences::Reference& reference) {
        return stored(reference.address);
    };
    for (xmlNode* element : LibxmlTree::select(doc, "//*[@style]")) {
        const QString style = LibxmlTree::attribute(element, "style");
        const QString rewritten = PictureReferences::rewriteCss(style, stored);
        if (rewritten != style)
            LibxmlTree::setAttribute(element, "style", rewritten);
    }
    // Style sheets are rewritten as CSS, while comments go through the conditional-comment
    // rewriter, since the parser keeps their markup as plain text that the element pass cannot
    // see.
    for (xmlNode* node : LibxmlTree::select(doc, "//style/text() | //comment()")) {
        const QString text = LibxmlTree::text(node->content);
        const QString rewritten = node->type == XML_COMMENT_NODE
                                      ? PictureReferences::rewriteConditionalComment(text, storedReference)
                                      : PictureReferences::rewriteCss(text, stored);
        // For text and comment nodes libxml2 stores a copy of these bytes as they are, so the
        // temporary buffer may end with the statement and no entity is decoded.
        if (rewritten != text)
            xmlNodeSetContent(node, reinterpret_cast<const xmlChar*>(rewritten.toUtf8().constData()));
    }
}

// Looks for the same border, width and src that it writes itself, so HTML already carrying these
// images does not get a second pair. Each image is checked separately, and only the missing one is
// added.
void addTrackingImages(xmlDoc* doc)
{
    const bool hasOpen =
        LibxmlTree::selectFirst(doc, "//img[@border=\"0\" and @width=\"2\" and @src=\"{{tracking.open}}\"]");
    const bool hasTechno =
        LibxmlTree::selectFirst(doc, "//img[@border=\"0\" and @width=\"2\" and @src=\"{{tracking.techno}}\"]");
    if (hasOpen && hasTechno)
        return;
    xmlNode* body = bodyOf(doc);
    if (!hasOpen)
        appendMarkup(doc, body, QStringLiteral("<img border='0' width='2' height='12' src='{{tracking.open}}' />"));
    if (!hasTechno)
        appendMarkup(doc, body, QStringLiteral("<img border='0' width='2' height='8' src='{{tracking.techno}}' />"));
}

} // namespace

RoutingHtmlTemplating::RoutingHtmlTemplating(const RoutingContentTemplating& content, QString signature)
    : m_content(content)
    , m_signature(std::move(signature))
{
}

QString RoutingHtmlTemplating::restorePlaceholders(const QString& html)
{
    // Only names made of letters, digits, dots, underscores and hyphens match, with the escapes in
    // either case: "%7b%7Bimage.cloud.5%7D%7d" becomes "{{image.cloud.5}}", while a single escaped
    // brace stays.
    static const QRegularExpression escaped(QStringLiteral("%7B%7B([A-Za-z0-9._\\-]+)%7D%7D"),
                                            QRegularExpression::CaseInsensitiveOption);
    QString result = html;
    result.replace(escaped, QStringLiteral("{{\\1}}"));
    return result;
}

// The rules are tried in order and the first match wins. An empty result means that no rule knows
// the name.
QString RoutingHtmlTemplating::htmlNameReplacement(const QString& name, QSet<QString>& usedFields) const
{
    // Matched whatever the case and before the captions, so a field captioned "Email" cannot take
    // its place. The address is not added to the used fields.
    if (name.toLower() == QLatin1String("email"))
        return QStringLiteral("{{recipient.email}}");
    // The placeholder carries the field's identifier, not its caption: a caption with identifier
    // F7 gives "{{recipient.F7}}", and F7 joins the used fields.
    if (const std::optional<QString> id = m_content.fieldIDForCaption(name)) {
        usedFields.insert(*id);
        return QStringLiteral("{{recipient.%1}}").arg(*id);
    }
    // The editors' own placeholders ("{$WEBCOPY}") are read by the link steps below.
    if (name.startsWith(u'$') || TagBuilder::buildFromString(QStringLiteral("[[{") + name + QStringLiteral("}]]")))
        return u'{' + name + u'}';
    return QString();
}

QString RoutingHtmlTemplating::templateHtmlContent(const QString& html, const QList<QVariantMap>& links,
                                                   const QList<QVariantMap>& objects, bool webcopy,
                                                   HtmlTracking tracking, QSet<QString>& usedFields,
                                                   QList<QVariantMap>& cloudImages,
                                                   QList<QVariantMap>& embeddedImages) const
{
    // The cleaning pass runs only when the marker text occurs at all. If parsing fails below, this
    // text is returned without any templating.
    const QString cleaned =
        html.contains(QLatin1String("FieldTag")) ? HTMLManager::htmlWithCleanedFieldTagsInHtml(html) : html;
    const LibxmlTree::DocPtr document = LibxmlTree::parseHtml(cleaned);
    if (!document)
        return cleaned;
    xmlDoc* doc = document.get();

    // Field names, in text and attribute values only; other tools' placeholders go, as
    // the check before the send told.
    const auto byName = [&](const QString& name) { return htmlNameReplacement(name, usedFields); };
    PlaceholderForms::rewriteNamedTexts(reinterpret_cast<xmlNode*>(doc), [&](const QString& text, bool inAttribute) {
        // Curly placeholders are rewritten first, and the bracket pass then works on that result.
        // A placeholder of another form is replaced by nothing.
        const QString curly =
            PlaceholderForms::rewrite(text, inAttribute, [&](const PlaceholderForms::Placeholder& found) {
                return found.form == PlaceholderForms::Form::Curly ? byName(found.name) : QString();
            });
        return TagTemplate::templateBracketsWithContent(curly, byName);
    });

    // Links at their recorded positions; anchors in the page stay.
    for (const QVariantMap& link : links) {
        // These paths must be resolved before the later steps remove children or append images and
        // the signature, or a position could point to another element. Rows without a path are
        // left to the placeholder and tag steps.
        const QString xpath = link.value(QStringLiteral("XPath")).toString();
        if (xpath.isEmpty() || isAnchor(link))
            continue;
        if (xmlNode* element = LibxmlTree::selectFirst(doc, xpath.toUtf8().constData())) {
            const QString value = m_content.templateLink(&link, webcopy, tracking.clicks).value_or(QString());
            // A link that yields no address becomes "#", so the element keeps a valid target
            // instead of an empty one.
            setResource(element, value.isEmpty() ? QStringLiteral("#") : value);
        }
    }

    // Unsubscribe and web-copy placeholders written by the editors.
    const QVariantMap* unsubscribe = firstLinkOfKinds(links, {19, 18});
    const QVariantMap* webcopyLink = firstLinkOfKinds(links, {20});
    // Elements with a stored tag are excluded here because the next loop handles them.
    for (xmlNode* element : LibxmlTree::select(doc, "//a[not(@qvtag)] | //area[not(@qvtag)]")) {
        // Percent escapes and letter case are evened out, so an escaped "{$WEBCOPY}" still
        // matches. The "about:" forms accept an address that was given that prefix.
        const QString href = HTMLutils::convertPercentEncodedCharacters(attribute(element, "href")).toLower();
        const QVariantMap* row = nullptr;
        if (href == UnsubscribePlaceholder || href == QLatin1String("about:") + UnsubscribePlaceholder)
            row = unsubscribe;
        else if (href == WebcopyPlaceholder || href == QLatin1String("about:") + WebcopyPlaceholder)
            row = webcopyLink;
        // Without a matching row the placeholder stays as written. With one, a link that yields no
        // value empties the attribute, unlike the positioned links above.
        if (row && !isAnchor(*row))
            setResource(element, m_content.templateLink(row, webcopy, tracking.clicks).value_or(QString()));
    }

    // Links and field chips carrying their stored tag.
    for (xmlNode* element : LibxmlTree::select(doc, "//a[@qvtag]")) {
        // The tag is read before its attribute is removed. The attribute goes even when no tag can
        // be built from it, and the element is then otherwise left alone.
        const QString qvtag = attribute(element, "qvtag");
        LibxmlTree::removeAttribute(element, "qvtag");
        const TaggablePtr tag = TagBuilder::buildFromString(qvtag);
        if (!tag)
            continue;
        // The tag's class decides where the value goes: a link tag sets the element's address,
        // while a field tag replaces its whole content.
        const QString value = m_content.templateTag(tag, links, webcopy, tracking.clicks);
        if (std::dynamic_pointer_cast<LinkMergeTag>(tag)) {
            setResource(element, value);
        } else if (std::dynamic_pointer_cast<FieldMergeTag>(tag)) {
            LibxmlTree::removeChildren(element);
            // The value goes in as a text node, so any markup characters in it are escaped when
            // the document is serialised.
            xmlAddChild(element, xmlNewDocText(doc, reinterpret_cast<const xmlChar*>(value.toUtf8().constData())));
        }
    }

    // With no object rows the whole picture step is skipped, and guid attributes then stay in
    // place.
    if (!objects.isEmpty())
        templateImages(doc, objects, cloudImages, embeddedImages);
    if (tracking.opens)
        addTrackingImages(doc);
    // Appended after the name, link and picture steps, so the signature's own markup goes through
    // none of them. It lands at the end of the body, behind any tracking images added above.
    if (!m_signature.isEmpty()) {
        if (const std::optional<QString> signature = signatureMarkup(m_signature))
            appendMarkup(doc, bodyOf(doc), *signature);
        else
            QV_LOG_ERROR("[ROUTING] The account's signature is not Base64 (%1 characters): not appended",
                         m_signature.size());
    }
    if (xmlNode* body = LibxmlTree::selectFirst(doc, "//body"))
        LibxmlTree::removeAttribute(body, "contenteditable");
    // An attribute is dropped only when its whole value is "fix": a class of "fix wide" stays.
    for (xmlNode* element : LibxmlTree::select(doc, "//*[@class] | //*[@tarvonel]")) {
        if (attribute(element, "class") == QLatin1String("fix"))
            LibxmlTree::removeAttribute(element, "class");
        if (attribute(element, "tarvonel") == QLatin1String("fix"))
            LibxmlTree::removeAttribute(element, "tarvonel");
    }
    // The braces can be restored only after serialisation, since writing the document is what
    // escapes them in URL attributes.
    return restorePlaceholders(LibxmlTree::htmlDocumentText(doc));
}
