// The not-enough-credit popin: its buttons end 20 points from the right edge, 10
// points apart, in each language; buy credits closes it and opens the credits popin.
#include "ScreenGrab.h"
#include "ShopFixture.h"

#include "core/Strings.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/shop/CreditsBuyingPopinController.h"
#include "ui/shop/NotEnoughCreditPopinController.h"

#include <QLabel>
#include <QRegularExpression>
#include <QTest>

using namespace shopfixture;

// The popin takes its purchase action as a callback. These tests vary that callback: one that does
// nothing, one that goes through the navigator, one that must not run, and an empty one.
class tst_NotEnoughCredit : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row and also after a failed one, so French never stays set for the test that
    // follows.
    void cleanup() { Strings::setLanguage(QStringLiteral("en")); }

    void buttonsEndAtTheRightWhateverTheirTitles_data()
    {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << "en";
        QTest::newRow("fr") << "fr";
    }
    void buttonsEndAtTheRightWhateverTheirTitles()
    {
        QFETCH(QString, language);
        Strings::setLanguage(language);
        ShopAccount shop;
        // A callback that does nothing is enough for the buy button to show; an empty
        // std::function would hide it and there would be no gap to measure.
        auto popin = PopinContentController::create<NotEnoughCreditPopinController>([] {});
        shop.navigator.showPopin(popin);
        QWidget* footer = popin->buyCreditsButton()->parentWidget();
        // A widget's geometry is in its parent's coordinates, so the buttons can be compared with
        // the footer's width without mapping.
        const QRect buy = popin->buyCreditsButton()->geometry();
        const QRect close = popin->closeButton()->geometry();
        // Uses x plus width because QRect::right() is one less than that, which would turn the 20
        // points into 21.
        QCOMPARE(footer->width() - (buy.x() + buy.width()), 20);
        QCOMPARE(buy.x() - (close.x() + close.width()), 10);
        // Guards the two gaps above: they could also hold for buttons squeezed to almost nothing.
        QVERIFY(buy.width() > 40 && close.width() > 40);
        // No figure: the same texts whatever the shortfall.
        QCOMPARE(popin->message1()->text(), Strings::text("UcInAppPurchaseNotEnoughCredits_Message"));
        QVERIFY(!popin->message2()->text().contains(QRegularExpression(QStringLiteral("\\d"))));
        if (language == u"en")
            QVERIFY(!grabScreen(popin->view(), QStringLiteral("popin_not_enough_credit")).isEmpty());
    }

    void buyingClosesItAndOpensTheCreditsPopin()
    {
        Strings::setLanguage(QStringLiteral("en"));
        ShopAccount shop;
        // The opener below captures this context by reference and runs during the click, so it
        // must stay alive until the end of the test.
        const auto context = shop.open();
        // The application's opener of the credits shop.
        shop.navigator.setOpener(Navigator::Destination::BuyCredits, [&](const std::any&) {
            CreditsBuyingPopinController::displayPopin(shop.navigator, context);
        });
        // The click travels from the callback to the navigator, then to the opener registered
        // above, which shows the credits popin. The popin under test knows nothing of the shop.
        auto popin = PopinContentController::create<NotEnoughCreditPopinController>(
            [&] { shop.navigator.open(Navigator::Destination::BuyCredits); });
        shop.navigator.showPopin(popin);
        QVERIFY(popin->isDisplayed());
        popin->buyCreditsButton()->click();
        QVERIFY(!popin->isDisplayed());
        // The fixture's list keeps a popin after it closes: the closed one and the credits popin
        // make two, the newest last.
        QCOMPARE(shop.navigator.popins.size(), 2);
        const auto credits = std::dynamic_pointer_cast<CreditsBuyingPopinController>(shop.navigator.popins.last());
        // The cast gives null for another kind of popin, so this stops the test before the pointer
        // is used.
        QVERIFY(credits);
        QVERIFY(credits->isDisplayed());

        // The callback fails the test if it ever runs, which proves that the close button does not
        // start a purchase.
        auto closing = PopinContentController::create<NotEnoughCreditPopinController>([] { QFAIL("no purchase"); });
        shop.navigator.showPopin(closing);
        closing->closeButton()->click();
        QVERIFY(!closing->isDisplayed());
        // Without an opener the buy button does not show.
        auto alone = PopinContentController::create<NotEnoughCreditPopinController>(std::function<void()>());
        shop.navigator.showPopin(alone);
        QVERIFY(alone->buyCreditsButton()->isHidden());
    }
};

QTEST_MAIN(tst_NotEnoughCredit)
#include "tst_NotEnoughCredit.moc"
