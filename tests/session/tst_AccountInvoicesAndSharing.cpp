// The invoices of an account asked of the stand-in service and kept in the login's file
// under the account and the year, the file answering when the service does not; and the
// sharing of an account: its display name and the invitations, shown after the refresh.
#include "SessionTestSupport.h"

#include "account/Login.h"
#include "api/APIClient.h"
#include "api/APIHttpClient.h"
#include "core/Error.h"
#include "session/AccountInvoices.h"
#include "session/AccountSharing.h"
#include "shop/InvoicesManager.h"

#include <QJsonArray>
#include <QJsonDocument>

using namespace accounttest;

namespace {

class InvoicesSession : public SessionTest
{
protected:
    std::shared_ptr<StoreManager> open(const QString& displayName)
    {
        const std::shared_ptr<StoreManager> manager = signIn();
        return manager && manager->loginToLicense(record(*manager, displayName)) ? manager : nullptr;
    }
    static AccountInvoices::Result request(const std::shared_ptr<StoreManager>& manager, int year)
    {
        std::optional<AccountInvoices::Result> result;
        AccountInvoices::requestYear(manager, Session::invoicesManager(), year,
                                     [&](const AccountInvoices::Result& answered) { result = answered; });
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, NetworkWaitMs));
        return result.value_or(AccountInvoices::Result{{}, true});
    }
    static QStringList numbers(const QList<InvoiceItem>& items)
    {
        QStringList found;
        for (const InvoiceItem& item : items)
            found.append(item.uid);
        return found;
    }
    QString accountId(const QString& displayName)
    {
        return queryText("SELECT id FROM accounts WHERE display_name = ?1", displayName);
    }
    // A route of the stand-in; its JSON answer, empty when it failed.
    static QJsonObject post(const QString& path, const QJsonObject& body)
    {
        const APIHttpClient client(APIClient::serviceBaseURL());
        QJsonObject answer;
        bool done = false;
        client.postPath(
            path, body,
            [&](const APIOperation&, const QByteArray& reply) {
                answer = QJsonDocument::fromJson(reply).object();
                done = true;
            },
            [&](const APIOperation&, const Error&) { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }, NetworkWaitMs));
        return answer;
    }
    static AccountSharing::Outcome share(const std::function<void(AccountSharing::Done)>& call)
    {
        std::optional<AccountSharing::Outcome> outcome;
        call([&](AccountSharing::Outcome told) { outcome = told; });
        EXPECT_TRUE(waitUntil([&] { return outcome.has_value(); }, NetworkWaitMs));
        return outcome.value_or(AccountSharing::Outcome::Refused);
    }
};

} // namespace

TEST_F(InvoicesSession, TwoAccountsOfOneLoginKeepTheirOwnYearsAndTheFileAnswersWhenTheServiceIsDown)
{
    const std::shared_ptr<StoreManager> shop = open(shopName());
    ASSERT_TRUE(shop);
    const QString loginId = shop->loginId();
    const QString shopId = accountId(shopName());
    AccountInvoices::Result result = request(shop, 2024);
    EXPECT_FALSE(result.offline);
    EXPECT_EQ(numbers(result.items), QStringList({"F2024-0117", "F2024-0342"}));
    EXPECT_EQ(result.items.first().amount, QStringLiteral("478.80 €"));
    EXPECT_EQ(result.items.first().date, QDateTime(QDate(2024, 1, 15), QTime(9, 30), Qt::UTC));
    // A year without invoices is kept too, as an empty one.
    EXPECT_TRUE(request(shop, 2023).items.isEmpty());
    ASSERT_TRUE(signOut(shop));

    const std::shared_ptr<StoreManager> events = open(eventsName());
    ASSERT_TRUE(events);
    EXPECT_EQ(numbers(request(events, 2024).items), QStringList({"F2024-0201"}));

    // Without the service each account reads only its own rows of the year.
    m_service.reset();
    result = request(events, 2024);
    EXPECT_TRUE(result.offline);
    EXPECT_EQ(numbers(result.items), QStringList({"F2024-0201"}));
    EXPECT_EQ(numbers(AccountInvoices::cachedYear(loginId, shopId, 2024)), QStringList({"F2024-0117", "F2024-0342"}));
    const std::optional<Invoices> file = InvoicesManager::loadWithLoginId(loginId);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->allInvoices->size(), 3);
}

