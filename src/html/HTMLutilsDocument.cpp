/*
 * Writes a parsed tree back to HTML text and tidies address text. The serialised text has its
 * percent escapes decoded before its character references, so the reference step already sees
 * literal braces and dollar signs.
 */
#include "HTMLutilsDocument.h"

#include "HtmlReferences.h"
#include "LibxmlTree.h"

namespace HTMLutils {

QString getHtmlFromDoc(_xmlNode* node)
{
    if (!node)
        return QString();
    // With the parent as subject the node's siblings come out too; for a root element the parent
    // is the document node, which takes the first branch below.
    xmlNode* subject = node->parent ? node->parent : node;
    const QString html = (subject->type == XML_HTML_DOCUMENT_NODE || subject->type == XML_DOCUMENT_NODE)
                             ? LibxmlTree::htmlDocumentText(reinterpret_cast<xmlDoc*>(subject))
                             : LibxmlTree::htmlText(subject);
    return HtmlReferences::unescapeKeepingMarkup(convertPercentEncodedCharacters(html));
}

QString convertPercentEncodedCharacters(const QString& text)
{
    QString result = text;
    result.replace(QLatin1String("%7B"), QLatin1String("{"));
    result.replace(QLatin1String("%7b"), QLatin1String("{"));
    result.replace(QLatin1String("%7D"), QLatin1String("}"));
    result.replace(QLatin1String("%7d"), QLatin1String("}"));
    result.replace(QLatin1String("%24"), QLatin1String("$"));
    result.replace(QLatin1String("%20"), QLatin1String(" "));
    result.replace(QLatin1String("%C2%B0"), QString(QChar(0x00B0)));
    return result;
}

QString removeRand(const QString& address)
{
    // "a.png?rand=7&x=1" gives "a.png": further parameters after the suffix go with it.
    const qsizetype at = address.indexOf(QLatin1String("?rand="));
    return at < 0 ? address : address.left(at);
}

} // namespace HTMLutils
