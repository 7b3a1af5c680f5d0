/*
 * Runs fixed texts through two StringEmailAddress checks. The whole-address check goes through a
 * table of texts and verdicts, while the local part check is called directly. They differ in
 * strictness: the first lets capitals and surrounding blanks pass, the second refuses both.
 */
#include "lists/StringEmailAddress.h"

#include <gtest/gtest.h>

namespace {

struct Case
{
    const char* text;
    bool valid;
};

TEST(EmailAddressValidity, FollowsTheAddressPattern)
{
    const Case cases[] = {{"demo@tarvonel.example", true}, {" \tJean.Dupont@Exemple.FR \t", true},
                      {"a@b.c", true}, {"x@12.34", true}, {"demo@tarvonel.example\n", false},
                      {"demo@localhost", false}, {"a@b@c.d", false}, {"@tarvonel.example", false},
                      {"demo@", false}, {"demo", false}, {"", false}, {"jean..dupont@x.fr", false},
                      {".jean@x.fr", false}, {"jean.@x.fr", false}, {"a@-x.fr", false},
                      {"a@x-.fr", false}, {"a@x_y.fr", false}, {"a@xn--bcher-kva.de", false},
                      {"a@bücher.de", false}};
    for (const Case& entry : cases)
        EXPECT_EQ(StringEmailAddress::isValidEmailAddress(QString::fromUtf8(entry.text)), entry.valid) << entry.text;
}

TEST(EmailAddressLocalPart, IsTheTextUnchanged)
{
    EXPECT_TRUE(StringEmailAddress::isValidEmailAddressLocalPart(QStringLiteral("jean.dupont")));
    EXPECT_FALSE(StringEmailAddress::isValidEmailAddressLocalPart(QStringLiteral("Jean.dupont")));
    EXPECT_FALSE(StringEmailAddress::isValidEmailAddressLocalPart(QStringLiteral(" jean.dupont")));
    EXPECT_FALSE(StringEmailAddress::isValidEmailAddressLocalPart(QStringLiteral("jean..dupont")));
}

} // namespace
