// A person's walk to a campaign's recipients: a new campaign, its recipients page on
// the sources, recipients pasted as text, the grid showing them, one recipient excluded
// and found among the excluded ones. A picture is grabbed at each step.
#include "WalkSupport.h"

class RecipientsWalkTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonImportsRecipientsAndExcludesOne()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);

        // A click while the campaign still opens behind its overlay is not taken.
        QElapsedTimer opening;
        opening.start();
        bool reached = false;
        while (!reached && opening.elapsed() < walk::WaitMs) {
            app->click(QStringLiteral("campaignPage.recipients"));
            reached = !app->waitShown(QStringLiteral("recipientsSourceTitle"), 5000).isEmpty();
        }
        QVERIFY(reached);
        app->grab(QStringLiteral("walk_recipients_01_sources"));

        // The import menu, then its pasted-text entry.
        bool pasting = false;
        QElapsedTimer menu;
        menu.start();
        while (!pasting && menu.elapsed() < walk::WaitMs) {
            app->click(QStringLiteral("recipientsImportButton"));
            app->waitShown(QStringLiteral("recipientsImportMenu"), 5000);
            app->grab(QStringLiteral("walk_recipients_02_import_menu"));
            app->trigger(QStringLiteral("recipientsSource.paste"));
            pasting = !app->waitShown(QStringLiteral("PasteContactsText"), 5000).isEmpty();
        }
        QVERIFY(pasting);
        QVERIFY(app->type(QStringLiteral("PasteContactsText"), QStringLiteral("walker@example.com")));
        QVERIFY(app->click(QStringLiteral("PasteContactsImportButton")));

        // The result grid shows the recipient.
        QVERIFY(!app->waitShown(QStringLiteral("recipientsIncludedGrid")).isEmpty());
        QElapsedTimer counted;
        counted.start();
        while (counted.elapsed() < walk::WaitMs && !app->waitShown(QStringLiteral("recipientsIncludedButton"))
                                                        .value(QStringLiteral("text"))
                                                        .toString()
                                                        .startsWith(QStringLiteral("1 ")))
            QTest::qWait(200);
        QCOMPARE(app->waitShown(QStringLiteral("recipientsIncludedButton")).value(QStringLiteral("text")).toString(),
                 QStringLiteral("1 recipient"));
        app->grab(QStringLiteral("walk_recipients_03_grid"));

        // The rows chosen from the keyboard (the grid's select-all), then excluded.
        bool excluded = false;
        QElapsedTimer excluding;
        excluding.start();
        while (!excluded && excluding.elapsed() < walk::WaitMs) {
            app->call({{QStringLiteral("closeMenus"), true}});
            app->key(QStringLiteral("Ctrl+A"));
            app->click(QStringLiteral("recipientsExcludeButton"));
            QTest::qWait(300);
            excluded =
                app->waitShown(QStringLiteral("recipientsExcludedButton")).value(QStringLiteral("text")).toString() ==
                QStringLiteral("1 excluded");
        }
        if (!excluded)
            app->grab(QStringLiteral("walk_recipients_failed_exclude"));
        QVERIFY(excluded);
        QVERIFY(app->click(QStringLiteral("recipientsExcludedButton")));
        QVERIFY(!app->waitShown(QStringLiteral("recipientsExcludedGrid")).isEmpty());
        app->grab(QStringLiteral("walk_recipients_04_excluded"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(RecipientsWalkTest)
#include "tst_RecipientsWalk.moc"
