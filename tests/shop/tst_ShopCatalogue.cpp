// The shop catalogue read from the account record, the credit steps of the account's
// currency, and the one-click purchase request built from them.
#include "account/Account.h"
#include "core/Error.h"
#include "shop/CreditsPack.h"
#include "shop/InAppShop.h"
#include "shop/ShopPurchase.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace {

// Has the label that a pack cannot be read without, and leaves out the prices with tax, which a
// test adds when it needs them.
QJsonObject pack(double credits, const char* label = "more")
{
    return {{"Credits", credits}, {"Label", label}, {"Price", 39.9}, {"OneclickParams", "Product=Credits&Step=0"}};
}

// The number of items also serves as a mark: tests give shops different lengths to see which one
// was picked. The cloud offer is an empty object because its key must be present, though it needs
// no content.
QJsonObject shop(const char* currency, int items = 2)
{
    QJsonArray steps;
    // Identifiers start at 1 and the amounts grow with them: step 2 holds 2000 credits by the
    // month and 24000 by the year.
    for (int i = 0; i < items; ++i)
        steps.append(QJsonObject{{"id", i + 1}, {"Month", pack(1000 * (i + 1))}, {"Year", pack(12000 * (i + 1))}});
    return {{"Currency", currency},
            {"CurrencyLabel", currency},
            {"Items", steps},
            {"Cloud", QJsonObject()},
            {"Domain", QJsonObject{{"Price", 14.5}, {"AvailableTLD", QJsonArray{".com", ".fr"}}}}};
}

// The shops stay as raw JSON in the account, so callers exercise both the reading of the records
// and the choice of the shop by currency.
Account accountWith(const QJsonArray& shops, const QString& currency)
{
    Account account;
    account.uid = QStringLiteral("acc");
    account.currentCurrency = currency;
    account.inAppShops = shops;
    return account;
}

} // namespace

TEST(ShopCatalogue, RecordsReadTheirKeysAndRefuseAMissingRequiredOne)
{
    QJsonObject full = shop("EUR");
    // toArray and toObject hand out copies. A change to the month therefore reaches the shop only
    // once the month is put back in the item and the item back in the list.
    QJsonObject item = full["Items"].toArray().first().toObject();
    QJsonObject month = item["Month"].toObject();
    month.insert("PriceInclTax", 47.88);
    month.insert("DiscountPriceInclTax", QJsonValue::Null);
    item.insert("Month", month);
    item.insert("P1M", pack(5)); // read, shown nowhere
    // Replaces the whole list, so one item is left of the two that shop() made.
    full.insert("Items", QJsonArray{item});
    const std::optional<InAppShop> read = InAppShop::fromJson(full);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->items.size(), 1);
    EXPECT_EQ(read->items[0].uid, 1);
    ASSERT_TRUE(read->items[0].month);
    EXPECT_DOUBLE_EQ(read->items[0].month->price.value(), 39.9);
    EXPECT_DOUBLE_EQ(read->items[0].month->priceInclTax.value(), 47.88);
    EXPECT_FALSE(read->items[0].month->discountPriceInclTax); // null is empty
    EXPECT_TRUE(read->items[0].packOneMonth);
    EXPECT_EQ(read->domain.availableTLD, QStringList({".com", ".fr"}));

    // Each required key, taken away (or mistyped), makes the record unreadable.
    struct Case
    {
        const char* name;
        // Alters the shop it is given in place, which is why the loop builds a new one for each
        // case.
        std::function<void(QJsonObject&)> spoil;
    };
    const Case cases[] = {
        {"no currency", [](QJsonObject& s) { s.remove("Currency"); }},
        {"no items", [](QJsonObject& s) { s.remove("Items"); }},
        {"no domain offer", [](QJsonObject& s) { s.remove("Domain"); }},
        {"no cloud offer", [](QJsonObject& s) { s.remove("Cloud"); }},
        {"items not a list", [](QJsonObject& s) { s.insert("Items", "x"); }},
        {"item with Id instead of id",
         [](QJsonObject& s) {
             // Keys are matched with their case, so neither "Id" nor "ID" stands in for "id".
             s.insert("Items", QJsonArray{QJsonObject{{"Id", 1}, {"Month", pack(5)}}});
         }},
        {"item with ID instead of id",
         [](QJsonObject& s) {
             s.insert("Items", QJsonArray{QJsonObject{{"ID", 1}}});
         }},
        {"pack without its label",
         [](QJsonObject& s) {
             // The fault lies two levels down, in a pack within an item, and still makes the whole
             // shop unreadable rather than dropping the item.
             s.insert("Items", QJsonArray{QJsonObject{{"id", 1}, {"Month", QJsonObject{{"Credits", 5}}}}});
         }},
        {"price as text",
         [](QJsonObject& s) {
             QJsonObject p = pack(5);
             // A number written as text is refused, not converted, even though it would parse.
             p.insert("Price", "39.9");
             s.insert("Items", QJsonArray{QJsonObject{{"id", 1}, {"Year", p}}});
         }},
    };
    for (const Case& c : cases) {
        QJsonObject spoilt = shop("EUR");
        c.spoil(spoilt);
        Error error;
        EXPECT_FALSE(InAppShop::fromJson(spoilt, &error)) << c.name;
        // The refusal must also be explained: the caller's error is filled in, not just an empty
        // result returned.
        EXPECT_FALSE(error.isNull()) << c.name;
    }
}

