#pragma once

#include <QString>

#include <memory>

class Html5Document;

// A text as libxml2's lenient HTML parser reads it, the reader of the send, the link
// and image lists and the builder's records, given as an HTML5 document tree so that
// the same checks and the same writing apply to both readings. libxml2 reads some
// markup otherwise than the HTML5 rules: a tag name cut at its first odd character or
// its prefix ("<x:script>", "<script<b>" are scripts), CDATA sections and declarations
// outside SVG as text followed by markup, the content of a title or a text area as
// elements.
namespace LibxmlReading {

// Nothing for an empty text.
std::unique_ptr<Html5Document> read(const QString& html);

} // namespace LibxmlReading
