// A person's walk to a campaign's split test: the split switched on in the campaign's
// settings, recipients picked, the split-test page opened from the campaign's menu;
// the warning of a campaign with few recipients answered, what is split chosen, the
// divider dragged, the delay and the winner method set; back on the page the settings
// are still there, and dropping the split at the warning leads back to the recipients.
// A picture is grabbed at each step.
#include "WalkSupport.h"

class SplitTestWalkTest : public WalkFixture
{
    Q_OBJECT

private:
    // Clicks until the widget shows: a click while the page still opens is not taken.
    static bool clickUntilShown(RunningApplication& app, const QString& button, const QString& shown)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs()) {
            app.click(button);
            if (!app.waitShown(shown, 3000).isEmpty())
                return true;
        }
        app.grab(QStringLiteral("walk_split_failed_") + shown);
        return false;
    }

    static QString textOf(RunningApplication& app, const QString& name)
    {
        return app.waitShown(name).value(QStringLiteral("text")).toString();
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonSetsUpASplitTest()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);

        // The account offers the split test; a new campaign's settings switch it on.
        QVERIFY(!app->call({{QStringLiteral("offerSplit"), true}}).contains(QStringLiteral("error")));
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), QStringLiteral("Walk split test")));
        QVERIFY(app->waitShown(QStringLiteral("campaignSettingsSplit")).value(QStringLiteral("enabled")).toBool());
        QVERIFY(app->click(QStringLiteral("campaignSettingsSplit")));
        QVERIFY(!app->waitShown(QStringLiteral("campaignPage.splitTest")).isEmpty());
        app->grab(QStringLiteral("walk_split_00_settings"));

        // A recipient pasted on the recipients page; the campaign then counts 200.
        QVERIFY(reachRecipients(*app));
        pasteRecipient(*app, QStringLiteral("walker@example.com"));
        if (QTest::currentTestFailed())
            return;
        QElapsedTimer counted;
        counted.start();
        while (counted.elapsed() < walk::waitMs() &&
               !textOf(*app, QStringLiteral("recipientsIncludedButton")).startsWith(QStringLiteral("1 ")))
            QTest::qWait(200);
        QVERIFY(!app->call({{QStringLiteral("recipientsPicked"), 200}}).contains(QStringLiteral("error")));

        // The split-test page from the menu: 200 recipients are few, the page says so.
        QVERIFY(clickUntilShown(*app, QStringLiteral("campaignPage.splitTest"), QStringLiteral("contentSplitZone")));
        QVERIFY(!app->waitShown(QStringLiteral("SplitNeedMoreRecipientsPopinController")).isEmpty());
        app->grab(QStringLiteral("walk_split_01_warning"));
        QVERIFY(app->click(QStringLiteral("splitWarningKeep")));
        QVERIFY(app->waitGone(QStringLiteral("SplitNeedMoreRecipientsPopinController")));
        QCOMPARE(textOf(*app, QStringLiteral("pourcentageSplitTextField")), QStringLiteral("20%"));
        app->grab(QStringLiteral("walk_split_02_page"));

        // The subject split, the groups widened, three days' delay, the winner chosen by hand.
        QVERIFY(app->click(QStringLiteral("splitKindSubject")));
        QVERIFY(!app->call({{QStringLiteral("drag"), QStringLiteral("splitScrollerView")}, {QStringLiteral("dx"), 120}})
                     .contains(QStringLiteral("error")));
        const QString widened = textOf(*app, QStringLiteral("pourcentageSplitTextField"));
        QVERIFY2(widened != QStringLiteral("20%"), qPrintable(widened));
        // A new campaign waits one unit: the stepper's arrow, twice, makes it three.
        QCOMPARE(textOf(*app, QStringLiteral("splitDelayField")), QStringLiteral("1"));
        QVERIFY(app->click(QStringLiteral("splitDelayUp")));
        QVERIFY(app->click(QStringLiteral("splitDelayUp")));
        QCOMPARE(textOf(*app, QStringLiteral("splitDelayField")), QStringLiteral("3"));
        QVERIFY(app->click(QStringLiteral("winnerManualButtonCell")));
        QVERIFY(!app->waitShown(QStringLiteral("winnerInfoManuelTextField")).isEmpty());
        app->grab(QStringLiteral("walk_split_03_set"));

        // Left and opened again: the settings stayed; the warning comes back, and this
        // time the split is dropped, which leads to the recipients.
        QVERIFY(reachRecipients(*app));
        QVERIFY(clickUntilShown(*app, QStringLiteral("campaignPage.splitTest"), QStringLiteral("contentSplitZone")));
        QVERIFY(!app->waitShown(QStringLiteral("SplitNeedMoreRecipientsPopinController")).isEmpty());
        QCOMPARE(textOf(*app, QStringLiteral("pourcentageSplitTextField")), widened);
        QCOMPARE(textOf(*app, QStringLiteral("splitDelayField")), QStringLiteral("3"));
        QVERIFY(app->click(QStringLiteral("splitWarningDrop")));
        QVERIFY(app->waitGone(QStringLiteral("SplitNeedMoreRecipientsPopinController")));
        QVERIFY(app->waitGone(QStringLiteral("contentSplitZone")));
        QVERIFY(app->waitGone(QStringLiteral("campaignPage.splitTest")));
        app->grab(QStringLiteral("walk_split_04_dropped"));
        closeCampaignToHome(*app);
        endWithSigterm(*app);
    }
};

QTEST_MAIN(SplitTestWalkTest)
#include "tst_SplitTestWalk.moc"
