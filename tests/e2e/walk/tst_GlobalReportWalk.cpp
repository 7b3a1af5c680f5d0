// A person's walk to the global report: two campaigns of the last months with their
// statistics on this computer; after sign-in, the reports shortcut of home, the report's
// totals, chart and campaigns table, the tests counted in, the technologies tab, the
// recipients tab narrowed by a typed criterion, the content tab's links and kinds with
// the clickers of a link, exported to a file the person names, a new campaign to them,
// a new list of them, the report again from home, its overview and a campaign's own
// report from its row.
// A picture at each step.
#include "ActivityFixtureWriter.h"
#include "WalkSupport.h"

#include "core/UUIDShort.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"

namespace {

const QStringList ShowReportTips{QStringLiteral("Show report"), QStringLiteral("Voir le rapport")};

// A reader's row: one open, on a computer, and the clicks on its links.
QVariantMap emailRow(qint64 emailID, qint64 system, qint64 client, qint64 clicks)
{
    QVariantMap row{{"EmailID", emailID},        {"ShortSendID", 1},           {"OpenCount", 1},
                    {"LastOpenDate", {}},        {"ClickCount", clicks},       {"LastClickDate", {}},
                    {"OpenDesktop", 1},          {"ShortGeolocationID", {}},   {"ShortListID", {}},
                    {"OperatingSystem", system}, {"SoftwareOrBrowser", client}};
    for (const char* zero : {"Unsubscribe", "Bounce", "Abuse", "OpenMobile", "OpenDurationCount", "Test"})
        row.insert(QString::fromLatin1(zero), 0);
    return row;
}

QVariantMap totals(qint64 shortID, const QDateTime& sent, qint64 recipients, qint64 opens, bool test)
{
    return {{"ShortCampaignID", shortID},
            {"RecipientCount", recipients},
            {"SentDate", sent},
            {"OpenCount", opens},
            {"OpenDistinctCount", opens},
            {"ClickCount", opens / 3},
            {"ClickDistinctCount", opens / 4},
            {"BounceCount", 2},
            {"UnsubscribeCount", 1},
            {"AbuseCount", 0},
            {"Test", test ? 1 : 0}};
}

// A send's opens and clicks as the hourly counters hold them, from the send on, one
// row every `step` seconds: each row takes `percent` of what is left, the last one the
// rest. Its bounces and unsubscription come in the first hour.
QList<QVariantMap> activityAfter(const QDateTime& sent, qint64 opens, bool test, int rows, qint64 step, int percent)
{
    QList<QVariantMap> hours;
    qint64 opensLeft = opens, clicksLeft = opens / 4;
    for (int row = 0; row < rows; ++row) {
        const bool last = row == rows - 1;
        const qint64 open = last ? opensLeft : (opensLeft * percent + 99) / 100;
        const qint64 click = last ? clicksLeft : (clicksLeft * percent + 99) / 100;
        opensLeft -= open;
        clicksLeft -= click;
        const bool first = row == 0 && !test;
        hours.append(statisticstest::hourRow({.hour = sent.addSecs(row * step),
                                              .open = open,
                                              .openDistinct = open,
                                              .click = click,
                                              .clickDistinct = click,
                                              .unsubscribe = first ? 1 : 0,
                                              .unsubscribeDistinct = first ? 1 : 0,
                                              .bounce = first ? 2 : 0,
                                              .test = test}));
    }
    return hours;
}

} // namespace

class GlobalReportWalkTest : public WalkFixture
{
    Q_OBJECT

