#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <libxml/tree.h>

#include <functional>

// The placeholder forms a send reads besides its stored tags and "((name))": this
// program's "{name}", and the forms other mailing tools write, which a pasted or
// imported message brings along: "{{name}}", "*|NAME|*" and "%NAME%". A send fills a
// "{name}" it knows and empties every other one; the check before the send reads the
// same forms here, so that it names what the send would empty. Stateless; any thread.
namespace PlaceholderForms {

enum class Form
{
    Curly, // "{name}"
    DoubleCurly, // "{{name}}"
    Pipes, // "*|NAME|*"
    Percent, // "%NAME%": in text only, an attribute value's "%" being its address's encoding
};

struct Placeholder
{
    Form form;
    QString written; // as it stands in the text
    QString name; // between its markers
};

// The text with each placeholder replaced by `answer` (empty: removed). The text
// between them is kept as it is.
QString rewrite(const QString& text, bool inAttribute, const std::function<QString(const Placeholder&)>& answer);
// The placeholders of the text, in order.
QList<Placeholder> find(const QString& text, bool inAttribute);
// The text without other tools' placeholders; the curly forms stay, for the tags' own
// reading.
QString withoutOtherTools(const QString& text, bool inAttribute);

// Every text node and attribute value of the tree below `root` that may hold a
// placeholder, outside style and script elements and the stored link tag, style and
// event attributes: `passes` answers its new text.
void rewriteNamedTexts(xmlNode* root, const std::function<QString(const QString& text, bool inAttribute)>& passes);

// Whether a "{name}" is one the send keeps or fills: the address, a field whose caption
// `isField` knows, an editor placeholder ("$WEBCOPY") or a stored tag's body.
bool isFilledCurlyName(const QString& name, const std::function<bool(const QString& caption)>& isField);

// The placeholders a send empties, as written, without repeats: in an HTML text where
// the send reads them (text and attribute values), or in a plain text (a subject, a
// text version).
QStringList emptiedBySend(const QString& text, bool isHtml, const std::function<bool(const QString& caption)>& isField);

} // namespace PlaceholderForms
