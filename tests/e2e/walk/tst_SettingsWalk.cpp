// A person's walk to the settings panel and to a campaign's sending domains: the
// application menu's Settings opens the panel on its general tab; the account tab and
// its offer page, then the campaign tab, are chosen and the panel closed; then a new
// campaign's settings page opens the sending-domain choice, whose dedicated domains are
// listed. A picture is grabbed at each step.
#include "WalkSupport.h"

class SettingsWalkTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonOpensTheSettingsAndTheSendingDomainChoice()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);

        QVERIFY(app->trigger(QStringLiteral("menu.Menu_Settings")));
        QVERIFY(!app->waitShown(QStringLiteral("settingsTab_5")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("GeneralSettingsViewController")).isEmpty());
        app->grab(QStringLiteral("walk_settings_01_general"));

        QVERIFY(app->click(QStringLiteral("settingsTab_1")));
        QVERIFY(!app->waitShown(QStringLiteral("AccountContactViewController")).isEmpty());
        QVERIFY(app->click(QStringLiteral("settingsPage_1_3")));
        QVERIFY(!app->waitShown(QStringLiteral("offerContainerView")).isEmpty());
        app->grab(QStringLiteral("walk_settings_02_account_offer"));
        QVERIFY(app->click(QStringLiteral("settingsTab_2")));
        QVERIFY(!app->waitShown(QStringLiteral("CampaignDefaultsTabViewController")).isEmpty());
        QVERIFY(app->click(QStringLiteral("popinClose")));
        QVERIFY(app->waitGone(QStringLiteral("settingsTab_0")));

        // A new campaign's settings page: its domain button opens the choice.
        newCampaign(*app);
        bool shown = false;
        QElapsedTimer timer;
        timer.start();
        while (!shown && timer.elapsed() < walk::waitMs()) {
            app->click(QStringLiteral("settingsDomainButton"));
            shown = !app->waitShown(QStringLiteral("trackingDomainDefault"), 5000).isEmpty();
        }
        QVERIFY(shown);
        QVERIFY(app->click(QStringLiteral("trackingDomainDedicated")));
        QVERIFY(!app->waitShown(QStringLiteral("trackingDomainMenu")).isEmpty());
        app->grab(QStringLiteral("walk_settings_03_domain_choice"));
        QVERIFY(app->click(QStringLiteral("trackingDomainCancel")));
        QVERIFY(app->waitGone(QStringLiteral("trackingDomainMenu")));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(SettingsWalkTest)
#include "tst_SettingsWalk.moc"
