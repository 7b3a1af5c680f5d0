// The global report over a seeded account: the period remembered at the first display,
// the new-statistics light on every tab and the refresh that asks the service for new
// events and loads again, a period without campaigns shown by the no-data tab with no
// load of the tabs, the home tab brought back when the screen is left, and a campaign's
// report opened from its row.
#include "GlobalReportFixture.h"
#include "ScreenGrab.h"

#include "events/EventsTaskObserver.h"
#include "ui/reports/GlobalCampaignsTableView.h"
#include "ui/reports/GlobalReportHomeViewController.h"
#include "ui/reports/ReportNoDataViewController.h"
#include "ui/reports/ReportTechnologyViewController.h"
#include "ui/reports/StatisticsTopBarButton.h"

#include <QPushButton>

using namespace globalreport;

class tst_GlobalReportContainer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAccount> m_account;
    QStringList m_campaigns;

private slots:
    void init()
    {
        m_account = std::make_unique<TestAccount>();
        m_campaigns = m_account->seed(
            {{.name = QStringLiteral("Winter sale"), .daysAgo = 3, .sends = {{.recipients = 100, .openDistinct = 40}}},
             {.name = QStringLiteral("Spring news"), .daysAgo = 20, .sends = {{.recipients = 50, .openDistinct = 5}}}});
    }
    void cleanup() { m_account.reset(); }

    void firstDisplayRemembersTheDefaultPeriod()
    {
        FakeNavigator navigator;
        const auto report = showReport(navigator, m_account->context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QVERIFY(report->currentViewController() ==
                std::static_pointer_cast<ReportViewController>(report->homeViewController()));
        // Stored and written: the next session reads range 18, computed again from its day.
        MainMetadata stored(globalreport::Account);
        QVERIFY(stored.loadFromMetadata());
        QCOMPARE(stored.PreselectedPredefinedDateRange().value_or(-1), qint64(18));
        const GlobalReportModel& model = report->reportModel();
        QCOMPARE(model.dateBeginning().daysTo(model.dateEnd()), qint64(179));
        QCOMPARE(report->homeViewController()->bannerValues().first(), QStringLiteral("2"));
        QCOMPARE(report->title(), QStringLiteral("Global report"));
        // The recipients and content tabs are not offered.
        QVERIFY(report->topBarButton(GlobalReportViewController::RecipientsTab)->isHidden());
        QVERIFY(report->topBarButton(GlobalReportViewController::ContentTab)->isHidden());
        QVERIFY(!report->topBarButton(GlobalReportViewController::TechnologyTab)->isHidden());
    }

    // New events light the refresh buttons and load nothing; the refresh asks the
    // service and loads again.
    void newEventsThenRefresh()
    {
        FakeNavigator navigator;
        const auto report = showReport(navigator, m_account->context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        report->technologyViewController()->view();
        const GlobalReportModel& model = report->reportModel();
        const int homeLoads = model.loadsStarted(GlobalReportModel::Home);
        QPushButton* homeRefresh = report->homeViewController()->refreshButton();
        QVERIFY(!homeRefresh->isEnabled());

        model.eventsObserver()->newEventsWithParentIDs({QStringLiteral("someone-else")});
        QTRY_VERIFY(homeRefresh->isEnabled() && homeRefresh->isChecked());
        QVERIFY(report->technologyViewController()->refreshButton()->isEnabled());
        QCOMPARE(model.loadsStarted(GlobalReportModel::Home), homeLoads);

        const int asked = *m_account->serviceRequests;
        QTest::mouseClick(homeRefresh, Qt::LeftButton);
        QCOMPARE(*m_account->serviceRequests, asked + 1);
        QVERIFY(!homeRefresh->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QCOMPARE(model.loadsStarted(GlobalReportModel::Home), homeLoads + 1);
        QVERIFY(!report->technologyViewController()->refreshButton()->isEnabled());
    }

    void periodWithoutCampaignShowsNoData()
    {
        FakeNavigator navigator;
        const auto report = showReport(navigator, m_account->context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        GlobalReportModel& model = report->reportModel();
        const int homeLoads = model.loadsStarted(GlobalReportModel::Home);
        const int recipientLoads = model.loadsStarted(GlobalReportModel::Recipients);
        const QDateTime now = QDateTime::currentDateTime();
        report->selectedDates(
            {{"FirstDate", now.addYears(-3)}, {"SecondDate", now.addYears(-2)}, {"DateRangePredefinedEnum", 0}});
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QVERIFY(model.isPeriodEmpty());
        QVERIFY(report->currentViewController() ==
                std::static_pointer_cast<ReportViewController>(report->noDataViewController()));
        QCOMPARE(model.loadsStarted(GlobalReportModel::Home), homeLoads);
        QCOMPARE(model.loadsStarted(GlobalReportModel::Recipients), recipientLoads);
        // The tab behind the no-data tab still counts as shown.
        QVERIFY(report->isCurrentViewController(report->homeViewController().get()));
        // The custom range is remembered with its dates.
        MainMetadata stored(globalreport::Account);
        QVERIFY(stored.loadFromMetadata());
        QCOMPARE(stored.PreselectedPredefinedDateRange().value_or(-1), qint64(0));
        QVERIFY(stored.PreselectedDateRangeStatStart().isValid());
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_no_data")).isEmpty());

        // Back to a period with campaigns: the home tab comes back with its figures.
        report->selectedDates({{"FirstDate", now.addDays(-30)}, {"SecondDate", now}, {"DateRangePredefinedEnum", 11}});
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QVERIFY(report->currentViewController() ==
                std::static_pointer_cast<ReportViewController>(report->homeViewController()));
        QTRY_COMPARE(report->homeViewController()->bannerValues().first(), QStringLiteral("2"));
    }

    void leavingBringsHomeBackAndRowsOpenReports()
    {
        FakeNavigator navigator;
        QStringList opened;
        navigator.setOpener(Navigator::Destination::CampaignReport,
                            [&opened](const std::any& argument) { opened << std::any_cast<QString>(argument); });
        const auto report = showReport(navigator, m_account->context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        // A second click on the shown tab keeps it.
        StatisticsTopBarButton* home = report->topBarButton(GlobalReportViewController::HomeTab);
        QTest::mouseClick(home, Qt::LeftButton);
        QVERIFY(home->isChecked());
        QTest::mouseClick(report->topBarButton(GlobalReportViewController::TechnologyTab), Qt::LeftButton);
        QVERIFY(report->currentViewController() ==
                std::static_pointer_cast<ReportViewController>(report->technologyViewController()));
        QVERIFY(!home->isChecked());
        report->viewWillDisappear();
        QVERIFY(report->currentViewController() ==
                std::static_pointer_cast<ReportViewController>(report->homeViewController()));
        QVERIFY(home->isChecked());

        GlobalCampaignsTableView* table = report->homeViewController()->table();
        QTRY_COMPARE(table->rows().size(), 2);
        table->cellClicked(0, GlobalCampaignsTableView::ShowStatColumn);
        QCOMPARE(opened, QStringList({m_campaigns.at(0)}));
    }
};

QTEST_MAIN(tst_GlobalReportContainer)
#include "tst_GlobalReportContainer.moc"
