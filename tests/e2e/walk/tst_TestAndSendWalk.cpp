// A person's walk to the last page of a campaign: a campaign of a text message taken
// through its header, text and links pages, then its test-and-send page from the
// campaign's menu; the summary's storage row opens the message's storage popin; a tester
// is added and moved to the campaign, a test is sent through the service and the page's
// table of sends shows it; the send's confirmation is opened and cancelled. A colleague
// of the shop whose contact details were never given is asked for them by the first
// test: a telephone too short keeps the popin's OK off, a full one lets the details go
// to the service, and the test goes on once they were accepted. A picture is grabbed at
// each step.
#include "WalkSupport.h"

namespace {

// A user of the demo data without a company, a telephone or a postal address.
const QString ColleagueEmail = QStringLiteral("camille.martin@tarvonel.example");

} // namespace

class TestAndSendWalkTest : public WalkFixture
{
    Q_OBJECT

private:
    // The rows of a table, once it shows at least one.
    static QJsonArray waitRows(RunningApplication& app, const QString& table)
    {
        QElapsedTimer timer;
        timer.start();
        QJsonArray rows;
        while (rows.isEmpty() && timer.elapsed() < walk::waitMs()) {
            rows = app.waitShown(table, 1000).value(QStringLiteral("items")).toArray();
            if (rows.isEmpty())
                QTest::qWait(200);
        }
        return rows;
    }

    // Up to the links page of a new campaign of a text message, then its test-and-send
    // page, a tester added and moved to the campaign.
    void reachThePageWithATester(RunningApplication& app, const QString& pictures)
    {
        reachTextOnlyLinksPage(app, QStringLiteral("Walk test and send"), pictures + QStringLiteral("_00"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app.clickUntilShown(QStringLiteral("campaignPage.testAndSend"), QStringLiteral("sendTestBlock")));
        QVERIFY(app.waitEnabled(QStringLiteral("campaignSenderButt")));
        app.grab(pictures + QStringLiteral("_01_page"));
        addTester(app, QStringLiteral("tester@atelier-lumiere.example"));
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(app.waitShown(QStringLiteral("testRealTable")).value(QStringLiteral("items")).toArray().size(), 1);
        app.grab(pictures + QStringLiteral("_02_tester"));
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

        // The summary's storage row opens the message's storage popin over the page,
        // which is there again once it closed.
        QVERIFY(app->click(QStringLiteral("sendSummaryTitle.storageA")));
        QVERIFY(!app->waitShown(QStringLiteral("StoragePopinController")).isEmpty());
        app->grab(pictures + QStringLiteral("_03_storage_shortcut"));
        QVERIFY(app->click(QStringLiteral("storageClose")));
        QVERIFY(app->waitGone(QStringLiteral("StoragePopinController")));
        QVERIFY(app->waitEnabled(QStringLiteral("sendTestCampaignButton")));

        // The test; then the page's table of sends shows it.
        QVERIFY(!app->isShown(QStringLiteral("routedSendsTable")));
        QVERIFY(app->click(QStringLiteral("sendTestCampaignButton")));
        confirmTheTest(*app, pictures + QStringLiteral("_04"));
        if (QTest::currentTestFailed())
            return;
        const QJsonArray rows = waitRows(*app, QStringLiteral("routedSendsTable"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first().toString(), QStringLiteral("Test"));
        // Below the blocks: the person scrolls down to it.
        QVERIFY(app->call({{QStringLiteral("scrollTo"), QStringLiteral("routedSendsTable")}})
                    .value(QStringLiteral("ok"))
                    .toBool());
        app->grab(pictures + QStringLiteral("_05_routed_sends"));

        // The send: its confirmation opened, then cancelled.
        QVERIFY(app->click(QStringLiteral("campaignSenderButt")));
        QVERIFY(!app->waitShown(QStringLiteral("SendConfirmationPopinController")).isEmpty());
        app->grab(pictures + QStringLiteral("_06_send_confirmation"));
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

        // The test asks for the contact details first. Every detail the popin asks for
        // is given, the company among them; a telephone of five characters keeps OK off.
        QVERIFY(app->click(QStringLiteral("sendTestCampaignButton")));
        QVERIFY(!app->waitShown(QStringLiteral("CheckAccountContactPopinController")).isEmpty());
        app->grab(pictures + QStringLiteral("_03_contact_check"));
        QVERIFY(app->type(QStringLiteral("contactCompany"), QStringLiteral("Atelier Lumière")));
        QVERIFY(app->type(QStringLiteral("contactAddress1"), QStringLiteral("5 place Bellecour")));
        QVERIFY(app->type(QStringLiteral("contactZipCode"), QStringLiteral("69002")));
        QVERIFY(app->type(QStringLiteral("contactCity"), QStringLiteral("Lyon")));
        QVERIFY(app->type(QStringLiteral("contactPhone"), QStringLiteral("12345")));
        QVERIFY(!app->waitShown(QStringLiteral("contactCheckOK")).value(QStringLiteral("enabled")).toBool());
        app->grab(pictures + QStringLiteral("_04_short_telephone"));
        QVERIFY(app->type(QStringLiteral("contactPhone"), QStringLiteral("+33 4 78 00 12 34")));
        QVERIFY(app->waitEnabled(QStringLiteral("contactCheckOK")));
        app->grab(pictures + QStringLiteral("_05_contact_filled"));

        // Once the service accepted them the popin closes and the test goes on.
        QVERIFY(app->click(QStringLiteral("contactCheckOK")));
        QVERIFY(app->waitGone(QStringLiteral("CheckAccountContactPopinController")));
        confirmTheTest(*app, pictures + QStringLiteral("_06"));
        if (QTest::currentTestFailed())
            return;
        closeCampaignToHome(*app);
        endWithSigterm(*app);
    }
};

QTEST_MAIN(TestAndSendWalkTest)
#include "tst_TestAndSendWalk.moc"
