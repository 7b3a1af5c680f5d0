#pragma once

#include <QString>

// Character references in HTML text.
namespace HtmlReferences {

// The text with its named ("&eacute;") and numeric ("&#233;", "&#xE9;") character
// references decoded, except those that stand for a character markup needs escaped
// ("&", "<", ">", '"', "'"): decoding those would turn text into markup. References
// not known are left as they are.
QString unescapeKeepingMarkup(const QString& html);
// Every known character reference decoded, markup characters included: for texts that
// are not markup (an address read from an attribute).
QString unescape(const QString& text);

} // namespace HtmlReferences
