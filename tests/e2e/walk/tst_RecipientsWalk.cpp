// A person's walk to a campaign's recipients: a new campaign, its recipients page on
// the sources, a recipient pasted as text and one typed by hand, the grid showing them,
// both excluded, one found by the search among the excluded ones, and both deleted. A
// picture is grabbed at each step.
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

        // A second recipient typed by hand.
        const auto includedTitle = [&] {
            return app->waitShown(QStringLiteral("recipientsIncludedButton")).value(QStringLiteral("text")).toString();
        };
        QVERIFY(app->type(QStringLiteral("recipientsAddField"), QStringLiteral("hand@example.com")));
        QVERIFY(app->click(QStringLiteral("recipientsAddButton")));
        QElapsedTimer adding;
        adding.start();
        while (adding.elapsed() < walk::WaitMs && includedTitle() != QStringLiteral("2 recipients"))
            QTest::qWait(200);
        QCOMPARE(includedTitle(), QStringLiteral("2 recipients"));
        app->grab(QStringLiteral("walk_recipients_04_by_hand"));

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
                QStringLiteral("2 excluded");
        }
        if (!excluded)
            app->grab(QStringLiteral("walk_recipients_failed_exclude"));
        QVERIFY(excluded);
        app->grab(QStringLiteral("walk_recipients_05_excluded"));

        // The search, typed over the empty included grid, finds the hand-typed recipient
        // among the excluded ones and shows them.
        QVERIFY(app->type(QStringLiteral("recipientsSearchField"), QStringLiteral("hand@")));
        QElapsedTimer searching;
        searching.start();
        while (searching.elapsed() < walk::WaitMs &&
               !app->waitShown(QStringLiteral("recipientsExcludedButton")).value(QStringLiteral("checked")).toBool())
            QTest::qWait(200);
        QVERIFY(!app->waitShown(QStringLiteral("recipientsExcludedGrid")).isEmpty());
        app->grab(QStringLiteral("walk_recipients_06_search_hit"));

        // Both excluded recipients chosen and deleted with the Delete key, once confirmed.
        const auto excludedTitle = [&] {
            return app->waitShown(QStringLiteral("recipientsExcludedButton")).value(QStringLiteral("text")).toString();
        };
        bool deleted = false;
        QElapsedTimer deleting;
        deleting.start();
        while (!deleted && deleting.elapsed() < walk::WaitMs) {
            app->click(QStringLiteral("recipientsExcludedGrid"));
            app->key(QStringLiteral("Ctrl+A"));
            app->key(QStringLiteral("Delete"));
            if (!app->waitShown(QStringLiteral("popinConfirm"), 5000).isEmpty()) {
                app->grab(QStringLiteral("walk_recipients_07_delete_question"));
                app->click(QStringLiteral("popinConfirm"));
            }
            QTest::qWait(300);
            deleted = excludedTitle() == QStringLiteral("No excluded recipient");
        }
        if (!deleted)
            app->grab(QStringLiteral("walk_recipients_failed_delete"));
        QVERIFY(deleted);
        app->grab(QStringLiteral("walk_recipients_08_deleted"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(RecipientsWalkTest)
#include "tst_RecipientsWalk.moc"
