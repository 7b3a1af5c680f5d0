// The buying and renewal steps of the domains tab, without its views, over an open
// account whose clients talk to a recording server: the name rule, the availability
// answers, the order and renewal paid with a domain credit, their refusals (nothing
// stored changes), and the ways taken without a domain credit.
#include "DomainShopAccount.h"

#include "ui/domains/DomainsSettingsModel.h"

#include <QLocale>
#include <QTest>

using Model = DomainsSettingsModel;
using namespace domainshop;

namespace {

// The clock handed to the model, fixed so that expiry distances do not depend on the day the tests
// run.
const QDateTime Now = QDateTime(QDate(2026, 12, 16), QTime(9, 0), Qt::UTC);
// 15 days and 15 hours after Now, so a bought domain with this expiry is well within the year in
// which renewal is offered. Midnight UTC also fixes the text the renewal must send,
// 20270101T000000Z.
const QDateTime Expiry = QDateTime(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);

} // namespace

class tst_DomainPurchaseModel : public QObject
{
    Q_OBJECT

private:
    // Made before the account and dropped after it, as the account works with files under this
    // home.
    std::unique_ptr<TemporaryHome> m_home;
    std::unique_ptr<settingstest::SignedInAccount> m_account;

    // The figures go into the account before the model is built and reloaded, so the model starts
    // from them. The model works on the account's context, so tests keep it in a local variable
    // that is gone before cleanup() drops the account. With the default figures the account holds
    // one domain credit.
    std::unique_ptr<Model> open(const Figures& figures = {})
    {
        give(*m_account, figures);
        auto model = std::make_unique<Model>(m_account->context, Now);
        model->reload();
        return model;
    }

    // A free name of the offer, answered free and ready to order.
    void reachOrder(Model& model, const QString& name = QStringLiteral("atelier"))
    {
        // The answer has to be in place before checkAvailability() sends its request. The name
        // goes into the path as given while the model lower-cases what is typed, so pass it in
        // small letters: "atelier" is asked about under /re/api/domains/atelier.com/availability.
        m_account->server.answer("/re/api/domains/" + name + ".com/availability", 200, "true", "text/plain");
        model.chooseVendor();
        // Chosen by hand because the entry chosen at first follows the currency of the system the
        // test runs on, and the path above needs ".com".
        model.selectTopLevelDomain(QStringLiteral(".com"));
        model.setVendorName(name);
        model.checkAvailability();
        // The check runs through the event loop. The 30 seconds are an upper limit for slow
        // machines; the wait ends as soon as the model is idle.
        QTRY_VERIFY_WITH_TIMEOUT(!model.isBusy(), 30000);
        QCOMPARE(model.state(), Model::VendorOrder);
    }

