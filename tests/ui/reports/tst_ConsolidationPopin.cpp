// The global report opened while the account's first statistics are being made: the
// popin that says so, shown only then and once, closing itself when they are made, and
// the report filling with them.
#include "GlobalReportFixture.h"
#include "ScreenGrab.h"

#include "core/Task.h"
#include "events/EventsTask.h"
#include "session/TaskManager.h"
#include "ui/reports/GlobalReportHomeViewController.h"
#include "ui/reports/ReportNoDataViewController.h"
#include "ui/reports/StatInConsolidationPopinController.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/screen/popins/PopinSpinner.h"

#include <QLabel>

using namespace globalreport;

namespace {

// The session's events task in the account's task manager, never started: the test
// plays the runs' consolidations.
std::shared_ptr<EventsTask> addEventsTask(const std::shared_ptr<AccountContext>& context)
{
    EventsAccount account;
    account.accountID = globalreport::Account;
    const std::weak_ptr<StoreManager> store = context->storeManager;
    account.eventsManager = [store] {
        const auto manager = store.lock();
        return manager ? manager->eventsManager() : nullptr;
    };
    auto task = std::make_shared<EventsTask>(account);
    context->storeManager->setSessionObject(&StoreManager::SessionObjects::taskManager,
                                            std::make_shared<TaskManager>(QList<std::shared_ptr<Task>>{task}));
    return task;
}

// The popin the report asked for, shown over the report as the main window shows it.
std::shared_ptr<StatInConsolidationPopinController> shownPopin(FakeNavigator& navigator, QWidget* host)
{
    if (navigator.popins.isEmpty())
        return nullptr;
    auto popin = std::dynamic_pointer_cast<StatInConsolidationPopinController>(navigator.popins.last());
    if (popin && !popin->isDisplayed())
        PopinManager::instance().display(popin, host);
    return popin;
}

} // namespace

class tst_ConsolidationPopin : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestAccount> m_account;

private slots:
    void init()
    {
        Strings::setLanguage(QStringLiteral("en"));
        m_account = std::make_unique<TestAccount>();
    }
    void cleanup() { m_account.reset(); }

    // Whether opening the report shows the popin, by where the account's first
    // consolidation is.
    void shownOnlyWhileTheFirstConsolidationRuns_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::addColumn<bool>("shown");
        // No statistics yet, none being made: nothing to wait for.
        QTest::newRow("before it begins") << QStringLiteral("before") << false;
        QTest::newRow("while it runs") << QStringLiteral("running") << true;
        QTest::newRow("after it ended") << QStringLiteral("ended") << false;
        // A report opened again during the same consolidation: told once is enough.
        QTest::newRow("running, told already") << QStringLiteral("told") << false;
    }
    void shownOnlyWhileTheFirstConsolidationRuns()
    {
        QFETCH(QString, moment);
        QFETCH(bool, shown);
        const auto task = addEventsTask(m_account->context);
        if (moment != QLatin1String("before"))
            task->firstConsolidationBegan();
        if (moment == QLatin1String("ended")) {
            m_account->seed({{.name = QStringLiteral("Winter sale"), .sends = {{.recipients = 100}}}});
            task->firstConsolidationEnded();
        }
        if (moment == QLatin1String("told")) {
            FakeNavigator first;
            const auto earlier = showReport(first, m_account->context);
            QCOMPARE(first.popins.size(), 1);
        }
        FakeNavigator navigator;
        const auto report = showReport(navigator, m_account->context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QCOMPARE(navigator.popins.size(), shown ? 1 : 0);
        QCOMPARE(bool(report->consolidationPopin()), shown);
    }

    // Shown over the empty report, it goes by itself when the first statistics are made,
    // and the report shows them without a refresh.
    void closesItselfAndTheReportFills()
    {
        const auto task = addEventsTask(m_account->context);
        task->firstConsolidationBegan();
        FakeNavigator navigator;
        const auto report = showReport(navigator, m_account->context);
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report), 30'000);
        QVERIFY(report->currentViewController() ==
                std::static_pointer_cast<ReportViewController>(report->noDataViewController()));
        const auto popin = shownPopin(navigator, report->view());
        QVERIFY(popin);
        QVERIFY(popin->isDisplayed());
        QCOMPARE(popin->title(), QStringLiteral("Statistics are being consolidated"));
        QVERIFY(popin->messageLabel()->text().contains(QStringLiteral("first time")));
        QVERIFY(popin->spinner()->isSpinning());
        QVERIFY(!grabScreen(report->view(), QStringLiteral("global_report_consolidation_popin")).isEmpty());

        // The consolidation writes the first campaign's statistics and ends.
        m_account->seed({{.name = QStringLiteral("Winter sale"), .sends = {{.recipients = 100, .openDistinct = 40}}}});
        task->firstConsolidationEnded();
        QTRY_VERIFY(!popin->isDisplayed());
        QVERIFY(!report->consolidationPopin());
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report) &&
                                     report->currentViewController() ==
                                         std::static_pointer_cast<ReportViewController>(report->homeViewController()),
                                 30'000);
        QTRY_COMPARE(report->homeViewController()->bannerValues().first(), QStringLiteral("1"));
        // Shown again later: nothing more to say.
        report->viewWillDisappear();
        report->viewDidAppear();
        QCOMPARE(navigator.popins.size(), 1);
    }

    // Closed by the person before the end: the end closes nothing else and still fills
    // the report.
    void closedByThePersonFirst()
    {
        const auto task = addEventsTask(m_account->context);
        task->firstConsolidationBegan();
        FakeNavigator navigator;
        const auto report = showReport(navigator, m_account->context);
        const auto popin = shownPopin(navigator, report->view());
        QVERIFY(popin && popin->isDisplayed());
        popin->closeButton()->click();
        QVERIFY(!popin->isDisplayed());
        m_account->seed({{.name = QStringLiteral("Winter sale"), .sends = {{.recipients = 100}}}});
        task->firstConsolidationEnded();
        QTRY_VERIFY_WITH_TIMEOUT(loaded(*report) &&
                                     report->currentViewController() ==
                                         std::static_pointer_cast<ReportViewController>(report->homeViewController()),
                                 30'000);
        QVERIFY(!report->consolidationPopin());
    }

    void frenchPopin()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        QWidget host;
        host.resize(900, 600);
        host.show();
        auto popin = PopinContentController::create<StatInConsolidationPopinController>();
        PopinManager::instance().display(popin, &host);
        QCOMPARE(popin->title(), QStringLiteral("Consolidation des statistiques en cours"));
        // The more button fits its title and keeps 10 points before the close button.
        QCOMPARE(popin->moreButton()->x() + popin->moreButton()->width() + 10, popin->closeButton()->x());
        QVERIFY(!grabScreen(&host, QStringLiteral("global_report_consolidation_popin_fr")).isEmpty());
        popin->ActionClose();
        QVERIFY(!popin->isDisplayed());
        Strings::setLanguage(QStringLiteral("en"));
    }
};

QTEST_MAIN(tst_ConsolidationPopin)
#include "tst_ConsolidationPopin.moc"
