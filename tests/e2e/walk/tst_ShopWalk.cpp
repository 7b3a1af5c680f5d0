// A person buys credits: from home's buy button the credits popin opens on its slider;
// a step is picked and ordered monthly; the purchase is confirmed with the terms ticked;
// the service (in place of the payment provider) takes it and the result tells so;
// once it is closed, home shows the new balance. The user menu's buy entry opens the
// credits popin too. A picture is grabbed at each step.
#include "WalkSupport.h"

#include <QRegularExpression>

namespace {

// The credits home shows, as a number.
qint64 creditsShown(walk::RunningApplication& app)
{
    QString text = app.waitShown(QStringLiteral("myAccountPack")).value(QStringLiteral("text")).toString();
    text.remove(QRegularExpression(QStringLiteral("[^0-9-]")));
    return text.toLongLong();
}

} // namespace

class ShopWalkTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonBuysCreditsAndSeesTheNewBalance()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        const qint64 before = creditsShown(*app);
        QVERIFY(before > 0);

        // The user menu's entry opens the credits popin.
        QVERIFY(app->click(QStringLiteral("userMenuButton")));
        QVERIFY(app->click(QStringLiteral("buyCredits")));
        QVERIFY(!app->waitShown(QStringLiteral("creditsSlider")).isEmpty());
        QVERIFY(app->click(QStringLiteral("creditsCancel")));
        QVERIFY(app->waitGone(QStringLiteral("creditsSlider")));

        // Home's button, as a person looking at his balance would.
        QVERIFY(app->click(QStringLiteral("buyCreditsButton")));
        QVERIFY(!app->waitShown(QStringLiteral("creditsSlider")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("orderMonthButton")).isEmpty());
        app->grab(QStringLiteral("walk_shop_01_credits"));
        QVERIFY(app->click(QStringLiteral("orderMonthButton")));
        QVERIFY(!app->waitShown(QStringLiteral("purchaseTerms")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("creditsSlider")));
        QVERIFY(app->click(QStringLiteral("purchaseTerms")));
        app->grab(QStringLiteral("walk_shop_02_confirmation"));
        QVERIFY(app->click(QStringLiteral("purchaseOrder")));

        QVERIFY(!app->waitShown(QStringLiteral("purchaseResultClose")).isEmpty());
        const QString caption =
            app->waitShown(QStringLiteral("purchaseResultCaption1")).value(QStringLiteral("text")).toString();
        QVERIFY2(caption.contains(QStringLiteral("credits were added")), qPrintable(caption));
        app->grab(QStringLiteral("walk_shop_03_result"));
        QVERIFY(app->click(QStringLiteral("purchaseResultClose")));
        QVERIFY(app->waitGone(QStringLiteral("purchaseResultClose")));
        QVERIFY(app->waitGone(QStringLiteral("purchaseTerms")));

        // The first step of the demo account's shop adds 5,000 credits.
        QElapsedTimer timer;
        timer.start();
        while (creditsShown(*app) != before + 5000 && timer.elapsed() < walk::waitMs())
            QTest::qWait(200);
        QCOMPARE(creditsShown(*app), before + 5000);
        app->grab(QStringLiteral("walk_shop_04_new_balance"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(ShopWalkTest)
#include "tst_ShopWalk.moc"
