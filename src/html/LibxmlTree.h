#pragma once

#include <QHash>
#include <QList>
#include <QString>

#include <libxml/tree.h>

#include <memory>
#include <optional>

// Thin helpers over libxml2 trees for the HTML operations of this library: parsing in
// recovering mode, XPath queries, attribute access as QString, and the two ways a
// tree is written back (HTML, and XHTML-style XML text).
namespace LibxmlTree {

struct DocDeleter
{
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocDeleter>;

// The text parsed by the HTML parser: recovering, no error or warning reports, no
// network access, blank text nodes dropped, no document type declaration made up when
// the text has none. No document for an empty text.
DocPtr parseHtml(const QString& html);
// The same keeping the text that is only white space (the line breaks between
// elements): for a document written back for a person to read.
DocPtr parseHtmlKeepingBlanks(const QString& html);
// The text parsed as XML, recovering from errors, blank text dropped, no network
// access. No document when nothing could be read.
DocPtr parseXml(const QString& xml);

// The nodes an XPath expression selects, in document order, with the root element
// as context node. Empty for a document without a root.
QList<xmlNode*> select(xmlDoc* doc, const char* xpath);
xmlNode* selectFirst(xmlDoc* doc, const char* xpath);
// The element descendants of a node with that (lower-case) tag name, in document order.
QList<xmlNode*> descendants(xmlNode* node, const char* tagName);
// The elements of the document with that tag name and that "id", in document order,
// found by comparing the attribute (no query is built from the identifier). Empty for
// an empty identifier.
QList<xmlNode*> elementsWithId(xmlDoc* doc, const char* tagName, const QString& id);
// The body element of an HTML document; none when the root has no body child.
xmlNode* body(xmlDoc* doc);

// The element's location from the root: "/" then one step per element, each its
// name and its 1-based position among the siblings of that name, joined by "/"
// (/html[1]/body[1]/table[1]/tr[2]/td[1]/a[1]). Link rows store this form.
QString elementXPath(const xmlNode* node);

// The same locations for many elements of one document: each ancestor's location and
// each position is found once, so listing every link stays linear in the document.
class ElementXPaths
{
public:
    QString of(const xmlNode* node);

private:
    int position(const xmlNode* node);

    QHash<const xmlNode*, QString> m_paths;
    QHash<const xmlNode*, int> m_positions;
};

QString text(const xmlChar* value);
// The lower-cased name of an element; empty for any other node.
QString tagName(const xmlNode* node);
bool isElement(const xmlNode* node, const char* lowerTagName);

std::optional<QString> attributeIfPresent(const xmlNode* node, const char* name);
// The attribute's value; empty when absent.
QString attribute(const xmlNode* node, const char* name);
bool hasAttribute(const xmlNode* node, const char* name);
void setAttribute(xmlNode* node, const char* name, const QString& value);
void removeAttribute(xmlNode* node, const char* name);
void removeAllAttributes(xmlNode* node);

// A deep copy of a node (of any document) owned by the target document, not linked.
xmlNode* copyInto(xmlDoc* target, const xmlNode* node);
// Unlinks the node and frees it with its content.
void removeNode(xmlNode* node);
void removeChildren(xmlNode* node);

// HTML serialisation as UTF-8 (characters outside ASCII are written as they are, not
// as character references).
QString htmlText(xmlNode* node);
QString innerHtml(xmlNode* node);
QString htmlDocumentText(xmlDoc* doc);

// The node as XHTML-style XML text: empty void elements as "<br />", other empty
// elements with an end tag, attributes in double quotes, and the content of style and
// script elements written raw (never as CDATA sections), so that the text reads the
// same way as HTML and as XML.
QString xmlText(const xmlNode* node);
// The document type declaration of the document as HTML text, or empty.
QString doctypeText(xmlDoc* doc);

} // namespace LibxmlTree
