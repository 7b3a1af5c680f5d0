// The users count of the paid cloud offer's windows, cleaned as it is typed, and the
// prices worked out for it.
#include "core/Strings.h"
#include "shop/InAppShop.h"
#include "shop/NimbaraCount.h"
#include "shop/NimbaraPricing.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// Returns a new offer on each call, so a test can change its own copy, as the language test does
// with "large", without disturbing the others.
InAppShopCloud cloud()
{
    InAppShopCloud made;
    // The fraction is there on purpose: the yearly total drops it (5 × 29 = 145) while the price
    // of one user still shows it, so the two rules can be told apart.
    made.nimbaraPrice = 29.9;
    made.multiNimbaraUserPrice = 12.5;
    made.multiNimbaraUserMonthlyPrice = 2.5;
    made.multiNimbaraUserCountMin = 3;
    made.renewNimbaraNewExpirationDate = QDateTime(QDate(2027, 1, 15), QTime(0, 0), Qt::UTC);
    return made;
}

class NimbaraPricingTest : public ::testing::Test
{
protected:
    // The texts depend on the language set in Strings, and the language test ends with "fr" in
    // place. Setting English before each test keeps the results independent of the order in which
    // they run.
    void SetUp() override { Strings::setLanguage(QStringLiteral("en")); }
};

} // namespace

TEST_F(NimbaraPricingTest, TotalsUseTheWholeNumberPartOfTheYearlyPrice)
{
    // 29.9 is cut to 29 before it is multiplied: 5 × 29 = 145. Multiplying first would give 149.5,
    // and rounding the price first 150.
    EXPECT_EQ(NimbaraPricing::yearlyTotal(cloud(), 5), 145);
    // Added users are priced without that cut: 5 × 12.5 stays 62.5.
    EXPECT_DOUBLE_EQ(NimbaraPricing::addedUsersTotal(cloud(), 5), 62.5);
    EXPECT_EQ(NimbaraPricing::yearlyTotal(InAppShopCloud(), 5), 0);
    const QString price = NimbaraPricing::discoverPriceText(cloud(), QStringLiteral("€"), 5);
    EXPECT_TRUE(price.contains(QStringLiteral("145.00€"))) << price.toStdString();
    EXPECT_TRUE(price.contains(QStringLiteral("29.90"))) << price.toStdString();
    // Without a count there is no total to show, so the 145 of the five users must not appear.
    EXPECT_FALSE(NimbaraPricing::discoverPriceText(cloud(), QStringLiteral("€"), NimbaraCount::NoCount)
                     .contains(QStringLiteral("145")));
    EXPECT_TRUE(NimbaraPricing::renewSummary(cloud(), QStringLiteral("€"), 5).contains(QStringLiteral("145.00€")));
    EXPECT_TRUE(NimbaraPricing::renewUsersPrice(cloud(), QStringLiteral("€"), 5).startsWith(QStringLiteral("145.00€")));
    // The symbol follows a space here, whereas the yearly amounts above have it directly after the
    // cents. The expected strings of both tests rely on this difference.
    EXPECT_TRUE(NimbaraPricing::addUsersSummary(cloud(), QStringLiteral("€"), 5).contains(QStringLiteral("62.50 €")));
}

