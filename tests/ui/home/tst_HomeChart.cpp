// The chart of the last campaigns: an empty last day without statistics, the last
// campaign hour by hour with up to four, the last ones side by side from five; the
// series menu's choice lasts over refreshes; the value under the pointer; and new
// activity redraws it without the events task waiting for the screen.
#include "EventLoopWait.h"
#include "HomeTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "events/EventsTaskObserver.h"
#include "ui/home/HomeChartView.h"
#include "ui/home/HomeScreenModel.h"
#include "ui/home/HomeViewController.h"

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <future>

using namespace hometest;

// Each test starts from a new temporary home and account context with one indexed campaign and no
// statistics. A test first stores the statistics it needs, then calls showHome, which makes the
// screen start reading its chart, and then chartRead, which waits for that read to end. Only after
// that do the model, the title and the chart view hold something to compare. Tests that change
// data later must trigger another read and wait again.
class tst_HomeChart : public QObject
{
    Q_OBJECT

private:
    // Must outlive the context built inside it. cleanup() releases them in that order, and so does
    // the order of these members if cleanup() is not reached.
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<AccountContext> m_context;
    // One navigator serves every test of the class; init() does not renew it.
    FakeNavigator m_navigator;

    // The screen comes back while its chart may still be loading, so callers go through chartRead
    // before they look at it. viewDidAppear is called by hand because no window does it here.
    std::shared_ptr<HomeViewController> showHome()
    {
        auto screen = std::make_shared<HomeViewController>(m_navigator, m_context);
        screen->view()->resize(1280, 860);
        screen->view()->show();
        screen->viewDidAppear();
        return screen;
    }
    // Gives back a bool instead of checking it here: a failed QVERIFY only leaves the function it
    // stands in, so the check has to be in the test itself to stop it.
    static bool chartRead(HomeViewController& screen)
    {
        return waitUntil([&] { return !screen.model().isChartLoading(); }, 20000);
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        m_context = context(storeManager(AccountRecord{}));
        // A campaign in the index: the panel shows table and chart.
        addCampaign(m_context->campaignIndexer, QStringLiteral("Spring"), utc(2026, 3, 1));
    }
    void cleanup()
    {
        m_context.reset();
        m_home.reset();
    }

    void withoutStatisticsTheChartIsAnEmptyLastDay()
    {
        // One instant serves both the call and the expected bounds, so they can be compared
        // exactly however long the load takes.
        const QDateTime before = QDateTime::currentDateTimeUtc();
        const HomeChartData data = HomeChartData::load(AccountID, before);
        QCOMPARE(data.mode, HomeChartData::Mode::Empty);
        QCOMPARE(data.first, before.addDays(-1));
        QCOMPARE(data.last, before);
        QVERIFY(!data.showsAxisXTitle());

        const auto screen = showHome();
        QVERIFY(chartRead(*screen));
        // The index does hold the campaign added by init(), so this also shows that an indexed
        // campaign without statistics gives the chart no slot.
        QCOMPARE(screen->chartView()->slotCount(), 0);
        QVERIFY(screen->chartTitle()->text().isEmpty());
    }

    void upToFourCampaignsShowTheLastHourByHour_data()
    {
        QTest::addColumn<int>("campaigns");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("points");
        const int one = int(HomeChartData::Mode::OneCampaign);
        const int sideBySide = int(HomeChartData::Mode::SideBySide);
        const QString several = Strings::text(QStringLiteral("UcHome_MultipleCampaignsResult"));
        // The title names the newest campaign, so four campaigns give "Campaign 4", and the 24
        // points are the hours of its first day.
        QTest::newRow("one") << 1 << one << "Campaign 1" << 24;
        QTest::newRow("four") << 4 << one << "Campaign 4" << 24;
        // Five is the first count shown side by side, with one slot per campaign instead of one
        // per hour.
        QTest::newRow("five") << 5 << sideBySide << several << 5;
        QTest::newRow("twelve: the last ten") << 12 << sideBySide << several << 10;
    }
    void upToFourCampaignsShowTheLastHourByHour()
    {
        QFETCH(int, campaigns);
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(int, points);
        // Stored before the screen is made, because the chart is read as soon as the screen
        // appears.
        QVERIFY(addCampaignsWithStatistics(campaigns));
        const auto screen = showHome();
        QVERIFY(chartRead(*screen));
        QCOMPARE(int(screen->model().chart().mode), mode);
        QCOMPARE(screen->chartTitle()->text(), title);
        QCOMPARE(screen->chartView()->slotCount(), points);
        if (mode == int(HomeChartData::Mode::OneCampaign)) {
            // From the campaign's first activity, over one day.
            QCOMPARE(screen->model().chart().first, utc(2026, 3, campaigns, 8));
            // With four campaigns the chart runs from 4 March 08:00 to 5 March 08:00, which makes
            // the 24 hourly slots.
            QCOMPARE(screen->model().chart().last, utc(2026, 3, campaigns, 8).addDays(1));
        } else {
            QVERIFY(screen->model().chart().showsPercentages());
        }
        // The picture's name is fixed, so a single row takes it and the other rows do not write
        // over it.
        if (campaigns == 5)
            grabScreen(screen->chartView()->parentWidget(), QStringLiteral("home_chart_side_by_side"));
    }

