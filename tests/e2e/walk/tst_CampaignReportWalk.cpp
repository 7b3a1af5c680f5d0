// A person's walk to a sent campaign's report: a campaign made by the person, then sent
// and finished on the service, its activity brought to this computer; after the next
// sign-in, the campaigns screen, the campaign's statistics action clicked in its row, the report's home with its
// figures and time graph, a series of the graph switched off, the week's graph, all events counted, the
// technologies tab and its table exported to a file the person names, the report's export from the home tab,
// the recipients tab narrowed by a typed criterion, the content tab's links and kinds with the clickers of a link
// shown and exported, back to the campaigns, the report again from the send history, and its recipients made a
// new list. A picture at each step.
#include "SentCampaign.h"
#include "WalkSupport.h"

namespace {

const QString CampaignName = QStringLiteral("Walk autumn report");
// The tool tip of a row's statistics action, in the languages a run may show.
const QStringList StatisticsTips{QStringLiteral("Statistics"), QStringLiteral("Statistiques")};

} // namespace

class CampaignReportWalkTest : public WalkFixture
{
    Q_OBJECT

private slots:
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void aPersonOpensTheReportOfASentCampaign()
    {
        const QString account =
            m_service->queryRows("SELECT id FROM accounts WHERE display_name = ?1", QStringLiteral("Atelier Lumière"))
                .value(0);
        QVERIFY(!account.isEmpty());

        // The person makes the campaign; the application ends.
        auto app = launch();
        QVERIFY(app);
        signIn(*app, false);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), CampaignName));
        closeCampaignToHome(*app);
        endWithSigterm(*app);
        const QStringList campaigns =
            QDir(FileSystem::pathForKind(DataKind::Campaigns, account)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(campaigns.size(), 1);
        const QString campaign = campaigns.first();

        // Meanwhile it was sent and read: finished on the service, its activity brought
        // to this computer by the events road. The send history kept here is left out, so
        // that the next sign-in asks the service for every send, as on a new computer.
        const QString send = walk::firstSendOf(account, campaign);
        QVERIFY(!send.isEmpty());
        for (const QString& history : filesNamed(QStringLiteral(".routing")))
            QVERIFY(QFile::remove(history));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime firstHour(now.addDays(-2).date(), QTime(now.time().hour(), 0), QTimeZone::utc());
        QVERIFY(walk::sendOnTheService(account, campaign, send, CampaignName));
        QVERIFY(walk::recordRouting(account, campaign, send));
        QVERIFY(walk::activityOnThisComputer(account, campaign, CampaignName, firstHour));

        app = launch();
        QVERIFY(app);
        signIn(*app, false);

        // The campaigns screen from home: the campaign, finished once the service's
        // progress came in, offers its statistics in its row.
        QVERIFY(app->clickUntilShown(QStringLiteral("homeShortcut2"), QStringLiteral("campaignsTable")));
        QVERIFY(app->clickRowAction(QStringLiteral("campaignsTable"), 0, StatisticsTips));
        if (app->waitShown(QStringLiteral("CampaignReportViewController")).isEmpty()) {
            app->grab(QStringLiteral("walk_report_failed_not_opened"));
            QFAIL("the report does not open from the campaigns table");
        }
        if (app->waitShown(QStringLiteral("reportScatterPlot")).isEmpty()) {
            app->grab(QStringLiteral("walk_report_failed_no_graph"));
            QFAIL(qPrintable(QStringLiteral("no graph; the activity files: ") +
                             filesNamed(QStringLiteral("*.db")).join(QLatin1Char(' '))));
        }
        // Five recipients, four of whom opened it.
        if (!app->waitText(QStringLiteral("reportOpenText"), QStringLiteral("4 recipients opened it"))) {
            app->grab(QStringLiteral("walk_report_failed_figures"));
            QFAIL(
                qPrintable(app->waitShown(QStringLiteral("reportOpenText")).value(QStringLiteral("text")).toString()));
        }
        QVERIFY(app->waitText(QStringLiteral("reportHomeSummary"), QStringLiteral("5 recipients")));
        QVERIFY(app->waitGone(QStringLiteral("reportHomeLoading")));
        QVERIFY(app->waitShown(QStringLiteral("reportTabHome")).value(QStringLiteral("checked")).toBool());
        QVERIFY(!app->isShown(QStringLiteral("reportNoData")));
        QVERIFY(
            !app->waitShown(QStringLiteral("reportSynchroMessage")).value(QStringLiteral("text")).toString().isEmpty());
        // The crumb names the campaign once its name is read from the activity.
        QVERIFY(app->waitText(QStringLiteral("crumb.CampaignReportViewController"), CampaignName));
        app->grab(QStringLiteral("walk_report_02_home"));

        // The opens switched off the graph, then the week's graph.
        QVERIFY(app->waitShown(QStringLiteral("reportSeries0")).value(QStringLiteral("checked")).toBool());
        QVERIFY(app->click(QStringLiteral("reportSeries0")));
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < walk::waitMs() &&
               app->waitShown(QStringLiteral("reportSeries0")).value(QStringLiteral("checked")).toBool())
            QTest::qWait(200);
        QVERIFY(!app->waitShown(QStringLiteral("reportSeries0")).value(QStringLiteral("checked")).toBool());
        app->grab(QStringLiteral("walk_report_03_opens_hidden"));
        QVERIFY(app->click(QStringLiteral("reportPeriod4")));
        QVERIFY(app->waitShown(QStringLiteral("reportPeriod4")).value(QStringLiteral("checked")).toBool());
        app->grab(QStringLiteral("walk_report_04_week"));

        // Every event counted: seven opens.
        QVERIFY(app->click(QStringLiteral("reportGlobalData")));
        QVERIFY(app->waitText(QStringLiteral("reportOpenText"), QStringLiteral("7 opens")));
        app->grab(QStringLiteral("walk_report_05_all_events"));

        // The technologies, from the desktop and mobile figures; the table exported.
        QVERIFY(app->clickUntilShown(QStringLiteral("reportTechnologyDetails"), QStringLiteral("technologyTable")));
        QVERIFY(app->waitShown(QStringLiteral("reportTabTechnology")).value(QStringLiteral("checked")).toBool());
        QVERIFY(app->waitText(QStringLiteral("technologyDevicesFirstPercentage"), QStringLiteral("75%")));
        app->grab(QStringLiteral("walk_report_06_technologies"));
        const QString exported = m_home->path() + QStringLiteral("/walk-technologies.csv");
        QVERIFY(
            app->clickUntilShown(QStringLiteral("technologyExportButton"), QStringLiteral("reportExportFileDialog")));
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), exported));
        app->grab(QStringLiteral("walk_report_07_export_dialog"));
        QVERIFY(app->click(QStringLiteral("reportExportFileDialogAccept")));
        const QByteArray written = walk::readWhenWritten(exported, 4);
        // The titles, then a row per pair of values, the largest first.
        QVERIFY2(written.count('\n') == 4, written.constData());
        QVERIFY2(written.contains("\nOutlook;Desktop;2;50%\n"), written.constData());

        // Back home: the report exported by e-mail or as PDF from its popin.
        QVERIFY(app->click(QStringLiteral("reportTabHome")));
        QVERIFY(app->clickUntilShown(QStringLiteral("reportGenerateButton"),
                                     QStringLiteral("StatExportEmailPdfPopinController")));
        app->grab(QStringLiteral("walk_report_08_export_popin"));
        QVERIFY(app->click(QStringLiteral("popinClose")));
        QVERIFY(app->waitGone(QStringLiteral("StatExportEmailPdfPopinController")));

        // The recipients tab: the five recipients and their totals, then only the one
        // whose address the person types in a criterion of the filter.
        QVERIFY(app->clickUntilShown(QStringLiteral("reportTabRecipients"), QStringLiteral("reportRecipientsGrid")));
        QVERIFY(app->waitText(QStringLiteral("reportRecipientsCount"), QStringLiteral("5 of 5")));
        QCOMPARE(app->waitShown(QStringLiteral("reportRecipientsGrid")).value(QStringLiteral("items")).toArray().size(),
                 5);
        app->grab(QStringLiteral("walk_report_08a_recipients"));
        QVERIFY(app->click(QStringLiteral("reportFilterHeader")));
        QVERIFY(app->clickUntilShown(QStringLiteral("reportFilterAddCriterion"),
                                     QStringLiteral("criterionPrimaryOperand")));
        QVERIFY(app->type(QStringLiteral("criterionPrimaryOperand"), QStringLiteral("reader4@atelier.example")));
        if (!app->waitText(QStringLiteral("reportRecipientsCount"), QStringLiteral("1 of 5"))) {
            app->grab(QStringLiteral("walk_report_failed_filter"));
            QFAIL("the criterion does not narrow the recipients");
        }
        const QJsonArray shown =
            app->waitShown(QStringLiteral("reportRecipientsGrid")).value(QStringLiteral("items")).toArray();
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().toString(), QStringLiteral("reader4@atelier.example"));
        app->grab(QStringLiteral("walk_report_08b_recipients_filtered"));

        // The content tab: the links and their kinds with their clicks; "Show contacts" on
        // the first link brings the recipients tab back with its two clickers.
        QVERIFY(app->clickUntilShown(QStringLiteral("reportTabContent"), QStringLiteral("reportContentLinks")));
        QVERIFY(!app->waitShown(QStringLiteral("reportContentLinksShowContacts1")).isEmpty());
        app->grab(QStringLiteral("walk_report_08c_content_links"));
        QVERIFY(app->clickUntilShown(QStringLiteral("reportContentKindsButton"), QStringLiteral("reportContentKinds")));
        app->grab(QStringLiteral("walk_report_08d_content_kinds"));
        QVERIFY(app->click(QStringLiteral("reportContentLinksButton")));
        QVERIFY(app->clickUntilShown(QStringLiteral("reportContentLinksShowContacts0"),
                                     QStringLiteral("reportRecipientsGrid")));
        QVERIFY(app->waitShown(QStringLiteral("reportTabRecipients")).value(QStringLiteral("checked")).toBool());
        if (!app->waitText(QStringLiteral("reportRecipientsCount"), QStringLiteral("2 of 5"))) {
            app->grab(QStringLiteral("walk_report_failed_show_contacts"));
            QFAIL("show contacts does not narrow the recipients to the link's clickers");
        }
        app->grab(QStringLiteral("walk_report_08e_link_clickers"));

        // Those two exported in the kind offered first: their clicks counted per link.
        const QString recipientsFile = m_home->path() + QStringLiteral("/walk-recipients.csv");
        QVERIFY(app->clickUntilShown(QStringLiteral("reportRecipientsExport"),
                                     QStringLiteral("ScrollButtonChoicePopinController")));
        app->grab(QStringLiteral("walk_report_08f_export_kinds"));
        QVERIFY(app->clickUntilShown(QStringLiteral("popinConfirm"), QStringLiteral("reportExportFileDialog")));
        QVERIFY(app->type(QStringLiteral("fileNameEdit"), recipientsFile));
        QVERIFY(app->click(QStringLiteral("reportExportFileDialogAccept")));
        const QByteArray recipients = walk::readWhenWritten(recipientsFile, 2);
        QVERIFY2(recipients.count('\n') == 2, recipients.constData());
        // The title line, then the two clickers with their figures, no open date (the
        // activity holds none), and their clicks on the sale link, none on the blog's.
        const QList<QByteArray> lines = recipients.split('\n');
        QVERIFY2(lines.value(0).endsWith(";https://atelier.example/blog;https://atelier.example/sale"),
                 recipients.constData());
        QCOMPARE(lines.value(1), QByteArray("reader1@atelier.example;1;2;1;0;0;;;1"));
        QCOMPARE(lines.value(2), QByteArray("reader4@atelier.example;1;3;2;0;0;;;2"));

        // Back to the screen it was opened from; the send history also opens the report.
        QVERIFY(app->click(QStringLiteral("reportBack")));
        QVERIFY(app->waitGone(QStringLiteral("CampaignReportViewController")));
        QVERIFY(!app->waitShown(QStringLiteral("campaignsTable")).isEmpty());
        app->grab(QStringLiteral("walk_report_09_back_to_campaigns"));
        QVERIFY(app->clickUntilShown(QStringLiteral("histoButt"), QStringLiteral("sendHistoryTable")));
        QCOMPARE(app->waitShown(QStringLiteral("sendHistoryTable")).value(QStringLiteral("items")).toArray().size(), 1);
        app->grab(QStringLiteral("walk_report_10_send_history"));
        QVERIFY(app->clickRowAction(QStringLiteral("sendHistoryTable"), 0, StatisticsTips));
        QVERIFY(!app->waitShown(QStringLiteral("reportScatterPlot")).isEmpty());

        // The report's recipients become a new list, opened above the lists.
        QVERIFY(app->clickUntilShown(QStringLiteral("reportTabRecipients"), QStringLiteral("reportRecipientsGrid")));
        QVERIFY(app->waitText(QStringLiteral("reportRecipientsCount"), QStringLiteral("5 of 5")));
        QVERIFY(app->clickUntilShown(QStringLiteral("reportRecipientsCreateList"),
                                     QStringLiteral("EditNamePopinController")));
        QVERIFY(app->type(QStringLiteral("popinNameField"), QStringLiteral("Walk readers")));
        app->grab(QStringLiteral("walk_report_11_new_list_name"));
        QVERIFY(app->click(QStringLiteral("popinConfirm")));
        if (app->waitShown(QStringLiteral("ListsListControllerViewController")).isEmpty()) {
            app->grab(QStringLiteral("walk_report_failed_new_list"));
            QFAIL("the new list made from the report does not open");
        }
        QVERIFY(app->waitText(QStringLiteral("listPanelTitle"), QStringLiteral("5")));
        app->grab(QStringLiteral("walk_report_12_new_list"));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(CampaignReportWalkTest)
#include "tst_CampaignReportWalk.moc"
