#include "QtPrinters.h"
#include "core/CategoriesTODO.h"
#include "core/Functions.h"
#include "core/IcuSupport.h"
#include "core/StringDomain.h"
#include "core/StringURLAdditions.h"
#include "core/URL.h"
#include "core/URLControlsUtils.h"

#include <QRegularExpression>

#include <unicode/regex.h>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Decodes the literals as UTF-8, so that rows with "é", "ä" or an emoji reach the tested functions
// as the intended characters.
QString s(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The address pattern as ICU reads it, whole-text match: the reference the Qt
// expression must agree with.
bool icuMatches(const QString& pattern, const QString& text)
{
    // One status runs through all the ICU calls: a call that fails sets it, and ICU calls given a
    // failed status do nothing.
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(IcuSupport::toIcu(pattern), 0, parseError, status));
    EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    // The expectation above records a failure but does not leave the function; without this return
    // the code below would use a pattern that was not compiled.
    if (U_FAILURE(status))
        return false;
    // The matcher refers to this string and to the compiled pattern without copying them, so both
    // must outlive it. That is why the converted text has a name instead of being passed as a
    // temporary.
    const icu::UnicodeString input = IcuSupport::toIcu(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    // matches() succeeds only if the pattern covers the whole input, whereas find() would accept
    // an address inside a longer text.
    const bool matched = matcher->matches(status);
    EXPECT_TRUE(U_SUCCESS(status));
    return matched;
}

// Gives the reference result for the link wrapping: ICU replaces each match, fills "$1" in the
// replacement with the first group, and copies the text between matches unchanged.
QString icuReplaceAll(const QString& pattern, const QString& replacement, const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    std::unique_ptr<icu::RegexPattern> compiled(
        icu::RegexPattern::compile(IcuSupport::toIcu(pattern), 0, parseError, status));
    const icu::UnicodeString input = IcuSupport::toIcu(text);
    std::unique_ptr<icu::RegexMatcher> matcher(compiled->matcher(input, status));
    const icu::UnicodeString result = matcher->replaceAll(IcuSupport::toIcu(replacement), status);
    EXPECT_TRUE(U_SUCCESS(status));
    return IcuSupport::fromIcu(result);
}

// Shared by the tests that ask a yes-or-no question; what "valid" means depends on the function
// that the test calls.
struct AddressCase
{
    const char* text;
    bool valid;
};

} // namespace

TEST(WebAddressPattern, CompilesForQt)
{
    // An invalid QRegularExpression matches nothing, so the rows that expect a refusal would still
    // pass with a broken pattern. This check reports the syntax error itself.
    const QRegularExpression expression(Functions::urlPattern());
    EXPECT_TRUE(expression.isValid()) << expression.errorString().toStdString();
}

