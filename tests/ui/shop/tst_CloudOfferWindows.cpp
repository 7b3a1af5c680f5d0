// The windows of the paid cloud offer: the count they open with, the count cleaned as
// it is typed, the prices, and the offer's web page that their purchase button opens
// (there is no order of the offer inside the application).
#include "ShopFixture.h"

#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/LinkOpening.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/kit/TarvonelTextfield.h"
#include "ui/shop/DiscoverNimbaraWindowController.h"
#include "ui/shop/MultiNimbaraWindowController.h"
#include "ui/shop/RenewNimbaraWindowController.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace shopfixture;

namespace {

// The shops of the fixture, with the cloud offer's prices and pages.
void addCloudOffer(ShopAccount& shop)
{
    QJsonArray shops = *shop.account->inAppShops;
    // Qt's JSON values are copies, so each changed shop has to be put back into the array, and the
    // array back into the account, for the change to count.
    for (qsizetype i = 0; i < shops.size(); ++i) {
        QJsonObject one = shops.at(i).toObject();
        one.insert("Cloud", QJsonObject{{"NimbaraPrice", 29.9},
                                        {"MultiNimbaraUserPrice", 12.5},
                                        {"MultiNimbaraUserMonthlyPrice", 2.5},
                                        {"MultiNimbaraUserCountMin", 2},
                                        {"RenewNimbaraNewExpirationDate", "2027-01-15T00:00:00Z"},
                                        {"NimbaraUrl", "https://shop.example/cloud"},
                                        {"MultiNimbaraUserUrl", "https://shop.example/cloud/users"},
                                        {"RenewNimbaraUserUrl", "https://shop.example/cloud/renew"}});
        shops.replace(i, one);
    }
    shop.account->inAppShops = shops;
    shop.account->cloudSubscriptionKind = 1;
    shop.account->cloudUserCount = 4;
    shop.account->cloudExpirationDate = QDateTime(QDate(2026, 9, 30), QTime(0, 0), Qt::UTC);
}

// Replaces the content with real key events, so the window reacts to each keystroke: "150" passes
// through "1" and "15". The Backspace is a step of its own because an empty text sends no keys,
// and the field would otherwise keep its old content.
void type(TarvonelTextfield* field, const QString& text)
{
    field->setFocus();
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, text);
}

} // namespace

