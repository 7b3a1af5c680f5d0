// The settings panel over a fake main window: the numbered screens, the tabs that hold
// pages, the tabs and pages offered by the account, and the screens other areas
// register, each made once and kept while the panel lives.
#include "FakeNavigator.h"
#include "HomeTestSupport.h"
#include "ScreenGrab.h"

#include "core/Strings.h"
#include "ui/kit/Button.h"
#include "ui/screen/Screen.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/settings/SettingsPanelViewController.h"
#include "ui/settings/SettingsTabButton.h"
#include "ui/settings/SettingsTabRegistry.h"

#include <QTest>

using namespace hometest;

namespace {

// A registered page: counts how often it is made and shown.
class PageScreen : public Screen
{
    Q_OBJECT

public:
    // The counter belongs to the test and is touched only here, so it counts constructions, while
    // appeared and refreshed count calls on one instance.
    PageScreen(Navigator& navigator, const QString& name, int* made)
        : Screen(navigator)
        , m_name(name)
    {
        ++*made;
    }
    void viewDidAppear() override { ++appeared; }
    void refreshData() override { ++refreshed; }
    int appeared = 0;
    int refreshed = 0;

protected:
    QWidget* loadView() override
    {
        auto* view = new QWidget;
        view->setObjectName(m_name);
        return view;
    }

private:
    QString m_name;
};

} // namespace

// Drives the panel through its public calls and real clicks, then compares three things that must
// agree: the model's tab and page, the on state of the buttons, and the content widget shown.
// Screens come from a static registry keyed by tab and page, where page -1 stands for a tab
// without pages. A test that needs a real page registers a counting one before the panel asks for
// it; elsewhere the panel shows an empty container whose object name carries the two numbers.
class tst_SettingsPanel : public QObject
{
    Q_OBJECT

private:
    // Made anew for each test, whereas the navigator below is shared by them all and has its
    // popins cleared in cleanup().
    std::unique_ptr<TemporaryHome> m_home;
    FakeNavigator m_navigator;

    std::shared_ptr<SettingsPanelViewController> open(int screen, const AccountRecord& record = {},
                                                      bool analytics = false)
    {
        auto made = context(storeManager(record));
        SettingsPanelModel::Facts facts = SettingsPanelViewController::accountFacts(made.get());
        // The other facts come from the account record; analytics is set by hand so that a test
        // can vary it independently of the subscription.
        facts.analyticsActivated = analytics;
        auto panel = SettingsPanelViewController::open(m_navigator, made, screen, facts);
        panel->view()->show();
        return panel;
    }

    // Gives an empty name when the panel shows no content, so a comparison fails instead of
    // dereferencing null.
    static QString shown(const SettingsPanelViewController& panel)
    {
        return panel.shownContent() ? panel.shownContent()->objectName() : QString();
    }

private slots:
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init() { m_home = std::make_unique<TemporaryHome>(); }
    void cleanup()
    {
        // Registrations are static and outlive the test, and their lambdas refer to its local
        // counters. Replacing every key with an empty factory keeps the next test from calling
        // one; pages start at -1 to reach tabs without pages, such as the domains registered at
        // (3, -1).
        for (int tab = 0; tab < SettingsPanelModel::TabCount; ++tab) {
            for (int page = -1; page <= 5; ++page)
                SettingsTabRegistry::registerScreen(tab, page, {});
        }
        m_navigator.popins.clear();
        m_home.reset();
    }