    // What the events road stored of two sent campaigns: their totals, a test send of
    // the first, who opened them (twenty addresses each) with which system and mail
    // client, and when: the first over the three days since its send, the second, four
    // months old, over ten weeks. Both carried two tracked links; five readers of the
    // first clicked the shop, two of them the blog too.
    static QStringList statisticsOnThisComputer(const QString& account)
    {
        const QStringList campaigns{UUIDShort::UUIDShortString(), UUIDShort::UUIDShortString()};
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime firstSent = now.addDays(-3), testSent = firstSent.addSecs(-600), secondSent = now.addDays(-130);
        ActivityGlobalRepository global(account);
        if (!global.insertCampaignIDsBulk(
                {{{"ShortCampaignID", 1}, {"CampaignID", campaigns.at(0)}, {"DisplayName", "Walk winter sale"}},
                 {{"ShortCampaignID", 2}, {"CampaignID", campaigns.at(1)}, {"DisplayName", "Walk spring news"}}}) ||
            !global.insertOrReplaceStatCampaignsTotalBulk({totals(1, firstSent, 1200, 480, false),
                                                           totals(1, testSent, 3, 3, true),
                                                           totals(2, secondSent, 800, 200, false)}))
            return {};
        constexpr qint64 Day = 86'400;
        const QList<QVariantMap> hours[] = {activityAfter(firstSent, 480, false, 3, Day, 60) +
                                                activityAfter(testSent, 3, true, 1, Day, 100),
                                            activityAfter(secondSent, 200, false, 10, 7 * Day, 30)};
        QList<QVariantMap> addresses;
        for (qint64 c = 0; c < campaigns.size(); ++c) {
            for (qint64 i = 0; i < 20; ++i)
                addresses.append(
                    {{"EmailID", c * 100 + i}, {"Email", QStringLiteral("reader%1@walk.example").arg(c * 100 + i)}});
        }
        if (!global.insertEmailIDsBulk(addresses) ||
            !global.insertUrlIDsBulk(
                {{{"UrlID", 1}, {"Url", "https://atelier.example/shop"}, {"Kind", 3}, {"DisplayName", "Shop"}},
                 {{"UrlID", 2}, {"Url", "https://atelier.example/blog"}, {"Kind", 3}, {"DisplayName", "Blog"}}}))
            return {};
        const auto click = [](qint64 urlID, qint64 emailID) {
            return QVariantMap{
                {"UrlID", urlID}, {"EmailID", emailID}, {"ClickCount", 1}, {"ClickDistinctCount", 1}, {"Test", 0}};
        };
        for (int c = 0; c < campaigns.size(); ++c) {
            ActivityCampaignRepository activity(campaigns.at(c), account);
            QList<QVariantMap> emails;
            for (qint64 i = 0; i < 20; ++i) {
                // The first campaign's clickers: the shop's five, the blog's two among them.
                const qint64 clicks = c == 0 && i < 5 ? (i == 1 || i == 2 ? 2 : 1) : 0;
                emails.append(emailRow(c * 100 + i, i % 5 == 0 ? 4 : 1, i % 5 == 0 ? 3 : 1, clicks));
            }
            if (!activity.insertOrReplaceEmails(emails) || !activity.insertOrReplaceTimeframesBulk(hours[c]) ||
                !activity.insertUrlsBulk({{{"UrlID", 1}, {"Test", 0}}, {{"UrlID", 2}, {"Test", 0}}}) ||
                !activity.insertLinksBulk(
                    {{{"LinkID", "walk-shop"}, {"UrlID", 1}}, {{"LinkID", "walk-blog"}, {"UrlID", 2}}}))
                return {};
        }
        if (!ActivityCampaignRepository(campaigns.at(0), account)
                 .insertOrReplaceClicks(
                     {click(1, 0), click(1, 1), click(1, 2), click(1, 3), click(1, 4), click(2, 1), click(2, 2)}))
            return {};
        return campaigns;
    }

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonReadsTheGlobalReport()
    {
        const QString account =
            m_service->queryRows("SELECT id FROM accounts WHERE display_name = ?1", QStringLiteral("Atelier Lumière"))
                .value(0);
        QVERIFY(!account.isEmpty());
        // A first sign-in makes the account's folders.
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        endWithSigterm(*app);
        const QStringList campaigns = statisticsOnThisComputer(account);
        QCOMPARE(campaigns.size(), 2);

        app = launch();
        QVERIFY(app);
        signIn(*app, false);
        // The reports shortcut of home.
        QVERIFY(app->clickUntilShown(QStringLiteral("homeShortcut3"), QStringLiteral("GlobalReportViewController")));
        if (!app->waitText(QStringLiteral("globalReportBannerValue0"), QStringLiteral("2"))) {
            app->grab(QStringLiteral("walk_global_report_failed_figures"));
            QFAIL("the global report shows no figures");
        }
        QVERIFY(app->waitText(QStringLiteral("globalReportBannerValue1"), QStringLiteral("2,000")));
        QVERIFY(app->waitText(QStringLiteral("globalReportTableTitle"), QStringLiteral("2 campaigns")));
        QVERIFY(app->waitShown(QStringLiteral("globalReportTabHome")).value(QStringLiteral("checked")).toBool());
        QVERIFY(app->isShown(QStringLiteral("globalReportTabRecipients")));
        QVERIFY(app->isShown(QStringLiteral("globalReportTabContent")));
        app->grab(QStringLiteral("walk_global_report_01_home"));

        // The tests counted in: the test send's three e-mails join the total.
        QVERIFY(app->click(QStringLiteral("globalReportIncludeTests")));
        QVERIFY(app->waitText(QStringLiteral("globalReportBannerValue1"), QStringLiteral("2,003")));
        app->grab(QStringLiteral("walk_global_report_02_tests_included"));

        // The technologies of the period: one reader in five on a phone.
        QVERIFY(app->clickUntilShown(QStringLiteral("globalReportTabTechnology"), QStringLiteral("technologyTable")));
        QVERIFY(app->waitText(QStringLiteral("technologyDevicesFirstPercentage"), QStringLiteral("80%")));
        app->grab(QStringLiteral("walk_global_report_03_technologies"));

        // The recipients of the period, then only the one whose address the person types
        // in a criterion of the filter.
        QVERIFY(
            app->clickUntilShown(QStringLiteral("globalReportTabRecipients"), QStringLiteral("globalRecipientsGrid")));
        if (!app->waitText(QStringLiteral("globalRecipientsTitle"), QStringLiteral("40 recipients"))) {
            app->grab(QStringLiteral("walk_global_report_failed_recipients"));
            QFAIL("the recipients of the period do not show");
        }
        app->grab(QStringLiteral("walk_global_report_04_recipients"));
        QVERIFY(app->click(QStringLiteral("reportFilterHeader")));
        QVERIFY(app->clickUntilShown(QStringLiteral("reportFilterAddCriterion"),
                                     QStringLiteral("criterionPrimaryOperand")));
        QVERIFY(app->type(QStringLiteral("criterionPrimaryOperand"), QStringLiteral("reader103@walk.example")));
        if (!app->waitText(QStringLiteral("globalRecipientsTitle"),
                           QStringLiteral("1 selected out of 40 recipients"))) {
            app->grab(QStringLiteral("walk_global_report_failed_recipients_filter"));
            QFAIL("the criterion does not narrow the recipients");
        }
        const QJsonArray shown =
            app->waitShown(QStringLiteral("globalRecipientsGrid")).value(QStringLiteral("items")).toArray();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().toString(), QStringLiteral("reader103@walk.example"));
        app->grab(QStringLiteral("walk_global_report_05_recipients_filtered"));

