/*
 * Builds an account whose shop screens can run without the real service, browser or main window.
 * Constructing a ShopAccount points the API's base address at the recording server, installs the
 * recording shell and fills the account record. A test then adjusts the account if it needs to,
 * calls open() for the context its screens take, and shows them through the navigator. What the
 * screens do is read back from the shell's opened addresses, the navigator and the server's
 * requests. The shell and the service address are set through static calls, so one ShopAccount is
 * meant to be alive at a time.
 */
#pragma once

// An open account for the shop's popins: its record (two shops, a card on file), a
// store manager holding it, API clients that talk to a recording server, and a
// navigator that shows popins for real over a host window.
#include "FakeNavigator.h"
#include "RecordingServer.h"
#include "TemporaryHome.h"

#include "account/Account.h"
#include "api/APIClient.h"
#include "core/DateManager.h"
#include "core/UserDefaults.h"
#include "session/AccountContext.h"
#include "session/Session.h"
#include "session/SessionShell.h"
#include "session/StoreManager.h"
#include "ui/screen/popins/PopinManager.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QWidget>

namespace shopfixture {

// The tax is a flat 20%, so a price of 100 gives 120 with tax. The same params string serves as
// the query of the shop page and as the one-click order's parameters, which keeps both routes on
// the same offer. Without a label, the credits are used, as in "5000 and more".
inline QJsonObject pack(double credits, double price, const QString& params, const QString& label = QString())
{
    return {{"Credits", credits},
            {"Label", label.isEmpty() ? QStringLiteral("%1 and more").arg(credits) : label},
            {"Price", price},
            {"PriceInclTax", price * 1.2},
            {"Url", "https://shop.example/credits?" + params},
            {"OneclickParams", params}};
}

// Prices grow linearly with the step and are multiplied by scale. At scale 1 the first step costs
// 39.9 a month and 399 a year, and the second 79.8 and 798. A yearly pack holds twelve times the
// monthly credits, so 10000 becomes 120000.
inline QJsonObject shop(const QString& currency, double scale)
{
    QJsonArray items;
    const double credits[] = {5000, 10000, 25000, 50000};
    for (int step = 0; step < 4; ++step) {
        // The string ends at "Validity=" on purpose, and each pack completes it with Month or
        // Year. The first monthly pack thus gets "Product=Credits&Step=0&Validity=Month".
        const QString params = QStringLiteral("Product=Credits&Step=%1&Validity=").arg(step);
        QJsonObject year = pack(credits[step] * 12, 399 * (step + 1) * scale, params + "Year");
        // Only the second step's yearly pack carries a discount, so both kinds of pack can be met
        // in one shop. At scale 1 it lowers 798 * 1.2 = 957.6 to 700.5. The discount itself is not
        // scaled.
        if (step == 1)
            year.insert("DiscountPriceInclTax", 700.5);
        // The ids count from 1 while the Step in the order parameters counts from 0.
        items.append(QJsonObject{{"id", step + 1},
                                 {"Month", pack(credits[step], 39.9 * (step + 1) * scale, params + "Month")},
                                 {"Year", year}});
    }
    // The cloud offer is left empty, and a test that needs it inserts the figures before opening
    // the account.
    return {{"Currency", currency},
            {"CurrencyLabel", currency},
            {"Items", items},
            {"Cloud", QJsonObject()},
            {"Domain", QJsonObject{{"Price", 14.5 * scale},
                                   {"PriceInclTax", 17.4 * scale},
                                   {"AvailableTLD", QJsonArray{".com", ".fr"}},
                                   {"OneclickParams", "Product=Domain"},
                                   {"Url", "https://shop.example/domains?c=" + currency}}}};
}

// The session shell: the addresses the store manager opens.
class RecordingShell : public SessionShell
{
public:
    // Keeps the address and reports success, so the caller goes on as if the page had opened while
    // no browser starts.
    bool openURL(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    void accountRefreshed() override { ++refreshes; }
    QList<QUrl> opened;
    int refreshes = 0;
};

// Popins shown over a host window, as the main window shows them.
class ShowingNavigator : public FakeNavigator
{
public:
    // The base class handles the call first, then the popin is displayed over the host. The host
    // is null until ShopAccount's constructor sets it.
    void showPopin(const std::shared_ptr<PopinContentController>& popin) override
    {
        FakeNavigator::showPopin(popin);
        PopinManager::instance().display(popin, host);
    }
    QWidget* host = nullptr;
};

class ShopAccount
{
public:
    ShopAccount()
    {
        m_host.resize(1000, 760);
        m_host.show();
        navigator.host = &m_host;
        navigator.content = &m_host;
        // Set before open() creates the API client, so that the client's requests go to the
        // recording server.
        UserDefaults::setValue(APIClient::ServiceURLKey, server.baseURL());
        Session::setShell(shell);
        account->uid = QStringLiteral("acc-1");
        account->currentCurrency = QStringLiteral("EUR");
        // The USD shop stands first although the account's currency is EUR. A screen that took the
        // first shop instead of the matching one would show 43.89 for the first month instead of
        // 39.90.
        account->inAppShops = QJsonArray{shop("USD", 1.1), shop("EUR", 1)};
        account->canInAppPurchased = true;
        account->creditCard = QStringLiteral("XXXX XXXX XXXX 4242");
        // Noon UTC falls on the same calendar day in Paris, the zone of the clock given by open(),
        // so the displayed date does not shift.
        account->creditCardExpiration = QDateTime(QDate(2027, 9, 30), QTime(12, 0), Qt::UTC);
        account->creditCardUrl = QStringLiteral("https://account.example/card");
        account->creditsExpirationDate = QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
        account->domainCredits = 1;
    }
    // The session keeps its shell in static state, so it is cleared here to keep the next test
    // from reaching this one's recorder.
    ~ShopAccount() { Session::setShell(nullptr); }

