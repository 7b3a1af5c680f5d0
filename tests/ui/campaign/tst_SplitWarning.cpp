// The warning of a split test with few recipients: when the page offers it, what each
// of its answers tells the page, the do-not-ask-again box stored, and dropping the
// split from the campaign screen (the kind cleared everywhere, the settings page's
// option off, the recipients page shown).
#include "EventLoopWait.h"
#include "PopinTestSupport.h"
#include "ScreenGrab.h"
#include "SplitPageFixture.h"

#include "campaigns/BaseRecipientObject.h"
#include "core/Dispatch.h"
#include "core/SettingsManager.h"
#include "ui/campaign/CampaignLeftMenu.h"
#include "ui/campaign/CampaignLeftMenuItem.h"
#include "ui/campaign/CampaignPageRegistry.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/settings/CampaignSettingsViewController.h"
#include "ui/campaign/settings/SettingsPageRegistration.h"
#include "ui/campaign/splittest/SplitPageRegistration.h"
#include "ui/campaign/splittest/SplitViewController.h"
#include "ui/kit/Button.h"
#include "ui/screen/popins/PanelQuitButton.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCheckBox>
#include <QTest>
#include <QThreadPool>

using namespace PopinTest;
using splitfixture::SplitCampaigns;

namespace {

// Keeps every answer together with the state of the box at that moment. The two lists grow in
// step, so a delegate told twice shows up as a second entry and fails the comparison with a
// one-element list.
struct Answers : QObject, SplitNeedMoreRecipientsPopinDelegate
{
    QStringList given;
    QList<bool> boxes;
    void choseConfirmSplit(SplitNeedMoreRecipientsPopinController* popin) override
    {
        given << QStringLiteral("confirm");
        // The box is read through the popin inside the callback, so the test sees the value that
        // the page's own delegate would see when it gets the answer.
        boxes << popin->doNotAskAgain();
    }
    void choseCancelSplit(SplitNeedMoreRecipientsPopinController* popin) override
    {
        given << QStringLiteral("cancel");
        boxes << popin->doNotAskAgain();
    }
};

} // namespace

// The warning is tested at three depths: the popin alone with a recording delegate, the split page
// alone in a window, and the page inside a whole campaign screen. Each test gets its own
// campaigns, window and popin registration from init().
class tst_SplitWarning : public QObject
{
    Q_OBJECT

private:
    // Declared in the order init() builds them, so destruction runs the other way round. The
    // registration was given the window's content widget and has to go before the window does.
    std::unique_ptr<SplitCampaigns> m_fixture;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowRegistration> m_registration;

