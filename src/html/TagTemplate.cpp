/*
 * Cuts a text into plain runs and tags in one forward pass, scan, on which the scanners and
 * templates rest. A template gives scan callbacks that append to one local result, so the output
 * follows the order of the text. Where several kinds of tag are handled, the plain runs of one
 * pass are the input of the next. The callbacks refer to that result and to the caller's blocks,
 * so they must not outlive the call. tokenizedArrayWithString works apart from scan, with a
 * regular expression that takes a narrower view of a stored tag.
 */
#include "TagTemplate.h"

#include "FieldMergeTag.h"
#include "MergeTagJson.h"
#include "SystemMergeTag.h"
#include "TagBuilder.h"

#include <QHash>
#include <QRegularExpression>

#include <span>

namespace {

struct MarkerPair
{
    QLatin1StringView open;
    QLatin1StringView close;
};

constexpr MarkerPair kStored[] = {{QLatin1StringView("[["), QLatin1StringView("]]")}};
constexpr MarkerPair kBrackets[] = {{QLatin1StringView("(("), QLatin1StringView("))")}};
constexpr MarkerPair kChevrons[] = {
    {QLatin1StringView("<<"), QLatin1StringView(">>")},
    {QLatin1StringView("(("), QLatin1StringView("))")},
};
constexpr MarkerPair kCurly[] = {{QLatin1StringView("{"), QLatin1StringView("}")}};

bool markerAt(QStringView text, qsizetype at, QLatin1StringView marker)
{
    // The bounds test has to come first, because sliced requires the whole range to lie inside the
    // text.
    return at + marker.size() <= text.size() && text.sliced(at, marker.size()) == marker;
}

// One pass over the text. All pairs of a scanner have markers of the same length m.
// A tag opens at i when i < L - 2m; its body is read with a depth count (an opening
// marker raises it, a closing one at a depth above 1 lowers it) until a closing marker
// at depth 1 or the last place a closing marker fits (L - m), where a closing marker
// ends the tag whatever the depth. Without one, the rest of the text is plain text.
void scan(const QString& text, std::span<const MarkerPair> pairs, const TagTemplate::TextBlock& textBlock,
          const TagTemplate::TagBlock& tagBlock)
{
    if (!textBlock || !tagBlock)
        return;
    const QStringView view(text);
    const qsizetype length = view.size();
    const qsizetype m = pairs.front().open.size();
    // Too short for two markers and a body: "[[]]" has length 4, which is 2m, and goes out whole
    // as plain text. An empty text calls neither block.
    if (length <= 2 * m) {
        if (length > 0)
            textBlock(text);
        return;
    }

    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < length - 2 * m) {
        const MarkerPair* pair = nullptr;
        for (const MarkerPair& candidate : pairs) {
            if (markerAt(view, i, candidate.open)) {
                pair = &candidate;
                break;
            }
        }
        if (!pair) {
            ++i;
            continue;
        }

        qsizetype j = i + m;
        int depth = 1;
        for (; j < length - m; ++j) {
            // Only the pair that opened the tag counts from here on, so "<<a))b>>" is one tag with
            // the body "a))b".
            if (markerAt(view, j, pair->close)) {
                if (depth == 1)
                    break;
                --depth;
            } else if (markerAt(view, j, pair->open)) {
                ++depth;
            }
        }
        // When the loop runs out, j is L - m and this tests that last place. In "((a((b))" the
        // depth is still 2 there, at j = 6, yet the whole text becomes one tag. Leaving the outer
        // loop also gives up on later tags: in "<<a ((b))" the group is not reported.
        if (!markerAt(view, j, pair->close))
            break; // never closed: plain text to the end

        // Between two adjacent tags i equals runStart, so no empty run is sent.
        if (i > runStart)
            textBlock(text.mid(runStart, i - runStart));
        tagBlock(text.mid(i, j + m - i));
        i = j + m;
        runStart = i;
    }
    if (runStart < length)
        textBlock(text.mid(runStart));
}

// Appends plain runs and answered tags to `result`; an empty answer adds nothing.
struct Rebuilder
{
    // Belongs to the caller and has to outlive the Rebuilder.
    QString& result;

    TagTemplate::TextBlock appendText() const
    {
        // The lambda holds `this`, so the Rebuilder must stay alive and in place for as long as
        // the block is used.
        return [this](const QString& run) { result += run; };
    }
    void appendAnswer(const QString& answer) const
    {
        if (!answer.isEmpty())
            result += answer;
    }
};

