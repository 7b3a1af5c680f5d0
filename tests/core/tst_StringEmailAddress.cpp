/*
 * Pins down which email addresses are accepted and how they are taken apart. The same addresses go
 * through StringEmailAddress::isValidEmailAddress, which takes text, and
 * StringEmailAddress::splitValidEmailAddress, which takes UTF-8 bytes, and the two must agree. The
 * ValidityCases table feeds both the pattern test and the byte test, so a row added there is
 * checked on both paths. The last tests cover EmailAddress itself: splitting at the at sign,
 * joining two parts, and the lower-cased, trimmed form that results.
 */
#include "core/EmailAddress.h"
#include "core/StringEmailAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case
{
    // Read as UTF-8 by the tests. The text ends at its first zero byte, so a row cannot hold one.
    const char* text;
    bool valid;
};

const Case ValidityCases[] = {{"demo@tarvonel.example", true},
                              {" \tJean.Dupont@Exemple.FR \t", true},
                              {"a@b.c", true},
                              {"x@12.example", true},
                              {"x@12.34", false},
                              {"demo@tarvonel.example\n", false},
                              {"demo@localhost", false},
                              {"a@b@c.d", false},
                              {"@tarvonel.example", false},
                              {"demo@", false},
                              {"demo", false},
                              {"", false},
                              {"jean..dupont@x.fr", false},
                              {".jean@x.fr", false},
                              {"jean.@x.fr", false},
                              {"a@-x.fr", false},
                              {"a@x-.fr", false},
                              {"a@x_y.fr", false},
                              {"a@xn--bcher-kva.de", true},
                              {"a@bücher.de", false},
                              {"\"jean dupont\"@x.fr", false},
                              {"\"jean\"@x.fr", false},
                              {"jean@x.fr.", false},
                              {"jean@.x.fr", false},
                              {"a@b@c", false},
                              {"@", false},
                              {"jean@[192.168.0.1]", false},
                              {"jean@例え.jp", false},
                              {"jean@xn--r8jz45g.jp", true},
                              {"o'hara+news@x-y.example", true},
                              {"jean@x.fr\t", true},
                              {"jean@x.fr\r", false},
                              {"jé@x.fr", false},
                              {"jean\u00a0@x.fr", true},
                              {"\u00a0jean@x.fr\u2003", true},
                              // What mail servers take: lengths, labels, top-level labels.
                              {"ann@x.tld-2", false},
                              {"ann@x.xn--0", false},
                              {"ann@x.2024", false},
                              {"ann@x.xn--p1ai", true},
                              {"ann@xn--zz.fr", false},
                              {"ann@xn--abc-.fr", false},
                              {"ann@xn--bcher-kvA.de", true}};

// An address at the limits mail servers set, and one byte past each.
TEST(EmailAddressValidity, LengthsFollowTheMailServersLimits)
{
    // The letter is ASCII, so the number of characters equals the number of bytes and the same
    // sizes hold for the text check and the UTF-8 check.
    const auto label = [](int size) { return QString(size, u'l'); };
    struct Length
    {
        const char* name;
        QString address;
        bool valid;
    };
    // 63 + 1 + 63 + 1 + 63 + 1 + 54 + 3 = 249 bytes.
    const QString domain = label(63) + u'.' + label(63) + u'.' + label(63) + u'.' + label(54) + QStringLiteral(".fr");
    // Each limit comes as a pair, the longest size that passes and the next one that fails. For
    // the whole address the local part makes the difference: 4 + 1 + 249 = 254 passes, 5 + 1 + 249
    // = 255 does not, although both local parts are far below 64.
    const Length cases[] = {
        {"a local part of 64", label(64) + QStringLiteral("@x.fr"), true},
        {"a local part of 65", label(65) + QStringLiteral("@x.fr"), false},
        {"a label of 63", QStringLiteral("ann@") + label(63) + QStringLiteral(".fr"), true},
        {"a label of 64", QStringLiteral("ann@") + label(64) + QStringLiteral(".fr"), false},
        {"an address of 254", label(4) + u'@' + domain, true},
        {"an address of 255", label(5) + u'@' + domain, false},
    };
    for (const Length& entry : cases) {
        // Names the case in a failure message, since the three checks below would otherwise report
        // only two booleans.
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(StringEmailAddress::isValidEmailAddress(entry.address), entry.valid) << entry.address.size();
        StringEmailAddress::Utf8AddressParts parts;
        EXPECT_EQ(StringEmailAddress::splitValidEmailAddress(entry.address.toUtf8(), parts), entry.valid);
        EXPECT_EQ(EmailAddress(entry.address).isValidEmailAddress(), entry.valid);
    }
}