        // The content tab: the period's links with their campaigns and recipients, then
        // their kinds; "Show contacts" on the shop brings the recipients tab back with
        // its five clickers.
        QVERIFY(app->clickUntilShown(QStringLiteral("globalReportTabContent"), QStringLiteral("reportContentLinks")));
        if (app->waitShown(QStringLiteral("reportContentLinksShowContacts1")).isEmpty()) {
            app->grab(QStringLiteral("walk_global_report_failed_content"));
            QFAIL("the links of the period do not show");
        }
        app->grab(QStringLiteral("walk_global_report_06_content_links"));
        QVERIFY(app->clickUntilShown(QStringLiteral("reportContentKindsButton"), QStringLiteral("reportContentKinds")));
        app->grab(QStringLiteral("walk_global_report_07_content_kinds"));
        QVERIFY(app->click(QStringLiteral("reportContentLinksButton")));
        QVERIFY(app->clickUntilShown(QStringLiteral("reportContentLinksShowContacts0"),
                                     QStringLiteral("globalRecipientsGrid")));
        QVERIFY(app->waitShown(QStringLiteral("globalReportTabRecipients")).value(QStringLiteral("checked")).toBool());
        if (!app->waitText(QStringLiteral("globalRecipientsTitle"),
                           QStringLiteral("5 selected out of 40 recipients"))) {
            app->grab(QStringLiteral("walk_global_report_failed_show_contacts"));
            QFAIL("show contacts does not narrow the recipients to the link's clickers");
        }
        app->grab(QStringLiteral("walk_global_report_08_link_clickers"));

