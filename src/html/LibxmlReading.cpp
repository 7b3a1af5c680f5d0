/*
 * Parses an HTML text with libxml2 and copies the tree into an Html5Document. read() takes the
 * doctype fields from the parsed document, then convertChildren walks the nodes depth first and
 * adds a matching Html5Node for each element, text and comment. The libxml2 tree is freed when
 * read() returns, so the result holds only copies.
 */
#include "LibxmlReading.h"

#include "Html5Document.h"
#include "LibxmlTree.h"

#include <libxml/HTMLtree.h>

namespace {

QString textOf(const xmlChar* text)
{
    return text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString();
}

void convertChildren(const xmlNode* from, Html5Node* to)
{
    for (const xmlNode* node = from->children; node; node = node->next) {
        switch (node->type) {
        case XML_ELEMENT_NODE: {
            auto element = std::make_unique<Html5Node>(Html5Node::Type::Element);
            element->setName(textOf(node->name).toLower());
            for (const xmlAttr* attribute = node->properties; attribute; attribute = attribute->next) {
                // Gives null for an attribute without a value, which textOf turns into an empty
                // text. The string belongs to the caller, hence the xmlFree below.
                xmlChar* value = xmlNodeListGetString(node->doc, attribute->children, 1);
                element->setAttribute(textOf(attribute->name).toLower(), textOf(value));
                xmlFree(value);
            }
            convertChildren(node, element.get());
            to->appendChild(std::move(element));
            break;
        }
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE: {
            auto text = std::make_unique<Html5Node>(Html5Node::Type::Text);
            text->setText(textOf(node->content));
            to->appendChild(std::move(text));
            break;
        }
        case XML_COMMENT_NODE:
        // HTML5 has no processing instructions and reads them as comments, so both kinds share one
        // branch.
        case XML_PI_NODE: {
            auto comment = std::make_unique<Html5Node>(Html5Node::Type::Comment);
            comment->setText(textOf(node->content));
            to->appendChild(std::move(comment));
            break;
        }
        // The doctype node ends here; read() takes it from the document itself.
        default:
            break;
        }
    }
}

} // namespace

namespace LibxmlReading {

std::unique_ptr<Html5Document> read(const QString& html)
{
    const LibxmlTree::DocPtr doc = LibxmlTree::parseHtmlKeepingBlanks(html);
    if (!doc)
        return nullptr;
    auto document = std::make_unique<Html5Document>();
    if (const xmlDtd* dtd = xmlGetIntSubset(doc.get())) {
        document->hasDoctype = true;
        document->doctypeName = textOf(dtd->name);
        document->doctypePublicId = textOf(dtd->ExternalID);
        document->doctypeSystemId = textOf(dtd->SystemID);
    }
    // An xmlDoc begins with the same fields as an xmlNode, so it can be walked as the parent of
    // its top-level nodes.
    convertChildren(reinterpret_cast<const xmlNode*>(doc.get()), document->document());
    return document;
}

} // namespace LibxmlReading
