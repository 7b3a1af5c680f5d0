#include "HTMLManagerEditor.h"

#include "HTMLManagerSending.h"
#include "HTMLutilsColors.h"
#include "HTMLutilsDocument.h"
#include "Html5Document.h"
#include "HtmlReferences.h"
#include "HtmlResources.h"
#include "LibxmlTree.h"

#include "core/Log.h"
#include "core/Strings.h"
#include "core/UUIDShort.h"

#include <QUrl>

using namespace LibxmlTree;

namespace HTMLManager {

namespace {

struct Block
{
    const char* xpath;
    int linkKind;
    const char* captionKey;
    const char* linkClass;
    const char* linkTextKey;
    const char* leadingTextKey; // the text before the link, or none
};

const Block kHeader{"//div[@id='consultWebCopie']",   20,
                    "ItemActivityKindEnum_WEBCOPY",   "header_link",
                    "UcCampHtml_ConsultWebCopieLink", "UcCampHtml_ConsultWebCopie"};
const Block kFooter{"//div[@id='unsubscribe']", 19,     "ItemActivityKindEnum_UNSUBSCRIBEREAL", "footer_link",
                    "UcCampHtml_Unsubscribe",   nullptr};

QString htmlElementText(xmlDoc* doc)
{
    return xmlText(doc ? selectFirst(doc, "//html") : nullptr);
}

xmlNode* newTextNode(xmlDoc* doc, const QString& text)
{
    const QByteArray utf8 = text.toUtf8();
    return xmlNewDocTextLen(doc, reinterpret_cast<const xmlChar*>(utf8.constData()), int(utf8.size()));
}

HeaderFooterLink newLink(const Block& kind)
{
    return {LinkMergeTag::withID(UUIDShort::UUIDShortString(), QJsonValue(true), QString(), kind.linkKind,
                                 Strings::text(QLatin1String(kind.captionKey))),
            UUIDShort::UUIDWithoutNumber(), QLatin1String(kind.linkClass),
            Strings::text(QLatin1String(kind.linkTextKey)),
            kind.leadingTextKey ? Strings::text(QLatin1String(kind.leadingTextKey)) + u' ' : QString()};
}

HeaderFooterResult setBlockVisible(const Block& kind, bool visible, const QString& html, const QString& linkColor)
{
    HeaderFooterResult result;
    const DocPtr doc = parseHtml(html);
    xmlNode* block = doc ? selectFirst(doc.get(), kind.xpath) : nullptr;
    if (block) {
        xmlNode* grandparent = block->parent ? block->parent->parent : nullptr;
        if (grandparent && grandparent->type != XML_ELEMENT_NODE)
            grandparent = nullptr;
        if (grandparent)
            removeAttribute(grandparent, "style");
        removeChildren(block);
        if (visible) {
            const HeaderFooterLink made = newLink(kind);
            xmlNode* link = xmlNewDocNode(doc.get(), nullptr, reinterpret_cast<const xmlChar*>("a"), nullptr);
            setAttribute(link, "id", made.elementId);
            setAttribute(link, "qvtag", made.tag.htmlTagString());
            setAttribute(link, "class", made.className);
            setAttribute(link, "onclick", QStringLiteral("return false"));
            setAttribute(link, "href", QString());
            setAttribute(link, "style", QStringLiteral("FontSize:14px; FontFamily:Arial; color:%1").arg(linkColor));
            xmlAddChild(link, newTextNode(doc.get(), made.text));
            if (!made.leadingText.isEmpty())
                xmlAddChild(block, newTextNode(doc.get(), made.leadingText));
            xmlAddChild(block, link);
            result.link = made.tag;
        } else if (grandparent) {
            setAttribute(grandparent, "style", QStringLiteral("display:none"));
        }
    }
    result.html = html401StrictDoctype() + htmlElementText(doc.get());
    return result;
}

// The serialisation of the code editor's operations: the document as XHTML-style text
// (never with CDATA markers), after its document type declaration when it has one.
QString editorText(xmlDoc* doc)
{
    return doctypeText(doc) + htmlElementText(doc);
}

const QString& randSuffix()
{
    static const QString suffix = QStringLiteral("?rand=");
    return suffix;
}

QString withoutPercentEscapes(const QString& text)
{
    return QUrl::fromPercentEncoding(text.toUtf8());
}

} // namespace

HeaderFooterLink newHeaderLink()
{
    return newLink(kHeader);
}

HeaderFooterLink newFooterLink()
{
    return newLink(kFooter);
}

HeaderFooterResult setHeaderVisible(bool visible, const QString& html, const QString& linkColor)
{
    return setBlockVisible(kHeader, visible, html, linkColor);
}

HeaderFooterResult setFooterVisible(bool visible, const QString& html, const QString& linkColor)
{
    return setBlockVisible(kFooter, visible, html, linkColor);
}

std::optional<QString> SwitchRGBColors(const QString& html)
{
    // The recorded document keeps its line breaks: the code editor shows it as written.
    const DocPtr doc = parseHtmlKeepingBlanks(html);
    xmlNode* root = doc ? selectFirst(doc.get(), "//html") : nullptr;
    if (!root)
        return std::nullopt;
    const QList<xmlNode*> elements =
        select(doc.get(), "//body | //td[@id='tdConteneur' or @id='content_global' or @class='contenuModule']"
                          " | //div[@id='consultWebCopie' or @class='editContenu' or @id='unsubscribe'] | //a");
    for (xmlNode* element : elements) {
        bool changed = false;
        QString style;
        for (const QString& part : attribute(element, "style").split(u';')) {
            const qsizetype colon = part.indexOf(u':');
            if (part.trimmed().isEmpty() || colon < 0)
                continue;
            const QString name = part.left(colon).trimmed().toLower();
            QString value = part.mid(colon + 1).trimmed();
            if (name == u"background-color" || name == u"color" || name == u"border-color" || name == u"border") {
                const qsizetype start = value.indexOf(QLatin1String("rgb("));
                const qsizetype end = start < 0 ? -1 : value.indexOf(u')', start + 4);
                if (end >= 0) {
                    const QString hex = HTMLutils::getHTMLvalueForColor(
                        HTMLutils::colorWithRGBColorString(value.mid(start, end - start + 1)));
                    value.replace(start, end - start + 1, hex);
                    changed = true;
                }
            }
            style += name + u':' + value + u';';
        }
        if (changed) {
            removeAttribute(element, "style");
            setAttribute(element, "style", style);
        }
    }
    return xmlText(root);
}

QString htmlWithCleanedLinkTagsInHtml(const QString& html)
{
    const DocPtr doc = parseHtml(html);
    const QList<xmlNode*> links = doc ? select(doc.get(), "//a") : QList<xmlNode*>();
    if (links.isEmpty())
        return html;
    for (xmlNode* link : links) {
        if (!attribute(link, "qvtag").isEmpty())
            removeAttribute(link, "qvtag");
        removeAttribute(link, "onclick");
    }
    return editorText(doc.get());
}

QString htmlWithCleanedImagesInHtml(const QString& html)
{
    const DocPtr doc = parseHtml(html);
    const QList<xmlNode*> images = doc ? select(doc.get(), "//img") : QList<xmlNode*>();
    if (images.isEmpty())
        return html;
    for (xmlNode* image : images) {
        if (!attribute(image, "qvsrc").isEmpty())
            removeAttribute(image, "qvsrc");
    }
    return editorText(doc.get());
}

QString addImageRandInHtml(const QString& html)
{
    const DocPtr doc = parseHtml(html);
    const QList<xmlNode*> images = doc ? select(doc.get(), "//img") : QList<xmlNode*>();
    if (images.isEmpty())
        return html;
    for (xmlNode* image : images) {
        const QString source = attribute(image, "src");
        if (!source.isEmpty()) {
            setAttribute(image, "src", source + randSuffix() + UUIDShort::UUIDShortString());
            break;
        }
    }
    return editorText(doc.get());
}

QString removeImageRandInHtml(const QString& html)
{
    const std::unique_ptr<Html5Document> document = Html5Document::parse(html);
    if (!document)
        return html;
    for (Html5Node* image : document->select(QStringLiteral("img"))) {
        const QString source = image->attribute(QStringLiteral("src")).value_or(QString());
        if (!source.isEmpty())
            image->setAttribute(QStringLiteral("src"), HTMLutils::removeRand(source));
    }
    return HtmlReferences::unescapeKeepingMarkup(document->innerHtml());
}

QString renameImageSourceInHtml(const QString& html, const QString& imageName, const QString& imageID,
                                const QString& imageURI)
{
    const std::unique_ptr<Html5Document> document = Html5Document::parse(html);
    if (!document)
        return html;
    QString uri = imageURI;
    if (uri.startsWith(QLatin1String("file://")))
        uri.remove(QLatin1String("file://"));
    const QString plainUri = withoutPercentEscapes(uri);
    for (Html5Node* image : document->select(QStringLiteral("img"))) {
        const QString source = image->attribute(QStringLiteral("src")).value_or(QString());
        const bool byId = !imageID.isEmpty() && source.contains(imageID);
        const bool byUri = !plainUri.isEmpty() && withoutPercentEscapes(source).contains(plainUri);
        if (byId || byUri) {
            image->setAttribute(QStringLiteral("src"),
                                withoutPercentEscapes(imageName + randSuffix() + UUIDShort::UUIDShortString()));
            break;
        }
    }
    return document->innerHtml();
}

QString removeOnClickFromBody(const QString& html)
{
    const DocPtr doc = parseHtml(html);
    if (!doc) {
        QV_LOG_DEBUG("%1", QStringLiteral("The HTML text could not be read"));
        return html;
    }
    for (xmlNode* body : select(doc.get(), "//body"))
        removeAttribute(body, "onclick");
    return htmlDocumentText(doc.get());
}

std::optional<JsonWizardProperties> getDefaultBlocksmithSettings()
{
    const std::optional<QString> json = HtmlResources::text(QStringLiteral("initialSettings"), QStringLiteral("json"));
    Error error;
    std::optional<JsonWizardProperties> settings = json ? JsonWizardProperties::fromJSON(*json, &error) : std::nullopt;
    if (!json)
        error = Error::withDescription(QStringLiteral("JsonWizardPropertiesErrorDomain"), 2,
                                       QStringLiteral("The resource initialSettings.json is missing"));
    if (!settings)
        QV_LOG_ERROR("%1", error);
    return settings;
}

} // namespace HTMLManager
