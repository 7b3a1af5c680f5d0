// A person's walk through the real executable: sign in, home with its menu bar, credits
// and news, a new list from the menu bar and back to the lists, a new campaign from the
// menu bar, a name typed, the campaign's support popin, its message's HTML page with the
// structures gallery and the builder with its global settings, closed (the builder's
// message recorded), a second, text-only campaign with a line typed on its text page and
// its links page, a third started with the code editor from its creation mode page (with
// its storage popin), the campaigns screen and its send history, the About popin, sign-out
// and quit with their questions, and the name still there after each restart. A picture
// is grabbed at each step.
#include "WalkSupport.h"

#include <QImage>

#include <algorithm>

class ApplicationWalkTest : public WalkFixture
{
    Q_OBJECT

    // Home's campaigns shortcut: the campaigns screen lists the new campaign, the search
    // keeps it, the history toggle shows the sends; then home again.
    void walkThroughCampaigns(RunningApplication& app)
    {
        QVERIFY(app.click(QStringLiteral("homeShortcut2")));
        QJsonArray rows;
        QElapsedTimer timer;
        timer.start();
        // The rows follow the index's notices.
        while (!rows.contains(QStringLiteral("Walk spring sale")) && timer.elapsed() < walk::waitMs()) {
            rows = app.waitShown(QStringLiteral("campaignsTable")).value(QStringLiteral("items")).toArray();
            QTest::qWait(200);
        }
        QVERIFY2(rows.contains(QStringLiteral("Walk spring sale")), QJsonDocument(rows).toJson().constData());
        QVERIFY(app.type(QStringLiteral("campaignsSearch"), QStringLiteral("spring")));
        app.grab(QStringLiteral("walk_02d_campaigns"));
        QVERIFY(app.click(QStringLiteral("histoButt")));
        QVERIFY(!app.waitShown(QStringLiteral("sendHistoryTable")).isEmpty());
        app.grab(QStringLiteral("walk_02e_send_history"));
        app.call({{QStringLiteral("home"), true}});
        QVERIFY(!app.waitShown(QStringLiteral("homeAccountName")).isEmpty());
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonWalksThroughTheApplication()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QVERIFY(app->isShown(QStringLiteral("applicationMenuBar")));
        // Home shows the account's credits and the blog's news (served by the service).
        QVERIFY(!app->waitShown(QStringLiteral("myAccountPack")).value(QStringLiteral("text")).toString().isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("newsItem")).isEmpty());
        app->grab(QStringLiteral("walk_01_home"));
        newListAndBackToTheLists(*app, QStringLiteral("Walk subscribers"));

        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), QStringLiteral("Walk spring sale")));
        app->grab(QStringLiteral("walk_02_campaign_named"));
        // The campaign's support popin, from the campaign screen.
        QVERIFY(app->click(QStringLiteral("campaignSupport")));
        QVERIFY(!app->waitShown(QStringLiteral("SupportPopinController")).isEmpty());
        app->grab(QStringLiteral("walk_02b_campaign_support"));
        QVERIFY(app->click(QStringLiteral("popinClose")));
        QVERIFY(app->waitGone(QStringLiteral("SupportPopinController")));
        openStructuresGallery(*app);
        app->grab(QStringLiteral("walk_02c0_structures_gallery"));
        startEmptyBuilder(*app);
        app->grab(QStringLiteral("walk_02c_campaign_builder"));
        // The builder's global settings, from the general column: the message centred.
        QVERIFY(app->click(QStringLiteral("panel2Butt")));
        QVERIFY(!app->waitShown(QStringLiteral("ModuleEditionView")).isEmpty());
        QVERIFY(app->click(QStringLiteral("alignMatrix1")));
        app->grab(QStringLiteral("walk_02c1_builder_global_settings"));
        // The campaign closed from the File menu, home again: the builder records its
        // message on the way.
        QVERIFY(app->trigger(QStringLiteral("menu.Menu_Close")));
        QVERIFY(!app->waitShown(QStringLiteral("homeAccountName")).isEmpty());
        // A second campaign, text only, and its text page.
        walkTextVersion(*app);
        // A third, started with the code editor from its creation mode page.
        walkCodeEditor(*app);
        walkThroughCampaigns(*app);

        QVERIFY(app->trigger(QStringLiteral("menu.Menu_About")));
        QVERIFY(!app->waitShown(QStringLiteral("AboutPopinController")).isEmpty());
        app->grab(QStringLiteral("walk_03_about"));
        QVERIFY(app->click(QStringLiteral("popinClose")));
        QVERIFY(app->waitGone(QStringLiteral("AboutPopinController")));

        // Signing out asks first; the campaign is kept on the way out.
        QVERIFY(app->click(QStringLiteral("userMenuButton")));
        QVERIFY(app->click(QStringLiteral("signOut")));
        QVERIFY(!app->waitShown(QStringLiteral("ChoicePopinController")).isEmpty());
        app->grab(QStringLiteral("walk_04_sign_out_question"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(!app->waitShown(QStringLiteral("signInEmail")).isEmpty());
        // The message left for home was recorded whole: its document and its capture.
        const QStringList documents = filesNamed(QStringLiteral("Content.html"));
        QVERIFY(std::any_of(documents.cbegin(), documents.cend(),
                            [](const QString& path) { return path.contains(QStringLiteral("/Wizard/")); }));
        const QStringList captures = filesNamed(QStringLiteral("SendA_Full.png"));
        QVERIFY(!captures.isEmpty());
        QCOMPARE(QImage(captures.first()).width(), 600);

        signIn(*app, true);
        QVERIFY(campaignNames(*app).contains(QStringLiteral("Walk spring sale")));
        app->grab(QStringLiteral("walk_05_name_after_sign_in"));

        // Quitting asks first.
        QVERIFY(app->key(QStringLiteral("Ctrl+Q")));
        QVERIFY(!app->waitShown(QStringLiteral("CloseAppPopinController")).isEmpty());
        app->grab(QStringLiteral("walk_06_quit_question"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        QVERIFY(app->waitFinished());
        QCOMPARE(app->exitCode(), 0);

        // Stay signed in: the next start opens the account by itself.
        app = launch();
        QVERIFY(app);
        waitForHome(*app);
        QVERIFY(campaignNames(*app).contains(QStringLiteral("Walk spring sale")));
        app->grab(QStringLiteral("walk_07_name_after_restart"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(ApplicationWalkTest)
#include "tst_ApplicationWalk.moc"
