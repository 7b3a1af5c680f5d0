// The purchase confirmation and its result: the count of domains as it is typed, the
// prices shown, the order posted to the users API with its identifiers, the account
// refreshed before the result shows, and a refused order that leaves the popin ready
// for another try.
#include "ScreenGrab.h"
#include "ShopFixture.h"

#include "core/Strings.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/shop/InAppShopInfoPopinController.h"
#include "ui/shop/InAppShopPopinController.h"
#include "ui/shop/PurchaseConfirmation.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>

using namespace shopfixture;

namespace {

// Takes one of the packs the fixture's account offers, counted from 0. The account must have packs
// and the index must be within them: 3 is the largest step here.
CreditsPack step(const Account& account, int index)
{
    return CreditsPack::allPacks(account).value().at(index);
}

} // namespace

// The first tests work on PurchaseConfirmation alone, without widgets or requests. The later ones
// drive the popin built on it and check what reached the server, what the store holds afterwards
// and which result popin shows.
class tst_PurchasePopin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<ShopAccount> m_shop;

    // A credits purchase needs its pack; domains are bought by count and pass std::nullopt.
    std::shared_ptr<InAppShopPopinController> display(int kind, std::optional<CreditsPack> pack)
    {
        auto popin = InAppShopPopinController::display(m_shop->navigator, m_shop->open(), kind, std::move(pack));
        popin->view();
        return popin;
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    // A new account for each test gives it an empty request list and undoes changes to the shops
    // or the credits.
    void init() { m_shop = std::make_unique<ShopAccount>(); }
    void cleanup() { m_shop.reset(); }

    // The count has two states. While a text out of range is being typed, count() is 1 and the
    // order is blocked; once the field is left, the value is brought into 1 to 10. So "12" counts
    // as 1 while typed and becomes 10, and "0" or an empty field becomes 1.
    void theDomainCountFollowsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("count"); // the count while typing
        QTest::addColumn<int>("afterEditing"); // the field and count once left
        QTest::newRow("letters dropped") << "4a"
                                         << "4" << true << 4 << 4;
        QTest::newRow("ten") << "10"
                             << "10" << true << 10 << 10;
        QTest::newRow("more than ten") << "12"
                                       << "12" << false << 1 << 10;
        QTest::newRow("zero") << "0"
                              << "0" << false << 1 << 1;
        QTest::newRow("empty") << ""
                               << "" << false << 1 << 1;
        // This number is too large for a 32-bit int. It still has to end at the upper limit, 10,
        // and not at 1 or at a wrapped value.
        QTest::newRow("huge") << "99999999999"
                              << "99999999999" << false << 1 << 10;
        // The sign is dropped like a letter, so "-3" is a valid 3.
        QTest::newRow("signs") << "-3"
                               << "3" << true << 3 << 3;
    }
    void theDomainCountFollowsWhatIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(bool, valid);
        QFETCH(int, count);
        QFETCH(int, afterEditing);
        PurchaseConfirmation model(ShopPurchase::Domains, std::nullopt, *m_shop->account, QStringLiteral("user-1"));
        // The terms are accepted first, so that canOrder() below depends on the count alone.
        model.setTermsAccepted(true);
        model.setCountText(typed);
        QCOMPARE(model.countText(), shown);
        QCOMPARE(model.isCountValid(), valid);
        QCOMPARE(model.count(), count);
        // The order waits for a count it would send as shown.
        QCOMPARE(model.canOrder(), valid);
        model.finishCountEditing();
        QCOMPARE(model.count(), afterEditing);
        QCOMPARE(model.countText(), QString::number(afterEditing));
        // Leaving the field always ends on a valid count, so the order is possible in each row,
        // and it carries the number now shown.
        QVERIFY(model.canOrder());
        QCOMPARE(model.order().domainCount, afterEditing);
    }

    void pricesKeepTheirDecimalsAndTheAnnualDiscount()
    {
        const Account& account = *m_shop->account;
        // The second step is 10,000 credits a month at 79.80 EUR without tax; 95.76 is that price
        // with 20% added.
        PurchaseConfirmation monthly(ShopPurchase::CreditsMonthly, step(account, 1), account, "user-1");
        QCOMPARE(monthly.packLabel(), QStringLiteral("10,000"));
        QVERIFY2(monthly.priceText().startsWith(QStringLiteral("95.76 EUR incl. tax")),
                 qPrintable(monthly.priceText()));
        // Money has its two decimals.
        QVERIFY2(monthly.priceText().contains(QStringLiteral("79.80 EUR excl. tax")), qPrintable(monthly.priceText()));
        // The annual pack's discounted price including tax stands beside the price excluding tax.
        PurchaseConfirmation annual(ShopPurchase::CreditsAnnual, step(account, 1), account, "user-1");
        QVERIFY2(annual.priceText().startsWith(QStringLiteral("700.50 EUR incl. tax")), qPrintable(annual.priceText()));
        QVERIFY(annual.priceText().contains(QStringLiteral("798.00 EUR")));
        // The largest step by its label.
        PurchaseConfirmation largest(ShopPurchase::CreditsMonthly, step(account, 3), account, "user-1");
        // The largest step shows its label as the shop gives it, "50000 and more", without the
        // thousands separator that "10,000" gets.
        QCOMPARE(largest.packLabel(), QStringLiteral("50000 and more"));
        // Domains: three of them, the price excluding tax not cut to a whole number.
        PurchaseConfirmation domains(ShopPurchase::Domains, std::nullopt, account, "user-1");
        domains.setCountText(QStringLiteral("3"));
        // Three domains at 14.50 make 43.50 without tax, and 52.20 with it. Both are multiplied by
        // the count before they are written.
        QCOMPARE(domains.priceText(), QStringLiteral("52.20 EUR incl. tax (that is 43.50 EUR excl. tax)"));
        // Without a price including tax, the price excluding tax alone.
        QJsonArray shops = *m_shop->account->inAppShops;
        // QJsonArray and QJsonObject hand out copies, so the change has to be written back at each
        // level: the domain into the shop, the shop into the list, the list into the account.
        // Index 1 is the EUR shop.
        QJsonObject eur = shops[1].toObject();
        QJsonObject domain = eur["Domain"].toObject();
        domain.remove("PriceInclTax");
        eur.insert("Domain", domain);
        shops.replace(1, eur);
        m_shop->account->inAppShops = shops;
        // Made after the account was changed, with the default count of 1, hence the price of a
        // single domain.
        PurchaseConfirmation noTax(ShopPurchase::Domains, std::nullopt, *m_shop->account, "user-1");
        QCOMPARE(noTax.priceText(), QStringLiteral("14.50 EUR excl. tax"));
    }

    void theOrderWaitsForTheTermsAndPostsTheIdentifiers()
    {
        // Prepares the account that is read after the order: 5,100 credits and one domain credit,
        // in place of the 100 credits it starts with.
        m_shop->answerRefresh(5100, 1);
        auto popin = display(ShopPurchase::CreditsMonthly, step(*m_shop->account, 0));
        QVERIFY(!popin->orderButton()->isEnabled());
        popin->termsBox()->click();
        QVERIFY(popin->orderButton()->isEnabled());
        // Taking the acceptance back must disable the order again, so the box is clicked on, off
        // and on.
        popin->termsBox()->click();
        QVERIFY(!popin->orderButton()->isEnabled());
        popin->termsBox()->click();
        QVERIFY(!grabScreen(popin->view(), QStringLiteral("popin_purchase_confirmation")).isEmpty());
        popin->orderButton()->click();
        // Checked right after the click, before any answer is handled: a purchase on its way can
        // no longer be cancelled.
        QVERIFY(!popin->cancelButton()->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(popin->resultPopin(), 30000);

        const QList<RecordingServer::Request> orders = m_shop->requestsTo(QStringLiteral("/users/purchase"));
        QCOMPARE(orders.size(), 1);
        // The product, the step and the period go in the query, the account and the user in the
        // JSON body, and the session's token in a header. Step 0 is the first pack, the one given
        // to display().
        QCOMPARE(orders[0].query.toString(), QStringLiteral("Product=Credits&Step=0&Validity=Month"));
        QCOMPARE(QJsonDocument::fromJson(orders[0].body).object(),
                 (QJsonObject{{"AccountID", "acc-1"}, {"UserID", "user-1"}}));
        QCOMPARE(orders[0].header("token"), QByteArray("token-1"));
        // The result shows once the account was read again, with its new credits.
        QCOMPARE(m_shop->requestsTo(QStringLiteral("/users/session")).size(), 1);
        QCOMPARE(m_shop->manager->store().license->credits, 5100);
        // The shell is told to refresh once, so the rest of the interface can show the new
        // credits.
        QCOMPARE(m_shop->shell->refreshes, 1);
        const auto result = popin->resultPopin();
        QVERIFY(result->success());
        QCOMPARE(result->caption1()->text(),
                 Strings::text("UcInAppPurchaseConfirmation_SuccessfulPaymentCreditsTitle1"));
        QVERIFY(!grabScreen(result->view(), QStringLiteral("popin_purchase_result")).isEmpty());
        // Closing the result closes the purchase too.
        QVERIFY(popin->isDisplayed());
        result->closeButton()->click();
        // Waits because the purchase popin need not be closed yet when the click on the result's
        // button returns.
        QTRY_VERIFY(!popin->isDisplayed());
    }

    void aRefusedOrderShowsTheFailureAndClearsTheTerms()
    {
        // The payment is refused with status 402 and a JSON body. No answer is prepared for the
        // session, since a refused order must not read it.
        m_shop->server.answer(QStringLiteral("/users/purchase"), 402, R"({"Code":4,"Message":"No card on file"})");
        auto popin = display(ShopPurchase::CreditsAnnual, step(*m_shop->account, 2));
        popin->termsBox()->click();
        popin->orderButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(popin->resultPopin(), 30000);
        const auto result = popin->resultPopin();
        QVERIFY(!result->success());
        QVERIFY(result->caption2()->text().contains(
            Strings::text("UcInAppPurchaseConfirmation_ErrorPaymentCreditsDetailLink")));
        // The terms are cleared, so another try needs a new acceptance and a second click on the
        // order button alone cannot pay. Cancel works again, as nothing is on its way.
        QVERIFY(!popin->termsBox()->isChecked());
        QVERIFY(!popin->orderButton()->isEnabled());
        QVERIFY(popin->cancelButton()->isEnabled());
        // Nothing was bought, so the account is not read again and the store keeps its 100
        // credits.
        QCOMPARE(m_shop->requestsTo(QStringLiteral("/users/session")).size(), 0);
        QCOMPARE(m_shop->manager->store().license->credits, 100);
        // A failure result is 36 points taller, its footer at its bottom edge either way.
        QCOMPARE(result->view()->height(), 236);
        // QRect::bottom() is the last row inside the rectangle, one less than y plus height, hence
        // the + 1.
        QCOMPARE(result->footer()->geometry().bottom() + 1, result->view()->height());
        result->closeButton()->click();
        // After a failure, closing the result leaves the purchase open, whereas after a success it
        // closes both. Ticking the terms is then enough to order again.
        QVERIFY(popin->isDisplayed());
        popin->termsBox()->click();
        QVERIFY(popin->orderButton()->isEnabled());
    }

    void domainsSendTheCountTypedAndTellIt()
    {
        m_shop->answerRefresh(100, 4);
        auto popin = display(ShopPurchase::Domains, std::nullopt);
        QCOMPARE(popin->countField()->text(), QStringLiteral("1"));
        // 1 is the lowest count, so there is no way down from the starting value.
        QVERIFY(!popin->stepDown()->isEnabled());
        popin->stepUp()->click();
        popin->stepUp()->click();
        QCOMPARE(popin->countField()->text(), QStringLiteral("3"));
        popin->termsBox()->click();
        // A count the stepper cannot reach is not ordered while it shows.
        popin->countField()->setFocus();
        // The selection makes the typed text replace the 3; otherwise the field would read "312"
        // or "123".
        popin->countField()->selectAll();
        QTest::keyClicks(popin->countField(), QStringLiteral("12"));
        QVERIFY(!popin->orderButton()->isEnabled());
        // The signal is emitted by hand, as if the field had been left, so the test does not
        // depend on the focus moving. It brings 12 to 10, and the terms, still accepted, enable
        // the order again.
        QMetaObject::invokeMethod(popin->countField(), "editingFinished");
        QCOMPARE(popin->countField()->text(), QStringLiteral("10"));
        QVERIFY(popin->orderButton()->isEnabled());
        // One click here and six in the loop make seven steps down, from 10 to 3.
        popin->stepDown()->click();
        for (int i = 0; i < 6; ++i)
            popin->stepDown()->click();
        QCOMPARE(popin->countField()->text(), QStringLiteral("3"));
        popin->orderButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(popin->resultPopin(), 30000);
        const QList<RecordingServer::Request> orders = m_shop->requestsTo(QStringLiteral("/users/purchase"));
        QCOMPARE(orders.size(), 1);
        QCOMPARE(orders[0].query.toString(), QStringLiteral("Product=Domain"));
        // For domains the count travels in the body, as the string "3" and not as a number, and no
        // user identifier is sent.
        QCOMPARE(QJsonDocument::fromJson(orders[0].body).object(), (QJsonObject{{"AccountID", "acc-1"}, {"Nb", "3"}}));
        QCOMPARE(popin->resultPopin()->caption1()->text(),
                 Strings::text("UcInAppPurchaseConfirmation_SuccessfulPaymentDomainTitle1_plural").arg(3));
        // The 4 comes from the refreshed account prepared at the start, not from a sum made by the
        // popin.
        QCOMPARE(m_shop->manager->store().license->account->domainCredits, 4);
    }

    void parametersThatAreNotAQueryAreNeverSent()
    {
        QJsonArray shops = *m_shop->account->inAppShops;
        QJsonObject eur = shops[1].toObject();
        QJsonObject domain = eur["Domain"].toObject();
        // In a URL the # begins the fragment and ../ climbs the path, so this text would not stay
        // a plain query if it were joined to the address.
        domain.insert("OneclickParams", "Product=Domain#../../admin");
        eur.insert("Domain", domain);
        shops.replace(1, eur);
        m_shop->account->inAppShops = shops;
        auto popin = display(ShopPurchase::Domains, std::nullopt);
        popin->termsBox()->click();
        popin->orderButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(popin->resultPopin(), 30000);
        QVERIFY(!popin->resultPopin()->success());
        // The order fails before any request leaves: the server saw neither a purchase nor a
        // session reading, while the popin still shows a failure result.
        QVERIFY(m_shop->server.requests().isEmpty());
    }
};

QTEST_MAIN(tst_PurchasePopin)
#include "tst_PurchasePopin.moc"