QString body(const QString& tag, qsizetype markerLength)
{
    // Needs a tag at least two markers long, which scan guarantees. "((ab))" with a marker length
    // of 2 gives mid(2, 2), which is "ab".
    return tag.mid(markerLength, tag.size() - 2 * markerLength);
}

// Turns a body callback into a scanner callback. `out` and `block` are held by reference, so both
// must live until the scan ends. A missing block drops the group, markers included. The marker
// length has to match the scanner used: 1 for curly, 2 for the others.
TagTemplate::TagBlock answerGroup(const Rebuilder& out, const TagTemplate::BodyBlock& block, qsizetype markerLength)
{
    return [&out, &block, markerLength](const QString& tag) {
        if (block)
            out.appendAnswer(block(body(tag, markerLength)));
    };
}

TagTemplate::TagBlock answerStoredTag(const Rebuilder& out, const TagTemplate::TagValueBlock& block)
{
    return [&out, &block](const QString& tag) {
        const TaggablePtr object = TagBuilder::buildFromString(tag);
        // A null object and a missing block both leave the tag out of the result.
        if (object && block)
            out.appendAnswer(block(object));
    };
}

// Accepts a body of one or more characters without square brackets. In "[[a[[b]]c]]" it therefore
// finds just "[[b]]", where build reports the whole text as one tag.
const QRegularExpression& storedTagPattern()
{
    static const QRegularExpression pattern(QStringLiteral("\\[\\[([^\\[\\]]+)\\]\\]"));
    return pattern;
}

// A field or system tag remembering its stored text; null for any other body.
TaggablePtr parseStoredTag(const QString& stored, QStringView body)
{
    const std::optional<QJsonObject> object = MergeTagJson::parseObject(body.toString());
    if (!object)
        return nullptr;
    // Looked at before "System", so a body holding both objects makes a field tag. A value that is
    // not a JSON object counts as absent.
    const QJsonValue field = object->value(QStringLiteral("Field"));
    if (field.isObject()) {
        auto tag = std::make_shared<FieldMergeTag>(field.toObject());
        tag->setOriginalUnparsedStr(stored);
        return tag;
    }
    const QJsonValue system = object->value(QStringLiteral("System"));
    if (system.isObject()) {
        auto tag = std::make_shared<SystemMergeTag>(system.toObject());
        tag->setOriginalUnparsedStr(stored);
        return tag;
    }
    return nullptr;
}

} // namespace

void TagTemplate::build(const QString& text, const TextBlock& textBlock, const TagBlock& tagBlock)
{
    scan(text, kStored, textBlock, tagBlock);
}

void TagTemplate::buildUsingBrackets(const QString& text, const TextBlock& textBlock, const TagBlock& tagBlock)
{
    scan(text, kBrackets, textBlock, tagBlock);
}

void TagTemplate::buildUsingChevrons(const QString& text, const TextBlock& textBlock, const TagBlock& tagBlock)
{
    scan(text, kChevrons, textBlock, tagBlock);
}

void TagTemplate::buildUsingCurlyBracket(const QString& text, const TextBlock& textBlock, const TagBlock& tagBlock)
{
    scan(text, kCurly, textBlock, tagBlock);
}

QString TagTemplate::templateUsingTagBlock(const QString& text, const TagValueBlock& tagBlock)
{
    QString result;
    const Rebuilder out{result};
    build(text, out.appendText(), answerStoredTag(out, tagBlock));
    return result;
}

QString TagTemplate::templateUsingTagBlock(const QString& text, const TagValueBlock& tagBlock,
                                           const BodyBlock& curlyBracketBlock)
{
    QString result;
    const Rebuilder out{result};
    const TagBlock curly = answerGroup(out, curlyBracketBlock, 1);
    // A group is sought within one run at a time. In "{a[[…]]b}" the stored tag leaves the runs
    // "{a" and "b}", and neither holds a group.
    const TextBlock betweenStoredTags = [&](const QString& run) {
        buildUsingCurlyBracket(run, out.appendText(), curly);
    };
    build(text, betweenStoredTags, answerStoredTag(out, tagBlock));
    return result;
}

