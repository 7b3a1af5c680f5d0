/*
 * Finds and edits marked links, images and body properties in an HTML text through a libxml2 tree.
 * Each call parses the text anew and frees its tree on return, so a find and the finish that
 * follows share nothing but what the caller hands over. finishLink takes a location such as
 * findLink returns, while finishImage looks the image up again by its "imgid", which must
 * therefore still be in the HTML given to it. The editing functions return the whole document as
 * new text, and an empty optional means there is no text to store.
 */
#include "QuickHtmlDocument.h"

#include "graphics/ColorHTML.h"
#include "graphics/ColorHex.h"
#include "html/HTMLutilsStyles.h"
#include "html/LibxmlTree.h"

#include <QRegularExpression>

namespace QuickHtmlDocument {

namespace {

LibxmlTree::DocPtr parse(const QString& html)
{
    LibxmlTree::DocPtr doc = LibxmlTree::parseHtml(html);
    // A document without a root element is dropped here, so that callers need to test for null
    // alone.
    if (doc && !xmlDocGetRootElement(doc.get()))
        doc.reset();
    return doc;
}

// The caller must have passed the identifier through isElementId first. With "a", "linkid" and
// "l7" the query is //a[@linkid='l7']; if several elements carry the same mark, the first one is
// taken. The returned node belongs to the document and is valid no longer than it.
xmlNode* markedElement(xmlDoc* doc, const char* tag, const char* marker, const QString& id)
{
    // The identifier is checked: it cannot leave the quotes of the query.
    const QByteArray query =
        QStringLiteral("//%1[@%2='%3']").arg(QLatin1String(tag), QLatin1String(marker), id).toUtf8();
    return LibxmlTree::selectFirst(doc, query.constData());
}

// An attribute from a record value: a value present and empty removes it, a value
// present sets it, an absent value leaves it.
void setAttributeNamed(xmlNode* element, const char* name, const std::optional<QString>& value)
{
    if (!value)
        return;
    if (value->isEmpty())
        LibxmlTree::removeAttribute(element, name);
    else
        LibxmlTree::setAttribute(element, name, *value);
}

// An attribute that is missing and one whose text is no valid colour both give an absent value.
// writeProperties skips absent colours, so text that could not be read as a colour stays in the
// page after a read and a write.
std::optional<QColor> colourOf(xmlNode* body, const char* name)
{
    const std::optional<QString> value = LibxmlTree::attributeIfPresent(body, name);
    if (!value)
        return std::nullopt;
    const QColor colour = ColorHTML::colorFromHTMLColor(*value);
    return colour.isValid() ? std::optional<QColor>(colour) : std::nullopt;
}

int marginOf(xmlNode* body, const char* name)
{
    return HTMLutils::getNumericValueOfString(LibxmlTree::attribute(body, name));
}

} // namespace

bool isElementId(const QString& id)
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return pattern.match(id).hasMatch();
}

QString emptyPage()
{
    return QStringLiteral("<html><head><title></title></head><body></body></html>");
}

std::optional<LinkElement> findLink(const QString& html, const QString& id)
{
    if (!isElementId(id))
        return std::nullopt;
    LibxmlTree::DocPtr doc = parse(html);
    xmlNode* link = doc ? markedElement(doc.get(), "a", "linkid", id) : nullptr;
    if (!link)
        return std::nullopt;
    // Only strings leave the function, since the node is freed with the document on return. The
    // "href" stays optional to keep a link without one apart from a link with an empty one.
    return LinkElement{LibxmlTree::elementXPath(link), LibxmlTree::attributeIfPresent(link, "href")};
}

