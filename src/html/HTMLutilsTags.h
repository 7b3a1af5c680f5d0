#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

// The merge tags held in a content's HTML: field use, unknown fields, renaming, the
// text version with its tags, and the one-time clean-up of quick-editor HTML. Field
// tags in link addresses are looked at through the stored link tags; fields shown as
// "((caption))" through their captions. Stateless; any thread.
namespace HTMLutils {

// A recipient field as the tag operations know it.
struct MergeField
{
    QString ID;
    QString caption;
};

// Whether a field tag in a link address names the field (by ID, else by caption), or
// the HTML shows "((caption))".
bool isRecipientFieldUsed(const MergeField& field, const QString& html);
// The captions of field tags (in link addresses, or shown as "((caption))" outside
// stored tags) that name none of the fields, without repeats; "Email" and the
// web-copy caption are never reported.
QStringList getInexistantTokens(const QList<MergeField>& fields, const QString& html);
// The HTML with the field's tags in link addresses (matched by ID) and its shown
// "((old caption))" forms carrying the new caption. Link tags are written back with
// their quotes as "¤"; the rest of the text keeps its own form.
QString renameRecipientFieldUsed(const MergeField& field, const QString& html, const QString& newCaption);

// The text version of a content's HTML, its links matched against the content's link
// rows (maps with "ID", "URL", "Kind", "XPath"), field elements of the editor kept as
// their "{caption}" form. Nothing for an empty HTML text.
std::optional<QString> convertHTMLToTextWithTags(const QString& html, const QList<QVariantMap>& linkRows);
// Quick-editor HTML made plain: field elements become "((caption))" text, curly
// groups of link addresses "((body))" (placeholders keep their braces and lose an
// "about:" prefix). Nothing for an empty HTML text.
std::optional<QString> cleanTagsInHTML(const QString& html);
// A stored link address with its field tags written "((caption))" and other tags
// removed.
QString linkAddressWithShownFields(const QString& address);

// Whether the text holds a link tag of the web-copy kind.
bool isSocialLinkWebcopyKind(const QString& text);

} // namespace HTMLutils