    // Read from the stored account and not from the model, so a test sees what was really kept.
    // Both the license and its account must be present.
    qint64 storedCredits() const { return m_account->manager->store().license->account->domainCredits; }

private slots:
    // Runs before each test and each data row, so recorded requests, credits and domains never
    // carry over from one row to the next.
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        m_account = std::make_unique<settingstest::SignedInAccount>(settingstest::frenchHolder());
    }
    void cleanup()
    {
        // The reverse of init(): the account closes while the home it lives in still exists.
        m_account.reset();
        m_home.reset();
    }

    // Two characters are enough ("Ab") and one is too few. A dot is refused because the field
    // holds the name alone; the ending comes from the offer.
    void theNameIsLowerCasedAndRuled_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("valid");
        QTest::newRow("capitals") << "Ab"
                                  << "ab" << true;
        QTest::newRow("hyphen and digits") << "my-shop2"
                                           << "my-shop2" << true;
        QTest::newRow("one letter") << "a"
                                    << "a" << false;
        QTest::newRow("a dot") << "a.b"
                               << "a.b" << false;
        QTest::newRow("underscore") << "a_b"
                                    << "a_b" << false;
        // Setting an empty name is not the same as never having set one: the text is equal, but
        // the error now shows.
        QTest::newRow("emptied") << ""
                                 << "" << false;
    }
    void theNameIsLowerCasedAndRuled()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        QFETCH(bool, valid);
        const auto model = open();
        model->chooseVendor();
        QCOMPARE(model->state(), Model::VendorName);
        // Nothing typed yet: no error, nothing to ask.
        QVERIFY(model->vendorNameError().isEmpty());
        QVERIFY(!model->canCheckAvailability());
        // From here the name counts as edited, so a refused one brings its error, even when it is
        // empty.
        model->setVendorName(typed);
        QCOMPARE(model->vendorName(), kept);
        QCOMPARE(model->canCheckAvailability(), valid);
        // One message key serves the refused rows, whatever the reason: too short, a forbidden
        // sign or nothing at all.
        QCOMPARE(model->vendorNameError(), valid ? QString() : QStringLiteral("Domain_Mandatory"));
        // An invalid name is never asked about.
        model->checkAvailability();
        // checkAvailability() turns busy before it returns, so this can be read at once. For a
        // valid name no answer is set up here; the test just waits for the request to end.
        QCOMPARE(model->isBusy(), valid);
        QTRY_VERIFY_WITH_TIMEOUT(!model->isBusy(), 30000);
        if (!valid)
            QVERIFY(m_account->server.requests().isEmpty());
    }

    // The offer of the system's currency, else the first shop's; its first entry chosen.
    void theTopLevelDomainsAreTheShopsOffer()
    {
        Figures figures;
        // XTS is the currency code reserved for testing, so no real system currency matches it.
        // Standing first, it shows the fallback: on a system that uses GBP the offer must be .test
        // and .example.
        figures.shops = {shop("XTS", {".test", ".example"}), shop("EUR", {".com", ".fr"}),
                         shop("USD", {".com", ".net"})};
        const auto model = open(figures);
        model->chooseVendor();
        const QString system = QLocale::system().currencySymbol(QLocale::CurrencyIsoCode);
        // Worked out from the machine's own currency, so the test holds wherever it runs; one run
        // covers one of the three branches.
        const QStringList expected = system == "EUR"   ? QStringList{".com", ".fr"}
                                     : system == "USD" ? QStringList{".com", ".net"}
                                                       : QStringList{".test", ".example"};
        QCOMPARE(model->topLevelDomains(), expected);
        QCOMPARE(model->topLevelDomain(), expected.first());
        model->setVendorName(QStringLiteral("example"));
        // The entry carries its own dot, so the full name is a plain joining: "example" and ".com"
        // give "example.com".
        QCOMPARE(model->fullName(), QStringLiteral("example") + expected.first());
        // An entry the offer does not hold is not taken.
        model->selectTopLevelDomain(QStringLiteral(".evil/../x"));
        // The earlier choice stays instead of being emptied. This matters because the entry
        // becomes part of a request path.
        QCOMPARE(model->topLevelDomain(), expected.first());

        // Without shops there is nothing to pick and nothing to ask.
        figures.shops = {};
        // A second model over the same account, which open() has just given the figures without
        // shops. The first model is not looked at after this.
        const auto bare = open(figures);
        bare->chooseVendor();
        bare->setVendorName(QStringLiteral("example"));
        QVERIFY(bare->topLevelDomains().isEmpty());
        // "example" passes the name rule, so it is the missing ending that forbids the check.
        QVERIFY(!bare->canCheckAvailability());
    }

    // Only the exact text "true" with status 200 makes a name free. Other bodies with 200 count as
    // taken, and an error status leaves the availability unknown and sets a message. The enum
    // values travel as int and are cast at the comparison.
    void theAvailabilityAnswerDecidesTheStep_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("state");
        QTest::addColumn<int>("availability");
        QTest::addColumn<QString>("error");
        const int name = Model::VendorName;
        const int free = int(Model::Availability::Free);
        const int taken = int(Model::Availability::Taken);
        const int unknown = int(Model::Availability::Unknown);
        QTest::newRow("true") << 200 << QByteArray("true") << int(Model::VendorOrder) << free << QString();
        QTest::newRow("false") << 200 << QByteArray("false") << name << taken << QString();
        QTest::newRow("empty") << 200 << QByteArray() << name << taken << QString();
        // The comparison minds capitals: "TRUE" is not the agreed answer, so no order is offered
        // for it.
        QTest::newRow("capitals") << 200 << QByteArray("TRUE") << name << taken << QString();
        QTest::newRow("refused") << 400 << QByteArray("{\"Message\": \"Not a domain name\"}") << name << unknown
                                 << "UcSettingsDomainsPurchase_AvailabilityFailed";
        QTest::newRow("server error") << 500 << QByteArray("<html>oops</html>") << name << unknown
                                      << "UcSettingsDomainsPurchase_AvailabilityFailed";
    }
    void theAvailabilityAnswerDecidesTheStep()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, state);
        QFETCH(int, availability);
        QFETCH(QString, error);
        const auto model = open();
        model->chooseVendor();
        model->selectTopLevelDomain(QStringLiteral(".com"));
        // Typed with a capital while the answer is registered under example.com, so the row also
        // shows that the path uses the lower-cased name.
        model->setVendorName(QStringLiteral("Example"));
        m_account->server.answer("/re/api/domains/example.com/availability", status, body, "text/plain");
        model->checkAvailability();
        QVERIFY(model->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!model->isBusy(), 30000);
        QCOMPARE(int(model->state()), state);
        QCOMPARE(int(model->availability()), availability);
        QCOMPARE(model->purchaseError(), error);
        const QList<RecordingServer::Request> asked =
            requestsTo(*m_account, "/re/api/domains/example.com/availability");
        // One click, one request: the model does not ask again by itself, not even after the 500.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().method, QByteArray("GET"));
        // Another name takes the answer away: it is asked again before any order.
        model->setVendorName(QStringLiteral("other"));
        QCOMPARE(model->state(), Model::VendorName);
        QCOMPARE(model->availability(), Model::Availability::Unknown);
        QVERIFY(model->purchaseError().isEmpty());
    }

    // An accepted order is followed by a fresh reading of the account, and the bought domain and
    // the lower credit count come from that reading.
    void anOrderPaidWithACreditIsListedBought()
    {
        const auto model = open();
        reachOrder(*model);
        Figures after;
        // The domain as the service gives it just after the purchase: already the account's, with
        // a year to run, but not yet valid for sending.
        after.domains = {record("atelier.com", Domain::Invalid, Now.addYears(1))};
        after.credits = 0;
        // Registered before order(), because the model goes on to the refresh by itself once the
        // order is accepted.
        answerRefresh(*m_account, after);
        model->order();
        QVERIFY(model->isBusy());
        QTRY_COMPARE_WITH_TIMEOUT(model->state(), Model::OrderDone, 30000);
        QVERIFY(!model->isBusy());
        const QList<RecordingServer::Request> orders = requestsTo(*m_account, "/re/api/domains/atelier.com");
        // requestsTo() compares the whole path, so the earlier availability request under the
        // longer path is not counted here.
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders.first().method, QByteArray("POST"));
        QCOMPARE(model->paidDomain(), QStringLiteral("atelier.com"));
        QCOMPARE(storedCredits(), 0);
        // Home again, without credits, the bought domain listed and selected.
        model->goBack();
        // Home and not HomeWithCredits, since the one credit is spent.
        QCOMPARE(model->state(), Model::Home);
        QCOMPARE(model->selectedKey(), QStringLiteral("atelier.com"));
        QCOMPARE(m_account->manager->domains().size(), 1);
        QVERIFY(m_account->manager->domains().first()->purchased());
    }

    // A refused or garbled answer says so and leaves the account as it was; the order
    // may be sent again.
    void aRefusedOrderChangesNothing_data()
    {
        // Two refusals the service explains in JSON and one body that is no JSON. The three must
        // end in the same message and the same unchanged account.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no credit left") << 402 << QByteArray(R"({"Message": "No domain credit left"})");
        QTest::newRow("taken meanwhile") << 409 << QByteArray(R"({"Message": "The domain is not free"})");
        QTest::newRow("server error") << 500 << QByteArray("<html>garbled");
    }
    void aRefusedOrderChangesNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        Figures figures;
        // A domain the account already holds, so that a list wrongly emptied or replaced after the
        // refusal would be noticed.
        figures.domains = {record("zeta.example", Domain::Valid, Expiry)};
        const auto model = open(figures);
        reachOrder(*model);
        m_account->server.answer("/re/api/domains/atelier.com", status, body);
        model->order();
        QTRY_VERIFY_WITH_TIMEOUT(!model->isBusy(), 30000);
        QCOMPARE(model->state(), Model::VendorOrder);
        QCOMPARE(model->purchaseError(), QStringLiteral("UcSettingsDomainsPurchase_OrderFailed"));
        // The account is read again through this path after an accepted order; a refusal must not
        // start that.
        QVERIFY(requestsTo(*m_account, "/users/session").isEmpty());
        QCOMPARE(storedCredits(), 1);
        QCOMPARE(m_account->manager->domains().size(), 1);
        // The domains are kept twice, as parsed objects in the session and as records in the
        // stored account; both have to stay as they were.
        QCOMPARE(m_account->manager->store().license->account->domains->size(), 1);
        QVERIFY(model->paidDomain().isEmpty());
        // Sent again once the service accepts.
        m_account->server.answer("/re/api/domains/atelier.com", 200, R"({"Code": 0})");
        // The refresh replaces the whole list, so it has to carry zeta.example as well as the new
        // domain to make two.
        figures.domains.append(record("atelier.com", Domain::Invalid, Now.addYears(1)));
        figures.credits = 0;
        answerRefresh(*m_account, figures);
        model->order();
        QTRY_COMPARE_WITH_TIMEOUT(model->state(), Model::OrderDone, 30000);
        QVERIFY(model->purchaseError().isEmpty());
        QCOMPARE(m_account->manager->domains().size(), 2);
    }

    void aRenewalSendsTheExpiryAndReadsTheNewOne()
    {
        Figures figures;
        // Without a third argument the record has no expiry date, which makes own.example a domain
        // the user brought and did not buy here.
        figures.domains = {record("zeta.example", Domain::Valid, Expiry), record("own.example", Domain::Valid)};
        figures.credits = 2;
        const auto model = open(figures);
        // Only a bought domain is renewed.
        model->select(QStringLiteral("own.example"));
        model->chooseRenewal();
        // chooseRenewal() is simply ignored for such a domain: no step change, no error.
        QCOMPARE(model->state(), Model::HomeWithCredits);
        model->select(QStringLiteral("zeta.example"));
        model->chooseRenewal();
        QCOMPARE(model->state(), Model::Renewal);
        QCOMPARE(model->renewedDomain(), QStringLiteral("zeta.example"));

        // Refused: the expiry stays, the message says so.
        m_account->server.answer("/re/api/domains/zeta.example/renew", 409,
                                 R"({"Message": "ExpirationDate is not the expiry"})");
        model->renew();
        QTRY_VERIFY_WITH_TIMEOUT(!model->isBusy(), 30000);
        QCOMPARE(model->state(), Model::Renewal);
        QCOMPARE(model->purchaseError(), QStringLiteral("UcSettingsDomainsRenew_Failed"));
        // first() is zeta.example, given first in the list and untouched by the refusal.
        QCOMPARE(m_account->manager->domains().first()->expiration(), Expiry);
        QVERIFY(requestsTo(*m_account, "/users/session").isEmpty());

        m_account->server.answer("/re/api/domains/zeta.example/renew", 200, R"({"Code": 0})");
        Figures after = figures;
        after.domains = {record("zeta.example", Domain::Valid, Expiry.addYears(1)), record("own.example", 1)};
        after.credits = 1;
        answerRefresh(*m_account, after);
        // The model still stands at the Renewal step after the refusal, so the renewal can be sent
        // again without choosing it anew.
        model->renew();
        QTRY_COMPARE_WITH_TIMEOUT(model->state(), Model::RenewalDone, 30000);
        const QList<RecordingServer::Request> renewals = requestsTo(*m_account, "/re/api/domains/zeta.example/renew");
        QCOMPARE(renewals.size(), 2);
        // The body names the expiry known before the renewal, not the wished one: 2027-01-01 00:00
        // UTC as 20270101T000000Z. last() is the accepted second request.
        QCOMPARE(QJsonDocument::fromJson(renewals.last().body).object().value("ExpirationDate").toString(),
                 QStringLiteral("20270101T000000Z"));
        QCOMPARE(model->paidDomain(), QStringLiteral("zeta.example"));
        std::shared_ptr<Domain> renewed;
        // Looked up by name, so the check does not depend on the order of the refreshed list.
        for (const std::shared_ptr<Domain>& domain : m_account->manager->domains()) {
            if (domain->uid() == QStringLiteral("zeta.example"))
                renewed = domain;
        }
        QVERIFY(renewed);
        QCOMPARE(renewed->expiration(), Expiry.addYears(1));
        QCOMPARE(storedCredits(), 1);
    }

    // A bought domain without expiry date (offered for renewal while invalid) is not
    // sent: the service would renew from no date.
    void aRenewalWithoutExpiryIsNotSent()
    {
        Figures figures;
        // Written out in full to get a record that is bought and still has no Expiration key.
        figures.domains = {QJsonObject{{"Id", "dateless.example"}, {"Validity", 2}, {"Purchased", true}}};
        const auto model = open(figures);
        model->select(QStringLiteral("dateless.example"));
        model->chooseRenewal();
        QCOMPARE(model->state(), Model::Renewal);
        model->renew();
        // The refusal comes before anything is sent, so the model does not turn busy even for a
        // moment.
        QVERIFY(!model->isBusy());
        QCOMPARE(model->purchaseError(), QStringLiteral("UcSettingsDomainsRenew_NoExpiration"));
        // Runs the event loop for a while, so that a request sent by mistake would reach the
        // server before the list is checked.
        QTest::qWait(50);
        QVERIFY(m_account->server.requests().isEmpty());
    }

    void withoutACreditThePaymentGoesElsewhere_data()
    {
        QTest::addColumn<bool>("card");
        QTest::addColumn<QString>("currency");
        QTest::addColumn<int>("route");
        QTest::addColumn<QStringList>("orderPages");
        QTest::addColumn<QStringList>("renewalPages");
        const QString eur = QStringLiteral("https://shop.example/domains?c=EUR&n=a%20b");
        const QString usd = QStringLiteral("https://shop.example/domains?c=USD&n=a%20b");
        // The card changes the route alone; the shop pages are the same as in the row without a
        // card.
        QTest::newRow("card on file") << true << "EUR" << int(DomainPurchase::Route::BuyCredits)
                                      << QStringList{eur, usd} << QStringList{eur};
        QTest::newRow("no card") << false << "EUR" << int(DomainPurchase::Route::WebShop) << QStringList{eur, usd}
                                 << QStringList{eur};
        // No shop of the account's currency: an order falls back to the first shop,
        // a renewal has no page.
        QTest::newRow("other currency") << false << "GBP" << int(DomainPurchase::Route::WebShop) << QStringList{usd}
                                        << QStringList{};
    }
    void withoutACreditThePaymentGoesElsewhere()
    {
        QFETCH(bool, card);
        QFETCH(QString, currency);
        QFETCH(int, route);
        QFETCH(QStringList, orderPages);
        QFETCH(QStringList, renewalPages);
        Figures figures;
        figures.domains = {record("zeta.example", Domain::Valid, Expiry)};
        figures.credits = 0;
        // An empty optional means that no card is on file.
        figures.card = card ? std::optional<QString>(QStringLiteral("XXXX 4242")) : std::nullopt;
        figures.currency = currency;
        const auto model = open(figures);
        QCOMPARE(int(model->paymentRoute()), route);
        // Fully encoded, so the space inside the address stays %20 and compares as text with the
        // expected pages.
        const auto texts = [](const QList<QUrl>& pages) {
            QStringList found;
            for (const QUrl& page : pages)
                found.append(page.toString(QUrl::FullyEncoded));
            return found;
        };
        QCOMPARE(texts(model->orderShopPages()), orderPages);
        QCOMPARE(texts(model->renewalShopPages()), renewalPages);

        // Neither an order nor a renewal is sent without a credit.
        reachOrder(*model);
        model->order();
        // Reaching the order step needs no credit, as a name can be checked for free; it is
        // order() that stops here.
        QVERIFY(!model->isBusy());
        model->goBack();
        model->select(QStringLiteral("zeta.example"));
        model->chooseRenewal();
        model->renew();
        QVERIFY(!model->isBusy());
        QTest::qWait(50);
        QVERIFY(requestsTo(*m_account, "/re/api/domains/atelier.com").isEmpty());
        QVERIFY(requestsTo(*m_account, "/re/api/domains/zeta.example/renew").isEmpty());
    }

    // Back from any buying step leads home; not while a request runs.
    void backLeadsHomeButNotDuringARequest()
    {
        Figures figures;
        figures.domains = {record("zeta.example", Domain::Valid, Expiry)};
        const auto model = open(figures);
        model->chooseVendor();
        model->goBack();
        QCOMPARE(model->state(), Model::HomeWithCredits);
        reachOrder(*model);
        // Keeps the order open, so the model is surely still busy when goBack() and
        // setVendorName() are tried.
        m_account->server.neverAnswer(QStringLiteral("/re/api/domains/atelier.com"));
        model->order();
        QVERIFY(model->isBusy());
        model->goBack();
        QCOMPARE(model->state(), Model::VendorOrder);
        model->setVendorName(QStringLiteral("changed"));
        // The name is locked too while the order runs, so the step cannot show another name than
        // the one being paid. The test ends with the order unanswered, so the model is also
        // destroyed during a request.
        QCOMPARE(model->vendorName(), QStringLiteral("atelier"));
    }
};

// The class with Q_OBJECT lives in this source file, so its generated moc code has to be included
// at the end.
QTEST_MAIN(tst_DomainPurchaseModel)
#include "tst_DomainPurchaseModel.moc"
