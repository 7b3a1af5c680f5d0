// Buying a sending domain and renewing one: the name rule, the availability answer,
// the order paid with a domain credit, the renewal's expiry text, and the ways taken
// without a domain credit (the purchase of domain credits, the web shop).
#include "ScreenGrab.h"
#include "ShopFixture.h"

#include "core/Strings.h"
#include "domains/Domain.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/shop/DomainBuyingPopinController.h"
#include "ui/shop/InAppShopPopinController.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace shopfixture;

namespace {

// Makes a domain the account already owns. An empty expiration leaves the key out of the JSON
// altogether, which is how the renewal test gets a domain without an expiry date.
std::shared_ptr<Domain> bought(const QString& name, const QString& expiration)
{
    QJsonObject object{{"Id", name}, {"Validity", 1}, {"Purchased", true}};
    if (!expiration.isEmpty())
        object.insert("Expiration", expiration);
    return Domain::fromJsonObject(object);
}

} // namespace

// Each test gets a fresh account from init(), and links land in m_opened instead of a browser, so
// a test can check both the requests that reached the recording server and the pages that would
// have opened.
class tst_DomainBuyingPopin : public QObject
{
    Q_OBJECT

private:
    // Holds the account, the server and the navigator that the popins work with. Tests change its
    // account before or after display(), and the popin follows what it finds there at the time of
    // an action.
    std::unique_ptr<ShopAccount> m_shop;
    QList<QUrl> m_opened;

    // Without a domain this shows the purchase of a new name, with one its renewal. The view is
    // asked for before the popin is returned, so tests can go straight to its fields and buttons.
    std::shared_ptr<DomainBuyingPopinController> display(std::shared_ptr<Domain> renewed = nullptr)
    {
        auto popin = DomainBuyingPopinController::display(m_shop->navigator, m_shop->open(), std::move(renewed));
        popin->view();
        return popin;
    }
    void type(DomainBuyingPopinController& popin, const QString& name)
    {
        // Key clicks add to the text already in the field: without the clearing, "Example" typed
        // after "taken" would give "takenExample".
        popin.nameField()->clear();
        popin.nameField()->setFocus();
        // Real key events are used because QLineEdit does not emit textEdited for a text set by
        // code.
        QTest::keyClicks(popin.nameField(), name);
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_shop = std::make_unique<ShopAccount>();
        m_opened.clear();
        // The opener captures this test object and answers true, as if the page had opened.
        // cleanup() replaces it with an empty one so that it does not outlive the test that set
        // it.
        LinkOpening::setOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }
    void cleanup()
    {
        LinkOpening::setOpener({});
        m_shop.reset();
    }

