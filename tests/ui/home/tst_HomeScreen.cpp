// The home screen: the account block, the shortcuts and buttons shown only when what
// they open exists, the central panel shared between the campaigns table and the
// chart (or one at a time behind the switch below 506 points), the empty state, the
// news panel that leaves a short window, and a campaign's save shown as soon as it ends.
#include "EventLoopWait.h"
#include "HomeTestSupport.h"
#include "ScreenGrab.h"

#include "campaigns/CampaignMetadata.h"
#include "core/Strings.h"
#include "ui/home/HomeChartView.h"
#include "ui/home/HomeLayout.h"
#include "ui/home/HomeScreenModel.h"
#include "ui/home/HomeViewController.h"
#include "ui/home/HomeViews.h"

#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableWidget>
#include <QTest>
#include <QTimeZone>

#include <atomic>
#include <thread>

using namespace hometest;
using Destination = Navigator::Destination;

class tst_HomeScreen : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<AccountContext> m_context;
    std::unique_ptr<SectionsNavigator> m_navigator;

    std::shared_ptr<HomeViewController> showHome(const QSize& size = {1280, 800})
    {
        auto screen = std::make_shared<HomeViewController>(*m_navigator, m_context);
        QWidget* view = screen->view();
        view->resize(size);
        view->show();
        screen->viewDidAppear();
        // The chart is read in the background.
        waitUntil([&] { return !screen->model().isChartLoading(); }, 20000);
        return screen;
    }

    // The central panel at a given height, laid out as the window would.
    static void setPanelHeight(HomeViewController& screen, int height)
    {
        QWidget* panel = screen.centralPanel();
        QWidget* view = screen.view();
        // The panel takes what the rest of the home view leaves: the view grows or
        // shrinks by the difference until the layout settles.
        for (int round = 0; round < 20 && panel->height() != height; ++round) {
            view->resize(view->width(), view->height() + height - panel->height());
            QCoreApplication::processEvents();
        }
        QCOMPARE(panel->height(), height);
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        m_context = context(storeManager(AccountRecord{}));
        m_navigator = std::make_unique<SectionsNavigator>();
        m_navigator->setOpener(Destination::NewCampaign, [](const std::any&) {});
    }
    void cleanup()
    {
        m_navigator.reset();
        m_context.reset();
        m_home.reset();
    }

    void theAccountBlockShowsTheCreditsGroupedAndTheirEnd()
    {
        const auto screen = showHome();
        QCOMPARE(screen->view()->findChild<QLabel*>(QStringLiteral("homeAccountName"))->text(),
                 QStringLiteral("Atelier Lumière"));
        const QString separator = Strings::text(QStringLiteral("ThousandSeparator"));
        QCOMPARE(screen->view()->findChild<QLabel*>(QStringLiteral("myAccountPack"))->text(),
                 QStringLiteral("12") + separator + QStringLiteral("345"));
        auto* end = screen->view()->findChild<QLabel*>(QStringLiteral("myAccountCredits"));
        QCOMPARE(end->text(), HomeOffer::creditsEndLine(utc(2027, 6, 30, 12), QTimeZone("Europe/Paris")));
        QVERIFY(end->isVisible());
    }

    // What opens a screen that does not exist yet is hidden; what exists opens it.
    void controlsShowOnlyWhatCanBeOpened()
    {
        {
            const auto screen = showHome();
            for (OverallBigButt* shortcut : screen->shortcuts())
                QVERIFY(!shortcut->isVisible());
            QVERIFY(!screen->view()->findChild<QWidget*>(QStringLiteral("homeShortcuts"))->isVisible());
            QVERIFY(!screen->buyCreditsButton()->isVisible());
            QVERIFY(!screen->view()->findChild<QPushButton*>(QStringLiteral("goToCampButt"))->isVisible());
            QVERIFY(!screen->view()->findChild<QPushButton*>(QStringLiteral("showResultsButton"))->isVisible());
            QVERIFY(screen->newCampaignButton()->isVisible());
            QTest::mouseClick(screen->newCampaignButton(), Qt::LeftButton);
            QCOMPARE(m_navigator->opened.size(), 1);
            QCOMPARE(m_navigator->opened.first().first, Destination::NewCampaign);
        }
        // Once the lists section exists, its shortcut shows and opens it; the buy button
        // shows once the shop does.
        m_navigator->sections = {Navigator::Lists};
        m_navigator->setOpener(Destination::BuyCredits, [](const std::any&) {});
        const auto screen = showHome();
        QVERIFY(screen->shortcuts().at(0)->isVisible());
        for (int index = 1; index < 6; ++index)
            QVERIFY(!screen->shortcuts().at(index)->isVisible());
        QTest::mouseClick(screen->shortcuts().at(0), Qt::LeftButton);
        QCOMPARE(m_navigator->sectionsOpened, QList<int>{Navigator::Lists});
        QVERIFY(screen->buyCreditsButton()->isVisible());
        QCOMPARE(screen->buyCreditsButton()->text(), Strings::text(QStringLiteral("UcHome_PurchaseCredits")));
        QTest::mouseClick(screen->buyCreditsButton(), Qt::LeftButton);
        QCOMPARE(m_navigator->opened.last().first, Destination::BuyCredits);
    }

    void shortcutsOpenTheirSections_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("section");
        QTest::newRow("lists") << 0 << int(Navigator::Lists);
        QTest::newRow("templates") << 1 << int(Navigator::Templates);
        QTest::newRow("campaigns") << 2 << int(Navigator::Campaigns);
        QTest::newRow("reports") << 3 << int(Navigator::Reports);
        QTest::newRow("blacklists") << 4 << int(Navigator::Blacklists);
        QTest::newRow("extensions") << 5 << int(Navigator::Extensions);
    }
    void shortcutsOpenTheirSections()
    {
        QFETCH(int, index);
        QFETCH(int, section);
        m_navigator->sections = {0, 1, 2, 3, 4, 5};
        const auto screen = showHome();
        QCOMPARE(screen->shortcuts().at(index)->index(), index);
        QTest::mouseClick(screen->shortcuts().at(index), Qt::LeftButton);
        QCOMPARE(m_navigator->sectionsOpened, QList<int>{section});
    }

    void theShareOfTheCentralPanel_data()
    {
        QTest::addColumn<double>("height");
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("responsive");
        QTest::addColumn<float>("graph");
        QTest::addColumn<float>("table");
        // Two rows count as five.
        QTest::newRow("800, 2 rows") << 800.0 << 2 << false << 253.0f << 547.0f;
        QTest::newRow("800, 20 rows") << 800.0 << 20 << false << 388.0f << 412.0f;
        QTest::newRow("506") << 506.0 << 2 << false << 253.0f << 253.0f;
        // Too short: the table shows as many whole rows as fit, the chart all the panel.
        QTest::newRow("505") << 505.0 << 2 << true << 0.0f << 27.0f;
    }
    void theShareOfTheCentralPanel()
    {
        QFETCH(double, height);
        QFETCH(int, rows);
        QFETCH(bool, responsive);
        QFETCH(float, graph);
        QFETCH(float, table);
        const HomeLayout::CentralShare share = HomeLayout::centralShare(height, rows);
        QCOMPARE(share.responsive, responsive);
        QCOMPARE(share.graph, graph);
        QCOMPARE(share.table, table);
    }

    // At 506 points table and chart both show; at 505 one of them, behind the switch.
    void thePanelHeightTogglesTheSwitch()
    {
        addCampaign(m_context->campaignIndexer, QStringLiteral("Spring sale"), utc(2026, 3, 2));
        addCampaign(m_context->campaignIndexer, QStringLiteral("Summer news"), utc(2026, 6, 2));
        const auto screen = showHome({1280, 760});
        setPanelHeight(*screen, 506);
        QVERIFY(!screen->isResponsive());
        QVERIFY(screen->campaignsTable()->isVisible());
        QVERIFY(screen->chartView()->isVisible());
        QVERIFY(!screen->listButton()->isVisible() && !screen->statButton()->isVisible());
        grabScreen(screen->view(), QStringLiteral("home_screen_506"));

        setPanelHeight(*screen, 505);
        QVERIFY(screen->isResponsive());
        QVERIFY(screen->listButton()->isVisible() && screen->statButton()->isVisible());
        QVERIFY(screen->campaignsTable()->isVisible());
        QVERIFY(!screen->chartView()->isVisible());
        grabScreen(screen->view(), QStringLiteral("home_screen_505"));

        QTest::mouseClick(screen->statButton(), Qt::LeftButton);
        QCOMPARE(screen->displayMode(), int(HomeViewController::StatisticsMode));
        QVERIFY(screen->statButton()->isChecked() && !screen->listButton()->isChecked());
        QVERIFY(!screen->campaignsTable()->isVisible());
        QVERIFY(screen->chartView()->isVisible());

        // Tall again: both, whatever the mode, and no switch.
        setPanelHeight(*screen, 600);
        QVERIFY(screen->campaignsTable()->isVisible() && screen->chartView()->isVisible());
        QVERIFY(!screen->statButton()->isVisible());
        QCOMPARE(screen->campaignsTable()->rowCount(), 2);
        QCOMPARE(screen->campaignsTable()->item(0, 0)->text(), QStringLiteral("Summer news"));
    }

    void anAccountWithoutCampaignsShowsTheEmptyState()
    {
        const auto screen = showHome({1280, 760});
        QVERIFY(screen->emptyStateView()->isVisible());
        QVERIFY(!screen->campaignsTable()->isVisible());
        QVERIFY(!screen->chartView()->isVisible());
        QVERIFY(!screen->listButton()->isVisible() && !screen->statButton()->isVisible());
        QVERIFY(!screen->view()->findChild<QWidget*>(QStringLiteral("centralPanelSeparator"))->isVisible());
        grabScreen(screen->view(), QStringLiteral("home_empty_state"));

        // A campaign made meanwhile shows at the next appearance.
        addCampaign(m_context->campaignIndexer, QStringLiteral("First"), utc(2026, 1, 5));
        screen->viewDidAppear();
        QVERIFY(!screen->emptyStateView()->isVisible());
        QVERIFY(screen->campaignsTable()->isVisible());
    }

    // A campaign renamed and left for home: its save ends on a worker while home is
    // already shown, and home names it as saved without being opened again.
    void aSaveEndingWhileHomeIsShownShowsTheSavedName()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        const auto restore = qScopeGuard([] { Strings::setLanguage(QStringLiteral("en")); });
        const auto entry = m_context->campaignIndexer->createItem();
        QVERIFY(entry);
        const auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("screen")));
        QVERIFY(campaign && campaign->metadata());
        campaign->metadata()->setDisplayName(QStringLiteral("Lettre de décembre"));
        QVERIFY(m_context->campaignIndexer->saveItem(campaign, QStringLiteral("screen"), {}, nullptr));

        const auto screen = showHome({1024, 768});
        QCOMPARE(screen->campaignsTable()->item(0, 0)->text(), QStringLiteral("Lettre de décembre"));

        campaign->metadata()->setDisplayName(QStringLiteral("Soldes d'hiver"));
        std::atomic<bool> saved = false;
        std::thread worker([&] {
            saved = m_context->campaignIndexer->saveAndReleaseItem(campaign, QStringLiteral("screen"), {}, nullptr);
        });
        worker.join();
        QVERIFY(saved);
        QTRY_COMPARE_WITH_TIMEOUT(screen->campaignsTable()->item(0, 0)->text(), QStringLiteral("Soldes d'hiver"),
                                  20000);
        QCOMPARE(screen->campaignsTable()->rowCount(), 1);
        grabScreen(screen->view(), QStringLiteral("home_saved_name_fr"));
    }

    void theNewsPanelLeavesAShortWindow()
    {
        const auto screen = showHome({1280, 700});
        for (const auto& [height, shown] : {std::pair{668, false}, std::pair{669, true}, std::pair{900, true}}) {
            screen->view()->resize(1280, height);
            QCOMPARE(screen->newsPanel()->isVisible(), shown);
        }
    }

    // Wide, with every section, campaigns in the table and five in the statistics.
    void theWideHome()
    {
        m_navigator->sections = {0, 1, 2, 3, 4, 5};
        for (int i = 1; i <= 7; ++i)
            addCampaign(m_context->campaignIndexer, QStringLiteral("Campaign %1").arg(i), utc(2026, 3, i));
        QVERIFY(addCampaignsWithStatistics(5));
        const auto screen = showHome({1440, 900});
        QTRY_COMPARE_WITH_TIMEOUT(screen->model().chart().mode, HomeChartData::Mode::SideBySide, 20000);
        QVERIFY(screen->shortcuts().at(5)->isVisible());
        QVERIFY(screen->view()->findChild<QPushButton*>(QStringLiteral("showResultsButton"))->isVisible());
        grabScreen(screen->view(), QStringLiteral("home_screen_wide"));
    }
};

QTEST_MAIN(tst_HomeScreen)
#include "tst_HomeScreen.moc"
