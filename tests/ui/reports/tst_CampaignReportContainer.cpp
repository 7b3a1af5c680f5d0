// The campaign report on a seeded activity database: its loads, its tabs and top bar,
// the new-activity light, the synchronisation line and the no-data tab.
#include "FakeNavigator.h"
#include "InAnEvent.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "core/DateManager.h"
#include "core/FileSystem.h"
#include "core/UUIDShort.h"
#include "events/EventsTaskObserver.h"
#include "session/AccountContext.h"
#include "session/ReportSynchronization.h"
#include "session/StoreManager.h"
#include "statistics/ActivityCampaignRepository.h"
#include "statistics/ActivityGlobalRepository.h"
#include "statistics/CampaignActivityFile.h"
#include "statistics/CampaignReportManager.h"
#include "storage/CampaignIndex.h"
#include "storage/CampaignIndexer.h"
#include "storage/MainLocal.h"
#include "ui/reports/CampaignReportHomeViewController.h"
#include "ui/reports/CampaignReportModel.h"
#include "ui/reports/CampaignReportViewController.h"
#include "ui/reports/ReportNoDataViewController.h"
#include "ui/reports/ScatterPlotView.h"
#include "ui/reports/StatisticsTopBarButton.h"

#include <QDirIterator>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <thread>

namespace {

const QString TheAccount = QStringLiteral("acc1");
// The first hour with activity; the other seeded hours are offsets from it, and the hourly graph
// is expected to begin here.
const QDateTime FirstHour(QDate(2026, 11, 2), QTime(9, 0), QTimeZone::utc());

// A tab of the test's own: counts what the report asks of it.
class RecordingTab : public ReportViewController
{
public:
    // Keeps a reference to the report that built it, so the tab must not call back once that
    // report is gone.
    explicit RecordingTab(CampaignReportDelegate& report)
        : m_report(report)
    {
    }
    void refreshScreen() override { ++refreshes; }
    void setCouldRefresh(bool couldRefresh) override { lit = couldRefresh; }
    // Keeps only how many criteria came, one entry for each call. Null criteria can therefore
    // stand in for real ones: a list of two nulls is recorded as 2.
    void useCritrerions(const Criteria& criteria) override { received.append(criteria.size()); }
    // Finds nothing to show.
    void askForNoData() { m_report.setNoDataViewController(this); }

    int refreshes = 0;
    bool lit = false;
    QList<qsizetype> received;

private:
    CampaignReportDelegate& m_report;
};

// One recipient's row, outside the test sends. Opens count as desktop opens as soon as there is
// one, so emailRow(3, 0, 0) describes a recipient who received the message and did nothing.
QVariantMap emailRow(qint64 emailID, qint64 opens, qint64 clicks)
{
    return {{"EmailID", emailID},
            {"ShortSendID", 1},
            {"OpenCount", opens},
            {"LastOpenDate", {}},
            {"ClickCount", clicks},
            {"LastClickDate", {}},
            {"Unsubscribe", 0},
            {"Bounce", 0},
            {"Abuse", 0},
            {"OpenDesktop", opens > 0},
            {"OpenMobile", 0},
            {"ShortGeolocationID", {}},
            {"ShortListID", {}},
            {"OpenDurationCount", 0},
            {"OperatingSystem", {}},
            {"SoftwareOrBrowser", {}},
            {"Test", 0}};
}

// One hour's totals, split into the year, month, day and hour columns from the date as it stands,
// here UTC. Distinct counts equal the plain ones, and complaints, unsubscriptions and bounces stay
// at 0.
QVariantMap hourRow(const QDateTime& hour, qint64 opens, qint64 clicks)
{
    return {{"Year", hour.date().year()},
            {"Month", hour.date().month()},
            {"Day", hour.date().day()},
            {"Hour", hour.time().hour()},
            {"OpenCount", opens},
            {"OpenDistinctCount", opens},
            {"ClickCount", clicks},
            {"ClickDistinctCount", clicks},
            {"AbuseCount", 0},
            {"AbuseDistinctCount", 0},
            {"UnsubscribeCount", 0},
            {"UnsubscribeDistinctCount", 0},
            {"BounceCount", 0},
            {"Test", 0}};
}

// The folder of every account's activity.
QString eventsFolder()
{
    // Worked out at each call, because the home directory changes with the temporary home of each
    // test.
    return FileSystem::homeDirectory() + QStringLiteral("/Events");
}

// Every file under the folder, for checks that nothing was made.
QStringList filesUnder(const QString& folder)
{
    QStringList files;
    // Folders and hidden entries are listed too, so an empty folder made by mistake is also
    // noticed. A missing folder gives an empty list.
    QDirIterator found(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (found.hasNext())
        files << found.next();
    // The iterator promises no order; sorting lets two listings be compared directly.
    files.sort();
    return files;
}

} // namespace

// Each test runs between its own init() and cleanup(), and a data-driven one does so for each of
// its rows, so no row sees the database, index or registered tabs of another. Reports are opened
// through the fake navigator, which stands for the window's navigation. The helpers that use
// QVERIFY return only from themselves on failure; the test then goes on with the failure recorded.
class tst_CampaignReportContainer : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<AccountContext> m_context;
    FakeNavigator m_navigator;
    // A fresh identifier from init(), replaced by the index entry's own when a test needs the
    // campaign to be indexed.
    QString m_campaign;

