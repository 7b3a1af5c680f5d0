#pragma once

#include "html/Taggable.h"

#include <QString>
#include <QStringList>

// The text of merge-tag fields (subjects, senders, link addresses): plain characters in
// which tags stand in their shown form ("((Town))", "<<Campaign name>>"). Tags are read
// and written through the html area's tag objects only.
namespace MergeTagText {

// The text without C0 and C1 control characters, DEL and the line and paragraph
// separators (U+2028, U+2029): none of them belongs in a header or an address.
QString withoutControlCharacters(const QString& text);
// Every stored tag rewritten in its shown form, then the control characters removed.
QString shownForm(const QString& text);
// Each "((caption))" of inserted text as the tag its caption names: the campaign-name
// and sending-date captions become system tags "<<caption>>", any other stays a field tag.
QString normalizedInsertion(const QString& text);
// The shown text cut into text pieces and tag objects, in order.
TagTokens pieces(const QString& shownText);
// The pieces joined back with every tag in its stored form: what a campaign keeps.
QString storedForm(const TagTokens& pieces);
// Whether the text holds a tag in any of its forms.
bool holdsTag(const QString& text);
// The length the length gauge counts: the text outside double-parenthesis groups.
qsizetype lengthWithoutTags(const QString& text);

// The tags a field offers: "((Email))" then one field tag per recipient field caption.
QStringList tokenListForMail(const QStringList& recipientFieldCaptions);
// The campaign-name and sending-date tags, in their shown form.
QStringList systemTokenList();

} // namespace MergeTagText