TEST(ShopCatalogue, TheShopOfTheAccountsCurrencyIsTheFirstThatMatchesExactly)
{
    // The two EUR shops differ in length, so the count found tells the first (1) from the second
    // (3).
    QJsonObject first = shop("EUR", 1);
    QJsonObject second = shop("EUR", 3);
    // The "eur" shop stands before the EUR ones. A comparison that ignored case would stop there
    // and give 2 items for "EUR" instead of 1.
    const QList<InAppShop> shops = InAppShop::listFromJson(QJsonArray{shop("USD"), shop("eur"), first, second});
    // An unreadable shop is left out; the others keep their order.
    EXPECT_EQ(InAppShop::listFromJson(QJsonArray{QJsonObject{{"Currency", "GBP"}}, shop("USD")}).size(), 1);
    struct Case
    {
        const char* currency;
        int items; // -1: no shop
    };
    const Case cases[] = {{"EUR", 1}, {"USD", 2}, {"eur", 2}, {"Eur", -1}, {"EUR ", -1}, {"", -1}, {"GBP", -1}};
    for (const Case& c : cases) {
        const std::optional<InAppShop> found = InAppShop::forCurrency(shops, QLatin1String(c.currency));
        // -1 marks a shop that was not found, which keeps it apart from a shop found with 0 items.
        EXPECT_EQ(found ? int(found->items.size()) : -1, c.items) << c.currency;
    }
}

TEST(ShopCatalogue, CreditStepsAreTheItemsOfTheAccountsShopTheLastBeingTheLargest)
{
    // The USD shop comes first with fewer items: taking the first shop regardless of currency
    // would give 2 packs, not 4.
    const QJsonArray shops{shop("USD", 2), shop("EUR", 4)};
    const std::optional<QList<CreditsPack>> packs = CreditsPack::allPacks(accountWith(shops, "EUR"));
    ASSERT_TRUE(packs);
    ASSERT_EQ(packs->size(), 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(packs->at(i).inAppShopItem.uid, i + 1);
        EXPECT_EQ(packs->at(i).isMax, i == 3);
    }
    const std::optional<QList<CreditsPack>> one = CreditsPack::allPacks(accountWith({shop("EUR", 1)}, "EUR"));
    ASSERT_TRUE(one && one->size() == 1);
    // A single step is also the last one, so it is the largest.
    EXPECT_TRUE(one->first().isMax);
    // A shop without items gives an empty list, while the missing shops below give no list at all.
    // Callers can tell the two apart.
    EXPECT_TRUE(CreditsPack::allPacks(accountWith({shop("EUR", 0)}, "EUR"))->isEmpty());
    EXPECT_FALSE(CreditsPack::allPacks(accountWith(shops, "eur")));
    EXPECT_FALSE(CreditsPack::allPacks(accountWith({}, "EUR")));
    EXPECT_FALSE(CreditsPack::allPacks(accountWith(shops, "")));
}

TEST(ShopPurchaseRequest, OnlyAWellFormedQueryIsSentAndItIsBuiltAsAQuery)
{
    struct Case
    {
        const char* params;
        const char* path; // empty: refused
    };
    // The query is decoded and written again, not pasted: "%41b" leaves as "Ab". No parameters at
    // all is a valid order and gives the bare path without a question mark.
    const Case cases[] = {
        {"", "users/purchase"},
        {"Product=Credits&Step=2&Validity=Month", "users/purchase?Product=Credits&Step=2&Validity=Month"},
        {"a=%41b", "users/purchase?a=Ab"},
        {"a=1&&b=2", ""},
        {"=1", ""},
        {"a=1#fragment", ""},
        {"a=1&b=../../users/delete", ""},
        {"a=b c", ""},
        {"a=%zz", ""},
        {"?a=1", ""},
        {"a=1&b=2=3", ""},
    };
    for (const Case& c : cases) {
        ShopPurchase::Order order;
        order.oneclickParams = QLatin1String(c.params);
        // A refused order has no path, which value_or turns into the empty text used in the table.
        // No accepted path is empty, so the two cannot be confused.
        EXPECT_EQ(order.path().value_or(QString()), QLatin1String(c.path)) << c.params;
    }
}

TEST(ShopPurchaseRequest, CreditsSendTheAccountAndUserDomainsTheAccountAndCount)
{
    ShopPurchase::Order order;
    order.accountID = QStringLiteral("acc");
    order.userID = QStringLiteral("user");
    // Set before the credit orders as well, to show that their body leaves the count out.
    order.domainCount = 3;
    for (int kind : {ShopPurchase::CreditsMonthly, ShopPurchase::CreditsAnnual}) {
        order.kind = kind;
        EXPECT_EQ(order.body(), (QJsonObject{{"AccountID", "acc"}, {"UserID", "user"}})) << kind;
    }
    order.kind = ShopPurchase::Domains;
    // The count is sent as text, "3" and not 3, and the user is left out although the order still
    // holds one.
    EXPECT_EQ(order.body(), (QJsonObject{{"AccountID", "acc"}, {"Nb", "3"}}));

    // The annual order buys the year pack, any other the month pack.
    CreditsPack step;
    // emplace creates the pack, which is absent by default. The labels serve to recognise which of
    // the two comes back.
    step.inAppShopItem.month.emplace().label = QStringLiteral("m");
    step.inAppShopItem.year.emplace().label = QStringLiteral("y");
    EXPECT_EQ(ShopPurchase::packFor(step, ShopPurchase::CreditsAnnual)->label, "y");
    EXPECT_EQ(ShopPurchase::packFor(step, ShopPurchase::CreditsMonthly)->label, "m");
    step.inAppShopItem.year.reset();
    // The month pack is still there, but an annual order does not fall back on it: without a year
    // pack the result is null.
    EXPECT_EQ(ShopPurchase::packFor(step, ShopPurchase::CreditsAnnual), nullptr);
}