    // The valid column drives two checks: a valid name enables the availability button and leaves
    // the error empty, an invalid one does the reverse. Two letters pass and one does not; a dot
    // is refused because the ending is chosen in its own list.
    void theNameIsLowerCasedAndChecked_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("valid");
        QTest::newRow("upper case") << "Ab"
                                    << "ab" << true;
        QTest::newRow("hyphen and digits") << "my-shop2"
                                           << "my-shop2" << true;
        QTest::newRow("one letter") << "a"
                                    << "a" << false;
        QTest::newRow("dot") << "a.b"
                             << "a.b" << false;
        QTest::newRow("underscore") << "a_b"
                                    << "a_b" << false;
    }
    void theNameIsLowerCasedAndChecked()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, valid);
        auto popin = display();
        QCOMPARE(popin->topLevelDomains()->count(), 2);
        // An empty field has no name to ask about, so the button starts disabled.
        QVERIFY(!popin->availabilityButton()->isEnabled());
        type(*popin, typed);
        QCOMPARE(popin->nameField()->text(), shown);
        QCOMPARE(popin->availabilityButton()->isEnabled(), valid);
        QCOMPARE(popin->nameError()->text().isEmpty(), valid);
        // A good name typed after a bad one must wipe the message: after "a.b" shows its error,
        // "fixed" leaves none.
        type(*popin, QStringLiteral("fixed"));
        QVERIFY(popin->nameError()->text().isEmpty());
    }

    void aFreeNameIsOrderedWithADomainCredit()
    {
        // Both answers have status 200 and differ only in their plain text body, so a taken name
        // is an ordinary answer and not a failed request.
        m_shop->server.answer(QStringLiteral("/re/api/domains/taken.com/availability"), 200, "false", "text/plain");
        m_shop->server.answer(QStringLiteral("/re/api/domains/example.com/availability"), 200, "true", "text/plain");
        // The figures are the credits and the domain credits that the next reading of the account
        // returns. The 0 stands for the one domain credit spent by the order.
        m_shop->answerRefresh(100, 0);
        auto popin = display();
        type(*popin, QStringLiteral("taken"));
        popin->availabilityButton()->click();
        // The answer arrives through the event loop, so the check is repeated until it holds.
        // isVisibleTo() asks about the text within the popin's view, whether or not a window is on
        // screen.
        QTRY_VERIFY_WITH_TIMEOUT(popin->availabilityText()->isVisibleTo(popin->view()), 30000);
        QCOMPARE(popin->availabilityText()->text(), Strings::text("UcSettingsDomainsPurchase_AlreadyExists"));
        QVERIFY(popin->orderPanel()->isHidden());

        type(*popin, QStringLiteral("Example"));
        // The full name is the lower-cased text plus the chosen ending: "Example" gives
        // "example.com", the name the server was prepared for.
        QCOMPARE(popin->fullName(), QStringLiteral("example.com"));
        popin->availabilityButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!popin->orderPanel()->isHidden(), 30000);
        QCOMPARE(popin->orderDescription()->text(), Strings::text("UcSettingsDomainsPurchase_UseDomainCredit"));
        QVERIFY(!grabScreen(popin->view(), QStringLiteral("popin_domain_buying")).isEmpty());
        popin->orderButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!popin->successPanel()->isHidden(), 30000);
        const QList<RecordingServer::Request> orders =
            m_shop->requestsTo(QStringLiteral("/re/api/domains/example.com"));
        // The availability question goes to a longer path and is not counted here, so the one
        // request is the order itself.
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders[0].method, QByteArray("POST"));
        QVERIFY(popin->successTitle()->text().contains(QStringLiteral("example.com")));
        // The session is read once after the order, and the store then holds the refreshed account
        // with no domain credit left.
        QCOMPARE(m_shop->requestsTo(QStringLiteral("/users/session")).size(), 1);
        QCOMPARE(m_shop->manager->store().license->account->domainCredits, 0);
    }

    // With no domain credit the way depends on the card: with one the purchase sheet opens inside
    // the application, without one the web shop's page opens. The same popin is used for both, so
    // the second order must see the changed account.
    void withoutADomainCreditTheOrderBuysCreditsOrOpensTheShop()
    {
        m_shop->account->domainCredits = 0;
        auto popin = display();
        type(*popin, QStringLiteral("example"));
        // The action is called directly, since the availability question would send a request and
        // break the final check that the server received nothing.
        popin->actionOrder();
        QVERIFY(popin->purchaseSheet());
        QCOMPARE(popin->purchaseSheet()->model().kind(), 9);
        m_shop->account->creditCard.reset();
        m_shop->account->currentCurrency = QStringLiteral("GBP");
        popin->actionOrder();
        // No shop in the account's currency: the first shop's page.
        QCOMPARE(m_opened, QList<QUrl>({QUrl("https://shop.example/domains?c=USD")}));
        // Runs the event loop for a moment, so that a request sent late would still reach the
        // server before the list is checked.
        QTest::qWait(50);
        QVERIFY(m_shop->server.requests().isEmpty());
    }

    void aRenewalSendsTheExpiryAndIsRefusedWithoutOne()
    {
        m_shop->answerRefresh(100, 0);
        // The expiry is given in the long ISO form and must leave in the compact one:
        // 2025-03-01T00:00:00Z becomes 20250301T000000Z in the body.
        auto popin = display(bought(QStringLiteral("mine.com"), QStringLiteral("2025-03-01T00:00:00Z")));
        QCOMPARE(popin->renewContent()->text(), Strings::text("UcSettingsDomainsRenew_InfoContentRenew"));
        popin->renewButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(!popin->successPanel()->isHidden(), 30000);
        const QList<RecordingServer::Request> renewals =
            m_shop->requestsTo(QStringLiteral("/re/api/domains/mine.com/renew"));
        QCOMPARE(renewals.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(renewals[0].body).object(),
                 (QJsonObject{{"ExpirationDate", "20250301T000000Z"}}));

        // A new account brings a new server, with no answers prepared and no requests recorded
        // from the first renewal.
        m_shop = std::make_unique<ShopAccount>();
        auto undated = display(bought(QStringLiteral("undated.com"), QString()));
        undated->renewButton()->click();
        // The refusal is written during the click, so nothing is waited for here, unlike the
        // successful renewal above.
        QCOMPARE(undated->renewMessage()->text(), Strings::text("UcSettingsDomainsRenew_NoExpiration"));
        QVERIFY(undated->successPanel()->isHidden());
    }

    // A negative count must behave like zero, hence the row with -2. The casts matter: QFETCH
    // needs the stored type to be exactly the qint64 of the column.
    void aRenewalWithoutACreditSendsNothing_data()
    {
        QTest::addColumn<qint64>("credits");
        QTest::addColumn<bool>("card");
        QTest::newRow("none, a card") << qint64(0) << true;
        QTest::newRow("negative, a card") << qint64(-2) << true;
        QTest::newRow("none, no card") << qint64(0) << false;
    }
    void aRenewalWithoutACreditSendsNothing()
    {
        QFETCH(qint64, credits);
        QFETCH(bool, card);
        m_shop->account->domainCredits = credits;
        if (!card)
            m_shop->account->creditCard.reset();
        auto popin = display(bought(QStringLiteral("mine.com"), QStringLiteral("2025-03-01T00:00:00Z")));
        QCOMPARE(popin->renewContent()->text(), Strings::text("UcSettingsDomainsRenew_InfoContent"));
        popin->renewButton()->click();
        // Exactly one way is taken: with a card the sheet exists and no link opens, without one
        // there is no sheet and the shop's page opens in the account's currency, EUR.
        QCOMPARE(bool(popin->purchaseSheet()), card);
        QCOMPARE(m_opened, card ? QList<QUrl>() : QList<QUrl>({QUrl("https://shop.example/domains?c=EUR")}));
        QTest::qWait(50);
        QVERIFY(m_shop->server.requests().isEmpty());
    }
};

QTEST_MAIN(tst_DomainBuyingPopin)
#include "tst_DomainBuyingPopin.moc"
