// A person's walk through the settings' own pages: the application menu's Settings
// opens the general page, whose quick start replays the slides; the interface page's
// analysis question is turned off and on again; the migration page is read; the account
// tab shows the contact details, whose city is changed and saved. A picture is grabbed
// at each step.
#include "WalkSupport.h"

class SettingsTabsWalkTest : public WalkFixture
{
    Q_OBJECT

private:
    // The control's state once `wanted` holds for it.
    static bool waitFor(RunningApplication& app, const QString& name,
                        const std::function<bool(const QJsonObject&)>& wanted)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::WaitMs) {
            const QJsonObject state = app.waitShown(name);
            if (!state.isEmpty() && wanted(state))
                return true;
            QTest::qWait(200);
        }
        return false;
    }
    static bool checked(const QJsonObject& state) { return state.value(QStringLiteral("checked")).toBool(); }
    static bool enabled(const QJsonObject& state) { return state.value(QStringLiteral("enabled")).toBool(); }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonGoesThroughTheGeneralAndContactPages()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);

        QVERIFY(app->trigger(QStringLiteral("menu.Menu_Settings")));
        QVERIFY(!app->waitShown(QStringLiteral("generalLanguageMenu")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("dataFolderValue")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("signatureSwitch")).isEmpty());
        app->grab(QStringLiteral("walk_settings_tabs_01_general"));

        // The interface questions: the analysis offer off, then on again.
        QVERIFY(app->click(QStringLiteral("settingsPage_0_1")));
        QVERIFY(waitFor(*app, QStringLiteral("promptCheck_0"), checked));
        QVERIFY(app->click(QStringLiteral("promptCheck_0")));
        QVERIFY(waitFor(*app, QStringLiteral("promptCheck_0"), [](const QJsonObject& s) { return !checked(s); }));
        app->grab(QStringLiteral("walk_settings_tabs_02_prompt_off"));
        QVERIFY(app->click(QStringLiteral("promptCheck_0")));
        QVERIFY(waitFor(*app, QStringLiteral("promptCheck_0"), checked));

        QVERIFY(app->click(QStringLiteral("settingsPage_0_2")));
        QVERIFY(!app->waitShown(QStringLiteral("migrationDataLocation")).isEmpty());
        app->grab(QStringLiteral("walk_settings_tabs_03_migration"));

        // The contact details: a new city, saved with the service.
        QVERIFY(app->click(QStringLiteral("settingsTab_1")));
        QVERIFY(waitFor(*app, QStringLiteral("contactCity"), [](const QJsonObject& s) {
            return s.value(QStringLiteral("text")).toString() == QStringLiteral("Lyon");
        }));
        QVERIFY(app->type(QStringLiteral("contactCity"), QStringLiteral("Villeurbanne")));
        QVERIFY(waitFor(*app, QStringLiteral("contactUpdate"), enabled));
        app->grab(QStringLiteral("walk_settings_tabs_04_contact_edited"));
        QVERIFY(app->click(QStringLiteral("contactUpdate")));
        // Saved: the form equals the record again.
        QVERIFY(waitFor(*app, QStringLiteral("contactUpdate"), [](const QJsonObject& s) { return !enabled(s); }));
        QTest::qWait(500);
        QVERIFY(waitFor(*app, QStringLiteral("contactUpdate"), [](const QJsonObject& s) { return !enabled(s); }));
        app->grab(QStringLiteral("walk_settings_tabs_05_contact_saved"));

        // Shown again, the tab reads the saved record.
        QVERIFY(app->click(QStringLiteral("settingsTab_0")));
        QVERIFY(!app->waitShown(QStringLiteral("generalLanguageMenu")).isEmpty());
        QVERIFY(app->click(QStringLiteral("settingsTab_1")));
        QVERIFY(waitFor(*app, QStringLiteral("contactCity"), [](const QJsonObject& s) {
            return s.value(QStringLiteral("text")).toString() == QStringLiteral("Villeurbanne");
        }));
        QVERIFY(app->click(QStringLiteral("popinClose")));
        QVERIFY(app->waitGone(QStringLiteral("contactCity")));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(SettingsTabsWalkTest)
#include "tst_SettingsTabsWalk.moc"
