/*
 * Creates, reads and rewrites a elements by parsing the markup into a libxml2 tree and serialising
 * the result. A new link is assembled in an empty scratch document, while the other calls look up
 * the id in the parsed text. The style from linkStyle is plain text that can be passed on to
 * newLinkElement.
 */
#include "BuilderTextLinks.h"

#include "HTMLutilsStyles.h"
#include "LibxmlTree.h"

#include <QMap>

namespace BuilderTextLinks {

namespace {

QByteArray utf8(const QString& text)
{
    return text.toUtf8();
}

} // namespace

QString newLinkElement(const QString& qvtag, const QString& style, const QString& href, const QString& id,
                       const QString& text)
{
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(QStringLiteral("<html><body></body></html>"));
    xmlNode* body = LibxmlTree::body(doc.get());
    if (!body)
        return {};
    xmlNode* link = xmlNewDocNode(doc.get(), nullptr, BAD_CAST "a", nullptr);
    xmlAddChild(body, link);
    // The null pointer marks the attribute with the fixed value "false", which keeps it in its
    // place in the order.
    const std::pair<const char*, const QString*> attributes[] = {
        {"qvtag", &qvtag}, {"style", &style}, {"onclick", nullptr}, {"href", &href}, {"id", &id}};
    for (const auto& [name, value] : attributes)
        xmlNewProp(link, BAD_CAST name, BAD_CAST(value ? utf8(*value) : QByteArray("false")).constData());
    // The text goes in as characters, not markup: a "<b>" in it stays visible text and creates no
    // element.
    xmlAddChild(link, xmlNewDocText(doc.get(), BAD_CAST utf8(text).constData()));
    return LibxmlTree::htmlText(link);
}

std::optional<QString> linkTag(const QString& html, const QString& id)
{
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(html);
    const QList<xmlNode*> links = LibxmlTree::elementsWithId(doc.get(), "a", id);
    if (links.isEmpty())
        return std::nullopt;
    // The "-" means a link without a tag, which callers can tell from the empty optional of a link
    // that was not found.
    return LibxmlTree::attributeIfPresent(links.first(), "qvtag").value_or(QStringLiteral("-"));
}

Rewrite rewriteLink(const QString& html, const QString& id, const QString& qvtag, const QString& href)
{
    Rewrite result;
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(html);
    const QList<xmlNode*> links = LibxmlTree::elementsWithId(doc.get(), "a", id);
    for (xmlNode* link : links) {
        LibxmlTree::setAttribute(link, "qvtag", qvtag);
        LibxmlTree::setAttribute(link, "href", href);
    }
    // Without a match the html below is still the serialised body, so found is what tells whether
    // a link was changed.
    result.found = !links.isEmpty();
    xmlNode* body = LibxmlTree::body(doc.get());
    result.html = body ? LibxmlTree::innerHtml(body) : html;
    return result;
}

QString linkStyle(const std::optional<QString>& colour, const QString& fontFamily, const QString& fontSize)
{
    // QMap sorts its keys, so the order is color, font-family, font-size however they are
    // inserted. A colour that is present but empty is still inserted, unlike an empty font value.
    QMap<QString, QString> properties;
    if (colour)
        properties.insert(QStringLiteral("color"), *colour);
    if (!fontFamily.isEmpty())
        properties.insert(QStringLiteral("font-family"), fontFamily);
    if (!fontSize.isEmpty())
        properties.insert(QStringLiteral("font-size"), HTMLutils::valForStringPx(fontSize));
    return HTMLutils::getStringWithHTMLStyleElement(properties);
}

} // namespace BuilderTextLinks
