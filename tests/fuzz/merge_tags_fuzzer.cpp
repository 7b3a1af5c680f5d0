// Fuzz target of the merge-tag language: every scanner, template, counter and
// tokenizer, the tag parser and the link-tag reader, on arbitrary text. Besides
// crashes and sanitizer findings it checks what must hold for any input: the pieces a
// scanner or the tokenizer hands out put back together give the text again.
#include "html/FieldMergeTag.h"
#include "html/LinkMergeTag.h"
#include "html/SystemMergeTag.h"
#include "html/TagBuilder.h"
#include "html/TagConverter.h"
#include "html/TagTemplate.h"

#include <QString>

#include <cstddef>
#include <cstdint>

namespace {

// Traps rather than using assert, so a broken rule stops the run even in builds that define
// NDEBUG.
void check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

using Scanner = void (*)(const QString&, const TagTemplate::TextBlock&, const TagTemplate::TagBlock&);

// Runs one scanner over the text and joins the pieces in the order of its callbacks. The two
// lambdas share locals by reference, so they are valid only until this function returns.
void scanAndRejoin(Scanner scanner, const QString& text)
{
    QString joined;
    bool lastWasText = false;
    scanner(
        text,
        [&](const QString& run) {
            // Neighbouring text has to arrive as one run: "ab" handed out as "a" then "b" would
            // rejoin correctly, yet the second call traps because no tag has cleared the flag.
            check(!run.isEmpty() && !lastWasText);
            lastWasText = true;
            joined += run;
        },
        [&](const QString& tag) {
            check(tag.size() >= 2);
            lastWasText = false;
            joined += tag;
        });
    check(joined == text);
}

// Accepts null, because the results of the builders are passed in without a test. The casts then
// pick the calls that only one kind of tag has.
void exerciseTag(const TaggablePtr& tag)
{
    if (!tag)
        return;
    (void)tag->tagString();
    (void)tag->htmlTagString();
    (void)tag->pTagString();
    if (auto field = std::dynamic_pointer_cast<FieldMergeTag>(tag)) {
        (void)field->basicTagString();
        (void)field->htmlTagStringForEdition();
        // Equal tags must hash alike, or a hashed container could miss a key it holds.
        const FieldMergeTag copy = *field;
        check(copy == *field && copy.hash() == field->hash());
    } else if (auto link = std::dynamic_pointer_cast<LinkMergeTag>(tag)) {
        (void)link->htmlTagStringRaw();
        (void)link->basicTagString();
        (void)LinkMergeTag::withQVtagString(link->htmlTagString());
    }
}

QString upper(const QString& body)
{
    return body.toUpper();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Invalid UTF-8 becomes replacement characters here, so the checks below compare with this
    // decoded text, not with the raw input bytes.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));

    scanAndRejoin(&TagTemplate::build, text);
    scanAndRejoin(&TagTemplate::buildUsingBrackets, text);
    scanAndRejoin(&TagTemplate::buildUsingChevrons, text);
    scanAndRejoin(&TagTemplate::buildUsingCurlyBracket, text);

    (void)TagTemplate::templateUsingTagBlock(
        text,
        [](const TaggablePtr& tag) {
            exerciseTag(tag);
            return tag->pTagString();
        },
        &upper, &upper);
    (void)TagTemplate::templateOnlyCurlyBracketWithContent(text, &upper);
    (void)TagTemplate::templateChevronsWithContent(text, &upper);
    (void)TagTemplate::countTagsInString(text);
    // Compared as quint64, so a count that slipped below zero would turn into a huge number and
    // trap as well.
    check(TagTemplate::stringLengthWithoutTagsInString(text) <= quint64(text.size()));
    (void)TagConverter::convertSquareBracketsTagsToNewTagsWithString(text);

    QString rejoined;
    for (const TagToken& token : TagTemplate::tokenizedArrayWithString(text)) {
        if (const QString* piece = std::get_if<QString>(&token)) {
            rejoined += *piece;
            continue;
        }
        const TaggablePtr& tag = std::get<TaggablePtr>(token);
        check(tag != nullptr);
        exerciseTag(tag);
        // Only these two kinds of tag give text back. Another kind, or a tag without its original
        // text, adds nothing, so the comparison after the loop traps if that token stood for any
        // characters.
        if (auto field = std::dynamic_pointer_cast<FieldMergeTag>(tag))
            rejoined += field->originalUnparsedStr().value_or(QString());
        else if (auto system = std::dynamic_pointer_cast<SystemMergeTag>(tag))
            rejoined += system->originalUnparsedStr().value_or(QString());
    }
    check(rejoined == text);

    exerciseTag(TagBuilder::buildFromString(text));
    exerciseTag(TagBuilder::buildFromSimpleString(text));

    const LinkMergeTag link = LinkMergeTag::withQVtagString(text);
    // Wrapped in a shared pointer to take the link branch, which reads the link's own HTML form
    // back in.
    exerciseTag(std::make_shared<LinkMergeTag>(link));
    (void)LinkMergeTag::hasIDInQvtag(text);
    const UrlPieces pieces = LinkMergeTag::urlStringToArray(text);
    check(!pieces.isEmpty());
    return 0;
}