// Every price of the cloud offer's windows reads in cents, with the separators of the
// interface's language, whatever the shop wrote ("62.5", "2.5", "1234").
TEST_F(NimbaraPricingTest, EveryPriceShowsItsCentsInTheInterfacesLanguage)
{
    InAppShopCloud large = cloud();
    // Two users at these prices pass a thousand, which brings in the group separator: 2 × 1234 =
    // 2468 and 2 × 1250.5 = 2501. English expects a comma there and French a no-break space.
    large.nimbaraPrice = 1234;
    large.multiNimbaraUserPrice = 1250.5;
    const QDateTime now(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC);
    const QDateTime end(QDate(2026, 9, 20), QTime(12, 0), Qt::UTC);
    const QString euro = QStringLiteral("€");
    struct Case
    {
        const char* what;
        // A function rather than a finished string, because the text must be worked out after the
        // loop has set the language. A string made while the table is built would stay in English.
        std::function<QString()> text;
        QString english;
        QString french;
    };
    const Case cases[] = {
        {"added users' total", [&] { return NimbaraPricing::addUsersSummary(cloud(), euro, 5); }, "62.50 €", "62,50 €"},
        {"price of a user", [&] { return NimbaraPricing::addUsersUserPrice(cloud(), euro); }, "12.50 €", "12,50 €"},
        {"monthly price", [&] { return NimbaraPricing::addUsersDescription(cloud(), euro, end, now); }, "2.50 €",
         "2,50 €"},
        {"yearly total", [&] { return NimbaraPricing::discoverPriceText(cloud(), euro, 5); }, "145.00€", "145,00€"},
        {"yearly price", [&] { return NimbaraPricing::discoverPriceText(cloud(), euro, 5); }, "29.90", "29,90"},
        {"renewal price", [&] { return NimbaraPricing::renewUsersPrice(cloud(), euro, 5); }, "145.00€", "145,00€"},
        {"renewal summary", [&] { return NimbaraPricing::renewSummary(cloud(), euro, 5); }, "145.00€", "145,00€"},
        {"grouped total", [&] { return NimbaraPricing::addUsersSummary(large, euro, 2); }, "2,501.00 €",
         QStringLiteral("2\u00A0501,00 €")},
        {"grouped yearly total", [&] { return NimbaraPricing::discoverPriceText(large, euro, 2); }, "2,468.00€",
         QStringLiteral("2\u00A0468,00€")},
    };
    for (const Case& one : cases) {
        for (const auto& [language, expected] : {std::pair{"en", one.english}, std::pair{"fr", one.french}}) {
            // Must come before the text is asked for, since the separators are chosen from the
            // current language.
            Strings::setLanguage(QLatin1String(language));
            const QString shown = one.text();
            EXPECT_TRUE(shown.contains(expected))
                << one.what << " (" << language << "): " << shown.toStdString() << " lacks " << expected.toStdString();
        }
    }
}

TEST_F(NimbaraPricingTest, TheUsersLineCountsTheOtherPeople)
{
    // The count includes the reader, so 2 users leave 1 other person, in the singular, and 3 leave
    // 2, in the plural.
    EXPECT_EQ(NimbaraPricing::discoverUsersText(2), QStringLiteral("2 users: you and 1 more person"));
    EXPECT_EQ(NimbaraPricing::discoverUsersText(3), QStringLiteral("3 users: you and 2 more people"));
    // NoCount reads as 0 users, and the number of others stops at 0 instead of falling to -1.
    EXPECT_EQ(NimbaraPricing::discoverUsersText(NimbaraCount::NoCount),
              QStringLiteral("0 users: you and 0 more person"));
}

TEST_F(NimbaraPricingTest, TheMonthsLeftAreWholeCalendarMonths)
{
    const QDateTime now(QDate(2026, 3, 20), QTime(12, 0), Qt::UTC);
    // A month counts once its day and hour are reached again: from 20 March noon to 20 June noon
    // is 3, one day less is 2. An end already past gives 0, not a negative number.
    EXPECT_EQ(NimbaraPricing::wholeMonthsUntil(now, QDateTime(QDate(2026, 6, 20), QTime(12, 0), Qt::UTC)), 3);
    EXPECT_EQ(NimbaraPricing::wholeMonthsUntil(now, QDateTime(QDate(2026, 6, 19), QTime(12, 0), Qt::UTC)), 2);
    EXPECT_EQ(NimbaraPricing::wholeMonthsUntil(now, QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC)), 0);
    // Without an end the explanation stops at the price.
    EXPECT_FALSE(
        NimbaraPricing::addUsersDescription(cloud(), QStringLiteral("€"), QDateTime(), now).contains("months"));
}

