// Purchases and sending domains bought from the stand-in service, and the session's
// account refresh that brings what they changed into the open account's records.
#include "SessionTestSupport.h"

#include "account/AccountSignIn.h"
#include "api/APIClient.h"
#include "domains/Domain.h"
#include "domains/DomainPurchase.h"
#include "shop/CreditsPack.h"
#include "shop/ShopPurchase.h"

#include "RecordingServer.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace accounttest;

namespace {

class ShopSession : public SessionTest
{
protected:
    QString shopAccountId() { return queryText("SELECT id FROM accounts WHERE display_name = ?1", shopName()); }

    QJsonObject shopDetails()
    {
        return QJsonDocument::fromJson(
                   queryText("SELECT details FROM accounts WHERE id = ?1", shopAccountId()).toUtf8())
            .object();
    }
    void changeShopDetails(const std::function<void(QJsonObject&)>& change)
    {
        QJsonObject details = shopDetails();
        change(details);
        Database::Statement update(m_service->database(), "UPDATE accounts SET details = ?1 WHERE id = ?2");
        update.bind(1, QString::fromUtf8(QJsonDocument(details).toJson(QJsonDocument::Compact)))
            .bind(2, shopAccountId());
        ASSERT_TRUE(update.run());
    }

    std::shared_ptr<StoreManager> openShop()
    {
        const std::shared_ptr<StoreManager> manager = signIn();
        return manager && manager->loginToLicense(record(*manager, shopName())) ? manager : nullptr;
    }
    static const Account& account(const Store& store) { return *store.license->account; }

    // The order of the shop account's step for the kind, as the purchase popin makes it.
    ShopPurchase::Order creditsOrder(const StoreManager& manager, int step, int kind)
    {
        const Store store = manager.store();
        const QList<CreditsPack> packs = CreditsPack::allPacks(account(store)).value_or(QList<CreditsPack>());
        ShopPurchase::Order order;
        order.kind = kind;
        order.accountID = account(store).uid;
        order.userID = manager.loginId();
        if (step < packs.size())
            order.oneclickParams = ShopPurchase::packFor(packs[step], kind)->oneclickParams;
        return order;
    }
    std::optional<bool> send(const StoreManager& manager, const ShopPurchase::Order& order)
    {
        std::optional<bool> accepted;
        ShopPurchase::send(manager.apiClient()->usersHttpClient(), order,
                           [&](const std::optional<ServiceFailure>& failure) { accepted = !failure; });
        waitUntil([&] { return accepted.has_value(); }, NetworkWaitMs);
        return accepted;
    }
    std::optional<bool> refresh(StoreManager& manager)
    {
        std::optional<bool> refreshed;
        manager.refreshAccount([&] { refreshed = true; }, [&] { refreshed = false; });
        waitUntil([&] { return refreshed.has_value(); }, NetworkWaitMs);
        return refreshed;
    }
};

} // namespace

