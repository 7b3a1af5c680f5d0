// The technologies tab of the global report over a seeded period: the shares of
// desktop and mobile and of e-mail applications and webmails summed over every
// campaign of the period, the crossed table, its export, and the picture of a 95/5
// donut.
#include "GlobalReportFixture.h"
#include "ScreenGrab.h"

#include "ui/reports/DonutChartView.h"
#include "ui/reports/ReportNoDataViewController.h"
#include "ui/reports/ReportTechnologyTableView.h"
#include "ui/reports/ReportTechnologyViewController.h"
#include "ui/reports/StatisticsTopBarButton.h"
#include "ui/screen/Notification.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

using namespace globalreport;

// Seeds throwaway accounts with known technology counts, opens the global report on them and reads
// the technology tab back through its widgets. Each test builds its account, shows the report
// through a fake navigator, waits for the loads to end, then chooses the tab by a click or a
// direct call. Figures may arrive after that choice, so checks on them need a wait of their own.
// The save panel and the file opener are static hooks, replaced for the export and emptied once at
// the end.
class tst_GlobalTechnology : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Notification::setEndDelayMilliseconds(50); }
    void cleanupTestCase()
    {
        // Static hooks outlive the test that sets them, and the ones set there hold references to
        // its local variables; empty functions drop them.
        ReportTechnologyViewController::setSavePanel({});
        ReportTechnologyViewController::setFileOpener({});
    }

    // 19 desktop and 1 mobile recipients over two campaigns: 95 and 5.
    void sharesOverThePeriod()
    {
        TestAccount account;
        // Of 20 records 12 + 7 = 19 are desktop, and 19 / 20 gives 95. Averaging the campaigns
        // would give 96, from 12 / 13 = 92.3% and 7 / 7 = 100%, so the counts must be summed
        // first. The 60 recipients sent to play no part in the shares.
        account.seed({{.name = QStringLiteral("Winter sale"),
                       .sends = {{.recipients = 30}},
                       .technologies = {{.operatingSystem = 1, .softwareOrBrowser = 1, .count = 12},
                                        {.operatingSystem = 4, .softwareOrBrowser = 3, .count = 1}}},
                      {.name = QStringLiteral("Spring news"),
                       .daysAgo = 10,
                       .sends = {{.recipients = 30}},
                       .technologies = {{.operatingSystem = 0, .softwareOrBrowser = 0, .count = 7}}}});
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context, QSize(1200, 760));
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QTest::mouseClick(report->topBarButton(GlobalReportViewController::TechnologyTab), Qt::LeftButton);
        ReportTechnologyViewController* tab = report->technologyViewController().get();
        QCOMPARE(report->currentViewController().get(), static_cast<ReportViewController*>(tab));
        // The click only asks for the figures; reading the shares while the tab is stale or
        // computing could meet values from before the load.
        QTRY_VERIFY_WITH_TIMEOUT(!tab->isStale() && !tab->isComputing() && tab->tableView()->isVisible(), 30'000);
        QCOMPARE(tab->shares().devices.firstPercent, 95);
        QCOMPARE(tab->shares().devices.secondPercent, 5);
        QCOMPARE(tab->devicesDonut()->values(), QList<double>({95.0, 5.0}));
        QCOMPARE(tab->desktopPercentage()->text(), QStringLiteral("95%"));
        QVERIFY(tab->desktopArrow()->isVisibleTo(tab->view()));
        QVERIFY(!tab->mobileArrow()->isVisibleTo(tab->view()));
        // 19 e-mail application readers, 1 webmail reader.
        QCOMPARE(tab->shares().clients.firstPercent, 95);
        QCOMPARE(tab->tableView()->countTotal(), qint64(20));
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_technology_95_5")).isEmpty());

        // The table's export, under the global report's file name.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("technologies.csv"));
        QStringList opened;
        // Answers at once with a path in the temporary folder, with no dialog. A wrong proposed
        // name returns from the lambda before chosen is called, so nothing is exported and the
        // wait below times out.
        ReportTechnologyViewController::setSavePanel(
            [&path](QWidget*, const QString& proposed, std::function<void(const QString&)> chosen) {
                QCOMPARE(proposed, QStringLiteral("Technologies.csv"));
                chosen(path);
            });
        ReportTechnologyViewController::setFileOpener([&opened](const QString& file) { opened << file; });
        tab->ActionExport();
        QTRY_COMPARE_WITH_TIMEOUT(tab->lastExportKind(), 1, 10'000);
        // The opener may run after the export kind is set, hence a second wait.
        QTRY_COMPARE(opened, QStringList({path}));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One newline for the header and one for each row, which holds while no field contains a
        // line break.
        QCOMPARE(file.readAll().count('\n'), 1 + tab->tableView()->content().rows.size());
        QCOMPARE(navigator.tasks.size(), 1);
    }

    // An account that sent no campaign: whichever tab is chosen, the no-data tab is the
    // one on the screen, never a tab left loading behind it.
    void noCampaignShowsNoDataOnEveryTab()
    {
        TestAccount account(QStringLiteral("fr"));
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QVERIFY(report->reportModel().isPeriodEmpty());
        QWidget* noData = report->noDataViewController()->view();
        // Technology comes first and again after Home, so both a first visit and a return to the
        // tab are covered.
        for (const auto tab : {GlobalReportViewController::TechnologyTab, GlobalReportViewController::HomeTab,
                               GlobalReportViewController::TechnologyTab}) {
            QTest::mouseClick(report->topBarButton(tab), Qt::LeftButton);
            QCOMPARE(report->currentViewController().get(),
                     static_cast<ReportViewController*>(report->noDataViewController().get()));
            QVERIFY(noData->isVisible());
            QVERIFY(!report->technologyViewController()->view()->isVisible());
        }
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_technology_no_campaign_fr")).isEmpty());
    }

    // No recipient with known technologies: the no-data tab stands in.
    void noRecordsShowNoData()
    {
        TestAccount account;
        // Unlike the empty account above, this period has a campaign with 30 recipients: only the
        // technologies are missing, and the tab has to look for them before it can give way.
        account.seed({{.name = QStringLiteral("Winter sale"), .sends = {{.recipients = 30}}}});
        FakeNavigator navigator;
        const auto report = showReport(navigator, account.context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        report->showTechnologyView();
        QTRY_COMPARE_WITH_TIMEOUT(report->currentViewController().get(),
                                  static_cast<ReportViewController*>(report->noDataViewController().get()), 30'000);
        // The report still counts technology as the chosen tab while the no-data view is on the
        // screen.
        QVERIFY(report->isCurrentViewController(report->technologyViewController().get()));
    }
};

QTEST_MAIN(tst_GlobalTechnology)
#include "tst_GlobalTechnology.moc"
