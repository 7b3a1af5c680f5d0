/*
 * Parses HTML or XML text into libxml2 trees, finds and edits nodes in them, and writes them back
 * as text. The DocPtr a parse function returns owns the whole tree; the lookups hand out bare
 * pointers into it, which end with the document or with the removal of the node. Name tests go
 * through isElement, which compares lower-cased names. Writing back takes one of two paths:
 * libxml2's own HTML writer filling an OutputBuffer, or the recursive writeXml for XHTML-style
 * text.
 */
#include "LibxmlTree.h"

#include <libxml/HTMLparser.h>
#include <libxml/HTMLtree.h>
#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xpath.h>

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <mutex>

namespace LibxmlTree {

namespace {

void initialiseOnce()
{
    // The set-up changes global state of the library, so it runs once even when several threads
    // parse at the same time; the others wait until it is done.
    static std::once_flag once;
    std::call_once(once, [] { xmlInitParser(); });
}

const xmlChar* x(const char* text)
{
    return reinterpret_cast<const xmlChar*>(text);
}

// Owns the libxml2 buffer of one serialisation. The destructor closes the buffer, which also frees
// it, so take() has to copy the text out before that.
struct OutputBuffer
{
    // No encoder: the tree's own UTF-8 goes out unchanged.
    xmlOutputBuffer* buffer = xmlAllocOutputBuffer(nullptr);
    ~OutputBuffer() { xmlOutputBufferClose(buffer); }
    QString take()
    {
        xmlOutputBufferFlush(buffer);
        return QString::fromUtf8(reinterpret_cast<const char*>(xmlOutputBufferGetContent(buffer)),
                                 qsizetype(xmlOutputBufferGetSize(buffer)));
    }
};

// Expects a lower-case name, since the lookup in the set is case-sensitive.
bool isVoidElement(const QString& name)
{
    static const QSet<QString> voids = {QStringLiteral("area"),   QStringLiteral("base"),    QStringLiteral("basefont"),
                                        QStringLiteral("br"),     QStringLiteral("col"),     QStringLiteral("embed"),
                                        QStringLiteral("frame"),  QStringLiteral("hr"),      QStringLiteral("img"),
                                        QStringLiteral("input"),  QStringLiteral("isindex"), QStringLiteral("keygen"),
                                        QStringLiteral("link"),   QStringLiteral("meta"),    QStringLiteral("param"),
                                        QStringLiteral("source"), QStringLiteral("track"),   QStringLiteral("wbr")};
    return voids.contains(name);
}

bool isRawTextElement(const QString& name)
{
    return name == u"style" || name == u"script";
}

// Works in a single pass over the input, so the ampersands that the replacements bring in are not
// escaped a second time. Double quotes matter only within attribute values, because writeXml puts
// those in double quotes.
QString escaped(const QString& text, bool inAttribute)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QStringLiteral("&amp;");
            break;
        case '<':
            out += QStringLiteral("&lt;");
            break;
        case '>':
            out += QStringLiteral("&gt;");
            break;
        case '"':
            if (inAttribute)
                out += QStringLiteral("&quot;");
            else
                out += c;
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Raw content of a style or script element must not end its element early.
QString rawContent(const QString& text, const QString& elementName)
{
    QString out = text;
    const QString closing = QStringLiteral("</") + elementName;
    // The backslash goes between the "<" and the slash, so the text no longer reads as an end tag.
    // The search then resumes past all three characters: for a match at 10, the backslash lands at
    // 11, the slash moves to 12 and the next search starts at 13.
    for (qsizetype at = out.indexOf(closing, 0, Qt::CaseInsensitive); at >= 0;
         at = out.indexOf(closing, at + 3, Qt::CaseInsensitive))
        out.insert(at + 1, u'\\');
    return out;
}

// libxml2 keeps a namespace prefix apart from the local name, so the two are joined again; without
// this an element "v:shape" would be written as "shape".
QString qualifiedName(const xmlNode* node)
{
    QString name = text(node->name);
    if (node->ns && node->ns->prefix)
        name = text(node->ns->prefix) + u':' + name;
    return name;
}

void writeXml(const xmlNode* node, QString& out)
{
    switch (node->type) {
    case XML_ELEMENT_NODE: {
        const QString name = qualifiedName(node);
        out += u'<' + name;
        for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
            QString attributeName = text(attribute->name);
            if (attribute->ns && attribute->ns->prefix)
                attributeName = text(attribute->ns->prefix) + u':' + attributeName;
            // The value comes with its entities resolved, so it has to be escaped again before it
            // is written between quotes.
            xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
            out += u' ' + attributeName + QStringLiteral("=\"") + escaped(text(value), true) + u'"';
            xmlFree(value);
        }
        // Only void elements may close themselves. An HTML parser ignores the closing slash on
        // other elements, so an empty div written that way would stay open and take in what
        // follows it.
        if (!node->children) {
            out += isVoidElement(name.toLower()) ? QStringLiteral(" />") : QStringLiteral("></") + name + u'>';
            return;
        }
        out += u'>';
        const bool raw = isRawTextElement(name.toLower());
        for (const xmlNode* child = node->children; child; child = child->next) {
            // HTML decodes no entities inside style and script, so escaping the ">" of a selector
            // such as "a > b" would change the style sheet.
            if (raw && (child->type == XML_TEXT_NODE || child->type == XML_CDATA_SECTION_NODE))
                out += rawContent(text(child->content), name.toLower());
            else
                writeXml(child, out);
        }
        out += QStringLiteral("</") + name + u'>';
        return;
    }
    case XML_TEXT_NODE:
    case XML_CDATA_SECTION_NODE:
        out += escaped(text(node->content), false);
        return;
    case XML_COMMENT_NODE:
        out += QStringLiteral("<!--") + text(node->content) + QStringLiteral("-->");
        return;
    // The ampersand here begins a reference, so it is written as it is and not escaped.
    case XML_ENTITY_REF_NODE:
        out += u'&' + text(node->name) + u';';
        return;
    case XML_DOCUMENT_NODE:
    case XML_HTML_DOCUMENT_NODE:
        for (const xmlNode* child = node->children; child; child = child->next)
            writeXml(child, out);
        return;
    // Other nodes leave no text. The document type declaration is one of them; doctypeText writes
    // it separately.
    default:
        return;
    }
}

} // namespace