TEST_F(InvoicesSession, ReceivingAYearAgainReplacesItsEntryAndAnUnsafeIdentifierIsRefused)
{
    const std::shared_ptr<StoreManager> shop = open(shopName());
    ASSERT_TRUE(shop);
    const QString shopId = accountId(shopName());
    ASSERT_EQ(request(shop, 2024).items.size(), 2);
    // One more invoice of 2024: the year is received again and stays one entry, last.
    const QJsonObject added{{"AccountID", shopId},
                            {"Year", 2024},
                            {"Invoices", QJsonArray{QJsonObject{{"Id", "F2024-0999"},
                                                                {"Date", "2024-11-02T08:00:00Z"},
                                                                {"Amount", "12.00 €"},
                                                                {"PaymentMeans", "Card"},
                                                                {"Url", "https://account.tarvonel.example/i.pdf"}}}}};
    ASSERT_EQ(post(QStringLiteral("standin/users/account/invoices"), added).value("Code").toInt(-1), 0);
    ASSERT_EQ(request(shop, 2023).items.size(), 0);
    EXPECT_EQ(numbers(request(shop, 2024).items), QStringList({"F2024-0117", "F2024-0342", "F2024-0999"}));
    std::optional<Invoices> file = InvoicesManager::loadWithLoginId(shop->loginId());
    ASSERT_TRUE(file);
    ASSERT_EQ(file->allInvoices->size(), 2);
    EXPECT_EQ(file->allInvoices->last().toObject().value("Year").toInt(), 2024);

    // An invoice named with a path is no file-name component: refused, nothing stored,
    // the stored rows of the year shown.
    for (const char* unsafe : {"../F2024-1000", "F/1000"}) {
        QJsonObject bad = added;
        QJsonObject item = bad["Invoices"].toArray().first().toObject();
        item.insert("Id", unsafe);
        bad.insert("Invoices", QJsonArray{item});
        ASSERT_EQ(post(QStringLiteral("standin/users/account/invoices"), bad).value("Code").toInt(-1), 0);
        const AccountInvoices::Result refused = request(shop, 2024);
        EXPECT_TRUE(refused.offline) << unsafe;
        EXPECT_EQ(numbers(refused.items), QStringList({"F2024-0117", "F2024-0342", "F2024-0999"})) << unsafe;
        file = InvoicesManager::loadWithLoginId(shop->loginId());
        ASSERT_TRUE(file);
        EXPECT_FALSE(QJsonDocument(file->toJsonObject()).toJson().contains(unsafe)) << unsafe;
    }
}

TEST_F(InvoicesSession, AccountSharingRenamesTheAccountAndInvitesAPendingGuest)
{
    const std::shared_ptr<StoreManager> shop = open(shopName());
    ASSERT_TRUE(shop);
    EXPECT_EQ(share([&](AccountSharing::Done done) {
                  AccountSharing::changeDisplayName(shop, QStringLiteral("Atelier Lumière Lyon"), done);
              }),
              AccountSharing::Outcome::Refreshed);
    EXPECT_EQ(shop->store().license->account->displayName, QStringLiteral("Atelier Lumière Lyon"));
    // An empty name is refused by the service and changes nothing.
    EXPECT_EQ(share([&](AccountSharing::Done done) { AccountSharing::changeDisplayName(shop, QString(), done); }),
              AccountSharing::Outcome::Refused);
    EXPECT_EQ(shop->store().license->account->displayName, QStringLiteral("Atelier Lumière Lyon"));

    const AccountSharing::Invitation jeanne{QStringLiteral("Jeanne"), QStringLiteral("Petit"),
                                            QStringLiteral("jeanne.petit@atelier.example")};
    EXPECT_EQ(share([&](AccountSharing::Done done) { AccountSharing::invite(shop, jeanne, done); }),
              AccountSharing::Outcome::Refreshed);
    const QList<License> guests = shop->store().license->account->guests.value_or(QList<License>());
    const auto invited = std::find_if(guests.begin(), guests.end(), [](const License& guest) {
        return guest.login && guest.login->username == QStringLiteral("jeanne.petit@atelier.example");
    });
    ASSERT_NE(invited, guests.end());
    EXPECT_EQ(invited->state, 0);
    EXPECT_EQ(invited->login->firstname, QStringLiteral("Jeanne"));
    // Twice the same person, or an address that is none: refused.
    EXPECT_EQ(share([&](AccountSharing::Done done) { AccountSharing::invite(shop, jeanne, done); }),
              AccountSharing::Outcome::Refused);
    AccountSharing::Invitation noAddress = jeanne;
    noAddress.username = QStringLiteral("jeanne");
    EXPECT_EQ(share([&](AccountSharing::Done done) { AccountSharing::invite(shop, noAddress, done); }),
              AccountSharing::Outcome::Refused);
}