    void numberedScreensChooseTheirTab_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("page");
        QTest::newRow("general") << 0 << 0 << 0;
        QTest::newRow("account") << 1 << 1 << 1;
        QTest::newRow("campaign") << 2 << 2 << 0;
        QTest::newRow("domains") << 3 << 3 << -1;
        QTest::newRow("cloud") << 4 << 4 << -1;
        QTest::newRow("users") << 5 << 5 << -1;
        // Number 12 is not a tab: it leads to tab 1 with page 3 already chosen. The rows after it,
        // 7, 99 and -1, have no screen and fall back to the first page of tab 0.
        QTest::newRow("offer") << 12 << 1 << 3;
        QTest::newRow("7") << 7 << 0 << 0;
        QTest::newRow("99") << 99 << 0 << 0;
        QTest::newRow("-1") << -1 << 0 << 0;
    }
    void numberedScreensChooseTheirTab()
    {
        QFETCH(int, number);
        QFETCH(int, tab);
        QFETCH(int, page);
        const auto panel = open(number);
        QCOMPARE(panel->displayedViewController(), tab);
        QCOMPARE(panel->model().page(tab), page);
        // For number 12 the expected name is settingsEmptyTab_1_3, for number 3 it is
        // settingsEmptyTab_3_-1.
        QVERIFY(panel->isOn());
        for (int other = 0; other < SettingsPanelModel::TabCount; ++other)
            QCOMPARE(panel->tabButton(other)->state(), other == tab);
        // Nothing is registered: the tab shows its empty container, which says so.
        QCOMPARE(shown(*panel), QStringLiteral("settingsEmptyTab_%1_%2").arg(tab).arg(page));
    }

    void theOfferScreenOpensOnTheOfferWhateverWasChosenBefore()
    {
        int made = 0;
        SettingsTabRegistry::registerScreen(1, 3, [&made](Navigator& navigator, const auto&) {
            return std::make_shared<PageScreen>(navigator, QStringLiteral("offerPage"), &made);
        });
        // Starts on page 1 of the account tab, so the jump to the offer has an earlier choice to
        // override.
        const auto panel = open(1);
        QCOMPARE(panel->model().page(1), 1);
        panel->showScreen(12);
        QVERIFY(panel->screen(1, 3));
        QCOMPARE(panel->shownContent(), panel->screen(1, 3)->view());
        QVERIFY(panel->pageButton(1, 3)->state());
        QVERIFY(!panel->pageButton(1, 1)->state());
        grabScreen(panel->view(), QStringLiteral("settings_panel_account_offer"));

        // Kept while the panel lives, shown again without being made again; a page that
        // stayed its tab's page does not appear again.
        const auto page = std::dynamic_pointer_cast<PageScreen>(panel->screen(1, 3));
        QVERIFY(page);
        QCOMPARE(page->appeared, 1);
        // Page 2 takes the offer's place within the tab, then the tab itself is left. Coming back
        // through 12 makes page 3 the tab's page again, which counts as a second appearance, yet
        // the same instance is reused and made stays at 1.
        panel->choosePage(1, 2);
        panel->chooseTab(0);
        panel->showScreen(12);
        QCOMPARE(made, 1);
        QCOMPARE(panel->shownContent(), page->view());
        QCOMPARE(page->appeared, 2);
        // The tab already shown: nothing but the buttons' states.
        panel->chooseTab(1);
        QCOMPARE(page->appeared, 2);
    }

    void generalAndCampaignReopenOnTheirFirstPageAccountOnItsLast()
    {
        const auto panel = open(0, AccountRecord{}, true);
        // Each tab is left on a page other than its first: 2 for general, 1 for campaign, 5 for
        // account. On return the first two are back at 0, while account still holds 5.
        panel->choosePage(0, 2);
        panel->chooseTab(2);
        panel->choosePage(2, 1);
        panel->chooseTab(1);
        panel->choosePage(1, 5);
        panel->chooseTab(0);
        QCOMPARE(panel->model().page(0), 0);
        panel->chooseTab(2);
        QCOMPARE(panel->model().page(2), 0);
        panel->chooseTab(1);
        QCOMPARE(panel->model().page(1), 5);
        QCOMPARE(shown(*panel), QStringLiteral("settingsEmptyTab_1_5"));
    }

    void theAccountOffersItsPagesAndTheAnalyticsExtensionItsPage()
    {
        AccountRecord noSubscription;
        noSubscription.subscriptionKind = 0;
        const auto plain = open(1, noSubscription, false);
        // Either form of absence is accepted, no button at all or a hidden one.
        QVERIFY(!plain->pageButton(1, 4) || plain->pageButton(1, 4)->isHidden());
        for (int page : {1, 2, 3, 5})
            QVERIFY(plain->pageButton(1, page)->isVisible());
        // Four buttons centred side by side.
        const int left = plain->pageButton(1, 1)->x();
        // QRect::right() is the last pixel inside, so 1 is added to get the edge: a button at x
        // 300 and 100 wide gives 399, then 400. The free space on the left must equal that on the
        // right.
        const int right = plain->pageButton(1, 5)->geometry().right() + 1;
        QCOMPARE(left, plain->view()->width() - right);
        // Choosing a page the account is not offered is ignored: the tab stays on page 1.
        plain->choosePage(1, 4);
        QCOMPARE(plain->model().page(1), 1);
        // The extensions page is dimmed and cannot be chosen while analytics is off.
        plain->chooseTab(2);
        QVERIFY(!plain->pageButton(2, 2)->isEnabled());
        // This call bypasses the dimmed button, so it shows that the model refuses the page as
        // well.
        plain->choosePage(2, 2);
        QCOMPARE(plain->model().page(2), 0);

        AccountRecord subscribed;
        subscribed.subscriptionKind = 2;
        const auto withPayment = open(1, subscribed, true);
        QVERIFY(withPayment->pageButton(1, 4)->isVisible());
        withPayment->chooseTab(2);
        withPayment->choosePage(2, 2);
        QCOMPARE(withPayment->model().page(2), 2);
    }

    void theDomainsAreForTheAdministrator()
    {
        int made = 0;
        SettingsTabRegistry::registerScreen(3, -1, [&made](Navigator& navigator, const auto&) {
            return std::make_shared<PageScreen>(navigator, QStringLiteral("domainsPage"), &made);
        });
        // A default record is an administrator's, as the panel opened further down relies on; only
        // this one has the right removed.
        AccountRecord guest;
        guest.isAdmin = false;
        const auto panel = open(2, guest);
        panel->showScreen(3);
        QVERIFY(panel->notAdminMessage());
        QCOMPARE(panel->notAdminMessage()->caption(),
                 Strings::text(QStringLiteral("UcSettingsModalInformation_NotAdminMessage")));
        // While the message is up no tab is displayed, hence -1, but the model still remembers tab
        // 2 as the one to return to. The domains page must not even be constructed, which the
        // counter at 0 proves.
        QCOMPARE(panel->displayedViewController(), -1);
        // The domains button stays on until the message's button brings the tab back.
        QVERIFY(panel->tabButton(3)->state());
        QCOMPARE(panel->model().shownTab(), 2);
        QCOMPARE(made, 0);
        // The model's current screen is still the campaign one, so showing it again replaces the
        // message and moves the on state back to button 2.
        panel->showScreen(panel->model().currentScreenId());
        QCOMPARE(panel->displayedViewController(), 2);
        QVERIFY(panel->tabButton(2)->state());

        const auto admin = open(3);
        QVERIFY(admin->screen(3, -1));
        QCOMPARE(admin->shownContent(), admin->screen(3, -1)->view());
        // The main window's refresh reaches the domains screen only.
        for (int number : {-1, 0, 1, 2, 4, 5})
            admin->refreshScreen(number);
        // The cast gives access to the counter: six other numbers leave it at 0, and 3 raises it
        // to 1.
        const auto domains = std::dynamic_pointer_cast<PageScreen>(admin->screen(3, -1));
        QCOMPARE(domains->refreshed, 0);
        admin->refreshScreen(3);
        QCOMPARE(domains->refreshed, 1);
    }

    void clickingTheTabsSwitchesThem()
    {
        const auto panel = open(0);
        grabScreen(panel->view(), QStringLiteral("settings_panel_general"));
        // Begins at 5 because tab 0 is already open, so every click, the final return to 0
        // included, has to change the tab.
        for (int tab : {5, 4, 2, 1, 0}) {
            QTest::mouseClick(panel->tabButton(tab), Qt::LeftButton);
            QCOMPARE(panel->displayedViewController(), tab);
        }
        int closed = 0;
        auto made = context(storeManager(AccountRecord{}));
        // Opened directly since the open() helper passes no closing callback. The callback must
        // run exactly once on didClose(), and closed is declared before the panel so that it
        // outlives the reference held there.
        const auto closing = SettingsPanelViewController::open(m_navigator, made, 0,
                                                               SettingsPanelViewController::accountFacts(made.get()),
                                                               [&closed](SettingsPanelViewController*) { ++closed; });
        closing->didClose();
        QVERIFY(!closing->isOn());
        QCOMPARE(closed, 1);
    }
};

QTEST_MAIN(tst_SettingsPanel)
#include "tst_SettingsPanel.moc"