namespace {

// Both HTML parse functions come through here; "blanks" is either HTML_PARSE_NOBLANKS or 0 and is
// combined with the options they share.
DocPtr readHtml(const QString& html, int blanks)
{
    initialiseOnce();
    const QByteArray utf8 = html.toUtf8();
    if (utf8.isEmpty())
        return nullptr;
    // The encoding is named because toUtf8() has just produced these bytes; a charset declared
    // inside the text must not decide how they are decoded.
    return DocPtr(htmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                                 HTML_PARSE_RECOVER | HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET |
                                     blanks | HTML_PARSE_NODEFDTD));
}

} // namespace

DocPtr parseHtml(const QString& html)
{
    return readHtml(html, HTML_PARSE_NOBLANKS);
}

DocPtr parseHtmlKeepingBlanks(const QString& html)
{
    return readHtml(html, 0);
}

DocPtr parseXml(const QString& xml)
{
    initialiseOnce();
    const QByteArray utf8 = xml.toUtf8();
    if (utf8.isEmpty())
        return nullptr;
    DocPtr doc(xmlReadMemory(utf8.constData(), int(utf8.size()), nullptr, "UTF-8",
                             XML_PARSE_RECOVER | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NONET |
                                 XML_PARSE_NOBLANKS));
    // Recovery can leave a document without a root element. It counts as nothing read, so a caller
    // that gets a document can rely on its root.
    if (doc && !xmlDocGetRootElement(doc.get()))
        return nullptr;
    return doc;
}