        // Those five exported to a file the person names: no kind to choose, straight to
        // the save dialog; a line is the address and the figures of the grid's columns.
        const QString exported = m_home->path() + QStringLiteral("/walk-global-recipients.csv");
        QVERIFY(
            app->clickUntilShown(QStringLiteral("globalRecipientsExport"), QStringLiteral("reportExportFileDialog")));
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), exported));
        app->grab(QStringLiteral("walk_global_report_08a_export_dialog"), QStringLiteral("reportExportFileDialog"));
        QVERIFY(app->click(QStringLiteral("reportExportFileDialogAccept")));
        const QByteArray written = walk::readWhenWritten(exported, 5);
        QVERIFY2(written.count('\n') == 5, written.constData());
        // The grid's columns as they are at first, then a line per clicker, in its order.
        QCOMPARE(written.split('\n'),
                 QList<QByteArray>(
                     {"E-mail address;Sends;Opens;Clicks;Campaigns opened;Campaigns clicked;Unsubscribed;Bounced",
                      "reader0@walk.example;1;1;1;1;1;0;0", "reader1@walk.example;1;1;2;1;1;0;0",
                      "reader2@walk.example;1;1;2;1;1;0;0", "reader3@walk.example;1;1;1;1;1;0;0",
                      "reader4@walk.example;1;1;1;1;1;0;0"}));

        // A new campaign to those five, confirmed in its popin, opens on its settings.
        QVERIFY(app->clickUntilShown(QStringLiteral("globalRecipientsCreateCampaign"), QStringLiteral("popinConfirm")));
        app->grab(QStringLiteral("walk_global_report_08b_new_campaign_popin"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        if (app->waitShown(QStringLiteral("campaignName")).isEmpty()) {
            app->grab(QStringLiteral("walk_global_report_failed_new_campaign"));
            QFAIL("the new campaign of the clickers does not open");
        }
        app->grab(QStringLiteral("walk_global_report_08c_new_campaign"));
        // Closed, the campaign gives the report back.
        QVERIFY(app->trigger(QStringLiteral("menu.Menu_Close")));
        if (app->waitShown(QStringLiteral("GlobalReportViewController")).isEmpty()) {
            app->grab(QStringLiteral("walk_global_report_failed_new_campaign_closed"));
            QFAIL("the report does not come back once the new campaign is closed");
        }

        // The clickers, still shown, become a new list, opened above the lists.
        QVERIFY(
            app->clickUntilShown(QStringLiteral("globalReportTabRecipients"), QStringLiteral("globalRecipientsGrid")));
        if (!app->waitText(QStringLiteral("globalRecipientsTitle"),
                           QStringLiteral("5 selected out of 40 recipients"))) {
            app->grab(QStringLiteral("walk_global_report_failed_clickers_kept"));
            QFAIL("the report comes back without the link's clickers");
        }
        QVERIFY(app->clickUntilShown(QStringLiteral("globalRecipientsCreateList"),
                                     QStringLiteral("EditNamePopinController")));
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Walk shop clickers")));
        app->grab(QStringLiteral("walk_global_report_08d_new_list_name"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        if (app->waitShown(QStringLiteral("ListsListControllerViewController")).isEmpty()) {
            app->grab(QStringLiteral("walk_global_report_failed_new_list"));
            QFAIL("the new list made from the report does not open");
        }
        // Its five contacts, the clickers.
        QVERIFY(app->waitText(QStringLiteral("listPanelTitle"), QStringLiteral("5 contacts")));
        QCOMPARE(app->waitShown(QStringLiteral("listPanelTitle")).value(QStringLiteral("text")).toString(),
                 QStringLiteral("5 contacts"));
        QCOMPARE(app->waitShown(QStringLiteral("listsIncludeGrid")).value(QStringLiteral("items")).toArray().size(), 5);
        app->grab(QStringLiteral("walk_global_report_08e_new_list"));
        // Home, then the report again from its shortcut.
        clickControlStartingWith(*app, QStringLiteral("BreadcrumbHomeButton"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!app->waitShown(QStringLiteral("homeAccountName")).isEmpty());
        QVERIFY(app->clickUntilShown(QStringLiteral("homeShortcut3"), QStringLiteral("GlobalReportViewController")));

        // The overview, then the first campaign's own report from its row.
        QVERIFY(app->click(QStringLiteral("globalReportTabHome")));
        QVERIFY(app->waitShown(QStringLiteral("globalReportTabHome")).value(QStringLiteral("checked")).toBool());
        QVERIFY(app->waitText(QStringLiteral("globalReportTableTitle"), QStringLiteral("2 campaigns")));
        app->grab(QStringLiteral("walk_global_report_08f_overview_again"));
        QVERIFY(app->clickRowAction(QStringLiteral("globalCampaignsGrid"), 0, ShowReportTips));
        if (app->waitShown(QStringLiteral("CampaignReportViewController")).isEmpty()) {
            app->grab(QStringLiteral("walk_global_report_failed_campaign"));
            QFAIL("the campaign's report does not open from the global report");
        }
        app->grab(QStringLiteral("walk_global_report_09_campaign_report"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(GlobalReportWalkTest)
#include "tst_GlobalReportWalk.moc"