TEST_F(ShopSession, PurchaseServiceAddsWhatWasBoughtAndTheRefreshShowsIt)
{
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    const qint64 credits = manager->store().license->credits;
    const qint64 domainCredits = account(manager->store()).domainCredits;
    // The credits stay valid a month, then a year longer, from now when they had lapsed.
    const QDateTime validUntil =
        std::max(account(manager->store()).creditsExpirationDate, QDateTime::currentDateTimeUtc())
            .addMonths(1)
            .addYears(1);

    EXPECT_EQ(send(*manager, creditsOrder(*manager, 0, ShopPurchase::CreditsMonthly)), true);
    EXPECT_EQ(send(*manager, creditsOrder(*manager, 1, ShopPurchase::CreditsAnnual)), true);
    ShopPurchase::Order domains = creditsOrder(*manager, 0, ShopPurchase::Domains);
    domains.oneclickParams = QStringLiteral("Product=Domain");
    domains.domainCount = 3;
    EXPECT_EQ(send(*manager, domains), true);
    // Nothing changes in the open records until they are refreshed.
    EXPECT_EQ(manager->store().license->credits, credits);
    EXPECT_EQ(m_shell->accountRefreshes, 0);

    ASSERT_EQ(refresh(*manager), true);
    const Store store = manager->store();
    EXPECT_EQ(store.license->credits, credits + 5000 + 120000);
    EXPECT_EQ(account(store).domainCredits, domainCredits + 3);
    EXPECT_LE(std::abs(account(store).creditsExpirationDate.secsTo(validUntil)), 60)
        << account(store).creditsExpirationDate.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(store.licenseId, store.license->uid);
    EXPECT_EQ(m_shell->accountRefreshes, 1);
    // The stored sign-in holds the new figures, with the session's token kept.
    const std::optional<Store> saved = AccountSignIn::loadWithLoginId(manager->loginId());
    ASSERT_TRUE(saved && saved->login.licenses);
    bool found = false;
    for (const License& license : *saved->login.licenses) {
        if (license.uid == store.license->uid)
            found = license.credits == credits + 125000;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(saved->login.token, store.login.token);
}

TEST_F(ShopSession, PurchaseServiceRefusesWhatItShouldAndNothingChanges)
{
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    const QString account = shopAccountId();
    struct Case
    {
        const char* name;
        std::function<void(ShopPurchase::Order&)> change;
    };
    const Case cases[] = {
        {"a step the shop does not have",
         [](ShopPurchase::Order& o) { o.oneclickParams = "Product=Credits&Step=9&Validity=Month"; }},
        {"another validity", [](ShopPurchase::Order& o) { o.oneclickParams = "Product=Credits&Step=0&Validity=Week"; }},
        {"another user's purchase", [](ShopPurchase::Order& o) { o.userID = "someone-else"; }},
        {"an account of no record of the user", [](ShopPurchase::Order& o) { o.accountID = "other"; }},
        {"an unknown product", [](ShopPurchase::Order& o) { o.oneclickParams = "Product=Boat"; }},
        {"eleven domains",
         [](ShopPurchase::Order& o) {
             o.kind = ShopPurchase::Domains;
             o.oneclickParams = "Product=Domain";
             o.domainCount = 11;
         }},
        {"parameters that are not a query", [](ShopPurchase::Order& o) { o.oneclickParams = "Product=Credits#x"; }},
    };
    for (const Case& c : cases) {
        ShopPurchase::Order order = creditsOrder(*manager, 0, ShopPurchase::CreditsMonthly);
        c.change(order);
        EXPECT_EQ(send(*manager, order), false) << c.name;
    }
    // Without a card on file nothing is bought either.
    changeShopDetails([](QJsonObject& details) { details.insert("CreditCard", ""); });
    EXPECT_EQ(send(*manager, creditsOrder(*manager, 0, ShopPurchase::CreditsMonthly)), false);
    EXPECT_EQ(queryText("SELECT credits FROM licenses WHERE account_id = ?1 AND is_admin = 1", account), "12500");
    EXPECT_EQ(shopDetails().value("DomainCredits").toInt(), 2);
}

TEST_F(ShopSession, AccountRefreshThatFailsChangesNothing)
{
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    const Store before = manager->store();
    const int domains = int(manager->domains().size());
    ASSERT_EQ(send(*manager, creditsOrder(*manager, 0, ShopPurchase::CreditsMonthly)), true);

    // The account record no longer listed for the user.
    Database::Statement hide(m_service->database(),
                             "UPDATE licenses SET user_id = (SELECT id FROM users WHERE username = "
                             "'camille.martin@tarvonel.example') WHERE id = ?1");
    hide.bind(1, before.license->uid);
    ASSERT_TRUE(hide.run());
    EXPECT_EQ(refresh(*manager), false);
    EXPECT_EQ(manager->store(), before);
    EXPECT_EQ(manager->store().license->credits, before.license->credits);
    EXPECT_EQ(manager->domains().size(), domains);
    EXPECT_EQ(m_shell->accountRefreshes, 0);

    // A session the service closed.
    Database::Statement close(m_service->database(), "DELETE FROM sessions");
    close.run();
    EXPECT_EQ(refresh(*manager), false);
    EXPECT_EQ(manager->store().license->credits, before.license->credits);
}

TEST_F(ShopSession, DomainBuyingAFreeNameWithOneDomainCredit)
{
    changeShopDetails([](QJsonObject& details) { details.insert("DomainCredits", 1); });
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    const APIHttpClient& api = manager->apiClient()->apiHttpClient();
    const auto available = [&](const QString& name) {
        std::optional<bool> answer;
        bool answered = false;
        DomainPurchase::checkAvailability(api, name, [&](std::optional<bool> free) { answered = true, answer = free; });
        waitUntil([&] { return answered; }, NetworkWaitMs);
        return answer;
    };
    const auto order = [&](const QString& name) {
        std::optional<bool> accepted;
        DomainPurchase::order(api, name, [&](bool ok) { accepted = ok; });
        waitUntil([&] { return accepted.has_value(); }, NetworkWaitMs);
        return accepted;
    };
    const QString name = DomainPurchase::fullName(QStringLiteral("atelier-news"), QStringLiteral(".com"));
    EXPECT_EQ(name, "atelier-news.com");
    EXPECT_EQ(available(name), std::optional<bool>(true));
    EXPECT_EQ(available(QStringLiteral("taken-name.com")), std::optional<bool>(false));
    EXPECT_EQ(available(QStringLiteral("news.atelier-lumiere.example")), std::optional<bool>(false));

    EXPECT_EQ(order(name), true);
    EXPECT_EQ(shopDetails().value("DomainCredits").toInt(), 0);
    EXPECT_EQ(available(name), std::optional<bool>(false));
    // No credit left: the service refuses another.
    EXPECT_EQ(order(QStringLiteral("atelier-other.com")), false);

    ASSERT_EQ(refresh(*manager), true);
    EXPECT_EQ(account(manager->store()).domainCredits, 0);
    bool bought = false;
    for (const std::shared_ptr<Domain>& domain : manager->domains())
        bought = bought || (domain->uid() == name && domain->purchased() && domain->expiration().isValid());
    EXPECT_TRUE(bought);
}

TEST_F(ShopSession, DomainBuyingRenewalSendsTheDomainsExpiry)
{
    changeShopDetails([](QJsonObject& details) {
        details.insert("DomainCredits", 1);
        QJsonArray domains = details.value("Domains").toArray();
        domains.append(QJsonObject{
            {"Id", "mine.com"}, {"Validity", 1}, {"Purchased", true}, {"Expiration", "2025-03-01T00:00:00Z"}});
        domains.append(QJsonObject{{"Id", "undated.com"}, {"Validity", 2}, {"Purchased", true}});
        details.insert("Domains", domains);
    });
    const std::shared_ptr<StoreManager> manager = openShop();
    ASSERT_TRUE(manager);
    std::shared_ptr<Domain> mine;
    std::shared_ptr<Domain> undated;
    for (const std::shared_ptr<Domain>& domain : manager->domains()) {
        if (domain->uid() == "mine.com")
            mine = domain;
        if (domain->uid() == "undated.com")
            undated = domain;
    }
    ASSERT_TRUE(mine && undated);
    EXPECT_EQ(DomainPurchase::expirationText(mine->expiration()), "20250301T000000Z");
    EXPECT_EQ(DomainPurchase::renewalPath(mine->uid()), "re/api/domains/mine.com/renew");

    std::optional<bool> renewed;
    DomainPurchase::renew(manager->apiClient()->apiHttpClient(), mine, [&](bool ok) { renewed = ok; });
    ASSERT_TRUE(waitUntil([&] { return renewed.has_value(); }, NetworkWaitMs));
    EXPECT_TRUE(*renewed);
    // The service renews from the date it was sent, which it checks against the expiry.
    for (const QJsonValue& domain : shopDetails().value("Domains").toArray()) {
        if (domain.toObject().value("Id").toString() == "mine.com") {
            EXPECT_EQ(domain.toObject().value("Expiration").toString(), "2026-03-01T00:00:00Z");
        }
    }
    EXPECT_EQ(shopDetails().value("DomainCredits").toInt(), 0);

    // A domain without an expiry, or no domain, is refused before any request.
    RecordingServer server;
    APIHttpClient recorded(server.baseURL());
    for (const std::shared_ptr<Domain>& domain : {undated, std::shared_ptr<Domain>()}) {
        std::optional<bool> answer;
        DomainPurchase::renew(recorded, domain, [&](bool ok) { answer = ok; });
        EXPECT_EQ(answer, false);
        EXPECT_EQ(DomainPurchase::renewalRefusal(domain.get()), "UcSettingsDomainsRenew_NoExpiration");
    }
    waitUntil([] { return false; }, 100);
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(DomainBuying, NameRuleAndWhereAnOrderGoesWithoutACredit)
{
    struct NameCase
    {
        const char* name;
        bool valid;
    };
    const NameCase names[] = {{"ab", true}, {"a-b9", true}, {"a", false}, {"a.b", false}, {"a_b", false}, {"", false}};
    for (const NameCase& c : names)
        EXPECT_EQ(DomainPurchase::isValidName(QLatin1String(c.name)), c.valid) << c.name;
    EXPECT_EQ(DomainPurchase::availabilityPath("example.com"), "re/api/domains/example.com/availability");
    EXPECT_EQ(DomainPurchase::orderPath("a/../b.com"), "re/api/domains/a%2F..%2Fb.com");

    using Route = DomainPurchase::Route;
    struct RouteCase
    {
        qint64 credits;
        std::optional<QString> card;
        Route route;
    };
    const RouteCase routes[] = {
        {1, std::nullopt, Route::UseCredit},     {2, QString("4242"), Route::UseCredit},
        {0, QString("4242"), Route::BuyCredits}, {0, QString(), Route::WebShop},
        {0, std::nullopt, Route::WebShop},       {-3, QString("4242"), Route::BuyCredits},
        {-3, std::nullopt, Route::WebShop},
    };
    for (const RouteCase& c : routes)
        EXPECT_EQ(DomainPurchase::route(c.credits, c.card), c.route) << c.credits;
}
