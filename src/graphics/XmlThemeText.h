#pragma once

#include <QList>
#include <QString>

#include <libxml/tree.h>

// Reading the themes files: texts of elements and the elements of a name.
namespace XmlThemeText {

// The text content of a node.
QString nodeText(const xmlNode* node);
// The integer a text starts with, after blanks: an optional sign, then digits; 0 without.
qint64 leadingInteger(const QString& text);
// The lower-cased name of an element.
QString lowerName(const xmlNode* node);
// Every element the XPath expression selects, in document order.
QList<xmlNode*> select(xmlDoc* doc, const char* xpath);

} // namespace XmlThemeText