// Each test builds its own account, adds the offer before opening it, and shows the window through
// the navigator. The windows' purchase buttons go through LinkOpening, not the session shell, so
// the addresses are gathered here in m_opened.
class tst_CloudOfferWindows : public QObject
{
    Q_OBJECT

private:
    QList<QUrl> m_opened;

private slots:
    // The expected dates, such as 09/30/2026, and the decimal points hold for English, so the
    // language is fixed before the first test.
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_opened.clear();
        // Returning true reports the page as opened, and no browser is started.
        LinkOpening::setOpener([this](const QUrl& url) {
            m_opened.append(url);
            return true;
        });
    }
    // Drops the function that captures this test object, so that nothing calls it after the test.
    void cleanup() { LinkOpening::setOpener({}); }

    void theDiscoverWindowPricesAFirstYearAndOpensTheOfferPage()
    {
        ShopAccount shop;
        addCloudOffer(shop);
        auto window = PopinContentController::create<DiscoverNimbaraWindowController>(shop.open());
        shop.navigator.showPopin(window);
        // The window opens with 5 users although the account has 4 and the offer's minimum is 2.
        QCOMPARE(window->countField()->text(), QStringLiteral("5"));
        QCOMPARE(window->count().stepperMinimum(), 2);
        // 5 users at 29.9: the whole-number part counts.
        QVERIFY2(window->purchasePrice()->text().contains(QStringLiteral("145.00EUR")),
                 qPrintable(window->purchasePrice()->text()));
        QVERIFY(window->usersCountText()->text().startsWith(QStringLiteral("5 users")));
        grabScreen(window->view(), QStringLiteral("cloud_offer_window_discover"));

        // With 150 typed, the count can no longer be raised. Ending the edit leaves 15, which
        // enables the step up again and gives 15 * 29 = 435.00.
        type(window->countField(), QStringLiteral("150"));
        QVERIFY(!window->stepUp()->isEnabled());
        window->textEndEditing();
        QCOMPARE(window->countField()->text(), QStringLiteral("15"));
        QVERIFY(window->stepUp()->isEnabled());
        QVERIFY(window->purchasePrice()->text().contains(QStringLiteral("435.00EUR")));

        // The account buys inside the application, yet the offer is bought on its page:
        // no purchase popin.
        QVERIFY(shop.account->canInAppPurchased);
        // The window itself has already gone through the navigator, so the count is taken before
        // the click and must be the same after it.
        const int popins = shop.navigator.popins.size();
        QTest::mouseClick(window->purchaseButton(), Qt::LeftButton);
        // Comparing the whole list also proves that one click opened one page.
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://shop.example/cloud"))});
        QCOMPARE(shop.navigator.popins.size(), popins);
        QTest::mouseClick(window->quitButton(), Qt::LeftButton);
        QVERIFY(!window->isDisplayed());
    }

    // Here the unit price keeps its cents, unlike in the discover window: 5 * 12.5 = 62.50 and 2 *
    // 12.5 = 25.00.
    void theAddUsersWindowSumsTheAddedUsers()
    {
        ShopAccount shop;
        addCloudOffer(shop);
        auto window = PopinContentController::create<MultiNimbaraWindowController>(shop.open());
        shop.navigator.showPopin(window);
        // The window opens at the offer's minimum of 2, not at the account's 4 users.
        QCOMPARE(window->countField()->text(), QStringLiteral("2"));
        type(window->countField(), QStringLiteral("5"));
        QVERIFY2(window->orderSummaryText()->text().contains(QStringLiteral("62.50 EUR")),
                 qPrintable(window->orderSummaryText()->text()));
        // This is the end of the account's current subscription, as set by addCloudOffer().
        QVERIFY(window->description()->text().contains(QStringLiteral("09/30/2026")));
        grabScreen(window->view(), QStringLiteral("cloud_offer_window_users"));
        // Emptied, the field is in error; below the minimum, the summary waits.
        type(window->countField(), QString());
        QVERIFY(window->countField()->isError());
        // A count of 1 is a number, so it clears the error, but it is below the minimum of 2. The
        // summary therefore keeps the 62.50 of the last valid count until the edit ends.
        type(window->countField(), QStringLiteral("1"));
        QVERIFY(!window->countField()->isError());
        QVERIFY(window->orderSummaryText()->text().contains(QStringLiteral("62.50 EUR")));
        // Ending the edit raises 1 to the minimum, and the summary catches up with 2 * 12.5 =
        // 25.00.
        window->textEndEditing();
        QCOMPARE(window->countField()->text(), QStringLiteral("2"));
        QVERIFY(window->orderSummaryText()->text().contains(QStringLiteral("25.00 EUR")));
        window->stepperOnClick(1);
        QCOMPARE(window->countField()->text(), QStringLiteral("3"));
        QTest::mouseClick(window->purchaseButton(), Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://shop.example/cloud/users"))});
    }

    // In French the prices keep their cents, with a comma: "62,50", never "62,5".
    void thePricesReadInCentsInFrench()
    {
        // Set before the window is created, so that its texts are built in French from the start.
        Strings::setLanguage(QStringLiteral("fr"));
        ShopAccount shop;
        shop.navigator.host->resize(1024, 768);
        addCloudOffer(shop);
        auto users = PopinContentController::create<MultiNimbaraWindowController>(shop.open());
        shop.navigator.showPopin(users);
        type(users->countField(), QStringLiteral("5"));
        const QString summary = users->orderSummaryText()->text();
        grabScreen(shop.navigator.host, QStringLiteral("cloud_offer_window_users_fr"));
        // English comes back before the checks, because a failing QVERIFY2 leaves the function at
        // once and the following tests would then run in French.
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY2(summary.contains(QStringLiteral("62,50 EUR")), qPrintable(summary));
        // Looking for "62.5" catches a decimal point both with and without the last zero.
        QVERIFY2(!summary.contains(QStringLiteral("62.5")), qPrintable(summary));
    }

    // The count starts from the account's 4 users, and the price again uses the whole part of
    // 29.9: 4 * 29 = 116.00, then 5 * 29 = 145.00.
    void theRenewWindowOpensWithTheAccountsUsers()
    {
        ShopAccount shop;
        addCloudOffer(shop);
        auto window = PopinContentController::create<RenewNimbaraWindowController>(shop.open());
        shop.navigator.showPopin(window);
        QCOMPARE(window->countField()->text(), QStringLiteral("4"));
        QVERIFY(window->usersPrice()->text().startsWith(QStringLiteral("116.00EUR")));
        type(window->countField(), QStringLiteral("5"));
        QVERIFY(window->usersPrice()->text().startsWith(QStringLiteral("145.00EUR")));
        // The date comes from the shop's new expiration for a renewal, not from the account's
        // current end of 09/30/2026.
        QVERIFY(window->orderSummaryText()->text().contains(QStringLiteral("01/15/2027")));
        grabScreen(window->view(), QStringLiteral("cloud_offer_window_renew"));
        QTest::mouseClick(window->purchaseButton(), Qt::LeftButton);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QStringLiteral("https://shop.example/cloud/renew"))});
    }
};

QTEST_MAIN(tst_CloudOfferWindows)
#include "tst_CloudOfferWindows.moc"