QList<xmlNode*> select(xmlDoc* doc, const char* xpath)
{
    QList<xmlNode*> nodes;
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    if (!root)
        return nodes;
    xmlXPathContext* context = xmlXPathNewContext(doc);
    if (!context)
        return nodes;
    // Relative expressions start at the root element and not at the document: "body" selects body
    // children of the root.
    context->node = root;
    if (xmlXPathObject* result = xmlXPathEvalExpression(x(xpath), context)) {
        // An expression can also yield a number, a text or a boolean, and an empty result may have
        // no node set at all; these cases give the empty list.
        if (result->type == XPATH_NODESET && result->nodesetval) {
            for (int i = 0; i < result->nodesetval->nodeNr; ++i)
                nodes.append(result->nodesetval->nodeTab[i]);
        }
        // Frees the result and its set, while the selected elements and attributes stay with the
        // document.
        xmlXPathFreeObject(result);
    }
    xmlXPathFreeContext(context);
    return nodes;
}

xmlNode* selectFirst(xmlDoc* doc, const char* xpath)
{
    const QList<xmlNode*> nodes = select(doc, xpath);
    return nodes.isEmpty() ? nullptr : nodes.first();
}

// The node itself is not part of the result. A match is added before its own descendants are
// searched, which gives document order and also finds matches nested in one another, such as a
// table within a table.
QList<xmlNode*> descendants(xmlNode* node, const char* tagName)
{
    QList<xmlNode*> found;
    for (xmlNode* child = node ? node->children : nullptr; child; child = child->next) {
        if (isElement(child, tagName))
            found.append(child);
        found.append(descendants(child, tagName));
    }
    return found;
}

QList<xmlNode*> elementsWithId(xmlDoc* doc, const char* tagName, const QString& id)
{
    QList<xmlNode*> found;
    if (!doc || id.isEmpty())
        return found;
    // Passing the document as a node starts the walk at its top-level nodes, so the root element
    // itself can match too.
    for (xmlNode* element : descendants(reinterpret_cast<xmlNode*>(doc), tagName)) {
        if (attributeIfPresent(element, "id") == id)
            found.append(element);
    }
    return found;
}

xmlNode* body(xmlDoc* doc)
{
    xmlNode* root = doc ? xmlDocGetRootElement(doc) : nullptr;
    for (xmlNode* child = root ? root->children : nullptr; child; child = child->next) {
        if (isElement(child, "body"))
            return child;
    }
    return nullptr;
}

QString elementXPath(const xmlNode* node)
{
    return ElementXPaths().of(node);
}

// Paths and positions are kept under the node's address, so one object serves only while the tree
// stays unchanged: after an element is moved or a sibling removed, it would still give the old
// location.
QString ElementXPaths::of(const xmlNode* node)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return QString();
    if (const auto found = m_paths.constFind(node); found != m_paths.constEnd())
        return *found;
    const QString step = text(node->name) + u'[' + QString::number(position(node)) + u']';
    const QString parent = of(node->parent);
    // The parent of the root is the document, for which of() gives an empty text. The root's path
    // thus begins with one slash, "/html[1]", and its child adds another: "/html[1]/body[1]".
    QString path = (parent.isEmpty() ? QStringLiteral("/") : parent + u'/') + step;
    m_paths.insert(node, path);
    return path;
}

int ElementXPaths::position(const xmlNode* node)
{
    if (const auto found = m_positions.constFind(node); found != m_positions.constEnd())
        return *found;
    // One more than the previous sibling of the same name, whose position is kept.
    int result = 1;
    // Siblings of other names are passed over. Among p, div, p, the last p skips the div, finds
    // the first p at position 1 and gets 1 + 1 = 2.
    for (const xmlNode* sibling = node->prev; sibling; sibling = sibling->prev) {
        if (sibling->type == XML_ELEMENT_NODE && xmlStrEqual(sibling->name, node->name)) {
            result = position(sibling) + 1;
            break;
        }
    }
    m_positions.insert(node, result);
    return result;
}

QString text(const xmlChar* value)
{
    return value ? QString::fromUtf8(reinterpret_cast<const char*>(value)) : QString();
}

QString tagName(const xmlNode* node)
{
    if (!node || node->type != XML_ELEMENT_NODE)
        return QString();
    return text(node->name).toLower();
}