    // Four recipients, their opens and clicks over the first hours.
    void seedCampaign(const QString& campaign)
    {
        // The two sets of rows agree: opens are 2 + 1 + 0 + 3 = 6 by recipient and 3 + 2 + 1 = 6
        // by hour, clicks are 3 both ways. All three hours, 09:00, 10:00 and 14:00, fall on one
        // day. Keep these sums in step when changing a row, since the tests compare against them.
        ActivityGlobalRepository global(TheAccount);
        QVERIFY(global.insertCampaignIDsBulk(
            {{{"ShortCampaignID", 1}, {"CampaignID", campaign}, {"DisplayName", "Winter sale"}}}));
        ActivityCampaignRepository activity(campaign, TheAccount);
        QVERIFY(activity.insertOrReplaceEmails(
            {emailRow(1, 2, 1), emailRow(2, 1, 0), emailRow(3, 0, 0), emailRow(4, 3, 2)}));
        QVERIFY(
            activity.insertOrReplaceTimeframesBulk({hourRow(FirstHour, 3, 1), hourRow(FirstHour.addSecs(3600), 2, 1),
                                                    hourRow(FirstHour.addSecs(5 * 3600), 1, 1)}));
    }

    // Gives null when the identifier is refused.
    std::shared_ptr<CampaignReportViewController> openReport(const QString& campaign)
    {
        return CampaignReportViewController::open(m_navigator, m_context, campaign);
    }

    // Makes the calls a container would make, in their order, then lets pending events run once.
    // It does not wait for the loads; use waitLoaded() for that.
    static void show(CampaignReportViewController& report)
    {
        QWidget* view = report.view();
        view->resize(960, 560);
        view->show();
        report.viewWillAppear();
        report.viewDidAppear();
        QCoreApplication::processEvents();
    }