    // The page shown in the main window's content, as the campaign screen shows it.
    std::shared_ptr<SplitViewController> page(const std::shared_ptr<CampaignManager>& campaign)
    {
        auto page = std::make_shared<SplitViewController>(m_fixture->store, campaign, nullptr);
        page->view()->setParent(m_window->content);
        page->view()->setGeometry(m_window->content->rect());
        page->view()->show();
        // No campaign screen drives the page here, so both appearance calls are made by hand.
        // Callers read needMoreRecipientsPopin() straight after page() returns, without waiting,
        // so the warning has to be up by then.
        page->viewWillAppear();
        page->viewDidAppear();
        return page;
    }

private slots:
    void init()
    {
        m_fixture = std::make_unique<SplitCampaigns>();
        QVERIFY(SettingsManager::paths().has_value());
        m_window = std::make_unique<MainWindow>();
        m_window->resize(1100, 720);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        // Registered after the window is exposed and before any test displays a popin, on the same
        // content widget that the tests pass to displayWithDelegate() and topFrame().
        m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
    }
    void cleanup()
    {
        // A campaign screen left saves its campaign in the background: the save ends before
        // the campaign's folders go, and before the process ends and takes the tables'
        // schemas with it.
        QVERIFY(backgroundPool()->waitForDone(60'000));
        // Reverse order of init(): the registration names a widget of the window, and the fixture
        // holds the store and campaigns that pages in the window work on, so it goes last.
        m_registration.reset();
        m_window.reset();
        m_fixture.reset();
    }

    void eachWayOutTellsTheDelegateOnce_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("answer");
        // The ticked rows show that the box is reported whatever the answer is: "keep" with the
        // box gives confirm and true, while the close box gives cancel and still true.
        QTest::newRow("keep, box ticked") << QStringLiteral("keep") << true << QStringLiteral("confirm");
        QTest::newRow("keep") << QStringLiteral("keep") << false << QStringLiteral("confirm");
        QTest::newRow("drop") << QStringLiteral("drop") << false << QStringLiteral("cancel");
        QTest::newRow("close box, ticked") << QStringLiteral("close") << true << QStringLiteral("cancel");
    }
    void eachWayOutTellsTheDelegateOnce()
    {
        QFETCH(QString, way);
        QFETCH(bool, ticked);
        QFETCH(QString, answer);
        // Declared before the popin, so it is destroyed after it. The popin gets its address as a
        // plain pointer and must not outlive it.
        Answers answers;
        const auto popin = SplitNeedMoreRecipientsPopinController::displayWithDelegate(&answers, m_window->content);
        QVERIFY(popin->isDisplayed());
        popin->doNotAskAgainBox()->setChecked(ticked);
        if (way == QStringLiteral("keep"))
            click(popin->okButton());
        else if (way == QStringLiteral("drop"))
            click(popin->cancelButton());
        else
            click(topFrame(m_window->content)->closeButton());
        // Leaving the screen may need the event loop, hence the wait. Comparing the lists
        // afterwards also catches a second answer sent while the popin was closing.
        QVERIFY(waitUntil([&] { return !popin->isDisplayed(); }));
        QCOMPARE(answers.given, QStringList{answer});
        QCOMPARE(answers.boxes, QList<bool>{ticked});
    }

    void thePageWarnsOfThreeHundredRecipientsOrFewer_data()
    {
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("muted");
        QTest::addColumn<bool>("warned");
        // 300 is the largest count that still warns and 301 the first that does not. The muted row
        // uses 300 again, so that the user's setting is the one thing that differs from the first
        // row.
        QTest::newRow("300") << qint64(300) << false << true;
        QTest::newRow("9") << qint64(9) << false << true;
        QTest::newRow("301") << qint64(301) << false << false;
        QTest::newRow("300, not again") << qint64(300) << true << false;
    }
    void thePageWarnsOfThreeHundredRecipientsOrFewer()
    {
        QFETCH(qint64, count);
        QFETCH(bool, muted);
        QFETCH(bool, warned);
        // Set before page() is called, because the decision to warn is taken while the page
        // appears.
        m_fixture->user->setDoNotAskAgainSplitInsufficientRecipients(muted);
        const auto split = page(m_fixture->open(count));
        const auto& popin = split->needMoreRecipientsPopin();
        // Not warned covers two cases, no popin at all or one that is not displayed. The null test
        // comes first so that a missing popin is not dereferenced.
        QCOMPARE(popin && popin->isDisplayed(), warned);
        // Of the four rows this lets in just the first: 9 and 301 fail on the count, and the muted
        // 300 fails on warned.
        if (count == 300 && warned) {
            QVERIFY(waitUntil([&] {
                const auto frame = topFrame(m_window->content);
                return frame && frame->isViewLoaded() && frame->view()->isVisible();
            }));
            QVERIFY(!grabScreen(m_window.get(), QStringLiteral("popin_split_warning")).isEmpty());
            // Pressing a kind button rebuilds the menu: no second warning.
            split->kindButton(3)->click();
            QCOMPARE(PopinManager::instance().windowControllerForView(split->view()), nullptr);
        }
        // Rows without a warning may have no popin here. One that is up is closed while its page
        // and window still exist.
        if (popin)
            popin->close();
    }

    void keepingWithTheBoxTickedStopsTheWarning()
    {
        // 200 lies under the limit of 300, so the page warns as soon as it is shown.
        const auto campaign = m_fixture->open(200);
        const auto split = page(campaign);
        const auto popin = split->needMoreRecipientsPopin();
        QVERIFY(popin);
        popin->doNotAskAgainBox()->setChecked(true);
        click(popin->okButton());
        QVERIFY(waitUntil([&] { return !popin->isDisplayed(); }));
        // Keeping the split leaves the kind at 1. Dropping it, in the campaign screen test, brings
        // it to 0.
        QCOMPARE(campaign->metadata()->SplitMessageKind(), 1);
        QVERIFY(waitUntil([&] { return m_fixture->warningMutedOnDisk(); }));
        // Shown again: not warned.
        split->viewWillDisappear();
        split->viewDidAppear();
        // The page must still hold the same popin, and that popin must stay hidden. A second
        // warning would show either as another pointer or as the old popin displayed again.
        QCOMPARE(split->needMoreRecipientsPopin(), popin);
        QVERIFY(!popin->isDisplayed());
    }

    void droppingTheSplitInTheCampaignScreenClearsItEverywhere()
    {
        registerSettingsPage();
        registerSplitTestPage();
        m_fixture->user->setSplitActivated(true);
        const auto opened = m_fixture->open(120);
        QVERIFY(opened);
        const QString id = opened->metadata()->getID();
        // The hold under the name "test" is given up before the same index entry is loaded for
        // edition. The end of the test then looks for the hold of the campaign screen itself.
        m_fixture->index->objectForKey(id)->releasedBy(QStringLiteral("test"));
        const auto campaign = CampaignsViewController::loadForEdition(m_fixture->index->objectForKey(id));
        QVERIFY(campaign);
        // What the recipients page leaves once the user picked them.
        for (const char* local : {"ann", "bob", "cyd"}) {
            auto recipient = std::make_shared<CampaignRecipientEntity>();
            recipient->setObject(QString::fromLatin1(local), QStringLiteral("LocalPart"));
            recipient->setObject(QStringLiteral("example.com"), QStringLiteral("Domain"));
            campaign->recipientObjects().append(recipient);
        }
        // The count is set by hand and does not follow from the three entities above. Both numbers
        // are under the limit of 300.
        campaign->metadata()->setCount(120);
        // Both sends split on the sender, as the settings page leaves them.
        for (const auto& [send, set] :
             {std::pair{campaign->sendConfigurationA(), &CampaignManager::setSendConfigurationA},
              std::pair{campaign->sendConfigurationB(), &CampaignManager::setSendConfigurationB}}) {
            // A send without a configuration gets a new one, and the setter then stores it. Both
            // sends start at kind 1, so that the 0 expected later proves a change in each.
            auto settings = send ? send : std::make_shared<CampaignSendSettingEntity>();
            settings->setSplitMessageKind(1);
            ((*campaign).*set)(settings);
        }
        auto screen = std::make_shared<CampaignsViewController>(campaign, m_fixture->store);
        screen->view()->setParent(m_window->content);
        screen->view()->setGeometry(m_window->content->rect());
        screen->viewWillAppear();
        screen->view()->show();
        screen->viewDidAppear();
        // These lambdas ask the screen again at each call, since the current controller changes as
        // the menu moves. They give null while another page is shown, which the waits use as their
        // condition.
        const auto settingsPage = [&screen] {
            return dynamic_cast<CampaignSettingsViewController*>(screen->currentController().get());
        };
        const auto splitPage = [&screen] {
            return dynamic_cast<SplitViewController*>(screen->currentController().get());
        };
        QVERIFY(waitUntil([&] { return settingsPage() != nullptr; }));
        // The option must be on at the start, or finding it off at the end would prove nothing.
        QVERIFY(settingsPage()->splitButton()->state());

        // The road a person takes: the recipients, then the split test from the menu.
        CampaignLeftMenu* menu = screen->leftMenu();
        CampaignLeftMenuItem* recipients = menu->campaignLeftMenuItemForFlag(ShownPages::RECIPIENTS);
        // A disabled widget does not take a mouse click, so the test waits for the item before
        // pressing it.
        QVERIFY(waitUntil([&] { return recipients->isEnabled(); }));
        QTest::mouseClick(recipients, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return menu->selected() == recipients; }));
        CampaignLeftMenuItem* split = menu->campaignLeftMenuItemForFlag(ShownPages::SPLITSETTINGS);
        QVERIFY(split);
        QVERIFY(waitUntil([&] { return split->isVisible() && split->isEnabled(); }));
        QTest::mouseClick(split, Qt::LeftButton);
        QVERIFY(waitUntil([&] { return splitPage() != nullptr; }));
        const auto popin = splitPage()->needMoreRecipientsPopin();
        QVERIFY(popin && popin->isDisplayed());
        QVERIFY(!grabScreen(m_window.get(), QStringLiteral("split_warning_in_campaign")).isEmpty());

