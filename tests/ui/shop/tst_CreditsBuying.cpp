// The credits buying popin: the first step's offers on opening, the proposal on the
// largest step, the credits' end, and where an order goes: the purchase confirmation
// when the account buys inside the application, else the web shop page of the offer
// with the account record added to its query.
#include "ScreenGrab.h"
#include "ShopFixture.h"

#include "core/Strings.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/shop/CreditsBuyingPopinController.h"
#include "ui/shop/CreditsSliderView.h"
#include "ui/shop/InAppShopPopinController.h"

#include <QLabel>
#include <QTest>
#include <QUrlQuery>

using namespace shopfixture;

// Each test gets a fresh ShopAccount from init() and changes its account before display(), which
// opens the record. Orders are then followed to one of two places: the popin's purchase sheet or
// the addresses recorded by the shell.
class tst_CreditsBuying : public QObject
{
    Q_OBJECT

private:
    // Held by pointer so that it can be rebuilt around each test; its destructor also takes the
    // recording shell out of the session.
    std::unique_ptr<ShopAccount> m_shop;

    // Opens the account and shows the popin through the fixture's navigator, so the popin itself
    // already counts as one entry in navigator.popins.
    std::shared_ptr<CreditsBuyingPopinController> display()
    {
        auto popin = CreditsBuyingPopinController::displayPopin(m_shop->navigator, m_shop->open());
        popin->view();
        return popin;
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init() { m_shop = std::make_unique<ShopAccount>(); }
    void cleanup() { m_shop.reset(); }

    // The expected figures come from the fixture's EUR shop: 5000 credits a month, 5000 * 12 =
    // 60,000 a year, at 39.9 and 399.
    void theOffersFollowTheStepAndTheLargestShowsTheProposal()
    {
        auto popin = display();
        QCOMPARE(popin->slider()->packs().size(), 4);
        QCOMPARE(popin->monthCredits()->text(),
                 Strings::text("UcInAppPurchaseCreditsRenew_MonthlyCredits").arg("5,000"));
        // Prices in cents, whole ones too.
        QCOMPARE(popin->monthPrice()->text(), QStringLiteral("39.90"));
        QCOMPARE(popin->annualCredits()->text(),
                 Strings::text("UcInAppPurchaseCreditsRenew_YearlyCredits").arg("60,000"));
        QCOMPARE(popin->annualPrice()->text(), QStringLiteral("399.00"));
        QVERIFY(popin->expiration()->text().contains(QStringLiteral("01/15/2026")));
        QVERIFY(!grabScreen(popin->view(), QStringLiteral("popin_credits_buying")).isEmpty());

        // Index 3 is the last of the four packs. There the proposal, with its mail link, takes the
        // place of the offer details.
        popin->slider()->setSelectedIndex(3);
        // isHidden() reads the widget's own state, so the check does not depend on whether its
        // parents are on screen.
        QVERIFY(popin->detailsView()->isHidden());
        QVERIFY(!popin->bigCustomerText()->isHidden());
        QVERIFY(popin->bigCustomerText()->text().contains(QStringLiteral("mailto:")));
        // Stepping back must restore the details, with the price of the third step: 39.9 * 3 =
        // 119.70.
        popin->slider()->setSelectedIndex(2);
        QVERIFY(!popin->detailsView()->isHidden());
        QVERIFY(popin->bigCustomerText()->isHidden());
        QCOMPARE(popin->monthPrice()->text(), QStringLiteral("119.70"));
    }

    void withoutAnEndDateOrAShopTheReportAndOrdersSaySo()
    {
        m_shop->account->creditsExpirationDate = QDateTime();
        // The currency is matched with its case, so "eur" finds neither the USD nor the EUR shop
        // and the slider has no packs.
        m_shop->account->currentCurrency = QStringLiteral("eur");
        auto popin = display();
        QVERIFY(popin->expiration()->text().contains(QStringLiteral("-")));
        QVERIFY(popin->slider()->packs().isEmpty());
        QVERIFY(!popin->orderMonthButton()->isEnabled());
        // Called directly because a disabled button ignores clicks. Without a pack, the order must
        // neither open a page nor add a popin, so the one entry left is the buying popin itself.
        popin->actionMonthlyOrder();
        QCOMPARE(m_shop->navigator.popins.size(), 1);
        QVERIFY(m_shop->shell->opened.isEmpty());
    }

    // The kind is the number that the confirmation's model must report for each order: 3 for a
    // monthly one and 4 for an annual one.
    void insideTheApplicationAnOrderOpensTheConfirmation_data()
    {
        QTest::addColumn<bool>("annual");
        QTest::addColumn<int>("kind");
        QTest::newRow("monthly") << false << 3;
        QTest::newRow("annual") << true << 4;
    }
    void insideTheApplicationAnOrderOpensTheConfirmation()
    {
        QFETCH(bool, annual);
        QFETCH(int, kind);
        auto popin = display();
        // The second step holds 10000 credits a month, so the annual order must be labelled 10000
        // * 12 = 120,000. Moving off the first step shows that the order follows the slider.
        popin->slider()->setSelectedIndex(1);
        (annual ? popin->orderAnnualButton() : popin->orderMonthButton())->click();
        const auto sheet = popin->purchaseSheet();
        QVERIFY(sheet);
        QCOMPARE(sheet->model().kind(), kind);
        QCOMPARE(sheet->model().packLabel(), annual ? QStringLiteral("120,000") : QStringLiteral("10,000"));
        // The popin may close only after the event loop has run, so this check is repeated until
        // it holds or times out. The confirmation must stay open after that.
        QTRY_VERIFY(!popin->isDisplayed());
        QVERIFY(sheet->isDisplayed());
    }

    void onTheWebShopEachOrderOpensThePageAndThePopinStays()
    {
        // This flag alone sends the orders to the web shop, and it is changed before display()
        // opens the account.
        m_shop->account->canInAppPurchased = false;
        auto popin = display();
        popin->orderMonthButton()->click();
        popin->slider()->setSelectedIndex(2);
        popin->orderAnnualButton()->click();
        QCOMPARE(m_shop->shell->opened.size(), 2);
        const QUrl first = m_shop->shell->opened[0];
        QCOMPARE(first.host(), QStringLiteral("shop.example"));
        // Step and Validity come from the pack's own address. The lid is not part of that address
        // and must be added from the license when the page is opened.
        const QUrlQuery query(first);
        QCOMPARE(query.queryItemValue("Step"), QStringLiteral("0"));
        QCOMPARE(query.queryItemValue("Validity"), QStringLiteral("Month"));
        QCOMPARE(query.queryItemValue("lid"), QStringLiteral("lic-1"));
        QCOMPARE(QUrlQuery(m_shop->shell->opened[1]).queryItemValue("Validity"), QStringLiteral("Year"));
        // Two orders in a row work because the popin neither closes nor opens a confirmation, and
        // it remains the only one shown.
        QVERIFY(popin->isDisplayed());
        QVERIFY(!popin->purchaseSheet());
        QCOMPARE(m_shop->navigator.popins.size(), 1);
    }
};

QTEST_MAIN(tst_CreditsBuying)
#include "tst_CreditsBuying.moc"