TEST(WebAddressPattern, QtAndIcuAgreeOnEveryCase)
{
    // The label limit counts those followed by a dot: "a.b.c.example.com" has four before "com"
    // and passes, while "a.b.c.d.example.com" has five and fails.
    const AddressCase cases[] = {
        {"http://www.example.com", true},
        {"https://example.com/path?a=1&b=2", true},
        {"ftp://files.example.org", true},
        {"www.example.com", true}, // "www." stands for the scheme
        {"www.example", true}, // then a single label is a host
        {"http://192.168.0.1", true}, // four dotted numbers
        {"http://192.168.0.1:8080/index.html", true},
        {"http://localhost", true},
        {"http://localhost:65535/", true},
        {"http://localhost:123456", false}, // a port has at most five digits
        {"http://www.www.example.com", true},
        {"mailto:john.doe@example.com", true},
        {"mailto:John@example.com", false}, // the local part is lower-case only
        {"HTTP://www.example.com", false}, // schemes are case-sensitive
        {"Https://example.com", false},
        {"http://www.exa mple.com", false}, // a blank
        {"http://example.com/a b", false},
        {"", false},
        {"example.com", false}, // neither scheme nor "www."
        {"http://exa_mple.com", false}, // "_" is not a host character
        {"http://example.com/", true},
        {"http://example.com/a-b_c.d/e,f;g", true}, // "-" after a range is a literal
        {"http://example.com/~user", false}, // "~" is not in the path set
        {"http://example.com/page#part", true},
        {"http://example.com/é", false}, // non-ASCII paths fail
        {"https://a.b.c.d.example.com", false}, // at most four dotted labels
        {"https://a.b.c.example.com", true},
        {"javascript:alert(1)", false},
        {"http://", false},
    };
    for (const auto& c : cases) {
        const QString text = s(c.text);
        EXPECT_EQ(Functions::validateURL(text), c.valid) << c.text;
        // The line above compares with the table, this one with ICU's reading of the same pattern.
        // An edit to the pattern that the two engines understand differently shows up here.
        EXPECT_EQ(Functions::validateURL(text), icuMatches(Functions::urlPattern(), text)) << c.text;
        EXPECT_EQ(Functions::validateURL_1(text), c.valid) << c.text;
        EXPECT_EQ(StringAdditions::isValidURLFormat(text), c.valid) << c.text;
    }
}

TEST(WebAddressPattern, LongTextsAnswerPromptly)
{
    // Nested repetitions must not backtrack without end on a near-miss.
    const QString labels =
        QStringLiteral("a.").repeated(5000) + QStringLiteral("com/") + QStringLiteral("x").repeated(5000);
    // The text has 15,012 characters and ends in a blank, which the pattern refuses, so the answer
    // must be false. Only the answer is checked; no time limit is set here.
    EXPECT_FALSE(Functions::validateURL(QStringLiteral("http://") + labels + u' '));
}

