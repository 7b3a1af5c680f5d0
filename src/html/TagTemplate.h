#pragma once

#include "Taggable.h"

#include <functional>

// The merge-tag scanner. Finds the tags of a text and rebuilds the text through
// callbacks, synchronously and in text order. Four kinds of tag text are scanned:
// stored "[[…]]", double-parenthesis "((…))", chevron "<<…>>" and curly "{…}".
// Lengths are counted in UTF-16 code units. Holds no state.
class TagTemplate
{
public:
    // Receives a run of plain text, or a whole tag text with its markers.
    using TextBlock = std::function<void(const QString& text)>;
    using TagBlock = std::function<void(const QString& tag)>;
    // Answers a tag; an empty answer removes the tag.
    using TagValueBlock = std::function<QString(const TaggablePtr& tag)>;
    // Answers a group by its body (the text between the markers).
    using BodyBlock = std::function<QString(const QString& body)>;

    // Scanners: plain text to `textBlock`, each tag to `tagBlock`; nothing is called
    // when either is missing. Nested tags make one tag ("[[a[[b]]c]]"); an opening
    // marker never closed is plain text up to the end; no tag starts in the last four
    // characters (curly: the last two).
    static void build(const QString& text, const TextBlock& textBlock, const TagBlock& tagBlock);
    static void buildUsingBrackets(const QString& text, const TextBlock& textBlock, const TagBlock& tagBlock);
    // "<<…>>" and "((…))" alike.
    static void buildUsingChevrons(const QString& text, const TextBlock& textBlock, const TagBlock& tagBlock);
    static void buildUsingCurlyBracket(const QString& text, const TextBlock& textBlock, const TagBlock& tagBlock);

    // Templates: plain text is copied and each tag replaced by its callback's answer,
    // which is not scanned again. A stored tag goes to `TagBuilder::buildFromString`
    // first and disappears when that makes nothing.
    static QString templateUsingTagBlock(const QString& text, const TagValueBlock& tagBlock);
    // Also the curly groups of the text between stored tags.
    static QString templateUsingTagBlock(const QString& text, const TagValueBlock& tagBlock,
                                         const BodyBlock& curlyBracketBlock);
    // Also the double-parenthesis groups of the text between those curly groups.
    static QString templateUsingTagBlock(const QString& text, const TagValueBlock& tagBlock,
                                         const BodyBlock& curlyBracketBlock, const BodyBlock& bracketsBlock);
    static QString templateCurlyBracketWithContent(const QString& content, const BodyBlock& curlyBracketBlock);
    // Only the answers, joined: the text between the groups is dropped.
    static QString templateOnlyCurlyBracketWithContent(const QString& content, const BodyBlock& curlyBracketBlock);
    static QString templateBracketsWithContent(const QString& content, const BodyBlock& bracketsBlock);
    // Chevron and double-parenthesis groups, with no sign of which marker a body had.
    static QString templateChevronsWithContent(const QString& content, const BodyBlock& bracketsBlock);

    // Parsable stored tags, curly groups outside them, double-parenthesis groups outside
    // both, plus every chevron and double-parenthesis group: above zero means the text
    // holds tags (some groups count twice).
    static quint64 countTagsInString(const QString& text);
    // The length of the text outside double-parenthesis groups.
    static quint64 stringLengthWithoutTagsInString(const QString& text);
    // The text cut into text pieces and the field and system tags stored in it (read
    // as they stand, no escape undone). Each tag remembers its stored text, and every
    // occurrence of that text holds the same object. A null text gives an empty list;
    // a text without such tags a list holding the text.
    static TagTokens tokenizedArrayWithString(const QString& text);
};