    static void waitLoaded(CampaignReportViewController& report)
    {
        // The name is read apart from the counted loads, so both have to end. The event loop runs
        // during the wait, which is how their ends reach this thread.
        QTRY_VERIFY_WITH_TIMEOUT(!report.reportModel().isAnyLoading() && !report.reportModel().isReadingName(), 30'000);
    }

    static void click(QAbstractButton* button)
    {
        QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
    }

    static CampaignReportHomeViewController& homeOf(const CampaignReportViewController& report)
    {
        // The cast holds because no test registers a tab of its own in place of the home tab.
        return static_cast<CampaignReportHomeViewController&>(*report.tab(CampaignReportViewController::HomeTab));
    }

private slots:
    void init()
    {
        // First of all, so that everything created below finds the new, empty home and nothing
        // left by an earlier test.
        m_home = std::make_unique<TemporaryHome>();
        auto store = std::make_shared<StoreManager>(Store());
        auto manager = std::make_shared<CampaignReportManager>();
        manager->setAccountID(TheAccount);
        store->setSessionObject(&StoreManager::SessionObjects::campaignReportManager, manager);
        store->setSessionObject(&StoreManager::SessionObjects::mainLocal, std::make_shared<MainLocal>(TheAccount));
        m_context = std::make_shared<AccountContext>();
        m_context->accountID = TheAccount;
        m_context->storeManager = store;
        // With a UTC clock the graph's hours match the seeded ones on any machine.
        m_context->clock = std::make_shared<DateManager>(QTimeZone::utc());
        m_navigator.stack.clear();
        m_campaign = UUIDShort::UUIDShortString();
    }
    void cleanup()
    {
        // Registered tabs are kept by the class, not by a report, so they would carry over into
        // the next test. An empty factory takes each one back; the first test relies on this when
        // it expects the recipients button to be hidden.
        for (int tab = 0; tab < CampaignReportViewController::TabCount; ++tab)
            CampaignReportViewController::registerTab(CampaignReportViewController::Tab(tab), {});
        // Lets go of the reports on the stack before the context they work with, and of the home
        // last, once its users have been released.
        m_navigator.stack.clear();
        m_context.reset();
        m_home.reset();
    }

    void theReportLoadsEachFamilyOnceAndDrawsItsHome()
    {
        seedCampaign(m_campaign);
        const auto report = openReport(m_campaign);
        QVERIFY(report);
        QCOMPARE(m_navigator.stack.size(), 1);
        CampaignReportModel& model = report->reportModel();
        // Opening alone starts the loads, before anything is shown: one for each of the three
        // families checked below.
        QCOMPARE(model.loadsStarted(), 3);
        // Asked again while the loads run (their ends are told on this thread, so they
        // are still running here): nothing more starts.
        report->refreshData();
        QCOMPARE(model.loadsStarted(), 3);
        for (const auto family :
             {CampaignReportModel::Home, CampaignReportModel::Recipients, CampaignReportModel::Content})
            QCOMPARE(model.loadsStarted(family), 1);

        show(*report);
        waitLoaded(*report);
        QCOMPARE(report->title(), QStringLiteral("Winter sale"));
        QCOMPARE(report->currentViewController(), report->tab(CampaignReportViewController::HomeTab));
        QVERIFY(report->topBarButton(CampaignReportViewController::HomeTab)->isChecked());
        // The tabs that are not built are not offered.
        QVERIFY(report->topBarButton(CampaignReportViewController::RecipientsTab)->isHidden());
        CampaignReportHomeViewController& home = homeOf(*report);
        // The figures are drawn apart from the loads' end, so the home tab gets a wait of its own.
        QTRY_VERIFY_WITH_TIMEOUT(!home.isStale(), 30'000);
        // Emails 1, 2 and 4 have opens and email 3 has none: 3 recipients, although there were 6
        // opens.
        QCOMPARE(home.textOf(ReportHomeFigures::Opens), QStringLiteral("3 recipients opened it"));
        QVERIFY(home.loadingLabel()->isHidden());
        ScatterPlotView* plot = home.scatterPlot();
        QCOMPARE(plot->recordCount(), 72);
        QCOMPARE(plot->plotCount(), 5);
        // Record 0 is 09:00 with its 3 opens. Record 5 is 14:00, five hours later, where one open
        // and one click were seeded.
        QCOMPARE(plot->valueAt(0, 0), 3.0);
        QCOMPARE(plot->valueAt(5, 1), 1.0);
        QCOMPARE(plot->firstDate(), FirstHour);

        // The daily graph: 7 days, the first holding every open.
        click(report->view()->findChild<QAbstractButton*>(QStringLiteral("reportPeriod4")));
        QCOMPARE(plot->recordCount(), 7);
        QCOMPARE(int(plot->kind()), int(ScatterPlotView::Days));
        // The three seeded hours share the first day, so its opens are 3 + 2 + 1 = 6.
        QCOMPARE(plot->valueAt(0, 0), 6.0);
        // A series switched off leaves the graph and its legend.
        click(report->view()->findChild<QAbstractButton*>(QStringLiteral("reportSeries0")));
        QVERIFY(plot->isPlotHidden(0));
        // With the opens hidden the highest value left is the day's clicks, 1 + 1 + 1 = 3; a
        // maximum that still counted the hidden series would be 6.
        QCOMPARE(plot->maxValueInData(), 3.0f);
        click(report->view()->findChild<QAbstractButton*>(QStringLiteral("reportPeriod2")));
        // Changing the period keeps the choice of series. The second click on the series button
        // then brings the opens back before the screen is grabbed.
        QVERIFY(plot->isPlotHidden(0));
        click(report->view()->findChild<QAbstractButton*>(QStringLiteral("reportSeries0")));
        // The layout takes the figures' new lengths once the event loop runs.
        QCoreApplication::processEvents();
        QVERIFY(!grabScreen(report->view(), QStringLiteral("report_container_home")).isEmpty());

        // Once they ended, a refresh loads every family again.
        report->refreshData();
        // 3 from the opening and 3 from this refresh.
        QCOMPARE(model.loadsStarted(), 6);
        // Wait before leaving, so that cleanup() does not release the context and the home under a
        // running load.
        waitLoaded(*report);
    }

    // The crumb asks the report's title from its paint, an event: the name is read on a
    // worker when the report opens, the index's name (or the reports' name) shown until
    // it came, then the crumbs are told.
    void theTitleIsTheCampaignsNameReadOffTheGuiThread_data()
    {
        QTest::addColumn<bool>("indexed"); // the campaign has an entry in the account's index
        QTest::addColumn<bool>("statistics"); // its activity database holds its display name
        QTest::addColumn<QString>("placeholder");
        QTest::addColumn<QString>("title");
        // The title goes from the placeholder to the final name. Where both sources exist, the
        // index's name shows first and the name from the statistics then replaces it; where only
        // one exists, or none, there is no better name to come and the title falls back to the
        // index's name or the reports' name.
        QTest::newRow("statistics, no index entry") << false << true << QStringLiteral("Reports") << "Winter sale";
        QTest::newRow("statistics and an index entry") << true << true << "Sale draft"
                                                       << "Winter sale";
        QTest::newRow("index entry, no statistics") << true << false << "Sale draft"
                                                    << "Sale draft";
        QTest::newRow("neither") << false << false << QStringLiteral("Reports") << "Reports";
    }
    void theTitleIsTheCampaignsNameReadOffTheGuiThread()
    {
        QFETCH(bool, indexed);
        QFETCH(bool, statistics);
        QFETCH(QString, placeholder);
        QFETCH(QString, title);
        if (indexed) {
            auto index = std::make_shared<CampaignIndexer>(FileSystem::pathForKind(DataKind::Campaigns, TheAccount),
                                                           CampaignManager::itemClass());
            const auto entry = std::dynamic_pointer_cast<CampaignIndexObject>(index->createItem());
            QVERIFY(entry);
            entry->setDisplayName(QStringLiteral("Sale draft"));
            // The report must be opened with the entry's own identifier, or the index would hold
            // no name for it. This comes before the seeding, which then files the statistics under
            // the same identifier.
            m_campaign = entry->uid();
            m_context->campaignIndexer = index;
        }
        if (statistics)
            seedCampaign(m_campaign);
        std::shared_ptr<CampaignReportViewController> report;
        QString first;
        int refreshesBefore = 0;
        // The opening, the first title and the refresh count are taken inside one event. Control
        // has not yet gone back to the event loop, so the end of the name's reading cannot have
        // been told in between, and the placeholder is what gets read. Checks stay outside,
        // because a QVERIFY in the lambda would return only from the lambda.
        QVERIFY(runInAnEvent([&] {
            report = openReport(m_campaign);
            // A refused opening leaves an empty title, and the check after the event reports it
            // instead of a null pointer being used.
            first = report ? report->title() : QString();
            refreshesBefore = m_navigator.breadcrumbRefreshes;
        }));
        QVERIFY(report);
        QCOMPARE(first, placeholder);
        QTRY_VERIFY_WITH_TIMEOUT(!report->reportModel().isReadingName(), 30'000);
        QCOMPARE(report->title(), title);
        // Exactly one more refresh, also in the rows where the name that was read changes nothing
        // in the title.
        QCOMPARE(m_navigator.breadcrumbRefreshes, refreshesBefore + 1);
        QString shown;
        // Asked again from an event, as the crumb does when it paints.
        QVERIFY(runInAnEvent([&] { shown = report->title(); }));
        QCOMPARE(shown, title);
        waitLoaded(*report);
    }

    void newActivityOfTheCampaignLightsTheRefreshButtons()
    {
        seedCampaign(m_campaign);
        // Registered before the report is opened, so that the report has this tab from the start.
        CampaignReportViewController::registerTab(
            CampaignReportViewController::ContentTab,
            [](CampaignReportDelegate& report) { return std::make_shared<RecordingTab>(report); });
        const auto report = openReport(m_campaign);
        show(*report);
        waitLoaded(*report);
        CampaignReportHomeViewController& home = homeOf(*report);
        auto& content = static_cast<RecordingTab&>(*report->tab(CampaignReportViewController::ContentTab));
        // Three families were loaded but the tab was refreshed once: it follows its own family,
        // not every load.
        QCOMPARE(content.refreshes, 1);
        const std::shared_ptr<EventsTaskObserver> observer = report->reportModel().eventsObserver();

        // Told on another thread, as the events task does.
        const auto tell = [&](const QStringList& ids) {
            // Joining first means the call has been made by the time the events are processed, so
            // whatever it queued for this thread can be delivered. This matters most for the check
            // that nothing lights up, which has no change to wait for.
            std::thread events([observer, ids] { observer->newEventsWithParentIDs(ids); });
            events.join();
            QCoreApplication::processEvents();
        };
        // Another campaign and a list: neither is this report's campaign, so the lights stay off.
        tell({UUIDShort::UUIDShortString(), QStringLiteral("a-list")});
        QVERIFY(!home.refreshButton()->isChecked());
        QVERIFY(!content.lit);
        // One matching identifier among others is enough.
        tell({QStringLiteral("a-list"), m_campaign});
        QTRY_VERIFY_WITH_TIMEOUT(home.refreshButton()->isChecked(), 30'000);
        QVERIFY(content.lit);
        // Nothing was reloaded.
        QCOMPARE(report->reportModel().loadsStarted(), 3);
        QVERIFY(!grabScreen(report->view(), QStringLiteral("report_refresh_lit")).isEmpty());

        // The refresh button: lights off, the line says just now, everything loads again.
        ReportSynchronization::setLastSynchronizeDate(*m_context, QDateTime::currentDateTimeUtc().addDays(-3));
        report->updateSynchroMessage();
        const QString before = report->synchroLabel()->text();
        click(home.refreshButton());
        // Checked straight after the click, without waiting for the new loads: the lights go off
        // when the refresh is asked for, not when it ends.
        QVERIFY(!home.refreshButton()->isChecked());
        QVERIFY(!content.lit);
        // The 3 loads of the opening and 3 new ones.
        QCOMPARE(report->reportModel().loadsStarted(), 6);
        QVERIFY(report->synchroLabel()->text() != before);
        QCOMPARE(report->synchroLabel()->text(), report->reportModel().synchroMessage());
        QVERIFY(report->synchroLabel()->text().contains(
            DateManager::relativeTimeFromDate(QDateTime::currentDateTimeUtc())));
        waitLoaded(*report);
        // One refresh for each round of loads, so 2 after the second round.
        QCOMPARE(content.refreshes, 2);
    }

    void theTopBarSwitchesTabsAndKeepsTheShownOneOn()
    {
        seedCampaign(m_campaign);
        // The home tab stays the real one; the other three are recorders, which makes their
        // buttons available for clicking.
        for (const auto tab : {CampaignReportViewController::RecipientsTab, CampaignReportViewController::ContentTab,
                               CampaignReportViewController::TechnologyTab})
            CampaignReportViewController::registerTab(
                tab, [](CampaignReportDelegate& report) { return std::make_shared<RecordingTab>(report); });
        const auto report = openReport(m_campaign);
        show(*report);
        using C = CampaignReportViewController;
        // Lists every button that is on, not just the expected one, so a comparison with a single
        // tab also proves that the others are off.
        const auto onButtons = [&] {
            QList<int> on;
            for (int tab = 0; tab < C::TabCount; ++tab) {
                if (report->topBarButton(C::Tab(tab))->isChecked())
                    on.append(tab);
            }
            return on;
        };
        click(report->topBarButton(C::ContentTab));
        QCOMPARE(report->currentViewController(), report->tab(C::ContentTab));
        QCOMPARE(onButtons(), QList<int>{C::ContentTab});
        // The shown tab's button stays on and nothing is swapped.
        click(report->topBarButton(C::ContentTab));
        QCOMPARE(report->currentViewController(), report->tab(C::ContentTab));
        QCOMPARE(onButtons(), QList<int>{C::ContentTab});

        // A tab that is not shown cannot put the no-data tab in place of the shown one.
        static_cast<RecordingTab&>(*report->tab(C::TechnologyTab)).askForNoData();
        // The technology tab asked while the content tab was shown, so its request is ignored.
        QCOMPARE(report->currentViewController(), report->tab(C::ContentTab));
        // The shown one can; its button stays on, another one leaves the no-data tab.
        static_cast<RecordingTab&>(*report->tab(C::ContentTab)).askForNoData();
        QCOMPARE(report->currentViewController(), report->noDataViewController());
        // The no-data tab has no button of its own; the one of the tab it replaced stays on.
        QCOMPARE(onButtons(), QList<int>{C::ContentTab});
        click(report->topBarButton(C::ContentTab));
        // The content button is already on, so clicking it swaps nothing and the no-data tab
        // stays. Leaving it takes another tab's button.
        QCOMPARE(report->currentViewController(), report->noDataViewController());
        click(report->topBarButton(C::TechnologyTab));
        QCOMPARE(report->currentViewController(), report->tab(C::TechnologyTab));

        // Criteria from another tab: the recipients button alone, the criteria handed on,
        // also when the recipients were already shown.
        for (int time = 0; time < 2; ++time) {
            // The first pass switches over from the technology tab, the second finds the
            // recipients already shown.
            report->showRecipientsWithCriterions({nullptr, nullptr});
            QCOMPARE(report->currentViewController(), report->tab(C::RecipientsTab));
            QCOMPARE(onButtons(), QList<int>{C::RecipientsTab});
        }
        // One entry of size 2 for each pass: the criteria arrive whether or not the tab had to be
        // switched.
        QCOMPARE(static_cast<RecordingTab&>(*report->tab(C::RecipientsTab)).received, (QList<qsizetype>{2, 2}));
        report->showTechnologies();
        QCOMPARE(onButtons(), QList<int>{C::TechnologyTab});

        // Left and shown again: back on the home tab.
        report->viewWillDisappear();
        // The technology tab was shown when the report was left, so coming back to it would fail
        // the check below.
        report->viewDidAppear();
        QCOMPARE(report->currentViewController(), report->tab(C::HomeTab));
        QCOMPARE(onButtons(), QList<int>{C::HomeTab});
        waitLoaded(*report);
    }

    void withoutStatisticsTheNoDataTabShowsAndNothingLoads_data()
    {
        QTest::addColumn<QByteArray>("file"); // what lies where the database would be; null: nothing
        QTest::addColumn<bool>("errorShown");
        // A null array means no file is written, which is not the same as an empty file: the test
        // asks isNull(), and an empty but non-null array would still create one.
        QTest::newRow("no database") << QByteArray() << false;
        QTest::newRow("not a database") << QByteArray("this is not a database, only text") << true;
    }
    void withoutStatisticsTheNoDataTabShowsAndNothingLoads()
    {
        QFETCH(QByteArray, file);
        QFETCH(bool, errorShown);
        if (!file.isNull()) {
            const QString path = CampaignActivityFile::path(TheAccount, m_campaign);
            // The home is new for this row, so the folders above the file have to be made first.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            // Closed at the end of this block, so the text is fully on disk before the report
            // looks at it.
            QFile written(path);
            QVERIFY(written.open(QIODevice::WriteOnly));
            written.write(file);
        }
        // Taken after the test's own file is written and before the report opens, so any
        // difference later comes from the report.
        const QStringList before = filesUnder(eventsFolder());
        const auto report = openReport(m_campaign);
        // Missing statistics do not refuse the report: it opens, on its no-data tab.
        QVERIFY(report);
        show(*report);
        QCOMPARE(report->currentViewController(), report->noDataViewController());
        QCOMPARE(report->reportModel().loadsStarted(), 0);
        // An explicit refresh does not get round the missing database either.
        report->refreshData();
        QCOMPARE(report->reportModel().loadsStarted(), 0);
        auto* error = report->view()->findChild<QLabel*>(QStringLiteral("reportErrorLine"));
        QVERIFY(error);
        // The line exists in both rows and is visible only when a file is there but cannot be read
        // as a database. isVisible() also needs the parents to be shown, so this check depends on
        // show() above.
        QCOMPARE(error->isVisible(), errorShown);
        // Opening the report made nothing and changed nothing on disk.
        QCOMPARE(filesUnder(eventsFolder()), before);
        if (!file.isNull()) {
            // The listing compares names only; reading the file back proves that its content was
            // left as it was.
            QFile kept(CampaignActivityFile::path(TheAccount, m_campaign));
            QVERIFY(kept.open(QIODevice::ReadOnly));
            QCOMPARE(kept.readAll(), file);
        } else {
            QVERIFY(!grabScreen(report->view(), QStringLiteral("report_no_data")).isEmpty());
        }
    }

    void onlyACampaignIdentifierOpensAReport_data()
    {
        QTest::addColumn<QString>("campaign");
        // Each row breaks the form in its own way. The last one has the right length, 22
        // characters, and fails on the slash alone, so a check of the length would not be enough.
        QTest::newRow("empty") << QString();
        QTest::newRow("too short") << QStringLiteral("abc");
        QTest::newRow("a path") << QStringLiteral("../../../../etc/passwd00");
        QTest::newRow("22 characters, one a slash") << QStringLiteral("abcdefghij/lmnopqrstuv");
    }
    void onlyACampaignIdentifierOpensAReport()
    {
        QFETCH(QString, campaign);
        // A refusal leaves no trace: no report is returned, nothing is put on the navigator's
        // stack, and the activity folder is not even created.
        QVERIFY(!openReport(campaign));
        QVERIFY(m_navigator.stack.isEmpty());
        QVERIFY(!QFileInfo::exists(eventsFolder()));
    }
};

// The test class is declared in this source file, so the code moc generates for its Q_OBJECT has
// to be included after it, as the next line does.
QTEST_MAIN(tst_CampaignReportContainer)
#include "tst_CampaignReportContainer.moc"