        click(popin->cancelButton());
        QVERIFY(waitUntil([&] { return splitPage() == nullptr; }));
        QCOMPARE(campaign->metadata()->SplitMessageKind(), 0);
        // An unset optional does not equal one that holds 0, so the kind must have been written as
        // 0 in both sends and not just removed.
        QCOMPARE(campaign->sendConfigurationA()->SplitMessageKind(), std::optional<qint64>(0));
        QCOMPARE(campaign->sendConfigurationB()->SplitMessageKind(), std::optional<qint64>(0));
        QCOMPARE(menu->selected()->item()->flag(), ShownPages::RECIPIENTS);
        QVERIFY(waitUntil([&] { return !split->isVisible(); }));
        // The settings page is asked of its menu item without selecting it, so the recipients page
        // stays current. Its split button has to reflect the cleared kind.
        const auto settings = menu->campaignLeftMenuItemForFlag(ShownPages::SETTINGS)
                                  ->viewController(m_fixture->store, campaign, screen.get());
        QVERIFY(!dynamic_cast<CampaignSettingsViewController*>(settings.get())->splitButton()->state());

        screen->view()->hide();
        screen->willBeLeft();
        // Left, the screen saves the campaign in the background and then lets it go.
        QVERIFY(waitUntil(
            [&] { return !m_fixture->index->objectForKey(id)->isRetainedBy(CampaignsViewController::retainer()); },
            30'000));
        // The registry is reached through static calls and outlives this test, so the two pages
        // registered at the start are replaced by empty entries.
        CampaignPageRegistry::registerPage(WizardPage::Settings, {});
        CampaignPageRegistry::registerPage(WizardPage::SplitTest, {});
    }
};

QTEST_MAIN(tst_SplitWarning)
#include "tst_SplitWarning.moc"
