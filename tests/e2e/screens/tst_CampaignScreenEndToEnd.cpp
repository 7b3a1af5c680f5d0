// The campaign screen against the real service: sign in, create a campaign from the
// new-campaign choice, open it in the main window (behind the busy overlay), walk the
// pages its menu lets the user open, and leave it: the campaign is saved and released.
// The HTML page of message A starts a builder message and shows the builder.
#include "EventLoopWait.h"
#include "ScreenGrab.h"
#include "ServiceAccount.h"
#include "ServiceProcess.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/campaign/CampaignLeftMenu.h"
#include "ui/campaign/CampaignLeftMenuItem.h"
#include "ui/campaign/CampaignPlaceholderPage.h"
#include "ui/campaign/CampaignWizardMenu.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/WebViewScreens.h"
#include "ui/campaign/builder/BlocksmithViewController.h"
#include "ui/campaign/builder/StructuresViewController.h"
#include "ui/campaign/html/HTMLContentViewController.h"
#include "ui/campaign/html/HtmlEditorPlaceholder.h"
#include "ui/campaign/html/MessageHtmlPageRegistration.h"
#include "ui/home/CampaignChoiceViewController.h"
#include "ui/kit/DrawnViews.h"
#include "ui/kit/LockScreenView.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QFileInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class tst_CampaignScreenEndToEnd : public QObject
{
    Q_OBJECT

private:
    TemporaryHome m_home;
    QTemporaryDir m_serviceData;
    ServiceProcess m_service{m_serviceData.path()};

    // The window shown, then a new campaign opened in it (behind the busy overlay):
    // straight into its screen when the account has none, else through the choice
    // screen's empty campaign. None when it never shows.
    static std::shared_ptr<CampaignsViewController> openNewCampaign(TarvonelWindowController& controller,
                                                                    const std::shared_ptr<StoreManager>& manager,
                                                                    const std::shared_ptr<CampaignIndexer>& index)
    {
        controller.centerOnScreenAndSetVisible();
        const auto context = AccountContext::fromOpenedSession(manager);
        controller.setOpener(Navigator::Destination::OpenCampaign, [&controller, context](const std::any& entry) {
            CampaignsViewController::openCampaign(controller, context,
                                                  std::any_cast<std::shared_ptr<IndexObject>>(entry));
        });
        if (!index)
            return nullptr;
        if (const auto choice = CampaignChoiceViewController::choiceFor(controller, index))
            choice->newCamp();
        std::shared_ptr<CampaignsViewController> screen;
        waitUntil(
            [&] {
                screen = std::dynamic_pointer_cast<CampaignsViewController>(controller.currentViewController());
                return screen && screen->currentController();
            },
            ServiceProcess::WaitMs);
        return screen && screen->currentController() ? screen : nullptr;
    }

private slots:
    void initTestCase()
    {
        Strings::setLanguage(QStringLiteral("en"));
        QVERIFY(SettingsManager::paths().has_value());
        QVERIFY(m_service.start());
        AccountSessionBuilder::install();
        registerMessageHtmlPage();
        registerWebViewScreens();
    }

    void aCampaignIsCreatedOpenedWalkedAndClosed()
    {
        const std::shared_ptr<StoreManager> manager = serviceaccount::signIn(ServiceProcess::WaitMs);
        QVERIFY(manager);
        QVERIFY(manager->loginToLicense(serviceaccount::shopLicense(*manager)));
        QVERIFY(Session::isValid());
        const std::shared_ptr<CampaignIndexer> index = Session::campaignIndexer();
        QVERIFY(index);
        const std::size_t before = index->count();

        TarvonelWindowController controller;
        controller.window()->resize(1100, 720);
        const std::shared_ptr<CampaignsViewController> screen = openNewCampaign(controller, manager, index);
        QVERIFY(screen);
        QCOMPARE(index->count(), before + 1);
        // The overlay is gone once the screen is up.
        for (LockScreenView* overlay : controller.window()->findChildren<LockScreenView*>())
            QVERIFY(!overlay->isVisible());
        const std::shared_ptr<IndexObject> entry = screen->campaignManager()->indexObject();
        QVERIFY(entry->isRetainedBy(CampaignsViewController::retainer()));

        // Walk every page the menu opens, in order, as the user would.
        CampaignLeftMenu* menu = screen->leftMenu();
        QList<WizardPage> walked;
        for (int step = 0; step < 6; ++step) {
            CampaignLeftMenuItem* next = nullptr;
            for (CampaignLeftMenuItem* item : menu->items()) {
                const auto page = item->item()->page();
                if (item->isVisible() && item->isEnabled() && page && !walked.contains(*page)) {
                    next = item;
                    break;
                }
            }
            if (!next)
                break;
            walked << *next->item()->page();
            QSignalSpy layouts(menu, &CampaignLeftMenu::laidOut);
            QTest::mouseClick(next, Qt::LeftButton);
            QVERIFY(waitUntil([&] { return menu->selected() == next && screen->currentController(); }));
            const auto* page = qobject_cast<CampaignPlaceholderPage*>(screen->currentController().get());
            if (page && next->children().isEmpty())
                QCOMPARE(page->page(), *next->item()->page());
            if (walked.last() == WizardPage::Recipients) {
                // What the recipients page does once the user picked recipients.
                screen->campaignManager()->metadata()->setCount(1);
                screen->reloadLeftInfoPanel();
                screen->refreshMenu();
                QVERIFY(waitUntil([&] { return menu->items().at(3)->isEnabled(); }));
            }
            // Each page shown opens the next one once the rules ran again: the menu is laid
            // out on the click, then after that evaluation.
            QVERIFY(waitUntil([&] { return layouts.count() >= 2; }));
        }
        QCOMPARE(walked, QList<WizardPage>({WizardPage::Settings, WizardPage::Recipients, WizardPage::MessageA}));
        QCOMPARE(qobject_cast<CampaignPlaceholderPage*>(screen->currentController().get())->page(),
                 WizardPage::HeaderA);
        QVERIFY(!grabScreen(controller.window(), QStringLiteral("campaign_e2e_header")).isEmpty());
        const qint64 shownPages = screen->campaignManager()->metadata()->ShownPages();
        QCOMPARE(shownPages, 0x1 | 0x4 | 0x10);
        QTest::mouseClick(menu->campaignLeftMenuItemForFlag(0x1), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return menu->selected() == menu->campaignLeftMenuItemForFlag(0x1); }));
        QVERIFY(!grabScreen(controller.window(), QStringLiteral("campaign_e2e_settings")).isEmpty());

        // Leaving for the home screen saves and releases the campaign.
        controller.backToMainMenu();
        QVERIFY(
            waitUntil([&] { return !entry->isRetainedBy(CampaignsViewController::retainer()) && !entry->manager(); },
                      ServiceProcess::WaitMs));
        const auto stored = CampaignManager::metadataWithCampaignID(entry->uid(), entry->accountID());
        QVERIFY(stored);
        QCOMPARE(stored->ShownPages(), 0x1 | 0x4 | 0x10);

        bool out = false;
        manager->logoutWithSuccess([&] { out = true; }, [&] { out = true; });
        QVERIFY(waitUntil([&] { return out; }, ServiceProcess::WaitMs));
    }

    void theHtmlPageOfMessageAShowsTheBuilder()
    {
        const std::shared_ptr<StoreManager> manager = serviceaccount::signIn(ServiceProcess::WaitMs);
        QVERIFY(manager);
        QVERIFY(manager->loginToLicense(serviceaccount::shopLicense(*manager)));
        TarvonelWindowController controller;
        controller.window()->resize(1280, 860);
        const std::shared_ptr<CampaignsViewController> screen =
            openNewCampaign(controller, manager, Session::campaignIndexer());
        QVERIFY(screen);

        // What the earlier pages leave once the user went through them: recipients, a
        // header, a message made with the builder.
        const std::shared_ptr<CampaignManager> campaign = screen->campaignManager();
        campaign->metadata()->setCount(1);
        campaign->metadata()->setShownPages(0x1 | 0x4 | 0x10 | 0x20);
        campaign->sendConfigurationA()->setSubject(QStringLiteral("Spring arrivals"));
        campaign->sendConfigurationA()->setEmailFrom(QStringLiteral("shop@atelier.example"));
        campaign->sendConfigurationA()->setEmailReplyTo(QStringLiteral("shop@atelier.example"));
        campaign->sendAhtmlContent()->setEditorUsed(0);
        screen->reloadLeftInfoPanel();
        screen->refreshMenu();
        // The message's item opens its header page and shows its pages' items.
        CampaignLeftMenu* menu = screen->leftMenu();
        auto* message = menu->findChild<QWidget*>(QStringLiteral("campaignPage.messageA"));
        QVERIFY(message);
        QVERIFY(waitUntil([&] { return message->isVisible() && message->isEnabled(); }));
        QTest::mouseClick(message, Qt::LeftButton);
        QWidget* html = nullptr;
        QVERIFY(waitUntil([&] {
            html = menu->findChild<QWidget*>(QStringLiteral("campaignPage.htmlA"));
            return html && html->isVisible() && html->isEnabled();
        }));
        QTest::mouseClick(html, Qt::LeftButton);
        std::shared_ptr<HTMLContentViewController> page;
        QVERIFY(waitUntil([&] {
            page = std::dynamic_pointer_cast<HTMLContentViewController>(screen->currentController());
            return page && page->currentEditor();
        }));
        // No builder message yet: the structures gallery starts one.
        QVERIFY(dynamic_cast<StructuresViewController*>(page->currentEditor().get()));
        auto* start = page->view()->findChild<QPushButton*>(QStringLiteral("newStructButt"));
        QVERIFY(start && start->isVisible());
        QTest::mouseClick(start, Qt::LeftButton);
        // The message is written in the background, then the builder shows it.
        BlocksmithViewController* builder = nullptr;
        QVERIFY(waitUntil(
            [&] { return (builder = dynamic_cast<BlocksmithViewController*>(page->currentEditor().get())) != nullptr; },
            ServiceProcess::WaitMs));
        QVERIFY(builder->view()->isVisible());
        QSignalSpy ready(builder, &BlocksmithViewController::documentReady);
        QVERIFY(!ready.isEmpty() || ready.wait(ServiceProcess::WaitMs));
        QVERIFY(waitUntil([&] { return !builder->isAnimating() && builder->panel(0)->isOpen(); }));
        QVERIFY(!grabScreen(controller.window(), QStringLiteral("campaign_e2e_builder")).isEmpty());

        // Leaving saves the campaign and the builder's document with its captures.
        const std::shared_ptr<IndexObject> entry = campaign->indexObject();
        const QString document = campaign->htmlWizardFilePath(*campaign->sendA());
        controller.backToMainMenu();
        QVERIFY(
            waitUntil([&] { return !entry->isRetainedBy(CampaignsViewController::retainer()) && !entry->manager(); },
                      ServiceProcess::WaitMs));
        QVERIFY(waitUntil([&] { return QFileInfo::exists(document); }, ServiceProcess::WaitMs));
        QVERIFY(QFileInfo::exists(
            CampaignManager::capturePathForCampaign(campaign->indexKey(), campaign->accountID(), true)));

        bool out = false;
        manager->logoutWithSuccess([&] { out = true; }, [&] { out = true; });
        QVERIFY(waitUntil([&] { return out; }, ServiceProcess::WaitMs));
    }
};

QTEST_MAIN(tst_CampaignScreenEndToEnd)
#include "tst_CampaignScreenEndToEnd.moc"