std::optional<QString> finishLink(const QString& html, const QString& xpath, const std::optional<QString>& url)
{
    LibxmlTree::DocPtr doc = parse(html);
    if (!doc)
        return std::nullopt;
    // The location is one this editor made: steps of names and positions only.
    static const QRegularExpression location(QStringLiteral("^(/[A-Za-z][A-Za-z0-9]*\\[[0-9]+\\])+$"));
    // "/html[1]/body[1]/a[2]" matches; "//a" does not. With a location that does not match, no
    // element is touched, but the caller still gets the document, parsed and written out again.
    if (location.match(xpath).hasMatch()) {
        for (xmlNode* element : LibxmlTree::select(doc.get(), xpath.toUtf8().constData())) {
            LibxmlTree::removeAttribute(element, "linkid");
            // An absent address leaves "href" as it was, while an empty one is written as an empty
            // "href", unlike in setAttributeNamed.
            if (url)
                LibxmlTree::setAttribute(element, "href", *url);
        }
    }
    return LibxmlTree::htmlDocumentText(doc.get());
}

std::optional<ImageElement> findImage(const QString& html, const QString& id)
{
    if (!isElementId(id))
        return std::nullopt;
    LibxmlTree::DocPtr doc = parse(html);
    xmlNode* image = doc ? markedElement(doc.get(), "img", "imgid", id) : nullptr;
    if (!image)
        return std::nullopt;
    // Attributes are kept as optionals, so that one missing from the element is still absent when
    // the record comes back to finishImage, which then leaves it alone.
    ImageElement found;
    found.xpath = LibxmlTree::elementXPath(image);
    ImageEditorData& data = found.data;
    data.imgid = id;
    data.title = LibxmlTree::attributeIfPresent(image, "title");
    data.alt = LibxmlTree::attributeIfPresent(image, "alt");
    data.height = LibxmlTree::attributeIfPresent(image, "height");
    data.width = LibxmlTree::attributeIfPresent(image, "width");
    data.align = LibxmlTree::attributeIfPresent(image, "align");
    data.src = LibxmlTree::attributeIfPresent(image, "src");
    const QString style = LibxmlTree::attribute(image, "style");
    data.marginTop = HTMLutils::valueOfStyleTag(QStringLiteral("margin-top"), style);
    data.marginLeft = HTMLutils::valueOfStyleTag(QStringLiteral("margin-left"), style);
    data.marginBottom = HTMLutils::valueOfStyleTag(QStringLiteral("margin-bottom"), style);
    data.marginRight = HTMLutils::valueOfStyleTag(QStringLiteral("margin-right"), style);
    // Only the direct parent counts as the image's link, the same test finishImage uses when it
    // writes the address back.
    if (LibxmlTree::isElement(image->parent, "a"))
        data.href = LibxmlTree::attributeIfPresent(image->parent, "href");
    return found;
}

std::optional<QString> finishImage(const QString& html, const ImageEditorData& data, bool cancelled, bool adding,
                                   QString* xpath)
{
    if (!data.imgid || !isElementId(*data.imgid))
        return std::nullopt;
    LibxmlTree::DocPtr doc = parse(html);
    xmlNode* image = doc ? markedElement(doc.get(), "img", "imgid", *data.imgid) : nullptr;
    if (!image)
        return std::nullopt;
    // The mark goes before the branches below, so that it is gone from the cancelled and the
    // confirmed document alike.
    LibxmlTree::removeAttribute(image, "imgid");
    // A cancelled image that was already in the page is kept with just its mark removed; one being
    // added is taken out. `xpath` is not written on this path, so the caller's string keeps its
    // earlier content.
    if (cancelled) {
        if (adding)
            LibxmlTree::removeNode(image);
        return LibxmlTree::htmlDocumentText(doc.get());
    }
    setAttributeNamed(image, "title", data.title);
    setAttributeNamed(image, "alt", data.alt);
    setAttributeNamed(image, "height", data.height);
    setAttributeNamed(image, "width", data.width);
    setAttributeNamed(image, "align", data.align);
    setAttributeNamed(image, "src", data.src);

    // The four margins are written together, an absent one as "0px". With a top margin of "5px"
    // and no others, the text is "margin-top : 5px;margin-left : 0px;margin-bottom :
    // 0px;margin-right : 0px".
    const auto margin = [](const std::optional<QString>& value) { return value.value_or(QStringLiteral("0px")); };
    const QString margins =
        QStringLiteral("margin-top : %1;margin-left : %2;margin-bottom : %3;margin-right : %4")
            .arg(margin(data.marginTop), margin(data.marginLeft), margin(data.marginBottom), margin(data.marginRight));
    const QString style = HTMLutils::inside(LibxmlTree::attribute(image, "style"),
                                            {QStringLiteral("margin-top"), QStringLiteral("margin-left"),
                                             QStringLiteral("margin-bottom"), QStringLiteral("margin-right")},
                                            margins);
    setAttributeNamed(image, "style", style);

    const bool inLink = LibxmlTree::isElement(image->parent, "a");
    // An address either replaces the "href" of the link around the image or brings in a new link.
    // Without an address, an existing link loses its "href" but stays as an element, so whatever
    // else it contains is not lost.
    if (data.href && !data.href->isEmpty()) {
        if (inLink) {
            LibxmlTree::setAttribute(image->parent, "href", *data.href);
        } else {
            // The new node is made for the same document, which frees it once it is in the tree.
            // It must take the image's place first: xmlReplaceNode unlinks the image and puts the
            // link where it stood, and only then can the image become the link's child.
            xmlNode* link = xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("a"), nullptr);
            LibxmlTree::setAttribute(link, "href", *data.href);
            xmlReplaceNode(image, link);
            xmlAddChild(link, image);
        }
    } else if (inLink) {
        LibxmlTree::removeAttribute(image->parent, "href");
    }
    // Taken after the link is in place, because wrapping moves the image:
    // "/html[1]/body[1]/img[1]" becomes "/html[1]/body[1]/a[1]/img[1]".
    if (xpath)
        *xpath = LibxmlTree::elementXPath(image);
    return LibxmlTree::htmlDocumentText(doc.get());
}

