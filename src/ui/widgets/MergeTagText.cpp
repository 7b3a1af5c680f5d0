/*
 * Moves merge-tag text between its stored form, its shown form and a list of pieces, leaving the
 * parsing of tags to the html classes. Stored text goes through shownForm, the result can be cut
 * by pieces, and storedForm joins those pieces back into stored text. The functions keep no state,
 * so each result depends on the arguments and on what the html classes return.
 */
#include "ui/widgets/MergeTagText.h"

#include "html/FieldMergeTag.h"
#include "html/SystemMergeTag.h"
#include "html/TagBuilder.h"
#include "html/TagConverter.h"
#include "html/TagTemplate.h"

namespace MergeTagText {
namespace {

bool isControl(char16_t c)
{
    // The first test also takes tab, line feed and carriage return, so multi-line text is joined
    // without a space: "a\nb" becomes "ab".
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

} // namespace

QString withoutControlCharacters(const QString& text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (!isControl(c.unicode()))
            clean.append(c);
    }
    return clean;
}

QString shownForm(const QString& text)
{
    return withoutControlCharacters(TagConverter::convertSquareBracketsTagsToNewTagsWithString(text));
}

QString normalizedInsertion(const QString& text)
{
    const QString campaignName = SystemMergeTag::campaignNameCaption();
    const QString date = SystemMergeTag::mailingDateCaption();
    // The callback receives each caption and returns the whole tag, brackets included. The
    // comparison is exact, so a caption that differs in case stays a field tag.
    return TagTemplate::templateBracketsWithContent(text, [&](const QString& caption) {
        if (caption == campaignName || caption == date)
            return QStringLiteral("<<") + caption + QStringLiteral(">>");
        return FieldMergeTag::pTagStringWithCaption(caption);
    });
}

TagTokens pieces(const QString& shownText)
{
    TagTokens result;
    TagTemplate::buildUsingChevrons(
        shownText,
        [&result](const QString& text) {
            if (!text.isEmpty())
                result.append(text);
        },
        [&result](const QString& tag) {
            // A tag the builder does not recognise is kept as plain text, so its characters still
            // reach storedForm.
            if (TaggablePtr object = TagBuilder::buildFromSimpleString(tag))
                result.append(object);
            else
                result.append(tag);
        });
    return result;
}

QString storedForm(const TagTokens& pieces)
{
    QString stored;
    for (const TagToken& piece : pieces) {
        // A null tag pointer adds nothing to the result.
        if (const auto* text = std::get_if<QString>(&piece))
            stored += *text;
        else if (const TaggablePtr& tag = std::get<TaggablePtr>(piece))
            stored += tag->tagString();
    }
    return stored;
}

bool holdsTag(const QString& text)
{
    return TagTemplate::countTagsInString(text) > 0;
}

qsizetype lengthWithoutTags(const QString& text)
{
    return qsizetype(TagTemplate::stringLengthWithoutTagsInString(text));
}

QStringList tokenListForMail(const QStringList& recipientFieldCaptions)
{
    QStringList tokens{FieldMergeTag::emailTag()};
    for (const QString& caption : recipientFieldCaptions)
        tokens.append(FieldMergeTag::pTagStringWithCaption(caption));
    return tokens;
}

QStringList systemTokenList()
{
    return {SystemMergeTag::campaignNameTag(), SystemMergeTag::mailingDateTag()};
}

} // namespace MergeTagText
