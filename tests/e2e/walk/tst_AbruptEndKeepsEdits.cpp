// A campaign whose program ends at once (killed, as a crash or a power cut ends it) comes
// back with what the person did a few seconds before: its pasted recipient and its subject
// are on disk soon after the typing paused, and the campaign reopens with them.
#include "WalkSupport.h"

class AbruptEndKeepsEditsTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aKilledProgramKeepsTheSubjectTypedBeforeIt()
    {
        const QString name = QStringLiteral("Kept after an abrupt end");
        const QString subject = QStringLiteral("Subject typed before the end");
        auto app = launch();
        QVERIFY(app);
        signIn(*app, true);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), name));
        QVERIFY(reachRecipients(*app));
        pasteRecipient(*app, QStringLiteral("ann@shop.example"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.messageA"), QStringLiteral("messageSubjectText")));
        QVERIFY(app->type(QStringLiteral("messageSubjectText"), subject));

        // Nobody saved: the campaign is on disk once the typing paused.
        const QByteArray stored = subject.toUtf8();
        QElapsedTimer waited;
        waited.start();
        bool onDisk = false;
        while (!onDisk && waited.elapsed() < walk::scaled(30'000)) {
            onDisk = filesHolding(QStringLiteral("Campaign.db"), stored) ||
                     filesHolding(QStringLiteral("Campaign.db-wal"), stored);
            if (!onDisk)
                QTest::qWait(250);
        }
        if (!onDisk)
            qWarning().noquote() << app->output().right(12000);
        QVERIFY(onDisk);
        app->grab(QStringLiteral("walk_abrupt_end_before"));
        QVERIFY(app->killAbruptly());

        app = launch();
        QVERIFY(app);
        waitForHome(*app);
        bool reopened = false;
        QElapsedTimer reopening;
        reopening.start();
        while (!reopened && reopening.elapsed() < walk::waitMs()) {
            app->call({{QStringLiteral("clickCell"), QStringLiteral("homeCampaignsTable")},
                       {QStringLiteral("text"), name},
                       {QStringLiteral("double"), true}});
            reopened = !app->waitShown(QStringLiteral("campaignPage.messageA"), 3000).isEmpty();
        }
        QVERIFY(reopened);
        // Its recipient came back with it: the message's step opens.
        QVERIFY(app->clickUntilShown(QStringLiteral("campaignPage.messageA"), QStringLiteral("messageSubjectText")));
        const QString shown =
            app->waitShown(QStringLiteral("messageSubjectText")).value(QStringLiteral("text")).toString();
        app->grab(QStringLiteral("walk_abrupt_end_reopened"));
        QCOMPARE(shown, subject);
        endWithSigterm(*app);
    }
};

QTEST_MAIN(AbruptEndKeepsEditsTest)
#include "tst_AbruptEndKeepsEdits.moc"
