// A person's walk through the blacklists screens: a blacklist made from the application
// menu's "New blacklist", its entries filled from pasted text, the list left and saved,
// and the bounces screen opened from the bounce list's row. A picture at each step.
#include "WalkSupport.h"

#include <QJsonArray>

class BlacklistScreensWalkTest : public WalkFixture
{
    Q_OBJECT

    // The shown control whose name holds the text, clicked; false when none shows in time.
    static bool clickControlWith(RunningApplication& app, const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::WaitMs) {
            const QJsonArray controls =
                app.call({{QStringLiteral("controls"), true}}).value(QStringLiteral("controls")).toArray();
            for (const QJsonValue& control : controls) {
                const QString name = control.toObject().value(QStringLiteral("name")).toString();
                if (name.contains(text))
                    return app.call({{QStringLiteral("clickControl"), name}}).value(QStringLiteral("ok")).toBool();
            }
            QTest::qWait(200);
        }
        return false;
    }
    // A menu of the toolbar opened and its entry picked, again until `shows` is shown.
    static bool pick(RunningApplication& app, const QString& button, const QString& entry, const QString& shows)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::WaitMs) {
            if (app.click(button) && clickControlWith(app, entry) && !app.waitShown(shows, 5000).isEmpty())
                return true;
        }
        return false;
    }
    static bool waitText(RunningApplication& app, const QString& name, const QString& text)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::WaitMs) {
            if (app.waitShown(name).value(QStringLiteral("text")).toString().contains(text))
                return true;
            QTest::qWait(200);
        }
        return false;
    }
    static bool pasteEntries(RunningApplication& app, const QString& text)
    {
        return pick(app, QStringLiteral("importScrollButton"), QStringLiteral("Copy and paste"),
                    QStringLiteral("PasteContactsText")) &&
               app.type(QStringLiteral("PasteContactsText"), text) &&
               app.click(QStringLiteral("PasteContactsImportButton"));
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonMakesFillsExportsAndLeavesABlacklist()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);

        // "New blacklist" from the menu bar: the name asked, then the blacklists screen.
        QElapsedTimer opening;
        opening.start();
        while (opening.elapsed() < walk::WaitMs && !app->isShown(QStringLiteral("EditNamePopinController"))) {
            app->trigger(QStringLiteral("menu.Menu_NewBlacklist"));
            app->waitShown(QStringLiteral("EditNamePopinController"), 3000);
        }
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Walk suppliers")));
        app->grab(QStringLiteral("walk_blacklistscreens_01_new_blacklist"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("blacklistsTable")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("addListButton")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("blacklistName2")).isEmpty());
        app->grab(QStringLiteral("walk_blacklistscreens_02_blacklists_screen"));

        // The new blacklist's entries: pasted into the empty grid at once.
        QVERIFY(app->waitShown(QStringLiteral("blacklistName2"))
                    .value(QStringLiteral("text"))
                    .toString()
                    .contains(QStringLiteral("Walk suppliers")));
        QVERIFY(app->click(QStringLiteral("blacklistName2")));
        QVERIFY(!app->waitShown(QStringLiteral("showUnsubscribersButton")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("entriesLockScreen")));
        QVERIFY(pasteEntries(*app, QStringLiteral("walker@example.com;runner@example.com")));
        QVERIFY(waitText(*app, QStringLiteral("showUnsubscribersButton"), QStringLiteral("2")));
        app->grab(QStringLiteral("walk_blacklistscreens_03_pasted"));

        // Left: saved on the save thread, the row busy meanwhile, then counting three.
        QVERIFY(app->click(QStringLiteral("entriesBack")));
        QVERIFY(!app->waitShown(QStringLiteral("blacklistsTable")).isEmpty());
        app->grab(QStringLiteral("walk_blacklistscreens_06_saving"));
        QVERIFY(waitText(*app, QStringLiteral("blacklistCount2"), QStringLiteral("2")));
        app->grab(QStringLiteral("walk_blacklistscreens_07_saved"));

        // The bounce list's row opens the bounces screen.
        QVERIFY(app->click(QStringLiteral("blacklistName0")));
        QVERIFY(!app->waitShown(QStringLiteral("titleTableView")).isEmpty());
        QVERIFY(app->waitGone(QStringLiteral("entriesLockScreen")));
        QVERIFY(!app->waitShown(QStringLiteral("bouncesGrid")).isEmpty());
        app->grab(QStringLiteral("walk_blacklistscreens_08_bounces"));
        QVERIFY(app->click(QStringLiteral("entriesBack")));
        QVERIFY(!app->waitShown(QStringLiteral("blacklistsTable")).isEmpty());
        endWithSigterm(*app);
    }
};

QTEST_MAIN(BlacklistScreensWalkTest)
#include "tst_BlacklistScreensWalk.moc"
