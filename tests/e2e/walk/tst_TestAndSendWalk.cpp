// A person's walk to the last page of a campaign: a campaign of a text message taken
// through its header, text and links pages, then its test-and-send page from the
// campaign's menu; a summary shortcut opens the message's storage; a tester is added
// and moved to the campaign, a test is sent through the service and the page's table of
// sends shows it; more recipients than the credits pay stop the send on the shop's
// popin; with one recipient the send's confirmation is opened and cancelled. A
// colleague of the shop whose contact details were never given is asked for them by
// the first test, and the test goes on once the service accepted them. A picture is
// grabbed at each step.
#include "WalkSupport.h"

namespace {

// A user of the demo data without a phone number or a postal address.
const QString ColleagueEmail = QStringLiteral("camille.martin@tarvonel.example");

} // namespace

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

    // The rows of a table, once it shows at least one.
    static QJsonArray waitRows(RunningApplication& app, const QString& table)
    {
        QElapsedTimer timer;
        timer.start();
        QJsonArray rows;
        while (timer.elapsed() < walk::WaitMs) {
            rows = app.waitShown(table, 1000).value(QStringLiteral("items")).toArray();
            if (!rows.isEmpty())
                break;
            QTest::qWait(200);
        }
        return rows;
    }

    // The test-and-send page shown again (it reads the campaign each time it shows),
    // through the links page.
    static bool showPageAgain(RunningApplication& app)
    {
        return app.clickUntilShown(QStringLiteral("campaignPage.linksA"), QStringLiteral("linksTestAll")) &&
               app.clickUntilShown(QStringLiteral("campaignPage.testAndSend"), QStringLiteral("sendTestBlock")) &&
               waitEnabled(app, QStringLiteral("campaignSenderButt"));
    }

    // Up to the links page of a new campaign of a text message, then its test-and-send
    // page, a tester added and moved to the campaign.
    void reachThePageWithATester(RunningApplication& app, const QString& pictures)
    {
        reachTextOnlyLinksPage(app, QStringLiteral("Walk test and send"), pictures + QStringLiteral("_00"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app.clickUntilShown(QStringLiteral("campaignPage.testAndSend"), QStringLiteral("sendTestBlock")));
        QVERIFY(waitEnabled(app, QStringLiteral("campaignSenderButt")));
        app.grab(pictures + QStringLiteral("_01_page"));
        QVERIFY(app.type(QStringLiteral("testAddContactField"), QStringLiteral("tester@atelier-lumiere.example")));
        QVERIFY(waitEnabled(app, QStringLiteral("testAddContactButton")));
        QVERIFY(app.click(QStringLiteral("testAddContactButton")));
        QVERIFY(waitEnabled(app, QStringLiteral("testLeftToRight")));
        QVERIFY(app.click(QStringLiteral("testLeftToRight")));
        QVERIFY(waitEnabled(app, QStringLiteral("sendTestCampaignButton")));
        QCOMPARE(app.waitShown(QStringLiteral("testRealTable")).value(QStringLiteral("items")).toArray().size(), 1);
    }

    // The test's cost asked, then the test sent through the service.
    static void confirmTheTest(RunningApplication& app, const QString& pictures)
    {
        QVERIFY(!app.waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        app.grab(pictures + QStringLiteral("_test_cost"));
        QVERIFY(app.click(QStringLiteral("popinConfirm")));
        // The result replaces the question: its one button closes it.
        QVERIFY(app.waitGone(QStringLiteral("popinDismiss")));
        QVERIFY(!app.waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        QVERIFY(!app.waitShown(QStringLiteral("popinConfirm")).isEmpty());
        app.grab(pictures + QStringLiteral("_test_sent"));
        QVERIFY(app.click(QStringLiteral("popinConfirm")));
        QVERIFY(app.waitGone(QStringLiteral("ChoicePopinController")));
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonTestsThenComesToTheSend()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        const QString pictures = QStringLiteral("walk_test_and_send");
        reachThePageWithATester(*app, pictures);
        if (QTest::currentTestFailed())
            return;

        // The summary's storage row opens the message's storage popin.
        QVERIFY(app->click(QStringLiteral("sendSummaryTitle.storageA")));
        QVERIFY(!app->waitShown(QStringLiteral("StoragePopinController")).isEmpty());
        app->grab(QStringLiteral("walk_test_and_send_02_storage_shortcut"));
        QVERIFY(app->click(QStringLiteral("storageClose")));
        QVERIFY(app->waitGone(QStringLiteral("StoragePopinController")));

        // The test, then the page's table of sends shows it.
        QVERIFY(app->click(QStringLiteral("sendTestCampaignButton")));
        confirmTheTest(*app, pictures + QStringLiteral("_03"));
        if (QTest::currentTestFailed())
            return;
        const QJsonArray rows = waitRows(*app, QStringLiteral("routedSendsTable"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toString(), QStringLiteral("Test"));
        app->grab(QStringLiteral("walk_test_and_send_04_routed_sends"));

        // More recipients than the account's credits pay: the shop's popin stops the send.
        QVERIFY(app->call({{QStringLiteral("recipientsPicked"), 20000}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(showPageAgain(*app));
        QVERIFY(app->click(QStringLiteral("campaignSenderButt")));
        QVERIFY(!app->waitShown(QStringLiteral("NotEnoughCreditPopinController")).isEmpty());
        app->grab(QStringLiteral("walk_test_and_send_05_not_enough_credits"));
        QVERIFY(app->click(QStringLiteral("notEnoughCreditClose")));
        QVERIFY(app->waitGone(QStringLiteral("NotEnoughCreditPopinController")));

        // One recipient: the send's confirmation opened, then cancelled.
        QVERIFY(app->call({{QStringLiteral("recipientsPicked"), 1}}).value(QStringLiteral("ok")).toBool());
        QVERIFY(showPageAgain(*app));
        QVERIFY(app->click(QStringLiteral("campaignSenderButt")));
        QVERIFY(!app->waitShown(QStringLiteral("SendConfirmationPopinController")).isEmpty());
        app->grab(QStringLiteral("walk_test_and_send_06_send_confirmation"));
        QVERIFY(app->click(QStringLiteral("sendConfirmationCancel")));
        QVERIFY(app->waitGone(QStringLiteral("SendConfirmationPopinController")));
        closeCampaignToHome(*app);
        endWithSigterm(*app);
    }

    void aHolderWithoutContactDetailsGivesThemBeforeTheTest()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false, ColleagueEmail);
        const QString pictures = QStringLiteral("walk_test_and_send_contact");
        reachThePageWithATester(*app, pictures);
        if (QTest::currentTestFailed())
            return;

        // The test asks for the contact details first; once the service accepted them
        // the test goes on.
        QVERIFY(app->click(QStringLiteral("sendTestCampaignButton")));
        QVERIFY(!app->waitShown(QStringLiteral("CheckAccountContactPopinController")).isEmpty());
        app->grab(pictures + QStringLiteral("_02_contact_check"));
        QVERIFY(app->type(QStringLiteral("contactPhone"), QStringLiteral("+33 4 78 00 12 34")));
        QVERIFY(app->type(QStringLiteral("contactAddress1"), QStringLiteral("5 place Bellecour")));
        QVERIFY(app->type(QStringLiteral("contactZipCode"), QStringLiteral("69002")));
        QVERIFY(app->type(QStringLiteral("contactCity"), QStringLiteral("Lyon")));
        QVERIFY(waitEnabled(*app, QStringLiteral("contactCheckOK")));
        QVERIFY(app->click(QStringLiteral("contactCheckOK")));
        QVERIFY(app->waitGone(QStringLiteral("CheckAccountContactPopinController")));
        confirmTheTest(*app, pictures + QStringLiteral("_03"));
        if (QTest::currentTestFailed())
            return;
        closeCampaignToHome(*app);
        endWithSigterm(*app);
    }
};

QTEST_MAIN(TestAndSendWalkTest)
#include "tst_TestAndSendWalk.moc"