    // Opens and clicks at first; the menu's choice outlasts a refresh.
    void theSeriesMenuChoosesTheSeries()
    {
        QVERIFY(addCampaignsWithStatistics(2));
        const auto screen = showHome();
        QVERIFY(chartRead(*screen));
        QCOMPARE(screen->selectedSeries(), (QSet<int>{0, 1}));
        // The view is told what to hide, not what to show: of the series 0 to 3, the hidden ones
        // are those not selected.
        QCOMPARE(screen->chartView()->hiddenSeries(), (QSet<int>{2, 3}));

        // The menu opens without blocking the interface.
        QTest::mouseClick(screen->seriesButton(), Qt::LeftButton);
        // Polled, since the menu may appear only in a later turn of the event loop. A menu that
        // blocked would keep the click above from returning.
        QTRY_VERIFY_WITH_TIMEOUT(screen->seriesMenu()->isVisible(), 20000);
        screen->setSeriesSelected(0, false);
        screen->setSeriesSelected(1, false);
        screen->setSeriesSelected(3, true);
        screen->seriesMenu()->close();
        // From {0, 1}, taking out 0 and 1 and adding 3 leaves {3}, so 0, 1 and 2 are hidden.
        QCOMPARE(screen->chartView()->hiddenSeries(), (QSet<int>{0, 1, 2}));

        screen->model().refreshChart();
        // This wait counts on the model reporting that it loads as soon as refreshChart returns.
        // Otherwise it would end at once and the next check would see the state from before the
        // refresh.
        QVERIFY(chartRead(*screen));
        QCOMPARE(screen->chartView()->hiddenSeries(), (QSet<int>{0, 1, 2}));
    }

