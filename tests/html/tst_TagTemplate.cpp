/*
 * Checks how TagTemplate cuts text into plain runs and tags, replaces tags by the answers of
 * callbacks, counts them and turns stored ones into objects. The scanners come first, through a
 * table whose rows pair a scanner with a text and the pieces expected. The template, counting and
 * tokenizing tests then cover what is built from such pieces, above all which groups are replaced,
 * dropped or left as text. Stored tags are JSON between double square brackets; the other groups
 * hold a bare body between round brackets, chevrons or curly braces.
 */
#include "html/FieldMergeTag.h"
#include "html/SystemMergeTag.h"
#include "html/TagTemplate.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>

namespace {

// The outer key, Field here and System below, gives the kind of the tag. Later tests read back the
// caption Town and the ID T1, so a change here must be carried into their expected texts.
const QString kTownTag = QStringLiteral(R"([[{"Field":{"Caption":"Town","ID":"T1","Length":4}}]])");
// The nested Date object is what date() gives for this tag; the last test reads its Property to
// see that inner values survive the parse.
const QString kDateTag = QStringLiteral(
    R"([[{"System":{"Caption":"Date","Date":{"Lenght":0,"Property":"Metadata.SentDate"},"Length":4}}]])");

using Scanner = void (*)(const QString&, const TagTemplate::TextBlock&, const TagTemplate::TagBlock&);

// What a scanner hands over, in order: "T:" before a run of text, "G:" before a tag.
QStringList scanEvents(Scanner scanner, const QString& text)
{
    // Both callbacks write into this one list by reference, which keeps the order between text and
    // tags. The result is complete because the scanner makes its calls before it returns.
    QStringList events;
    scanner(
        text, [&](const QString& run) { events << QStringLiteral("T:") + run; },
        [&](const QString& tag) { events << QStringLiteral("G:") + tag; });
    return events;
}

// One row of the scanner table. The name also ends up in the test's name, so it must stay unique
// once spaces and punctuation have become underscores.
struct ScanCase
{
    const char* name;
    Scanner scanner;
    QString text;
    QStringList events;
};

// GoogleTest finds this overload through the argument's type and uses it when it prints a
// parameter; without it a failing row would show as raw bytes.
void PrintTo(const ScanCase& c, std::ostream* os)
{
    *os << c.name << ": " << c.text.toStdString();
}

class TagScanning : public ::testing::TestWithParam<ScanCase>
{};

TEST_P(TagScanning, HandsOverTextAndTagsInOrder)
{
    const ScanCase& c = GetParam();
    const QStringList events = scanEvents(c.scanner, c.text);
    EXPECT_EQ(events, c.events);
    // Whatever the text, the pieces put back together are the text.
    QString joined;
    // Each event starts with a two-character mark, which mid(2) drops: "T:a", "G:[[x]]" and "T:b"
    // join to "a[[x]]b". This catches a lost or doubled character even if the row's expected list
    // held the same mistake.
    for (const QString& event : events)
        joined += event.mid(2);
    EXPECT_EQ(joined, c.text);
}

// Taking an address into an auto constant compiles only while the function has no overload.
// Storing it in a row then converts it to Scanner, so the four signatures must stay alike.
const auto stored = &TagTemplate::build;
const auto brackets = &TagTemplate::buildUsingBrackets;
const auto chevrons = &TagTemplate::buildUsingChevrons;
const auto curly = &TagTemplate::buildUsingCurlyBracket;

// Decodes the items as UTF-8, which the row with accented letters and an emoji needs for its
// expected pieces to match.
QStringList ev(std::initializer_list<const char*> items)
{
    QStringList list;
    for (const char* item : items)
        list << QString::fromUtf8(item);
    return list;
}

// The rows fix the edges of the scan. A tag starts only where more than four characters are left,
// counting the opener, or more than two for curly: in "abc[[]]" four are left from index 3, so all
// is text, while in "abcd[[x]]" five are left from index 4. Nested markers are paired, so
// "[[a[[b]]c]]" is one tag, yet a closing marker at the very end closes the tag even with a pair
// still open, as in "[[a[[b]]". With no closing marker, the opener and what follows stay text.
INSTANTIATE_TEST_SUITE_P(
    Scanners, TagScanning,
    ::testing::Values(
        ScanCase{"empty", stored, QString(), {}},
        ScanCase{"four characters are never scanned", stored, QStringLiteral("abcd"), ev({"T:abcd"})},
        ScanCase{"an empty tag alone is four characters", stored, QStringLiteral("[[]]"), ev({"T:[[]]"})},
        ScanCase{"text around a tag", stored, QStringLiteral("a[[x]]b"), ev({"T:a", "G:[[x]]", "T:b"})},
        ScanCase{"adjacent tags", stored, QStringLiteral("[[x]][[y]]"), ev({"G:[[x]]", "G:[[y]]"})},
        ScanCase{"empty body", stored, QStringLiteral("ab[[]]cd"), ev({"T:ab", "G:[[]]", "T:cd"})},
        ScanCase{"never closed", stored, QStringLiteral("Hello [[abc"), ev({"T:Hello [[abc"})},
        ScanCase{"spaces inside a tag", stored, QStringLiteral("a [[b c]] d"), ev({"T:a ", "G:[[b c]]", "T: d"})},
        ScanCase{"nested tags make one", stored, QStringLiteral("[[a[[b]]c]]"), ev({"G:[[a[[b]]c]]"})},
        ScanCase{"closed by the last two characters", stored, QStringLiteral("[[a[[b]]"), ev({"G:[[a[[b]]"})},
        ScanCase{"overlapping openers", stored, QStringLiteral("[[[x]]]"), ev({"G:[[[x]]", "T:]"})},
        ScanCase{"closing markers alone are text", stored, QStringLiteral("x]]y]]z"), ev({"T:x]]y]]z"})},
        ScanCase{"no tag starts in the last four characters", stored, QStringLiteral("abc[[]]"), ev({"T:abc[[]]"})},
        ScanCase{"tag just before the end", stored, QStringLiteral("abcd[[x]]"), ev({"T:abcd", "G:[[x]]"})},
        ScanCase{"text after a tag", stored, QStringLiteral("[[x]]abcd"), ev({"G:[[x]]", "T:abcd"})},
        ScanCase{"other markers are text", stored, QStringLiteral("a((x))b{y}"), ev({"T:a((x))b{y}"})},
        ScanCase{"code units beyond ASCII", stored, QString::fromUtf8("é[[ü😀]]ß"), ev({"T:é", "G:[[ü😀]]", "T:ß"})},
        ScanCase{"brackets", brackets, QStringLiteral("a((b))c"), ev({"T:a", "G:((b))", "T:c"})},
        ScanCase{"brackets alone", brackets, QStringLiteral("((Town))"), ev({"G:((Town))"})},
        ScanCase{"brackets never closed", brackets, QStringLiteral("Hello ((abc"), ev({"T:Hello ((abc"})},
        ScanCase{"brackets ignore stored tags", brackets, QStringLiteral("[[x]]"), ev({"T:[[x]]"})},
        ScanCase{"chevrons and brackets", chevrons, QStringLiteral("<<Date>> in ((Town))"),
                 ev({"G:<<Date>>", "T: in ", "G:((Town))"})},
        ScanCase{"a chevron tag closes only with chevrons", chevrons, QStringLiteral("<<a))b>>"), ev({"G:<<a))b>>"})},
        ScanCase{"a bracket tag closes only with brackets", chevrons, QStringLiteral("((a>>b))"), ev({"G:((a>>b))"})},
        ScanCase{"curly", curly, QStringLiteral("Hi {Name}!"), ev({"T:Hi ", "G:{Name}", "T:!"})},
        ScanCase{"curly of two characters", curly, QStringLiteral("{}"), ev({"T:{}"})},
        ScanCase{"curly with an empty body", curly, QStringLiteral("a{}b"), ev({"T:a", "G:{}", "T:b"})},
        ScanCase{"no curly starts in the last two characters", curly, QStringLiteral("ab{}"), ev({"T:ab{}"})},
        ScanCase{"curly alone", curly, QStringLiteral("{a}"), ev({"G:{a}"})},
        ScanCase{"nested curly", curly, QStringLiteral("{a{b}c}"), ev({"G:{a{b}c}"})},
        ScanCase{"curly never closed", curly, QStringLiteral("x{abc"), ev({"T:x{abc"})}),
    [](const ::testing::TestParamInfo<ScanCase>& info) {
        // GoogleTest takes letters, digits and underscores here and rejects duplicates. "empty
        // body" becomes "empty_body", and the full name ends in
        // "HandsOverTextAndTagsInOrder/empty_body".
        std::string name = info.param.name;
        for (char& c : name) {
            // isalnum is undefined for negative values, which a plain char may hold for bytes
            // above 127, hence the cast.
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        }
        return name;
    });

// Each text holds both plain runs and a tag, so whichever callback is present would have something
// to count. Zero calls show that one null callback silences the other as well.
TEST(TagScanning, MissingCallbackCallsNothing)
{
    int calls = 0;
    TagTemplate::build(QStringLiteral("a[[x]]b"), nullptr, [&](const QString&) { ++calls; });
    TagTemplate::build(
        QStringLiteral("a[[x]]b"), [&](const QString&) { ++calls; }, nullptr);
    TagTemplate::buildUsingCurlyBracket(QStringLiteral("a{x}b"), nullptr, [&](const QString&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

// Changes the case so that a body which went through the callback can be told from one copied as
// it was.
QString upper(const QString& body)
{
    return body.toUpper();
}

TEST(TagTemplates, ReplaceStoredTagsByTheirAnswer)
{
    const QString text = QStringLiteral("Hello ") + kTownTag + QStringLiteral(" on ") + kDateTag + QStringLiteral("!");
    // The callback gets the parsed tag, not its text, and tells the kinds apart by casting. Its
    // answer takes the place of the whole tag, square brackets included.
    const QString result = TagTemplate::templateUsingTagBlock(text, [](const TaggablePtr& tag) {
        // Dereferencing the ID relies on the tag having one, as kTownTag does with T1.
        if (std::dynamic_pointer_cast<FieldMergeTag>(tag))
            return QStringLiteral("{{recipient.%1}}").arg(*tag->ID());
        // The Date object of kDateTag makes this branch answer "{{date}}"; a system tag without
        // one would get the empty answer and vanish.
        if (auto system = std::dynamic_pointer_cast<SystemMergeTag>(tag))
            return system->date() ? QStringLiteral("{{date}}") : QString();
        return QString();
    });
    EXPECT_EQ(result, QStringLiteral("Hello {{recipient.T1}} on {{date}}!"));
}

TEST(TagTemplates, TagsWithoutAnAnswerDisappear)
{
    // The closing marker is there, so this is scanned as a tag, but its JSON breaks off after the
    // colon and gives no object.
    const QString broken = QStringLiteral("[[{\"Field\":{\"Caption\":]]");
    const struct
    {
        const char* name;
        QString text;
        // Most rows answer "X", and no expected result contains it, so a tag that cannot be parsed
        // must not reach the output through the callback. In the last row nothing is closed, hence
        // there is no tag to remove.
        TagTemplate::TagValueBlock block;
        QString result;
    } cases[] = {
        {"broken JSON", QStringLiteral("a") + broken + QStringLiteral("b"),
         [](const TaggablePtr&) { return QStringLiteral("X"); }, QStringLiteral("ab")},
        {"empty body", QStringLiteral("ab[[]]cd"), [](const TaggablePtr&) { return QStringLiteral("X"); },
         QStringLiteral("abcd")},
        {"not an object", QStringLiteral("a[[x]]b"), [](const TaggablePtr&) { return QStringLiteral("X"); },
         QStringLiteral("ab")},
        {"empty answer", QStringLiteral("a") + kTownTag + QStringLiteral("b"),
         [](const TaggablePtr&) { return QString(); }, QStringLiteral("ab")},
        {"missing callback", QStringLiteral("a") + kTownTag + QStringLiteral("b"), nullptr, QStringLiteral("ab")},
        {"unclosed stays", QStringLiteral("Hello [[abc"), [](const TaggablePtr&) { return QStringLiteral("X"); },
         QStringLiteral("Hello [[abc")},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, since all rows share the same expectation
        // below.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TagTemplate::templateUsingTagBlock(c.text, c.block), c.result);
    }
}

TEST(TagTemplates, ThreeCallbacksSeeEachGroupOnceOutsideStoredTags)
{
    QStringList curlyBodies;
    QStringList bracketBodies;
    int tags = 0;
    // Holds each kind of group once, plus round brackets inside a curly group to show which
    // callback wins. The answers use different wrappers, so the result tells who gave each of
    // them.
    const QString text = QStringLiteral("Hi {Name}, see ((Town)) ") + kTownTag + QStringLiteral(" {a((b))c}");
    const QString result = TagTemplate::templateUsingTagBlock(
        text,
        [&](const TaggablePtr&) {
            ++tags;
            return QStringLiteral("<tag>");
        },
        [&](const QString& body) {
            curlyBodies << body;
            return QStringLiteral("<") + body + QStringLiteral(">");
        },
        [&](const QString& body) {
            bracketBodies << body;
            return QStringLiteral("[") + body + QStringLiteral("]");
        });
    EXPECT_EQ(result, QStringLiteral("Hi <Name>, see [Town] <tag> <a((b))c>"));
    // The braces of the stored tag's JSON are not curly groups; a group inside a curly
    // group reaches the curly callback as part of its body.
    EXPECT_EQ(curlyBodies, (QStringList{QStringLiteral("Name"), QStringLiteral("a((b))c")}));
    // The "b" inside "{a((b))c}" is missing here because the curly group was handed over whole.
    EXPECT_EQ(bracketBodies, QStringList{QStringLiteral("Town")});
    EXPECT_EQ(tags, 1);
}

// The second callback serves curly groups: "{x}" becomes "X". "Town" keeps its lower-case letters,
// so the answer for a stored tag is not passed on to that callback.
TEST(TagTemplates, TwoCallbacksLeaveBracketsAsText)
{
    const QString result = TagTemplate::templateUsingTagBlock(
        QStringLiteral("{x} ((y)) ") + kTownTag, [](const TaggablePtr& tag) { return *tag->caption(); }, &upper);
    EXPECT_EQ(result, QStringLiteral("X ((y)) Town"));
}

TEST(TagTemplates, GroupTemplates)
{
    const struct
    {
        const char* name;
        // The four functions share this signature, which lets one table run them all. The first
        // two rows use the same text to show the difference: one keeps x, y and z around the
        // answers, the other gives the answers alone.
        QString (*run)(const QString&, const TagTemplate::BodyBlock&);
        QString text;
        QString result;
    } cases[] = {
        {"curly", &TagTemplate::templateCurlyBracketWithContent, QStringLiteral("x{a}y{b}z"), QStringLiteral("xAyBz")},
        {"only curly answers", &TagTemplate::templateOnlyCurlyBracketWithContent, QStringLiteral("x{a}y{b}z"),
         QStringLiteral("AB")},
        {"brackets", &TagTemplate::templateBracketsWithContent, QStringLiteral("Dear ((name)), <<date>>"),
         QStringLiteral("Dear NAME, <<date>>")},
        {"chevrons and brackets", &TagTemplate::templateChevronsWithContent, QStringLiteral("<<Date>> ((Date))"),
         QStringLiteral("DATE DATE")},
        {"empty text", &TagTemplate::templateBracketsWithContent, QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.run(c.text, &upper), c.result);
    }
    // A null callback acts like an empty answer: the group goes and the text around it stays.
    EXPECT_EQ(TagTemplate::templateBracketsWithContent(QStringLiteral("a((b))c"), nullptr), QStringLiteral("ac"));

    // An answer is not scanned again.
    int calls = 0;
    const QString result = TagTemplate::templateBracketsWithContent(QStringLiteral("((a)) x"), [&](const QString&) {
        ++calls;
        return QStringLiteral("((b))");
    });
    EXPECT_EQ(result, QStringLiteral("((b)) x"));
    EXPECT_EQ(calls, 1);
}

TEST(TagCounting, CountsTagsAndTextOutsideThem)
{
    const struct
    {
        const char* name;
        QString text;
        // Adds up over all kinds of group, with round brackets worth two. The last row is 1 for
        // "{a}", 2 for "((b))", 1 for "<<c>>" and 1 for the stored date tag, 5 in all; the braces
        // in that tag's JSON add nothing.
        quint64 count;
    } cases[] = {
        {"missing", QString(), 0},
        {"plain", QStringLiteral("no tags here"), 0},
        {"brackets count twice", QStringLiteral("((Town))"), 2},
        {"chevrons", QStringLiteral("<<Date>>"), 1},
        {"parsable stored tag", kTownTag, 1},
        {"unparsable stored tag", QStringLiteral("x[[abc]]y"), 0},
        {"curly group", QStringLiteral("{Name}"), 1},
        {"everything", QStringLiteral("{a} ((b)) <<c>> ") + kDateTag, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TagTemplate::countTagsInString(c.text), c.count);
    }
    // Of nine characters the five of "((x))" are left out, which leaves "ab" and "cd".
    EXPECT_EQ(TagTemplate::stringLengthWithoutTagsInString(QStringLiteral("ab((x))cd")), 4u);
    EXPECT_EQ(TagTemplate::stringLengthWithoutTagsInString(QStringLiteral("abc")), 3u);
    EXPECT_EQ(TagTemplate::stringLengthWithoutTagsInString(QString()), 0u);
}

TEST(TagTokenizing, SameTagTwiceSharesOneObject)
{
    const QString text = QStringLiteral("Hi ") + kTownTag + QStringLiteral(" and ") + kTownTag + QStringLiteral("!");
    const TagTokens tokens = TagTemplate::tokenizedArrayWithString(text);
    // Text sits at the even places and tags at the odd ones. The size must be asserted before the
    // indexing, and std::get throws if a token holds the other type.
    ASSERT_EQ(tokens.size(), 5);
    EXPECT_EQ(std::get<QString>(tokens[0]), QStringLiteral("Hi "));
    EXPECT_EQ(std::get<QString>(tokens[2]), QStringLiteral(" and "));
    EXPECT_EQ(std::get<QString>(tokens[4]), QStringLiteral("!"));
    const auto first = std::dynamic_pointer_cast<FieldMergeTag>(std::get<TaggablePtr>(tokens[1]));
    ASSERT_TRUE(first);
    // Compares addresses, not contents: a change made through one of the two tokens is seen
    // through the other.
    EXPECT_EQ(first.get(), std::get<TaggablePtr>(tokens[3]).get());
    EXPECT_EQ(first->caption(), QStringLiteral("Town"));
    EXPECT_EQ(first->originalUnparsedStr(), kTownTag);
}

TEST(TagTokenizing, OnlyStoredFieldAndSystemTagsBecomeObjects)
{
    const QString link = QStringLiteral(R"([[{"link":{"ID":"L1","URL":"http://x"}}]])");
    const QString lowerCase = QStringLiteral(R"([[{"field":{"Caption":"Town"}}]])");
    // The same kind of JSON as a stored field tag, but with U+00A4 in place of each quotation
    // mark.
    const QString escaped = QStringLiteral(u"[[{\u00a4Field\u00a4:{\u00a4Caption\u00a4:\u00a4Town\u00a4}}]]");
    const struct
    {
        const char* name;
        QString text;
        // A null text gives no token, while an empty text that is not null gives one. A tag that
        // stays text is not split from its neighbours: "a" followed by the link tag is a single
        // token.
        int tokens;
    } cases[] = {
        {"missing text", QString(), 0},
        {"empty text", QStringLiteral(""), 1},
        {"plain", QStringLiteral("Hello"), 1},
        {"link tag stays text", QStringLiteral("a") + link, 1},
        {"lower-case kind stays text", lowerCase, 1},
        {"attribute form stays text", escaped, 1},
        {"shown forms stay text", QStringLiteral("((Town)) <<Date>>"), 1},
        {"system tag", QStringLiteral("on ") + kDateTag, 2},
        {"field and system", kTownTag + kDateTag, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TagTokens tokens = TagTemplate::tokenizedArrayWithString(c.text);
        ASSERT_EQ(tokens.size(), c.tokens);
        // Every one-token row expects unconverted text, so the token must equal the input. A row
        // with a lone field tag would not fit here, as its token holds an object.
        if (c.tokens == 1) {
            EXPECT_EQ(std::get<QString>(tokens[0]), c.text);
        }
    }
    const TagTokens tokens = TagTemplate::tokenizedArrayWithString(QStringLiteral("on ") + kDateTag);
    const auto date = std::dynamic_pointer_cast<SystemMergeTag>(std::get<TaggablePtr>(tokens[1]));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->date()->value(QStringLiteral("Property")).toString(), QStringLiteral("Metadata.SentDate"));
    EXPECT_EQ(date->originalUnparsedStr(), kDateTag);
}

} // namespace