std::optional<HTMLStandardProperties> readProperties(const QString& html)
{
    LibxmlTree::DocPtr doc = parse(html);
    if (!doc)
        return std::nullopt;
    HTMLStandardProperties properties;
    // With several bodies the last one decides, as each pass overwrites all eight values. With no
    // body the result is present but its values are all absent.
    for (xmlNode* body : LibxmlTree::select(doc.get(), "//body")) {
        properties.colorText = colourOf(body, "text");
        properties.colorLink = colourOf(body, "link");
        properties.colorVisitedLink = colourOf(body, "vlink");
        properties.colorBackground = colourOf(body, "bgcolor");
        // Margins are set for any body found, whether or not it has the attribute, so giving the
        // result unchanged to writeProperties writes all four margin attributes.
        properties.marginTop = marginOf(body, "topmargin");
        properties.marginLeft = marginOf(body, "leftmargin");
        properties.marginRight = marginOf(body, "rightmargin");
        properties.marginBottom = marginOf(body, "bottommargin");
    }
    return properties;
}

std::optional<QString> writeProperties(const QString& html, const HTMLStandardProperties& properties)
{
    LibxmlTree::DocPtr doc = parse(html);
    if (!doc)
        return std::nullopt;
    for (xmlNode* body : LibxmlTree::select(doc.get(), "//body")) {
        // An absent or invalid colour leaves the attribute as it is; there is no way to remove a
        // colour through this function.
        const auto colour = [body](const char* name, const std::optional<QColor>& value) {
            if (value && value->isValid())
                LibxmlTree::setAttribute(body, name, ColorHex::hexColor(*value));
        };
        // Zero is a value like any other here: 0 is written as "0px", 12 as "12px", and only an
        // absent margin is skipped.
        const auto margin = [body](const char* name, const std::optional<int>& value) {
            if (value)
                LibxmlTree::setAttribute(body, name, QStringLiteral("%1px").arg(*value));
        };
        colour("text", properties.colorText);
        colour("link", properties.colorLink);
        colour("vlink", properties.colorVisitedLink);
        colour("bgcolor", properties.colorBackground);
        margin("topmargin", properties.marginTop);
        margin("leftmargin", properties.marginLeft);
        margin("rightmargin", properties.marginRight);
        margin("bottommargin", properties.marginBottom);
    }
    return LibxmlTree::htmlDocumentText(doc.get());
}

} // namespace QuickHtmlDocument
