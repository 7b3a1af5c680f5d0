// A person's walk to the last page of a campaign: a campaign of a text message taken
// through its header, text and links pages, then its test-and-send page from the
// campaign's menu; a tester added and moved to the campaign, a test sent
// through the service, and the send's confirmation opened and cancelled. A picture is
// grabbed at each step.
#include "WalkSupport.h"

class TestAndSendWalkTest : public WalkFixture
{
    Q_OBJECT

private:
    // Waits for the widget to be shown and enabled.
    static bool waitEnabled(RunningApplication& app, const QString& name)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::WaitMs) {
            if (app.waitShown(name).value(QStringLiteral("enabled")).toBool())
                return true;
            QTest::qWait(200);
        }
        return false;
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonTestsThenComesToTheSend()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);

        // A campaign of a text message, taken through its pages up to its links.
        reachTextOnlyLinksPage(*app, QStringLiteral("Walk test and send"), QStringLiteral("walk_test_and_send_00"));
        if (QTest::currentTestFailed())
            return;

        // The last page of the campaign's menu.
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.testAndSend"), QStringLiteral("sendTestBlock")));
        QVERIFY(waitEnabled(*app, QStringLiteral("campaignSenderButt")));
        app->grab(QStringLiteral("walk_test_and_send_01_page"));

        // A tester, added and moved to the campaign.
        QVERIFY(app->type(QStringLiteral("testAddContactField"), QStringLiteral("tester@atelier-lumiere.example")));
        QVERIFY(waitEnabled(*app, QStringLiteral("testAddContactButton")));
        QVERIFY(app->click(QStringLiteral("testAddContactButton")));
        QVERIFY(waitEnabled(*app, QStringLiteral("testLeftToRight")));
        QVERIFY(app->click(QStringLiteral("testLeftToRight")));
        QVERIFY(waitEnabled(*app, QStringLiteral("sendTestCampaignButton")));
        QCOMPARE(app->waitShown(QStringLiteral("testRealTable")).value(QStringLiteral("items")).toArray().size(), 1);
        app->grab(QStringLiteral("walk_test_and_send_02_tester"));

        // The test: its cost asked, then sent through the service.
        QVERIFY(app->click(QStringLiteral("sendTestCampaignButton")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        app->grab(QStringLiteral("walk_test_and_send_03_test_cost"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        // The result replaces the question: its one button closes it.
        QVERIFY(app->waitGone(QStringLiteral("popinDismiss")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("popinConfirm")).isEmpty());
        app->grab(QStringLiteral("walk_test_and_send_04_test_sent"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(app->waitGone(QStringLiteral("ChoicePopinController")));

        // The send: its confirmation opened, then cancelled.
        QVERIFY(app->click(QStringLiteral("campaignSenderButt")));
        QVERIFY(!app->waitShown(QStringLiteral("SendConfirmationPopinController")).isEmpty());
        app->grab(QStringLiteral("walk_test_and_send_05_send_confirmation"));
        QVERIFY(app->click(QStringLiteral("sendConfirmationCancel")));
        QVERIFY(app->waitGone(QStringLiteral("SendConfirmationPopinController")));
        closeCampaignToHome(*app);
        endWithSigterm(*app);
    }
};

QTEST_MAIN(TestAndSendWalkTest)
#include "tst_TestAndSendWalk.moc"