TEST(NimbaraCount, TheDiscoverCountIsCleanedAndBoundedAsItIsTyped)
{
    NimbaraCount count(NimbaraCount::Kind::Discover, 0, 5);
    EXPECT_EQ(count.field(), QStringLiteral("5"));
    EXPECT_EQ(count.stepperValue(), 5);
    // The lowest step is 2 although the constructor was given 0 as its minimum.
    EXPECT_EQ(count.stepperMinimum(), 2);

    // Characters that are not digits are dropped and the rest closed up, so "1x5" becomes 15, not
    // 1 or 5.
    count.textDidChange(QStringLiteral("1x5"));
    EXPECT_EQ(count.field(), QStringLiteral("15"));
    EXPECT_EQ(count.pricedCount(), 15);
    EXPECT_EQ(count.stepperValue(), 15);

    // 150: refused while typing, cut to its first two digits once typed.
    count.textDidChange(QStringLiteral("150"));
    EXPECT_FALSE(count.isStepperEnabled());
    // A refused number leaves the last accepted count in force, so the price stays that of 15
    // until the editing ends.
    EXPECT_EQ(count.pricedCount(), 15);
    count.textEndEditing();
    EXPECT_EQ(count.field(), QStringLiteral("15"));
    EXPECT_EQ(count.stepperValue(), 15);
    EXPECT_TRUE(count.isStepperEnabled());

    // Emptied: no price; left empty, the stepper shows 2.
    count.textDidChange(QString());
    EXPECT_EQ(count.pricedCount(), NimbaraCount::NoCount);
    count.textEndEditing();
    EXPECT_EQ(count.field(), QString());
    EXPECT_EQ(count.stepperValue(), 2);
    // A step from an empty field starts at 2.
    count.stepperOnClick(7);
    EXPECT_EQ(count.field(), QStringLiteral("2"));
    EXPECT_EQ(count.pricedCount(), 2);

    // Letters only, or a very long number, never reach the stepper.
    count.textDidChange(QStringLiteral("abc"));
    EXPECT_EQ(count.field(), QString());
    EXPECT_EQ(count.stepperValue(), 2);
    // Twenty digits exceed a 64-bit integer, so the text has to be cut before it can be used as a
    // number. Its first two digits give 99, the highest count accepted.
    count.textDidChange(QStringLiteral("99999999999999999999"));
    EXPECT_FALSE(count.isStepperEnabled());
    count.textEndEditing();
    EXPECT_EQ(count.field(), QStringLiteral("99"));
    EXPECT_EQ(count.stepperValue(), 99);
}

TEST(NimbaraCount, TheUsersCountKeepsToTheOffersMinimum)
{
    NimbaraCount count(NimbaraCount::Kind::Users, 3, 4);
    EXPECT_EQ(count.stepperValue(), 4);
    // An empty field is in error until typed again.
    count.textDidChange(QString());
    EXPECT_TRUE(count.isError());
    count.textDidChange(QStringLiteral("6"));
    EXPECT_FALSE(count.isError());
    EXPECT_EQ(count.pricedCount(), 6);
    // Below the minimum: accepted while typing, changing neither stepper nor price.
    count.textDidChange(QStringLiteral("2"));
    // The typed 2 may be the start of 25, so the field keeps it while the stepper and the price
    // stay at 6.
    EXPECT_EQ(count.field(), QStringLiteral("2"));
    EXPECT_EQ(count.stepperValue(), 6);
    EXPECT_EQ(count.pricedCount(), 6);
    // Left so, the count becomes the minimum, in the field too.
    count.textEndEditing();
    // Ending the edit raises the 2 to the minimum of 3. It does not go back to the 6 held until
    // then.
    EXPECT_EQ(count.stepperValue(), 3);
    EXPECT_EQ(count.pricedCount(), 3);
    EXPECT_EQ(count.field(), QStringLiteral("3"));
    // "150" where the most is 99 ends as 15.
    count.textDidChange(QStringLiteral("150"));
    count.textEndEditing();
    EXPECT_EQ(count.field(), QStringLiteral("15"));
    EXPECT_EQ(count.stepperValue(), 15);
}
