// Every button a person sees on a sent campaign's report does something that shows, or
// is hidden, and every text there reads whole (see ControlSweep.h): its home,
// technologies, recipients and content tabs. The tabs and the way back are swept on the
// home tab; the other tabs leave them out. A program of its own, so that it runs beside
// the other sweeps.
#include "ControlSweep.h"
#include "SentCampaign.h"

namespace {

const QString CampaignName = QStringLiteral("Sweep report");
// The tool tip of a row's statistics action, in the languages a run may show.
const QStringList StatisticsTips{QStringLiteral("Statistics"), QStringLiteral("Statistiques")};
const QStringList ReportButtons{QStringLiteral("reportTabHome"), QStringLiteral("reportTabTechnology"),
                                QStringLiteral("reportTabRecipients"), QStringLiteral("reportTabContent"),
                                QStringLiteral("reportBack")};

} // namespace

class ReportControlsActTest : public ControlSweepFixture
{
    Q_OBJECT

    // The report from the campaigns screen's row, on the tab until its widget shows.
    static bool reportTab(RunningApplication& app, const QString& tab, const QString& shown)
    {
        if (!home(app) || !app.clickUntilShown(QStringLiteral("homeShortcut2"), QStringLiteral("campaignsTable")) ||
            !app.clickRowAction(QStringLiteral("campaignsTable"), 0, StatisticsTips) ||
            app.waitShown(QStringLiteral("reportScatterPlot")).isEmpty())
            return false;
        return app.clickUntilShown(tab, shown);
    }

private slots:
    void initTestCase_data() { looks(); }
    void init() { setUp(); }
    void cleanup() { tearDown(); }

    void everyControlOfTheReportDoesSomethingAPersonSees()
    {
        const QString account =
            m_service->queryRows("SELECT id FROM accounts WHERE display_name = ?1", QStringLiteral("Atelier Lumière"))
                .value(0);
        QVERIFY(!account.isEmpty());
        // The person makes the campaign; meanwhile it is sent and read.
        auto app = launchInTheRowsLook();
        QVERIFY(app);
        newCampaign(*app);
        QVERIFY(app->type(QStringLiteral("campaignName"), CampaignName));
        closeCampaignToHome(*app);
        endWithSigterm(*app);
        const QStringList campaigns =
            QDir(FileSystem::pathForKind(DataKind::Campaigns, account)).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        QCOMPARE(campaigns.size(), 1);
        const QString campaign = campaigns.first();
        const QString send = walk::firstSendOf(account, campaign);
        QVERIFY(!send.isEmpty());
        for (const QString& history : filesNamed(QStringLiteral(".routing")))
            QVERIFY(QFile::remove(history));
        const QDateTime now = QDateTime::currentDateTimeUtc();
        const QDateTime firstHour(now.addDays(-2).date(), QTime(now.time().hour(), 0), QTimeZone::utc());
        QVERIFY(walk::sendOnTheService(account, campaign, send, CampaignName));
        QVERIFY(walk::recordRouting(account, campaign, send));
        QVERIFY(walk::activityOnThisComputer(account, campaign, CampaignName, firstHour));

        app = launchInTheRowsLook();
        QVERIFY(app);
        struct Tab
        {
            const char* place;
            QString button;
            QString shown;
        };
        const Tab tabs[] = {
            {"report home", QStringLiteral("reportTabHome"), QStringLiteral("reportOpenText")},
            {"report technologies", QStringLiteral("reportTabTechnology"), QStringLiteral("technologyTable")},
            {"report recipients", QStringLiteral("reportTabRecipients"), QStringLiteral("reportRecipientsGrid")},
            {"report content", QStringLiteral("reportTabContent"), QStringLiteral("reportContentLinks")},
        };
        Findings found;
        for (const Tab& tab : tabs) {
            const QString place = QString::fromLatin1(tab.place);
            found << sweepAndGrab(
                *app, place, [&tab](RunningApplication& running) { return reportTab(running, tab.button, tab.shown); },
                QString(place).replace(u' ', u'_'), &tab == &tabs[0] ? QStringList{} : ReportButtons);
        }
        QVERIFY2(found.isEmpty(), qPrintable(found.report()));
        endWithSigterm(*app);
    }
};

QTEST_MAIN(ReportControlsActTest)
#include "tst_ReportControlsAct.moc"
