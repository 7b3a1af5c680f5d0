// A person's walk through the settings' own pages: the application menu's Settings
// opens the general page, whose quick start replays the slides; the interface page's
// analysis question is turned off and on again; the migration page is read; the account
// tab shows the contact details, whose city is changed and saved. Then the campaign
// tab's defaults: the tracking switched, a reply-to name without an address that keeps
// the panel from being left until it is mended, the unsubscribe link's default; the
// breadcrumb's extensions section, whose analytics switch offers the campaign tab's
// extensions page. Then the account's offer, payment mode and invoices, the cloud tab
// with its added users window, and the users tab: a new account name and an
// invitation, listed when the tab is made again. A picture is grabbed at each step.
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
        while (timer.elapsed() < walk::waitMs()) {
            const QJsonObject state = app.waitShown(name);
            if (!state.isEmpty() && wanted(state))
                return true;
            QTest::qWait(200);
        }
        return false;
    }
    static bool checked(const QJsonObject& state) { return state.value(QStringLiteral("checked")).toBool(); }
    static bool enabled(const QJsonObject& state) { return state.value(QStringLiteral("enabled")).toBool(); }
    static bool disabled(const QJsonObject& state) { return !enabled(state); }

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
        QVERIFY(!app->waitShown(QStringLiteral("migrationLearnMore")).isEmpty());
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
        walk::pause(500);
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

    void aPersonSetsTheCampaignDefaultsAndTheExtensions()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);

        // The campaign tab opens on its defaults; clicks are no longer tracked.
        QVERIFY(app->trigger(QStringLiteral("menu.Menu_Settings")));
        QVERIFY(app->click(QStringLiteral("settingsTab_2")));
        QVERIFY(!app->waitShown(QStringLiteral("CampaignDefaultsTabViewController")).isEmpty());
        QVERIFY(app->click(QStringLiteral("campaignLinksTracking")));
        // A reply-to name without its address: the field says so; the rest of the panel
        // stays usable, nothing greyed.
        QVERIFY(app->type(QStringLiteral("campaignReplyName"), QStringLiteral("Atelier Lumière")));
        QVERIFY(waitFor(*app, QStringLiteral("settingsTab_0"), enabled));
        QVERIFY(waitFor(*app, QStringLiteral("popinClose"), enabled));
        app->grab(QStringLiteral("walk_settings_tabs_06_reply_required"));
        QVERIFY(app->type(QStringLiteral("campaignReplyEmail"), QStringLiteral("contact@atelier.example")));
        QVERIFY(waitFor(*app, QStringLiteral("settingsTab_0"), enabled));
        app->grab(QStringLiteral("walk_settings_tabs_07_campaign_defaults"));
        // The extensions page waits for the analytics extension.
        QVERIFY(waitFor(*app, QStringLiteral("settingsPage_2_2"), disabled));

        // The unsubscribe link's default: the service's page, its administrator.
        QVERIFY(app->click(QStringLiteral("settingsPage_2_1")));
        QVERIFY(!app->waitShown(QStringLiteral("UnsubscriptionTabViewController")).isEmpty());
        QVERIFY(app->click(QStringLiteral("unsubscriptionModelType")));
        QVERIFY(waitFor(*app, QStringLiteral("settingsPage_2_0"), enabled));
        app->grab(QStringLiteral("walk_settings_tabs_08_unsubscription_admin_missing"));
        QVERIFY(app->type(QStringLiteral("unsubscriptionAdminEmail"), QStringLiteral("admin@atelier.example")));
        QVERIFY(waitFor(*app, QStringLiteral("settingsPage_2_0"), enabled));
        app->grab(QStringLiteral("walk_settings_tabs_09_unsubscription"));
        // Shown again, the defaults page reads what was kept.
        QVERIFY(app->click(QStringLiteral("settingsPage_2_0")));
        QVERIFY(waitFor(*app, QStringLiteral("campaignReplyEmail"), [](const QJsonObject& s) {
            return s.value(QStringLiteral("text")).toString() == QStringLiteral("contact@atelier.example");
        }));
        QVERIFY(app->click(QStringLiteral("popinClose")));
        QVERIFY(app->waitGone(QStringLiteral("settingsTab_0")));

        openExtensions(*app);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!app->waitShown(QStringLiteral("extensionSwitch_1")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("extensionSoon_4")).isEmpty());
        app->grab(QStringLiteral("walk_settings_tabs_10_extensions"));
        QVERIFY(app->click(QStringLiteral("extensionSwitch_1")));
        QVERIFY(waitFor(*app, QStringLiteral("extensionSwitch_1"), checked));

        // The analytics extension on: the campaign tab offers its extensions page.
        QVERIFY(app->trigger(QStringLiteral("menu.Menu_Settings")));
        QVERIFY(app->click(QStringLiteral("settingsTab_2")));
        QVERIFY(waitFor(*app, QStringLiteral("settingsPage_2_2"), enabled));
        QVERIFY(app->click(QStringLiteral("settingsPage_2_2")));
        QVERIFY(!app->waitShown(QStringLiteral("CampaignExtensionsTabViewController")).isEmpty());
        QVERIFY(app->click(QStringLiteral("analyticsDefaultSettings")));
        QVERIFY(waitFor(*app, QStringLiteral("analyticsSource"), enabled));
        app->grab(QStringLiteral("walk_settings_tabs_11_campaign_extensions"));
        QVERIFY(app->click(QStringLiteral("popinClose")));
        QVERIFY(app->waitGone(QStringLiteral("settingsTab_0")));
        endWithSigterm(*app);
    }

    void aPersonReadsTheOfferInvoicesCloudAndSharesTheAccount()
    {
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);

        // The account tab's offer, payment mode and invoices pages.
        QVERIFY(app->trigger(QStringLiteral("menu.Menu_Settings")));
        QVERIFY(app->click(QStringLiteral("settingsTab_1")));
        QVERIFY(app->click(QStringLiteral("settingsPage_1_3")));
        QVERIFY(!app->waitShown(QStringLiteral("offerAnnualView")).isEmpty());
        QVERIFY(!app->waitShown(QStringLiteral("offerBuyDomainCredits")).isEmpty());
        app->grab(QStringLiteral("walk_settings_tabs_12_account_offer"));
        QVERIFY(app->click(QStringLiteral("settingsPage_1_4")));
        QVERIFY(!app->waitShown(QStringLiteral("creditCardView")).isEmpty());
        app->grab(QStringLiteral("walk_settings_tabs_13_payment_mode"));
        QVERIFY(app->click(QStringLiteral("settingsPage_1_5")));
        QVERIFY(!app->waitShown(QStringLiteral("invoicesYears")).isEmpty());
        bool listed = false;
        QElapsedTimer timer;
        timer.start();
        while (!listed && timer.elapsed() < walk::waitMs()) {
            listed = app->click(QStringLiteral("invoicesYears")) && app->clickControlWith(QStringLiteral("2024")) &&
                     waitFor(*app, QStringLiteral("invoiceCell0_0"), [](const QJsonObject& s) {
                         return s.value(QStringLiteral("text")).toString() == QStringLiteral("F2024-0117");
                     });
        }
        QVERIFY2(listed, "the year 2024 lists the account's invoices");
        QVERIFY(!app->waitShown(QStringLiteral("invoiceOpen1")).isEmpty());
        app->grab(QStringLiteral("walk_settings_tabs_14_invoices"));

        // The cloud tab: the subscription, and its window of added users.
        QVERIFY(app->click(QStringLiteral("settingsTab_4")));
        QVERIFY(!app->waitShown(QStringLiteral("nimbaraSubscriptionView")).isEmpty());
        app->grab(QStringLiteral("walk_settings_tabs_15_cloud"));
        QVERIFY(app->clickUntilShown(QStringLiteral("nimbaraSubscriptionNewUsers"),
                                     QStringLiteral("MultiNimbaraWindowController")));
        QVERIFY(app->type(QStringLiteral("nimbaraUsersCount"), QStringLiteral("150")));
        QVERIFY(waitFor(*app, QStringLiteral("nimbaraUsersStepUp"), disabled));
        app->grab(QStringLiteral("walk_settings_tabs_16_cloud_users_window"));
        QVERIFY(app->click(QStringLiteral("nimbaraQuit")));
        QVERIFY(app->waitGone(QStringLiteral("MultiNimbaraWindowController")));

        // Managing the users leads to the users tab: a new name, an invitation.
        QVERIFY(app->clickUntilShown(QStringLiteral("nimbaraSubscriptionManageUsers"),
                                     QStringLiteral("SharingViewController")));
        QVERIFY(app->clickUntilShown(QStringLiteral("sharingRename"), QStringLiteral("popinNameField")));
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Atelier Lumière Lyon")));
        QVERIFY(app->click(QStringLiteral("sharingRenameSave")));
        QVERIFY(app->waitGone(QStringLiteral("popinNameField")));
        QVERIFY(app->clickUntilShown(QStringLiteral("sharingInvite"), QStringLiteral("inviteFirstname")));
        QVERIFY(app->type(QStringLiteral("inviteFirstname"), QStringLiteral("Jeanne")));
        QVERIFY(app->type(QStringLiteral("inviteLastname"), QStringLiteral("Petit")));
        QVERIFY(app->type(QStringLiteral("inviteEmail"), QStringLiteral("jeanne.petit@atelier.example")));
        QVERIFY(waitFor(*app, QStringLiteral("inviteSend"), enabled));
        app->grab(QStringLiteral("walk_settings_tabs_17_invitation"));
        QVERIFY(app->click(QStringLiteral("inviteSend")));
        QVERIFY(app->waitGone(QStringLiteral("inviteFirstname")));
        QVERIFY(app->click(QStringLiteral("popinClose")));
        QVERIFY(app->waitGone(QStringLiteral("settingsTab_0")));

        // Made again, the users tab lists the new guest, pending.
        QVERIFY(app->trigger(QStringLiteral("menu.Menu_Settings")));
        QVERIFY(app->click(QStringLiteral("settingsTab_5")));
        QVERIFY(!app->waitShown(QStringLiteral("sharingGuestIcon1")).isEmpty());
        app->grab(QStringLiteral("walk_settings_tabs_18_sharing"));
        QVERIFY(app->click(QStringLiteral("popinClose")));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(SettingsTabsWalkTest)
#include "tst_SettingsTabsWalk.moc"
