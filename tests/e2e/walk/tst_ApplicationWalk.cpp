// A person's walk through the real executable: sign in, home with its menu bar, a new
// list from the menu bar and back to the lists, a new campaign from the menu bar, a name typed, the campaign's support
// popin, its message's HTML page with the builder, the About popin, sign-out and quit with their questions, and the
// name still there after each restart. A picture is grabbed at each step.
#include "WalkSupport.h"

class ApplicationWalkTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonWalksThroughTheApplication()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        QVERIFY(app->isShown(QStringLiteral("applicationMenuBar")));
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
        openBuilder(*app);
        app->grab(QStringLiteral("walk_02c_campaign_builder"));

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
