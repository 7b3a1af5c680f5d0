// Every button a person sees on home, the blacklists, the credits shop and the campaign's
// pages — its settings, its message's header, the text and links pages of a text-only
// message and the split-test page — does something that shows, or is hidden (see
// ControlSweep.h). The campaign's menu is swept on its settings and header pages; the
// later pages leave it out. The settings and the campaign report have sweeps of their
// own, which run beside this one.
#include "ControlSweep.h"

namespace {

// The open campaign's own crumb: the place itself, which a click rightly leaves as it is.
const QString OpenCampaignCrumb = QStringLiteral("crumb.CampaignsViewController");
// The controls of every campaign page that the settings and header sweeps click.
const QStringList CampaignMenu{QStringLiteral("campaignPage."), OpenCampaignCrumb};

} // namespace

class EveryControlActsTest : public ControlSweepFixture
{
    Q_OBJECT

    static bool newCampaignPage(RunningApplication& app)
    {
        if (!home(app))
            return false;
        app.trigger(QStringLiteral("menu.Menu_NewCampaign"));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::WaitMs && !app.isShown(QStringLiteral("campaignName"))) {
            if (app.isShown(QStringLiteral("newCampButt")))
                app.click(QStringLiteral("newCampButt"));
            QTest::qWait(200);
        }
        return app.isShown(QStringLiteral("campaignName"));
    }
    static bool headerPage(RunningApplication& app) { return newCampaignPage(app) && reachMessageHeader(app, false); }
    // The campaign page's button clicked until the widget shows.
    static bool openPage(RunningApplication& app, const QString& page, const QString& shown)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::WaitMs) {
            app.click(page);
            if (!app.waitShown(shown, 3000).isEmpty())
                return true;
        }
        return false;
    }
    // A new campaign of a text-only message, on its text page.
    static bool textPage(RunningApplication& app)
    {
        return newCampaignPage(app) && app.click(QStringLiteral("messageFormatText")) &&
               reachMessageHeader(app, true) &&
               openPage(app, QStringLiteral("campaignPage.textA"), QStringLiteral("textEditorTextView"));
    }
    // Its links page, once it has a text: leaving a text without an unsubscribe link asks
    // first; the person says it is not a marketing e-mail.
    static bool linksPage(RunningApplication& app)
    {
        if (!textPage(app) ||
            !app.type(QStringLiteral("textEditorTextView"), QStringLiteral("Spring is here, ((Email))")))
            return false;
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::WaitMs) {
            app.click(QStringLiteral("campaignPage.linksA"));
            if (!app.waitShown(QStringLiteral("NoUnsubscribeAlert"), 3000).isEmpty()) {
                app.click(QStringLiteral("noUnsubscribeChoice"));
                app.click(QStringLiteral("noUnsubscribeMain"));
            }
            if (!app.waitShown(QStringLiteral("linksTestAll"), 3000).isEmpty())
                return true;
        }
        return false;
    }
    // One address pasted on the open campaign's recipients page, the analysis put off.
    static bool pasteOneRecipient(RunningApplication& app)
    {
        bool pasting = false;
        QElapsedTimer menu;
        menu.start();
        while (!pasting && menu.elapsed() < walk::WaitMs) {
            app.click(QStringLiteral("recipientsImportButton"));
            app.waitShown(QStringLiteral("recipientsImportMenu"), 5000);
            app.trigger(QStringLiteral("recipientsSource.paste"));
            pasting = !app.waitShown(QStringLiteral("PasteContactsText"), 5000).isEmpty();
        }
        if (!pasting || !app.type(QStringLiteral("PasteContactsText"), QStringLiteral("walker@example.com")) ||
            !app.click(QStringLiteral("PasteContactsImportButton")) ||
            app.waitShown(QStringLiteral("ManagerAnalyseRecipientsPopin")).isEmpty() ||
            !app.click(QStringLiteral("recipientsAnalyseCancel")))
            return false;
        return app.waitText(QStringLiteral("recipientsIncludedButton"), QStringLiteral("1 "));
    }
    // A new campaign split in two, with a recipient (counted as 200), on its split page:
    // the warning that they are few answered by keeping the split.
    static bool splitPage(RunningApplication& app)
    {
        if (!home(app) || app.call({{QStringLiteral("offerSplit"), true}}).contains(QStringLiteral("error")) ||
            !newCampaignPage(app) ||
            !app.waitShown(QStringLiteral("campaignSettingsSplit")).value(QStringLiteral("enabled")).toBool())
            return false;
        if (!app.waitShown(QStringLiteral("campaignSettingsSplit")).value(QStringLiteral("checked")).toBool())
            app.click(QStringLiteral("campaignSettingsSplit"));
        if (app.waitShown(QStringLiteral("campaignPage.splitTest")).isEmpty() || !reachRecipients(app) ||
            !pasteOneRecipient(app))
            return false;
        app.call({{QStringLiteral("recipientsPicked"), 200}});
        if (!openPage(app, QStringLiteral("campaignPage.splitTest"), QStringLiteral("contentSplitZone")))
            return false;
        if (!app.waitShown(QStringLiteral("SplitNeedMoreRecipientsPopinController"), 5000).isEmpty())
            app.click(QStringLiteral("splitWarningKeep"));
        return app.waitGone(QStringLiteral("SplitNeedMoreRecipientsPopinController"));
    }

    static bool blacklistsScreen(RunningApplication& app)
    {
        return home(app) && app.clickUntilShown(QStringLiteral("homeShortcut4"), QStringLiteral("blacklistsTable"));
    }
    static bool creditsShop(RunningApplication& app)
    {
        return home(app) && app.clickUntilShown(QStringLiteral("buyCreditsButton"), QStringLiteral("creditsSlider"));
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    // One place per test function: each sweep launches the application, so a slow
    // machine spends its time budget on one place at a time.
    void everyControlAtHomeDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("home"), &home, QStringLiteral("controls_home"));
    }
    void everyControlOfTheCampaignSettingsDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("campaign settings"), &newCampaignPage, QStringLiteral("controls_campaign_settings"),
                   {OpenCampaignCrumb});
    }
    void everyControlOfTheBlacklistsDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("blacklists"), &blacklistsScreen, QStringLiteral("controls_blacklists"));
    }
    void everyControlOfTheCreditsShopDoesSomethingAPersonSees()
    {
        // The popin shows over home, whose button opened it.
        sweepPlace(QStringLiteral("credits shop"), &creditsShop, QStringLiteral("controls_credits_shop"),
                   {QStringLiteral("buyCreditsButton")});
    }
    void everyControlOfTheMessageHeaderDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("message header"), &headerPage, QStringLiteral("controls_message_header"),
                   {OpenCampaignCrumb});
    }
    void everyControlOfTheTextPageDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("text page"), &textPage, QStringLiteral("controls_text_page"), CampaignMenu);
    }
    void everyControlOfTheLinksPageDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("links page"), &linksPage, QStringLiteral("controls_links_page"), CampaignMenu);
    }
    void everyControlOfTheSplitTestPageDoesSomethingAPersonSees()
    {
        sweepPlace(QStringLiteral("split test page"), &splitPage, QStringLiteral("controls_split_page"), CampaignMenu);
    }
};

QTEST_MAIN(EveryControlActsTest)
#include "tst_EveryControlActs.moc"
