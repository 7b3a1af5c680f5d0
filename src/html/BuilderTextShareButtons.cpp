/*
 * Reads and edits share buttons in three steps: parse finds the spans with an id, the function
 * changes them or the link around them, and finish serialises the body. The spans are pointers
 * into the parsed document, so both travel together in one struct. readButton also repairs the
 * markup it reads, so its rewrite carries changes that the caller needs to put back. The address
 * helpers work on text alone and treat field tags and ordinary text separately.
 */
#include "BuilderTextShareButtons.h"

#include "HTMLutilsStyles.h"
#include "LibxmlTree.h"
#include "LinkMergeTag.h"

#include <QUrl>

namespace BuilderTextShareButtons {

namespace {

// The spans point into doc and are valid only while it lives and they have not been removed from
// it.
struct Parsed
{
    LibxmlTree::DocPtr doc;
    QList<xmlNode*> spans;
};

Parsed parse(const QString& html, const QString& id)
{
    Parsed parsed{LibxmlTree::parseHtml(html), {}};
    parsed.spans = LibxmlTree::elementsWithId(parsed.doc.get(), "span", id);
    return parsed;
}

// Takes only the number of spans and does not follow their pointers, so it can run after
// removeButtons has taken the nodes out. The count is of spans found, not of nodes changed.
Rewrite finish(const Parsed& parsed, const QString& given)
{
    xmlNode* body = LibxmlTree::body(parsed.doc.get());
    return {body ? LibxmlTree::innerHtml(body) : given, static_cast<int>(parsed.spans.size())};
}

// Looks at the direct parent only: a span inside a b element inside a link counts as having no
// link.
xmlNode* linkOf(xmlNode* span)
{
    return span && LibxmlTree::isElement(span->parent, "a") ? span->parent : nullptr;
}

// Comments and other node types are skipped, so a comment before the icon does not hide it.
xmlNode* firstChild(xmlNode* span)
{
    for (xmlNode* child = span->children; child; child = child->next) {
        if (child->type == XML_ELEMENT_NODE || child->type == XML_TEXT_NODE)
            return child;
    }
    return nullptr;
}

QString textOf(xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = LibxmlTree::text(content);
    xmlFree(content);
    return text;
}

// The node itself stays in place and only its content changes, so a caller walking the siblings
// can go on to node->next.
void replaceText(xmlNode* node, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    if (node->type == XML_TEXT_NODE) {
        // The old content is cleared first because xmlNodeAddContentLen appends to what is there.
        xmlNodeSetContentLen(node, nullptr, 0);
        xmlNodeAddContentLen(node, BAD_CAST bytes.constData(), static_cast<int>(bytes.size()));
        return;
    }
    LibxmlTree::removeChildren(node);
    xmlAddChild(node, xmlNewDocText(node->doc, BAD_CAST bytes.constData()));
}

// Applies the given function to the text pieces only and puts each field in as its tag string.
// Encoding a tag like the text around it would change its characters and it could no longer be
// recognised. A null field adds nothing.
template <typename Piece> QString mapPieces(const QString& target, Piece text)
{
    QString result;
    for (const UrlPiece& piece : LinkMergeTag::urlStringToArray(target)) {
        if (const QString* part = std::get_if<QString>(&piece))
            result += text(*part);
        else if (const FieldMergeTagPtr& field = std::get<FieldMergeTagPtr>(piece))
            result += field->tagString();
    }
    return result;
}

} // namespace

QString shareAddress(const QString& buttonType)
{
    if (buttonType == u"facebook")
        return QStringLiteral("http://www.facebook.com/share.php?u=");
    if (buttonType == u"twitter")
        return QStringLiteral("https://twitter.com/share?url=");
    return {};
}

QString encodedTarget(const QString& target)
{
    // Percent-encoding leaves only ASCII characters, so reading the bytes as Latin-1 loses
    // nothing: "a b&c" becomes "a%20b%26c".
    return mapPieces(target, [](const QString& text) { return QString::fromLatin1(QUrl::toPercentEncoding(text)); });
}

QString decodedTarget(const QString& encoded)
{
    return mapPieces(encoded, [](const QString& text) { return QUrl::fromPercentEncoding(text.toUtf8()); });
}

Button readButton(const QString& html, const QString& id)
{
    Button button;
    Parsed parsed = parse(html, id);
    // This pass completes every span and link before anything is read, which is why a link that
    // had no tag is reported below with "-".
    for (xmlNode* span : std::as_const(parsed.spans)) {
        const QString style = LibxmlTree::attributeIfPresent(span, "style").value_or(QStringLiteral(" "));
        LibxmlTree::setAttribute(span, "style",
                                 HTMLutils::inside(style, {QStringLiteral("display"), QStringLiteral("margin")},
                                                   HTMLutils::getStringWithHTMLStyleElement(
                                                       {{QStringLiteral("display"), QStringLiteral("inline-block")},
                                                        {QStringLiteral("margin"), HTMLutils::valForInt(2)}})));
        if (xmlNode* link = linkOf(span)) {
            if (!LibxmlTree::hasAttribute(link, "onclick"))
                LibxmlTree::setAttribute(link, "onclick", QStringLiteral("return false"));
            if (!LibxmlTree::hasAttribute(link, "qvtag"))
                LibxmlTree::setAttribute(link, "qvtag", QStringLiteral("-"));
        }
    }
    // Without a matching span the texts stay empty and both optionals stay unset.
    if (!parsed.spans.isEmpty()) {
        xmlNode* span = parsed.spans.first();
        button.text = textOf(span);
        button.buttonType = LibxmlTree::attribute(span, "buttontype");
        if (xmlNode* link = linkOf(span))
            button.qvtag = LibxmlTree::attribute(link, "qvtag");
        xmlNode* icon = firstChild(span);
        if (icon && LibxmlTree::isElement(icon, "img")) {
            const QString src = LibxmlTree::attribute(icon, "src");
            if (!src.isEmpty())
                button.iconSrc = src;
        }
    }
    button.rewrite = finish(parsed, html);
    return button;
}

Rewrite setIcon(const QString& html, const QString& id, const std::optional<QString>& src, const QString& iconId,
                const QString& guid)
{
    Parsed parsed = parse(html, id);
    for (xmlNode* span : std::as_const(parsed.spans)) {
        // A span whose first element or text is not an img is left as it is, though it still
        // counts in found.
        xmlNode* icon = firstChild(span);
        if (!icon || !LibxmlTree::isElement(icon, "img"))
            continue;
        LibxmlTree::setAttribute(icon, "id", iconId);
        LibxmlTree::setAttribute(icon, "guid", guid);
        if (src)
            LibxmlTree::setAttribute(icon, "src", *src);
        else
            LibxmlTree::removeAttribute(icon, "src");
    }
    return finish(parsed, html);
}

Rewrite setText(const QString& html, const QString& id, const QString& text)
{
    Parsed parsed = parse(html, id);
    for (xmlNode* span : std::as_const(parsed.spans)) {
        // An icon as last child is kept and the text is added after it; a text already at the end
        // is overwritten, so repeated calls while typing do not pile up.
        xmlNode* last = span->last;
        if (last && last->type == XML_TEXT_NODE)
            replaceText(last, text);
        else
            xmlAddChild(span, xmlNewDocText(span->doc, BAD_CAST text.toUtf8().constData()));
    }
    return finish(parsed, html);
}

Rewrite confirm(const QString& html, const QString& id, const QString& text, const QString& href, const QString& qvtag)
{
    Parsed parsed = parse(html, id);
    for (xmlNode* span : std::as_const(parsed.spans)) {
        for (xmlNode* child = span->children; child; child = child->next) {
            // The icon img has no text content and is passed over, so it survives. Blanks count as
            // text and are replaced too.
            if ((child->type == XML_TEXT_NODE || child->type == XML_ELEMENT_NODE) && !textOf(child).isEmpty())
                replaceText(child, text);
        }
        if (xmlNode* link = linkOf(span)) {
            // A link without an address does not gain one here, but the tag is set in either case.
            if (LibxmlTree::hasAttribute(link, "href"))
                LibxmlTree::setAttribute(link, "href", href);
            LibxmlTree::setAttribute(link, "qvtag", qvtag);
        }
    }
    return finish(parsed, html);
}

Rewrite removeButtons(const QString& html, const QString& id)
{
    Parsed parsed = parse(html, id);
    // The nodes to remove are gathered before the first removal, so linkOf still sees every parent
    // in place.
    QList<xmlNode*> removed;
    for (xmlNode* span : std::as_const(parsed.spans)) {
        xmlNode* link = linkOf(span);
        removed.append(link ? link : span);
    }
    // A node inside one already removed goes with it.
    const auto inRemoved = [&removed](xmlNode* node) {
        for (xmlNode* above = node->parent; above; above = above->parent) {
            if (removed.contains(above))
                return true;
        }
        return false;
    };
    // Each node must be removed once only. Two spans in one link list that link twice, and it is
    // kept once; a span nested in another listed span is dropped here, because it disappears with
    // the outer one.
    QList<xmlNode*> outermost;
    for (xmlNode* node : std::as_const(removed)) {
        if (!outermost.contains(node) && !inRemoved(node))
            outermost.append(node);
    }
    for (xmlNode* node : std::as_const(outermost))
        LibxmlTree::removeNode(node);
    return finish(parsed, html);
}

} // namespace BuilderTextShareButtons