    void thePointerShowsTheValueUnderIt()
    {
        QVERIFY(addCampaignsWithStatistics(1));
        const auto screen = showHome();
        QVERIFY(chartRead(*screen));
        HomeChartView* chart = screen->chartView();
        const QRectF plot = chart->plotArea();
        // The first hour: 12 opens, 6 clicks.
        const QPointF at(plot.left() + 2, plot.center().y());
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &move);
        // Two points inside the left edge of the plot falls in the first of the 24 slots.
        QCOMPARE(chart->shownSlot(), 0);
        QVERIFY(chart->shownPointText().contains(QStringLiteral("12 ") +
                                                 Strings::text(QStringLiteral("UcHome_ChartOpensInfo"))));
        QVERIFY(chart->shownPointText().contains(QStringLiteral("6 ") +
                                                 Strings::text(QStringLiteral("UcHome_ChartClicksInfo"))));
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(chart, &leave);
        // -1 stands for no slot; 0 is a real one.
        QCOMPARE(chart->shownSlot(), -1);
    }

    // Side by side, the bars stand at whole per cents but the text under the pointer reads
    // each rate as the reports do: campaign i's 78 × i opens of 1,785 recipients.
    void sideBySideThePointerReadsTheRateAsTheReportsDo()
    {
        QVERIFY(addCampaignsWithStatistics(5));
        // These rows supply only the 1,785 recipients each rate is divided by. Their OpenCount is
        // 0, so the 78 × i opens come from the statistics stored above.
        for (int i = 1; i <= 5; ++i) {
            ActivityCampaignRepository activity(QStringLiteral("cmp%1-aaaaaaaaaaaaaaaaaa").arg(i), AccountID);
            QList<QVariantMap> emails;
            for (qint64 id = 1; id <= 1785; ++id)
                emails.append({{"EmailID", id},
                               {"ShortSendID", 1},
                               {"OpenCount", 0},
                               {"LastOpenDate", QVariant()},
                               {"ClickCount", 0},
                               {"LastClickDate", QVariant()},
                               {"Unsubscribe", 0},
                               {"Bounce", 0},
                               {"Abuse", 0},
                               {"OpenDesktop", 0},
                               {"OpenMobile", 0},
                               {"ShortGeolocationID", QVariant()},
                               {"ShortListID", QVariant()},
                               {"OpenDurationCount", 0},
                               {"OperatingSystem", QVariant()},
                               {"SoftwareOrBrowser", QVariant()},
                               {"Test", 0}});
            // Written before showHome, so the first read of the chart already finds the
            // recipients.
            QVERIFY(activity.insertOrReplaceEmails(emails));
        }
        const auto screen = showHome();
        QVERIFY(chartRead(*screen));
        QCOMPARE(screen->model().chart().mode, HomeChartData::Mode::SideBySide);
        HomeChartView* chart = screen->chartView();
        const QRectF plot = chart->plotArea();
        const QPointF at(plot.left() + 2, plot.center().y());
        QMouseEvent move(QEvent::MouseMove, at, chart->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(chart, &move);
        QCOMPARE(chart->shownSlot(), 0);
        const QStringList lines = chart->shownPointText().split(u'\n');
        QVERIFY(lines.first().startsWith(QStringLiteral("Campaign ")));
        // "Campaign " is nine characters long, so the rest is the number. The test reads it from
        // the text and so does not depend on which campaign stands in the first slot.
        const int campaign = lines.first().mid(9).toInt();
        // toInt gives 0 for text that is not a number, which fails here. The check also keeps the
        // index campaign - 1 inside the table of rates.
        QVERIFY(campaign >= 1 && campaign <= 5);
        // 78 / 1785 is 4.37 %, shown as 4.4%, and 390 / 1785 is 21.85 %, shown as 21.8%. A text
        // built from the whole per cents of the bars would lose the decimal.
        const struct
        {
            int campaign;
            const char* rate;
        } rates[] = {{1, "4.4%"}, {2, "8.7%"}, {3, "13.1%"}, {4, "17.5%"}, {5, "21.8%"}};
        // For campaign 3 this gives 234, the label and (13.1%). The label and the rate go in with
        // one arg call, so a per cent sign in either is not taken for a place marker.
        const QString expected = QStringLiteral("%1 %2 (%3)")
                                     .arg(78 * campaign)
                                     .arg(Strings::text(QStringLiteral("UcHome_ChartOpensInfo")),
                                          QString::fromLatin1(rates[campaign - 1].rate));
        QVERIFY2(lines.contains(expected), qPrintable(expected + QStringLiteral(" not in ") + lines.join(u'|')));
    }

    // The events task tells of new activity on its own queue and goes on at once; the
    // chart is read again and redrawn on the main thread.
    void newActivityRedrawsWithoutWaitingForTheScreen()
    {
        QVERIFY(addCampaignsWithStatistics(4));
        const auto screen = showHome();
        QVERIFY(chartRead(*screen));
        QCOMPARE(screen->model().chart().mode, HomeChartData::Mode::OneCampaign);
        // The total now passes four, so the next read has to change the mode. The screen has not
        // been told yet.
        QVERIFY(addCampaignsWithStatistics(2, 5));

        // Fetched on the main thread and captured by value, so the worker never touches the screen
        // or its model and the observer lives until the task ends.
        const std::shared_ptr<EventsTaskObserver> observer = screen->model().eventsObserver();
        // The main thread does not turn its loop while the task runs: a task that waited
        // for it would never end.
        auto told = std::async(std::launch::async, [observer] { observer->newEventsWithParentIDs({"cmp6"}); });
        // wait_for blocks without handling events, which keeps the main loop still. QTRY_COMPARE
        // below turns it again, and only then can the redraw arrive.
        QCOMPARE(told.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().chart().mode, HomeChartData::Mode::SideBySide, 20000);
        QCOMPARE(screen->chartTitle()->text(), Strings::text(QStringLiteral("UcHome_MultipleCampaignsResult")));
    }
};

QTEST_MAIN(tst_HomeChart)
#include "tst_HomeChart.moc"