bool isElement(const xmlNode* node, const char* lowerTagName)
{
    return node && node->type == XML_ELEMENT_NODE && tagName(node) == QLatin1String(lowerTagName);
}

// Keeps a missing attribute apart from an empty one: the first gives no value, the second an empty
// text. attribute() merges the two cases.
std::optional<QString> attributeIfPresent(const xmlNode* node, const char* name)
{
    if (!node || node->type != XML_ELEMENT_NODE || !xmlHasProp(node, x(name)))
        return std::nullopt;
    xmlChar* value = xmlGetProp(node, x(name));
    QString result = text(value);
    xmlFree(value);
    return result;
}

QString attribute(const xmlNode* node, const char* name)
{
    return attributeIfPresent(node, name).value_or(QString());
}

bool hasAttribute(const xmlNode* node, const char* name)
{
    return node && node->type == XML_ELEMENT_NODE && xmlHasProp(node, x(name));
}

void setAttribute(xmlNode* node, const char* name, const QString& value)
{
    // xmlSetProp copies the value, so the temporary UTF-8 bytes need to live only until the end of
    // this statement. An attribute that already exists gets the new value.
    xmlSetProp(node, x(name), x(value.toUtf8().constData()));
}

void removeAttribute(xmlNode* node, const char* name)
{
    if (xmlAttr* attribute = xmlHasProp(node, x(name)))
        xmlRemoveProp(attribute);
}

void removeAllAttributes(xmlNode* node)
{
    // xmlRemoveProp unlinks and frees the first attribute, which moves node->properties on to the
    // next one until none is left.
    while (node->properties)
        xmlRemoveProp(node->properties);
}

xmlNode* copyInto(xmlDoc* target, const xmlNode* node)
{
    // The 1 asks for a recursive copy. Until the caller links the copy into a tree, freeing the
    // target document does not free it.
    return xmlDocCopyNode(const_cast<xmlNode*>(node), target, 1);
}

void removeNode(xmlNode* node)
{
    // Must come before the free: xmlFreeNode does not detach the node, so its parent and siblings
    // would keep pointers to freed memory.
    xmlUnlinkNode(node);
    xmlFreeNode(node);
}

void removeChildren(xmlNode* node)
{
    // Each removal moves node->children on to the next sibling, so the loop ends with the last
    // child.
    while (node->children)
        removeNode(node->children);
}

QString htmlText(xmlNode* node)
{
    OutputBuffer out;
    // The final 0 turns formatting off, so the writer adds no line breaks of its own between
    // elements.
    htmlNodeDumpFormatOutput(out.buffer, node->doc, node, nullptr, 0);
    return out.take();
}

QString innerHtml(xmlNode* node)
{
    // One buffer for all the children: one conversion of the whole text.
    OutputBuffer out;
    for (xmlNode* child = node->children; child; child = child->next)
        htmlNodeDumpFormatOutput(out.buffer, child->doc, child, nullptr, 0);
    return out.take();
}

QString htmlDocumentText(xmlDoc* doc)
{
    OutputBuffer out;
    htmlDocContentDumpFormatOutput(out.buffer, doc, nullptr, 0);
    return out.take();
}

QString xmlText(const xmlNode* node)
{
    QString out;
    if (node)
        writeXml(node, out);
    return out;
}

QString doctypeText(xmlDoc* doc)
{
    xmlDtd* dtd = doc ? xmlGetIntSubset(doc) : nullptr;
    if (!dtd)
        return QString();
    QString out = QStringLiteral("<!DOCTYPE ") + text(dtd->name);
    // After PUBLIC the system identifier may follow without a keyword; standing alone it needs
    // SYSTEM. With neither, only the name is written, as in the HTML5 doctype.
    if (dtd->ExternalID) {
        out += QStringLiteral(" PUBLIC \"") + text(dtd->ExternalID) + u'"';
        if (dtd->SystemID)
            out += QStringLiteral(" \"") + text(dtd->SystemID) + u'"';
    } else if (dtd->SystemID) {
        out += QStringLiteral(" SYSTEM \"") + text(dtd->SystemID) + u'"';
    }
    return out + u'>';
}

} // namespace LibxmlTree