TEST(EmailAddressValidity, FollowsTheAddressPattern)
{
    for (const Case& entry : ValidityCases)
        EXPECT_EQ(StringEmailAddress::isValidEmailAddress(QString::fromUtf8(entry.text)), entry.valid) << entry.text;
}

// The check on UTF-8 bytes gives the verdict of the check on text, and the parts that
// EmailAddress stores, on every case above and on these.
TEST(EmailAddressValidity, Utf8BytesGiveTheVerdictAndPartsOfTheText)
{
    // Owned strings rather than pointers, because one of the extra cases is put together at run
    // time from longLabel.
    std::vector<std::string> texts;
    for (const Case& entry : ValidityCases)
        texts.emplace_back(entry.text);
    // 70 letters, past the 63 that a label may have.
    const std::string longLabel(70, 'a');
    // These rows carry no expected verdict: the loop below only asks that both checks agree. They
    // aim at places where bytes and text could part, such as control characters, a byte that is
    // not UTF-8, blanks around the at sign, and the Kelvin sign (e2 84 aa), which Unicode
    // lower-cases to a plain k.
    for (const std::string& extra : {std::string("A@B.COM"),
                                     std::string(" jean @ x.fr "),
                                     std::string("jean\t@\tX.Fr"),
                                     std::string("je an@x.fr"),
                                     std::string("!#$%&'*+/=?^_`{|}~-@x.fr"),
                                     std::string("a\\b@x.fr"),
                                     std::string("a(b)@x.fr"),
                                     std::string("a,b@x.fr"),
                                     std::string("a@b..fr"),
                                     std::string("a@b.c-d.e"),
                                     std::string("a@1-2.3"),
                                     std::string("a@-.fr"),
                                     std::string("a@b.-"),
                                     std::string("a@" + longLabel + ".fr"),
                                     std::string("a@XN--bcher-kva.de"),
                                     std::string("xn--a@x.fr"),
                                     std::string("a@b.fr@"),
                                     std::string("a@@b.fr"),
                                     std::string("a.@b.fr"),
                                     std::string("a@b.fr "),
                                     std::string("a@b.fr\x7f"),
                                     std::string("a@b.fr\x01"),
                                     std::string("\xff@b.fr"),
                                     std::string("K\xe2\x84\xaaJ@x.fr"),
                                     std::string("a@b.\xc3\x89x"),
                                     std::string(" "),
                                     std::string("a@ "),
                                     std::string(" @b.fr")}) {
        texts.push_back(extra);
    }
    for (const std::string& text : texts) {
        // Bytes that are not UTF-8, such as ff, turn into the replacement character U+FFFD here,
        // so the text check sees a non-ASCII character where the byte check sees the raw byte.
        const QString unicode = QString::fromUtf8(text);
        StringEmailAddress::Utf8AddressParts parts;
        const bool valid = StringEmailAddress::splitValidEmailAddress(QByteArrayView(text), parts);
        // Fatal on purpose of what follows: the parts are worth comparing only once both checks
        // have called the address valid.
        ASSERT_EQ(valid, StringEmailAddress::isValidEmailAddress(unicode)) << text;
        if (!valid)
            continue;
        // The address goes through EmailAddress twice. The first object yields its string form,
        // and the second splits that form, so the parts of the byte check are compared with those
        // of the stored text and not of the raw input.
        const EmailAddress stored(EmailAddress(unicode).emailAddressString());
        EXPECT_EQ(QString::fromUtf8(parts.localPart), stored.localpart()) << text;
        EXPECT_EQ(QString::fromUtf8(parts.domain), stored.domain()) << text;
    }
}