    // The sign-in record of the account, with its credits.
    Store storeOf(qint64 credits) const
    {
        License license;
        license.uid = QStringLiteral("lic-1");
        license.credits = credits;
        license.isAdmin = true;
        license.account = account;
        Store store;
        store.login.uid = QStringLiteral("user-1");
        store.login.token = QStringLiteral("token-1");
        store.login.licenses = QList<License>{license};
        store.license = license;
        store.licenseId = license.uid;
        store.username = QStringLiteral("claire@example.com");
        return store;
    }

    // The record as the account opens: a store manager and the context of its screens.
    std::shared_ptr<const AccountContext> open(qint64 credits = 100)
    {
        manager = std::make_shared<StoreManager>(storeOf(credits));
        auto client = std::make_shared<APIClient>("user-1", "token-1", "acc-1", "lic-1", "key-1");
        manager->setSessionObject(&StoreManager::SessionObjects::apiClient, client);
        auto context = std::make_shared<AccountContext>();
        context->accountID = account->uid;
        context->userID = QStringLiteral("user-1");
        context->loginID = QStringLiteral("user-1");
        context->storeManager = manager;
        context->apiClient = client;
        context->clock = std::make_shared<DateManager>(QStringLiteral("Europe/Paris"));
        return context;
    }

    // The sign-in record the service answers to the refresh, with these figures.
    void answerRefresh(qint64 credits, qint64 domainCredits)
    {
        Store store = storeOf(credits);
        License license = *store.license;
        license.credits = credits;
        auto changed = std::make_shared<Account>(*account);
        changed->domainCredits = domainCredits;
        license.account = changed;
        store.login.licenses = QList<License>{license};
        server.answer(QStringLiteral("/users/session"), 200, store.login.toJson());
    }

    // Matches the path exactly and keeps the order of the server's list. A path that was never
    // requested gives an empty list.
    QList<RecordingServer::Request> requestsTo(const QString& path) const
    {
        QList<RecordingServer::Request> found;
        for (const RecordingServer::Request& request : server.requests()) {
            if (request.path == path)
                found.append(request);
        }
        return found;
    }

    // Declared first, so it is built before the other members and before the constructor's body
    // writes the user defaults, and it is destroyed after all of them.
    TemporaryHome home;
    RecordingServer server;
    ShowingNavigator navigator;
    std::shared_ptr<RecordingShell> shell = std::make_shared<RecordingShell>();
    std::shared_ptr<Account> account = std::make_shared<Account>();
    std::shared_ptr<StoreManager> manager;

private:
    // Declared last, so the host window is destroyed first, while the manager, account and
    // navigator still exist.
    QWidget m_host;
};

} // namespace shopfixture