TEST(WebAddressPattern, TokenArraysJoinTokensAsText)
{
    struct Case
    {
        QVariantList array;
        bool valid;
    };
    const QVariant token = QVariant::fromValue(QVariantMap{{QStringLiteral("field"), QStringLiteral("URL")}});
    const Case cases[] = {
        {{QStringLiteral("http://"), token}, true}, // http://abc
        {{token}, false}, // abc alone
        {{}, false},
        {{QStringLiteral("http://www."), token, QStringLiteral(".com/?id="), token}, true},
        {{QStringLiteral("http://"), QVariant(42)}, true},
        {{QStringLiteral("HTTP://"), token}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Functions::validateURLWithArray(c.array), c.valid) << c.array.size();
}

TEST(WebAddressQueryString, AppendsPairsWithTheRightSeparatorAndEscapes)
{
    struct Case
    {
        QString url;
        QVariantMap dictionary;
        QString expected;
    };
    // The first pair follows "?" if the address has none yet, and "&" otherwise; an empty
    // dictionary adds nothing, not even "?". QVariantMap keeps its keys sorted, which makes
    // "a=1&b=2" a stable result. Keys and values are escaped differently: a blank becomes "%20" in
    // a key but stays in a value, while "/" stays in a key but becomes "%2F" in a value.
    const Case cases[] = {
        {s("https://example.com/form"), {}, s("https://example.com/form")},
        {s("https://example.com/form"), {{s("lng"), s("fr")}}, s("https://example.com/form?lng=fr")},
        {s("https://example.com/form?x=1"), {{s("lng"), s("fr")}}, s("https://example.com/form?x=1&lng=fr")},
        {s("https://example.com/form"), {{s("a"), 1}, {s("b"), s("2")}}, s("https://example.com/form?a=1&b=2")},
        // Values: reserved characters, "%" and non-ASCII escaped; blanks and other ASCII kept.
        {s("u"), {{s("data"), s("a b&c=d/e?f#g%h+i@j")}}, s("u?data=a b%26c%3Dd%2Fe%3Ff%23g%25h%2Bi%40j")},
        {s("u"), {{s("data"), s("é😀-_.~\"")}}, s("u?data=%C3%A9%F0%9F%98%80-_.~\"")},
        {s("u"), {{s("data"), s("line\nend")}}, s("u?data=line%0Aend")},
        // Keys: only what an address cannot hold.
        {s("u"), {{s("my key/é"), s("v")}}, s("u?my%20key/%C3%A9=v")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Functions::addQueryStringToUrlString(c.url, c.dictionary), c.expected) << c.expected.toStdString();
}

TEST(WebAddressSchemes, CompletionAndPrefixTests)
{
    struct Case
    {
        const char* text;
        bool isURLFormat;
        const char* withHttp; // stringByAppendingHttpProtocolIfNotExists
        bool acceptedProtocol; // urlStartsWithAcceptedProtocol
        const char* verified; // verifyLinkUrlString
        const char* littleChecked; // littleURLCheck
    };
    const Case cases[] = {
        {"http://a.com", true, "http://a.com", true, "http://a.com", "http://a.com"},
        {"sftp://a.com", true, "sftp://a.com", false, "http://sftp://a.com", "sftp://a.com"},
        {"mailto:a@b.com", false, "http://mailto:a@b.com", true, "mailto:a@b.com", "mailto:a@b.com"},
        {"httpfoo", false, "http://httpfoo", true, "httpfoo", "http://httpfoo"},
        {"ftpx.example.com", false, "http://ftpx.example.com", true, "ftpx.example.com", "http://ftpx.example.com"},
        {"example.com", false, "http://example.com", false, "http://example.com", "http://example.com"},
        {"HTTP://A.COM", false, "http://HTTP://A.COM", false, "http://HTTP://A.COM", "HTTP://A.COM"},
        {"ab", false, "http://ab", false, "http://ab", "ab"},
        {"", false, "http://", false, "http://", ""},
    };
    for (const auto& c : cases) {
        const QString text = s(c.text);
        EXPECT_EQ(StringAdditions::isURLFormat(text), c.isURLFormat) << c.text;
        EXPECT_EQ(StringAdditions::stringByAppendingHttpProtocolIfNotExists(text), s(c.withHttp)) << c.text;
        EXPECT_EQ(URLControlsUtils::urlStartsWithAcceptedProtocol(text), c.acceptedProtocol) << c.text;
        EXPECT_EQ(URL::verifyLinkUrlString(text), s(c.verified)) << c.text;
        EXPECT_EQ(CategoriesTODO::littleURLCheck(text), s(c.littleChecked)) << c.text;
    }
}

TEST(WebAddressSchemes, FrontBrowserAnswersNothing)
{
    EXPECT_EQ(URL::currentURLofCurrentBrowser(), QStringLiteral(""));
    // A null QString compares equal to an empty one, so the line above cannot tell them apart. The
    // browser address must be empty but not null, while the script result below must be null.
    EXPECT_FALSE(URL::currentURLofCurrentBrowser().isNull());
    EXPECT_TRUE(URL::urlViaAppleScript(QStringLiteral("return 1")).isNull());
}

TEST(WebAddressLinkKinds, FirstWordInOrderWins)
{
    struct Case
    {
        const char* url;
        int kind;
    };
    const Case cases[] = {
        {"http://www.example.com", CategoriesTODO::Click},
        {"https://facebook.com/share?u=https://twitter.com", CategoriesTODO::Facebook},
        {"https://twitter.com/intent/tweet?u=https://plus.google.com", CategoriesTODO::Twitter},
        {"HTTPS://PLUS.GOOGLE.COM", CategoriesTODO::GooglePlus},
        {"http://www.linkedin.com/share", CategoriesTODO::LinkedIn},
        {"http://viadeo.com", CategoriesTODO::Viadeo},
        {"http://netvibes.com", CategoriesTODO::Netvibes},
        {"mailto:someone@example.com", CategoriesTODO::MailTo},
        {"http://example.com/feed.rss", CategoriesTODO::Rss},
        {"http://example.com/firss-sale", CategoriesTODO::Rss}, // inside another word too
        {"https://youtu.be/abc", CategoriesTODO::YouTube},
        {"https://www.youtube.com/watch", CategoriesTODO::YouTube},
        {"http://flickr.com", CategoriesTODO::Flickr},
        {"http://myspace.com", CategoriesTODO::MySpace},
        {"http://pinterest.com/pin", CategoriesTODO::Pinterest},
        {"", CategoriesTODO::Click},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CategoriesTODO::linkKindWithURL(s(c.url)), c.kind) << c.url;
}

TEST(WebAddressLinkKinds, DetectedLinksSpanTheWholeText)
{
    // Here a scheme is optional and a mail address counts, unlike in the address pattern. The link
    // must cover the text from first to last character, so a leading blank or trailing words
    // refuse it.
    const AddressCase cases[] = {
        {"http://example.com", true},
        {"https://user@example.com:8443/a?b=c#d", true},
        {"example.com", true},
        {"www.example.co.uk/path", true},
        {"someone@example.com", true},
        {"mailto:someone@example.com", true},
        {"hello", false},
        {"http://example.com and more", false},
        {" http://example.com", false},
        {"", false},
        {"example.c", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CategoriesTODO::isValidURL(s(c.text)), c.valid) << c.text;
}

TEST(WebAddressDomains, LabelAndNameTests)
{
    // A single label needs at least two characters, without dots or non-ASCII letters.
    const AddressCase labels[] = {
        {"ab", true}, {"my-domain", true}, {"a1", true}, {"a", false}, {"a.b", false}, {"", false}, {"dé", false},
    };
    for (const auto& c : labels)
        EXPECT_EQ(StringDomain::validateDomainName(s(c.text)), c.valid) << c.text;
    // A full name needs at least one dot with a label on both sides. One-letter labels are enough
    // here, so "a.b" passes although "a" alone fails above; a hyphen is accepted inside a name but
    // not in its last label.
    const AddressCase names[] = {
        {"example.com", true},   {"mail.my-site.example.com", true},
        {"a.b", true},           {"example", false},
        {"example.co-m", false}, {"example.com.", false},
        {".com", false},         {"exa mple.com", false},
    };
    for (const auto& c : names)
        EXPECT_EQ(StringDomain::validateDomainField(s(c.text)), c.valid) << c.text;
}

TEST(WebAddressLinkify, WrapsBareAddressesOnly)
{
    struct Case
    {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"see http://example.com/a?b=1 now",
         R"(see <a href="http://example.com/a?b=1" class="linkified">http://example.com/a?b=1</a> now)"},
        {R"(<a href="https://example.com">x</a>)", R"(<a href="https://example.com">x</a>)"},
        {"end https://exämple.org.", R"(end <a href="https://exämple.org" class="linkified">https://exämple.org</a>.)"},
        {"no address here", "no address here"},
        {"ftp://example.com", "ftp://example.com"},
    };
    const QString pattern = s(
        R"re((?<!=")\b((http|https):\/\/[\w\-_]+(\.[\w\-_]+)+([\w\-\.,@?^=%%&amp;:/~\+#]*[\w\-\@?^=%%&amp;/~\+#])?))re");
    for (const auto& c : cases) {
        const QString text = s(c.text);
        EXPECT_EQ(StringAdditions::stringByLinkifyingURLs(text), s(c.expected)) << c.text;
        // Comparing with ICU as well ties the function to this exact pattern and replacement,
        // beyond the literal results in the table.
        EXPECT_EQ(StringAdditions::stringByLinkifyingURLs(text),
                  icuReplaceAll(pattern, s(R"(<a href="$1" class="linkified">$1</a>)"), text))
            << c.text;
    }
}