TEST(EmailAddressLocalPart, IsTheTextUnchanged)
{
    // A local part must already be in its stored form. An upper-case letter or a leading blank
    // makes it invalid here, whereas a whole address with either of them passes the validity
    // check.
    EXPECT_TRUE(StringEmailAddress::isValidEmailAddressLocalPart(QStringLiteral("jean.dupont")));
    EXPECT_FALSE(StringEmailAddress::isValidEmailAddressLocalPart(QStringLiteral("Jean.dupont")));
    EXPECT_FALSE(StringEmailAddress::isValidEmailAddressLocalPart(QStringLiteral(" jean.dupont")));
    EXPECT_FALSE(StringEmailAddress::isValidEmailAddressLocalPart(QStringLiteral("jean..dupont")));
}

TEST(EmailAddressParts, SplitOnlyAtASingleAt)
{
    struct Split
    {
        const char* text;
        const char* local;
        const char* domain;
    };
    const Split cases[] = {{"Jean@X.fr", "Jean", "X.fr"}, {"jean", "jean", ""},       {"@x.fr", "", "x.fr"},
                           {"jean@", "jean", ""},         {"a@b@c.d", "a@b@c.d", ""}, {"", "", ""}};
    for (const Split& entry : cases) {
        const EmailAddress address(QString::fromUtf8(entry.text));
        EXPECT_EQ(address.localpart(), QString::fromUtf8(entry.local)) << entry.text;
        EXPECT_EQ(address.domain(), QString::fromUtf8(entry.domain)) << entry.text;
    }
    // QString compares null and empty as equal, so this asks only that the local part has no
    // characters.
    EXPECT_EQ(EmailAddress(QString()).localpart(), QStringLiteral(""));
}

TEST(EmailAddressParts, JoinLowerCasedAndTrimmedIsTheIdentity)
{
    // Two null parts give a null string, not a lone at sign.
    EXPECT_TRUE(EmailAddress::emailAddressStringFromLocalpart(QString(), QString()).isNull());
    // An empty local part leaves the domain alone, without the at sign, still trimmed and
    // lower-cased.
    EXPECT_EQ(EmailAddress::emailAddressStringFromLocalpart(QStringLiteral(""), QStringLiteral(" X.FR")),
              QStringLiteral("x.fr"));
    EXPECT_EQ(EmailAddress::emailAddressStringFromLocalpart(QStringLiteral(" Jean\t"), QStringLiteral("Exemple.FR ")),
              QStringLiteral("jean@exemple.fr"));
    // This variant leaves the blanks in place as well as the case.
    EXPECT_EQ(EmailAddress::emailAddressStringWithoutLowercasingFromLocalpart(QStringLiteral(" Jean"),
                                                                              QStringLiteral("X.fr")),
              QStringLiteral(" Jean@X.fr"));
    // Building from two parts normalises them like the join above, which is why the next line
    // finds the address valid despite its outer blanks.
    EXPECT_EQ(EmailAddress(QStringLiteral(" Jean"), QStringLiteral("X.FR ")).emailAddressString(),
              QStringLiteral("jean@x.fr"));
    EXPECT_TRUE(EmailAddress(QStringLiteral(" Jean"), QStringLiteral("X.FR ")).isValidEmailAddress());
    EXPECT_FALSE(EmailAddress(QStringLiteral("@x.fr")).isValidEmailAddress());
    EXPECT_FALSE(EmailAddress().isValidEmailAddress());
}

} // namespace