QString TagTemplate::templateUsingTagBlock(const QString& text, const TagValueBlock& tagBlock,
                                           const BodyBlock& curlyBracketBlock, const BodyBlock& bracketsBlock)
{
    QString result;
    const Rebuilder out{result};
    const TagBlock brackets = answerGroup(out, bracketsBlock, 2);
    // The last of three passes: stored tags, curly groups, then parentheses. "((a{b}c))" is cut by
    // its curly group first, so its ends "((a" and "c))" pass as plain text.
    const TextBlock betweenCurlyGroups = [&](const QString& run) {
        buildUsingBrackets(run, out.appendText(), brackets);
    };
    const TagBlock curly = answerGroup(out, curlyBracketBlock, 1);
    const TextBlock betweenStoredTags = [&](const QString& run) {
        buildUsingCurlyBracket(run, betweenCurlyGroups, curly);
    };
    build(text, betweenStoredTags, answerStoredTag(out, tagBlock));
    return result;
}

QString TagTemplate::templateCurlyBracketWithContent(const QString& content, const BodyBlock& curlyBracketBlock)
{
    QString result;
    const Rebuilder out{result};
    buildUsingCurlyBracket(content, out.appendText(), answerGroup(out, curlyBracketBlock, 1));
    return result;
}

QString TagTemplate::templateOnlyCurlyBracketWithContent(const QString& content, const BodyBlock& curlyBracketBlock)
{
    QString result;
    const Rebuilder out{result};
    // The text block does nothing but must exist: with an empty std::function, scan would return
    // before calling any answer.
    buildUsingCurlyBracket(
        content, [](const QString&) {}, answerGroup(out, curlyBracketBlock, 1));
    return result;
}

QString TagTemplate::templateBracketsWithContent(const QString& content, const BodyBlock& bracketsBlock)
{
    QString result;
    const Rebuilder out{result};
    buildUsingBrackets(content, out.appendText(), answerGroup(out, bracketsBlock, 2));
    return result;
}

QString TagTemplate::templateChevronsWithContent(const QString& content, const BodyBlock& bracketsBlock)
{
    QString result;
    const Rebuilder out{result};
    // Both marker kinds are two characters long, so one length strips either.
    buildUsingChevrons(content, out.appendText(), answerGroup(out, bracketsBlock, 2));
    return result;
}

quint64 TagTemplate::countTagsInString(const QString& text)
{
    quint64 count = 0;
    const BodyBlock countBody = [&count](const QString&) {
        ++count;
        return QString();
    };
    // The rebuilt text is thrown away; the callbacks are there to count. "((a))" is counted here
    // and again by the chevron pass below, giving 2, while "<<a>>" gives 1.
    templateUsingTagBlock(
        text,
        [&count](const TaggablePtr&) {
            ++count;
            return QString();
        },
        countBody, countBody);
    templateChevronsWithContent(text, countBody);
    return count;
}

quint64 TagTemplate::stringLengthWithoutTagsInString(const QString& text)
{
    quint64 total = 0;
    // Stored, chevron and curly tags outside the groups count with their full length. "ab((c))d"
    // gives runs of 2 and 1, so the total is 3.
    buildUsingBrackets(
        text, [&total](const QString& run) { total += quint64(run.size()); }, [](const QString&) {});
    return total;
}

TagTokens TagTemplate::tokenizedArrayWithString(const QString& text)
{
    // Null and empty differ: an empty text that is not null goes on and comes back as a list with
    // one empty piece.
    if (text.isNull())
        return {};

    // Stored tag texts hold no brackets inside, so their occurrences never overlap and
    // are exactly the pattern's matches: one pass cuts the text, and each distinct tag
    // text is parsed once (null when it is neither a field nor a system tag).
    QHash<QString, TaggablePtr> tagsByText;
    TagTokens tokens;
    qsizetype from = 0;
    for (auto it = storedTagPattern().globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QString stored = match.captured(0);
        auto known = tagsByText.constFind(stored);
        // A failed parse is kept too, as null, so an unusable tag text that repeats is not parsed
        // again.
        if (known == tagsByText.cend())
            known = tagsByText.insert(stored, parseStoredTag(stored, match.capturedView(1)));
        const TaggablePtr& tag = known.value();
        // `from` stays where it was, so the skipped characters join the next plain piece: with X
        // unusable and T usable, "aXbT" gives "aXb" and then T.
        if (!tag)
            continue;
        const qsizetype at = match.capturedStart(0);
        if (at > from)
            tokens.append(text.mid(from, at - from));
        tokens.append(tag);
        from = match.capturedEnd(0);
    }
    // Empty here means that no match became a tag, so the text is returned whole.
    if (tokens.isEmpty())
        return {text};
    if (from < text.size())
        tokens.append(text.mid(from));
    return tokens;
}
