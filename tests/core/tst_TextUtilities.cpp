/*
 * Exercises the small text helpers: null and number tests on variants, trimming, HTML clean-up,
 * image names, splitting, number reading, email parts, digests and conversions. Most tests walk a
 * table of inputs and expected results, and the message printed on failure names the row. Several
 * helpers look alike but differ in detail, notably the two that remove tags and the ones that
 * treat blanks, and the tables fix those differences.
 */
#include "DateTestSupport.h"

#include "core/ObjectNull.h"
#include "core/QV_utils.h"
#include "core/StringAdditions.h"

#include <QJsonValue>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace StringAdditions;

namespace {

struct TextCase
{
    QString input;
    QString expected;
};

// Literals with accents, symbols or emoji are UTF-8 bytes and must be decoded as such.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// One answer for every place that asks whether decoded data holds a number: booleans
// and every integer width (the char types are one-byte integers) are numbers; a
// character, a text, a date, a list and nothing are not.
TEST(ObjectNullNumbers, WhatCountsAsANumber)
{
    // QVariant::fromValue stores the named type itself, so the narrow cases reach isNumber as
    // short or char and not widened to int. The two shifted values need more than 32 bits, and 1
    // << 63 is one above the largest qint64.
    const struct
    {
        const char* name;
        QVariant value;
        bool number;
    } cases[] = {
        {"bool", QVariant(true), true},
        {"int", QVariant(int(-3)), true},
        {"uint", QVariant(uint(3)), true},
        {"long long", QVariant(qint64(1) << 40), true},
        {"unsigned long long", QVariant(quint64(1) << 63), true},
        {"short", QVariant::fromValue<short>(2), true},
        {"unsigned short", QVariant::fromValue<ushort>(2), true},
        {"char", QVariant::fromValue<char>('A'), true},
        {"signed char", QVariant::fromValue<signed char>(-1), true},
        {"unsigned char", QVariant::fromValue<uchar>(200), true},
        {"double", QVariant(2.5), true},
        {"float", QVariant(2.5f), true},
        {"QChar", QVariant(QChar(u'7')), false},
        {"digits text", QVariant(QStringLiteral("12")), false},
        {"bytes", QVariant(QByteArray("12")), false},
        {"date", QVariant(QDateTime::currentDateTimeUtc()), false},
        {"list", QVariant(QVariantList{1}), false},
        {"nothing", QVariant(), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ObjectNull::isNumber(c.value), c.number) << c.name;
}

TEST(TextNullTests, NullPlaceholdersCountAsNull)
{
    EXPECT_FALSE(ObjectNull::isNotNull(QVariant()));
    EXPECT_FALSE(ObjectNull::isNotNull(QVariant::fromValue(nullptr)));
    EXPECT_FALSE(ObjectNull::isNotNull(QJsonValue(QJsonValue::Null)));
    EXPECT_FALSE(ObjectNull::isNotNull(QJsonValue(QJsonValue::Undefined)));
    // A null QString counts as null when passed by itself, but not when wrapped in a QVariant, as
    // two lines below. An empty string that is not null counts as present either way.
    EXPECT_FALSE(ObjectNull::isNotNull(QString()));
    EXPECT_TRUE(ObjectNull::isNotNull(QVariant(0)));
    EXPECT_TRUE(ObjectNull::isNotNull(QVariant(QString())));
    EXPECT_TRUE(ObjectNull::isNotNull(QStringLiteral("")));

    // The stricter test also refuses empty text, whether it sits in a variant or in a JSON value.
    EXPECT_FALSE(ObjectNull::isNotNullOrEmpty(QVariant(QStringLiteral(""))));
    EXPECT_FALSE(ObjectNull::isNotNullOrEmpty(QJsonValue(QStringLiteral(""))));
    EXPECT_FALSE(ObjectNull::isNotNullOrEmpty(QVariant::fromValue(nullptr)));
    EXPECT_TRUE(ObjectNull::isNotNullOrEmpty(QVariant(5)));
    EXPECT_TRUE(ObjectNull::isNotNullOrEmpty(QVariant(QStringLiteral("a"))));
    EXPECT_FALSE(StringAdditions::isNotNullOrEmpty(QString()));
    // A single blank is content: nothing is trimmed before the test.
    EXPECT_TRUE(StringAdditions::isNotNullOrEmpty(QStringLiteral(" ")));
}

TEST(TextAdditions, ContainsAndEscapes)
{
    EXPECT_TRUE(contains(s("Hello"), s("ell")));
    EXPECT_FALSE(contains(s("Hello"), s("ELL")));
    // Looking for a null text gives false, unlike QString::contains, which finds an empty text
    // everywhere.
    EXPECT_FALSE(contains(s("Hello"), QString()));
    // Each backslash is doubled by itself, so the pair in the input becomes four.
    EXPECT_EQ(escapeBackslashes(s(R"(a\b\\c)")), s(R"(a\\b\\\\c)"));
    EXPECT_EQ(escapeBrackets(s("Copy (2) of (x)")), s(R"(Copy \(2\) of \(x\))"));
    EXPECT_EQ(getLastPathComponent(s(R"(C:\Users\me\photo.png)")), s("photo.png"));
    EXPECT_EQ(getLastPathComponent(s("photo.png")), s("photo.png"));
    // A path that ends with a backslash has an empty last component; the folder name is not
    // returned instead.
    EXPECT_EQ(getLastPathComponent(s(R"(C:\dir\)")), QString());
}

TEST(TextTrimming, LeadingAndTrailingSets)
{
    EXPECT_EQ(stringByTrimmingTrailingWhitespace(s("ab  ")), s("ab"));
    EXPECT_EQ(stringByTrimmingTrailingWhitespace(s("  ")), s(""));
    EXPECT_EQ(stringByTrimmingLeadingWhitespace(s(" ab ")), s("ab "));
    EXPECT_EQ(stringByTrimmingLeadingWhitespace(s("\t\u00a0ab")), s("ab")); // tab and no-break space are blanks
    EXPECT_EQ(stringByTrimmingLeadingWhitespace(s("\nab")), s("\nab")); // a line end is not
    EXPECT_EQ(stringByTrimmingLeadingWhitespaceAndNewline(s("\r\n ab\n")), s("ab\n"));
    // The line separator U+2028 counts as a line end, and blanks and line ends are removed in
    // whatever order they are mixed. The leading blank stays.
    EXPECT_EQ(stringByTrimmingTrailingWhitespaceAndNewline(s(" ab \u2028\r\n")), s(" ab"));
    // The set is given as a predicate on one QChar. Trimming stops at the first character outside
    // it, so the x in the middle survives.
    EXPECT_EQ(stringByTrimmingLeadingCharactersInSet(s("xxaxb"), [](QChar c) { return c == u'x'; }), s("axb"));
    EXPECT_EQ(stringByTrimmingTrailingCharactersInSet(s("axbxx"), [](QChar c) { return c == u'x'; }), s("axb"));
}

TEST(TextHtmlToPlainText, Rules)
{
    // An opening tag vanishes without a trace, which is why <br> joins its neighbours. A closing
    // tag that is not inline leaves a blank when text follows. In the div row, the blank from
    // </div> and the one left by the run of line ends and spaces add up to two. Comments and
    // lower-case script elements go with their content.
    const TextCase cases[] = {
        {s("a <b>bold</b> word"), s("a bold word")},
        {s("<!-- note --><script>var a = '<p>';</script>Hi"), s("Hi")},
        {s("Hello<br>World"), s("HelloWorld")},
        {s("<p>Hello</p><p>World</p>"), s("Hello World")},
        {s("<div>One</div>\n\n  <div>Two</div>"), s("One  Two")},
        {s("Tom &amp; Jerry"), s("Tom &amp; Jerry")}, // entities stay
        {s("a < b and c > d"), s("a  d")}, // a lone "<" runs to the next ">"
        {s("a < b"), s("a ")},
        {s("  spaced \t\n out  "), s("spaced out")},
        {s("<span>in</span>line <EM>x</EM>y"), s("inline xy")},
        {s("<a href='x'>link</a></LI>next"), s("link next")},
        {s("end</>tail"), s("end tail")}, // a closing tag without a name is not inline
        {s("<SCRIPT>x</SCRIPT>y"), s("x y")}, // "script" is matched case-sensitively
        {s(""), s("")},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(stringByConvertingHTMLToPlainText(c.input), c.expected) << c.input.toStdString();
}

TEST(TextNewLinesAsBreaks, OneBreakPerLineEnd)
{
    // CR LF is one line end and gives one break. The line separator U+2028 and the form feed count
    // as line ends too.
    const TextCase cases[] = {
        {s("a\r\nb"), s("a<br />b")},
        {s("a\n\nb"), s("a<br /><br />b")},
        {s("a\r\n\r\nb"), s("a<br /><br />b")},
        {s("a\n\r\nb"), s("a<br /><br /><br />b")}, // a CR LF inside a run counts twice
        {s("a\u2028b\u000c"), s("a<br />b<br />")},
        {s("no break"), s("no break")},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(stringWithNewLinesAsBRs(c.input), c.expected) << c.input.toStdString();
}

TEST(TextCollapsingSpacing, RunsBecomeOneBlank)
{
    // The paragraph separator U+2029 and the next-line character U+0085 are folded like blanks.
    // The no-break space is kept, although the leading trim above removes it.
    const TextCase cases[] = {
        {s("  a \t\n b  "), s("a b")},  {s(""), s("")}, {s(" \n "), s("")}, {s("a\u2029\u0085b"), s("a b")},
        {s("a\u00a0b"), s("a\u00a0b")},
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(stringByRemovingNewLinesAndWhitespace(c.input), c.expected) << c.input.toStdString();
}

TEST(TextStrippingTags, InlineTagsVanishOthersBecomeBlanks)
{
    // Differs from the HTML conversion above: <br/> gives a blank here, an unclosed < stays in the
    // text with what follows, and entities are not part of the table. Neighbouring block tags
    // yield one blank between them, and none remains at the ends.
    const TextCase cases[] = {
        {s("plain  text"), s("plain  text")}, // no "<": an equal copy, spacing untouched
        {s("<div>a</div><div>b</div>"), s("a b")},
        {s("<p>Hi <strong>you</strong></p>"), s("Hi you")},
        {s("x<a href=\"u\">link</a>y"), s("x linky")},
        {s("<em>a</em><span>b</span>"), s("ab")},
        {s("a<br/>b"), s("a b")},
        {s("a < b"), s("a < b")}, // an unclosed "<" is no tag
    };
    for (const TextCase& c : cases)
        EXPECT_EQ(stringByStrippingTags(c.input), c.expected) << c.input.toStdString();
}

TEST(TextImageNames, IdentifierAndOriginalName)
{
    const QString id = s("AbCdEfGhIjKlMnOpQrStUv"); // 22 characters
    // Holds dashes inside the identifier, so a name cannot simply be cut at each dash: the 22
    // characters after obj- must be taken by count.
    const QString dashedId = s("AbCd-fGhIjKlMn-pQrStUv");
    // The rows below rely on this length. A literal one character off would test the fallback for
    // names without an identifier.
    ASSERT_EQ(id.size(), 22);
    ASSERT_EQ(dashedId.size(), 22);
    const struct
    {
        QString name, identifier, original;
    } cases[] = {
        {s("obj-") + id + s("-photo.png"), id, s("photo.png")},
        {s("obj-") + id + s("-photo-1.png"), id, s("photo-1.png")},
        {s("obj-") + dashedId + s("-my-photo.png"), dashedId, s("my-photo.png")},
        {s("obj-") + dashedId + s("-x"), dashedId, s("x")},
        // Nothing after the identifier.
        {s("obj-") + id, QString(), QString()},
        {s("obj-") + id + s("-"), id, QString()},
        // No identifier of 22 characters: the parts before the last, each with "-".
        {s("obj-abc-def-photo.png"), s("abc-def-"), QString()},
        {s("obj-photo.png"), QString(), QString()},
        {s("photo.png"), QString(), QString()},
    };
    // Both helpers read the same name. The original name is what follows the dash after the
    // identifier, further dashes included, as in photo-1.png. QString() also matches an empty
    // result.
    for (const auto& c : cases) {
        EXPECT_EQ(getIdFromImageName(c.name), c.identifier) << c.name.toStdString();
        EXPECT_EQ(getOriginalImageNameFromImageName(c.name), c.original) << c.name.toStdString();
    }
}

TEST(TextComponentsLimit, WholeTextWhenOverTheLimit)
{
    using StringComponentsLimit::componentsSeparatedByString;
    // Three parts exceed the limit of 2, so the text comes back uncut as a single element, not as
    // two parts with a remainder.
    EXPECT_EQ(componentsSeparatedByString(s("a,b,c"), s(","), 2), QStringList{s("a,b,c")});
    EXPECT_EQ(componentsSeparatedByString(s("a,b,c"), s(","), 3), (QStringList{s("a"), s("b"), s("c")}));
    // A limit of 0 means no limit.
    EXPECT_EQ(componentsSeparatedByString(s("a,b,c"), s(","), 0), (QStringList{s("a"), s("b"), s("c")}));
    EXPECT_EQ(componentsSeparatedByString(s("a@@b"), s("@@"), 1), QStringList{s("a@@b")});
    // One part is within a limit of 1, so the result looks the same as when the limit is exceeded.
    EXPECT_EQ(componentsSeparatedByString(s("abc"), s(","), 1), QStringList{s("abc")});
}

TEST(TextLeadingInteger, ReadsLikeANumberAtTheStart)
{
    const struct
    {
        const char* text;
        qint64 value;
    } cases[] = {
        {"42", 42},
        {"  -17abc", -17},
        {"+8", 8},
        {"abc", 0},
        {"", 0},
        {"9223372036854775807", 9223372036854775807LL},
        {"99999999999999999999", 9223372036854775807LL},
        {"-9223372036854775808", -9223372036854775807LL - 1},
        {"-99999999999999999999", -9223372036854775807LL - 1},
    };
    // Leading blanks and a sign are accepted, and reading stops at the first character that is no
    // digit: "  -17abc" gives -17. No digits give 0. Values out of range are held at the nearest
    // qint64 bound. The lower bound is written as a subtraction because 9223372036854775808 does
    // not fit a signed 64-bit literal before its minus is applied.
    for (const auto& c : cases)
        EXPECT_EQ(leadingInteger(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(TextEmailParts, SplitAtTheFirstAt)
{
    // With two at signs the domain ends before the second one: a@b@c gives a and b, and c is
    // dropped. The parts are returned even when the text is not an email, so isEmailFormat has to
    // be asked separately.
    const struct
    {
        QString text;
        bool email;
        QString local, domain;
    } cases[] = {
        {s("jane@example.com"), true, s("jane"), s("example.com")},
        {s("a@b@c"), false, s("a"), s("b")},
        {s("@example.com"), false, s(""), s("example.com")},
        {s("jane@"), false, s("jane"), s("")},
        {s("jane"), false, s("jane"), s("")},
        {s(""), false, s(""), s("")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(QV_utils::isEmailFormat(c.text), c.email) << c.text.toStdString();
        EXPECT_EQ(QV_utils::getLocalPart(c.text), c.local) << c.text.toStdString();
        EXPECT_EQ(QV_utils::getDomainPart(c.text), c.domain) << c.text.toStdString();
    }
    EXPECT_FALSE(QV_utils::isEmailFormat(QString()));
    // For a null text the local part is empty yet not null; for the domain only emptiness is
    // asked.
    EXPECT_FALSE(QV_utils::getLocalPart(QString()).isNull());
    EXPECT_TRUE(QV_utils::getDomainPart(QString()).isEmpty());
}

TEST(TextDigests, Sha1OfAsciiText)
{
    EXPECT_EQ(QV_utils::get_sha1_str(s("abc")), s("a9993e364706816aba3e25717850c26c9cd0d89d"));
    EXPECT_EQ(QV_utils::get_sha1_str(s("")), s("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
    // Lossy ASCII: accents dropped, other characters "?".
    EXPECT_EQ(QV_utils::get_sha1_str(s("é")), QV_utils::get_sha1_str(s("e")));
    // The emoji takes two UTF-16 units but becomes a single question mark, so two characters give
    // two marks.
    EXPECT_EQ(QV_utils::get_sha1_str(s("€😀")), QV_utils::get_sha1_str(s("??")));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("text.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArrayLiteral("abc"));
    // Closing flushes the buffered bytes; get_sha1_file opens the file by its path and would
    // otherwise not be sure to find them.
    file.close();
    EXPECT_EQ(QV_utils::get_sha1_file(path), s("a9993e364706816aba3e25717850c26c9cd0d89d"));
    // A file that cannot be found gives the digest of empty content, the same value as for the
    // empty text above.
    EXPECT_EQ(QV_utils::get_sha1_file(dir.filePath(QStringLiteral("missing"))),
              s("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

TEST(TextConversions, ZuluUtf8AndEmptyForNull)
{
    // Paris is one hour ahead in March, so a conversion that used local time would give 10 in
    // place of 09.
    DefaultTimeZone zone("Europe/Paris");
    EXPECT_EQ(QV_utils::dateToZulu(utcDate(2015, 3, 7, 9, 5, 3)), s("20150307T090503Z"));
    EXPECT_TRUE(QV_utils::dateToZulu(QDateTime()).isNull());
    EXPECT_EQ(QV_utils::str_to_utf8(s("é")), QByteArray("\xc3\xa9"));
    EXPECT_TRUE(QV_utils::str_to_utf8(QString()).isNull());
    // Invalid and nullptr variants become an empty string; other values pass through with their
    // type, as 7 does.
    EXPECT_EQ(QV_utils::nz(QVariant()), QVariant(s("")));
    EXPECT_EQ(QV_utils::nz(QVariant::fromValue(nullptr)), QVariant(s("")));
    EXPECT_EQ(QV_utils::nz(QVariant(7)), QVariant(7));
}
