#pragma once

#include <QString>

struct _xmlNode;

// Serialisation of a parsed campaign document for sending, and two small text helpers
// used on image addresses and serialised HTML.
namespace HTMLutils {

// The HTML text of the node's parent (of the node itself when it has none; for a
// document, the whole document), with the seven percent escapes of
// convertPercentEncodedCharacters decoded and character references decoded, except
// those that markup needs (a text "&lt;b&gt;" stays text).
QString getHtmlFromDoc(_xmlNode* node);

// "%7B"/"%7b" → "{", "%7D"/"%7d" → "}", "%24" → "$", "%20" → " ", "%C2%B0" → "°",
// replaced in that order; no other escape is touched.
QString convertPercentEncodedCharacters(const QString& text);

// The address before its first "?rand=" (the cache-busting suffix of the editors).
QString removeRand(const QString& address);

} // namespace HTMLutils
