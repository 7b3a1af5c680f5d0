/*
 * Wraps libxml2 calls so that callers get Qt strings and lists, while the nodes stay in the
 * document that was passed in.
 */
#include "XmlThemeText.h"

#include <libxml/xpath.h>

namespace XmlThemeText {

QString nodeText(const xmlNode* node)
{
    xmlChar* content = xmlNodeGetContent(node);
    const QString text = content ? QString::fromUtf8(reinterpret_cast<const char*>(content)) : QString();
    xmlFree(content);
    return text;
}

// An optional sign and the digits after it are cut out first, so "+12abc" gives 12. A sign alone,
// or a number too large for 64 bits, makes toLongLong fail and gives 0.
qint64 leadingInteger(const QString& text)
{
    const QString trimmed = text.trimmed();
    qsizetype end = 0;
    if (end < trimmed.size() && (trimmed[end] == u'-' || trimmed[end] == u'+'))
        ++end;
    while (end < trimmed.size() && trimmed[end].isDigit())
        ++end;
    return trimmed.left(end).toLongLong();
}

QString lowerName(const xmlNode* node)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(node->name)).toLower();
}

QList<xmlNode*> select(xmlDoc* doc, const char* xpath)
{
    QList<xmlNode*> nodes;
    xmlXPathContext* context = xmlXPathNewContext(doc);
    xmlXPathObject* found = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), context);
    if (found && found->nodesetval) {
        for (int i = 0; i < found->nodesetval->nodeNr; ++i)
            nodes.append(found->nodesetval->nodeTab[i]);
    }
    // This frees the result set but not the elements it listed, which stay usable as long as doc
    // lives.
    xmlXPathFreeObject(found);
    xmlXPathFreeContext(context);
    return nodes;
}

} // namespace XmlThemeText
