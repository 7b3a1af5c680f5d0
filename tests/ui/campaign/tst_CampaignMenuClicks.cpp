// One click of a person on a step of the campaign's menu opens that step, with the real
// settings, recipients and split-test pages behind it, whatever the campaign still
// loads: the split test right after it was ticked, a page of the message in a copy.
#include "../recipients/RecipientsFixture.h"
#include "EventLoopWait.h"
#include "PopinTestSupport.h"
#include "ScreenGrab.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Dispatch.h"
#include "core/Strings.h"
#include "storage/MainEntities.h"
#include "storage/MainRepository.h"
#include "ui/campaign/CampaignLeftMenu.h"
#include "ui/campaign/CampaignLeftMenuItem.h"
#include "ui/campaign/CampaignPageRegistry.h"
#include "ui/campaign/CampaignPlaceholderPage.h"
#include "ui/campaign/CampaignWizardMenu.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/recipients/CampaignRecipientsViewController.h"
#include "ui/campaign/recipients/ImportRecipientsViewController.h"
#include "ui/campaign/settings/CampaignSettingsViewController.h"
#include "ui/campaign/settings/SettingsPageRegistration.h"
#include "ui/campaign/splittest/SplitPageRegistration.h"
#include "ui/campaign/splittest/SplitViewController.h"
#include "ui/kit/Button.h"
#include "ui/recipients/ManagerAnalyseRecipientsPopinController.h"
#include "ui/recipients/RecipientsResultView.h"

#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>

#include <atomic>

using namespace PopinTest;

namespace {

constexpr qint64 SettingsBit = 0x1;
constexpr qint64 RecipientsBit = 0x4;
constexpr qint64 SplitBit = 0x8;
constexpr qint64 HeaderABit = 0x10;
constexpr qint64 LinksABit = 0x200;

enum class Road
{
    // On the settings page, the split test ticked, then its step clicked.
    SplitTickedThenClicked,
    // The same after a visit to the recipients page, whose load may still run.
    SplitTickedAfterTheRecipients,
    // A new campaign: the split test ticked, recipients imported from a file, the
    // analysis offered and declined, then the split test's step clicked.
    SplitAfterAnImport,
    // A copy of a campaign that went through its message: the message clicked first.
    MessageOfACopy,
    // The same with a split test on the subject, clicked while the copy's recipients
    // are read: a few are in, the others still on their way.
    MessageOfASplitCopyWhileItLoads,
};

} // namespace

Q_DECLARE_METATYPE(Road)

class tst_CampaignMenuClicks : public QObject
{
    Q_OBJECT

private:
    recipientsfixture::Fixture m_fixture;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MainWindowRegistration> m_registration;
    std::shared_ptr<MainUserSettingEntity> m_user;
    std::shared_ptr<CampaignsViewController> m_screen;
    QString m_opened;

    std::shared_ptr<CampaignsViewController> openScreen(const std::shared_ptr<IndexObject>& entry)
    {
        const auto campaign = CampaignsViewController::loadForEdition(entry);
        if (!campaign)
            return nullptr;
        auto screen = std::make_shared<CampaignsViewController>(campaign, m_fixture.store);
        screen->view()->setParent(m_window->content);
        screen->view()->setGeometry(m_window->content->rect());
        screen->viewWillAppear();
        screen->view()->show();
        screen->viewDidAppear();
        m_opened = entry->uid();
        return screen;
    }

    static QString pageName(const CampaignsViewController& screen)
    {
        const auto page = screen.currentController();
        if (dynamic_cast<CampaignSettingsViewController*>(page.get()))
            return QStringLiteral("settings");
        if (dynamic_cast<CampaignRecipientsViewController*>(page.get()))
            return QStringLiteral("recipients");
        if (dynamic_cast<SplitViewController*>(page.get()))
            return QStringLiteral("split test");
        if (const auto* placeholder = dynamic_cast<CampaignPlaceholderPage*>(page.get()))
            return placeholder->page() == WizardPage::HeaderA ? QStringLiteral("header A") : QStringLiteral("other");
        return page ? QStringLiteral("other") : QStringLiteral("none");
    }

    // A person's click on the button, once it shows and may be clicked.
    static bool clickWhenLive(QAbstractButton* button)
    {
        if (!button || !waitUntil([&] { return button->isVisible() && button->isEnabled(); }))
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    }

private slots:
    void initTestCase()
    {
        registerSettingsPage();
        registerRecipientsPage();
        registerSplitTestPage();
    }
    void cleanupTestCase()
    {
        CampaignPageRegistry::registerPage(WizardPage::Settings, {});
        CampaignPageRegistry::registerPage(WizardPage::Recipients, {});
        CampaignPageRegistry::registerPage(WizardPage::SplitTest, {});
    }
    void init()
    {
        QVERIFY(m_fixture.setUp());
        Strings::setLanguage(QStringLiteral("en"));
        // The account offers the split test.
        m_user = std::make_shared<MainUserSettingEntity>(recipientsfixture::kAccount);
        m_user->setSplitActivated(true);
        auto repository = std::make_shared<MainRepository>(recipientsfixture::kAccount);
        QVERIFY(repository->insertUserSetting(*m_user));
        m_fixture.store->setSessionObject(&StoreManager::SessionObjects::mainUserSettingEntity, m_user);
        m_fixture.store->setSessionObject(&StoreManager::SessionObjects::mainRepository, repository);
        m_window = std::make_unique<MainWindow>(QSize(1100, 720));
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
        m_registration = std::make_unique<MainWindowRegistration>(m_window->content);
    }
    void cleanup()
    {
        if (m_screen) {
            m_screen->view()->hide();
            m_screen->willBeLeft();
            // Left, the screen saves its campaign in the background, then lets it go.
            const auto entry = m_fixture.index ? m_fixture.index->objectForKey(m_opened) : nullptr;
            QVERIFY(!entry ||
                    waitUntil([&] { return !entry->isRetainedBy(CampaignsViewController::retainer()); }, 30'000));
            m_screen.reset();
        }
        QVERIFY(backgroundPool()->waitForDone(60'000));
        m_registration.reset();
        m_window.reset();
        m_user.reset();
        m_fixture.tearDown();
    }

    // A greyed step says, under the pointer, which step above it is still to be done,
    // in the person's language.
    void aLockedStepSaysWhichStepOpensIt()
    {
        Strings::setLanguage(QStringLiteral("fr"));
        const auto original = m_fixture.openCampaign({.included = 0}, 0);
        QVERIFY(original);
        const QString id = original->metadata()->getID();
        m_fixture.index->objectForKey(id)->releasedBy(QStringLiteral("test"));
        m_screen = openScreen(m_fixture.index->objectForKey(id));
        QVERIFY(m_screen);
        CampaignsViewController& screen = *m_screen;
        QVERIFY(waitUntil([&] { return pageName(screen) == QStringLiteral("settings"); }));
        CampaignLeftMenu* menu = screen.leftMenu();
        QStringList titlesAbove;
        int locked = 0;
        for (CampaignLeftMenuItem* button : menu->items()) {
            if (!button->isVisible())
                continue;
            const QString title = Strings::text(button->item()->title());
            if (!button->isEnabled()) {
                ++locked;
                const QString tip = button->toolTip();
                QVERIFY2(tip.startsWith(QStringLiteral("Terminez d\u2019abord l\u2019\u00e9tape")), qPrintable(tip));
                const bool namesAStepAbove =
                    std::any_of(titlesAbove.cbegin(), titlesAbove.cend(), [&](const QString& above) {
                        return tip.contains(QStringLiteral("\u00ab\u00a0%1\u00a0\u00bb").arg(above));
                    });
                QVERIFY2(namesAStepAbove, qPrintable(tip + QStringLiteral(" / ") + titlesAbove.join(u',')));
            } else {
                QVERIFY2(button->toolTip().isEmpty(), qPrintable(title));
            }
            titlesAbove.append(title);
            for (CampaignLeftMenuSubItem* sub : button->children())
                titlesAbove.append(Strings::text(sub->item()->title()));
        }
        // A new campaign without recipients cannot go to its message nor to its send yet.
        QVERIFY(locked >= 2);
    }

    void oneClickOpensTheStepClicked_data()
    {
        QTest::addColumn<Road>("road");
        QTest::addColumn<QString>("page");
        QTest::newRow("split test ticked, then clicked") << Road::SplitTickedThenClicked << "split test";
        QTest::newRow("split test ticked after the recipients") << Road::SplitTickedAfterTheRecipients << "split test";
        QTest::newRow("split test after an import") << Road::SplitAfterAnImport << "split test";
        QTest::newRow("message of a copy") << Road::MessageOfACopy << "header A";
        QTest::newRow("message of a split copy while it loads") << Road::MessageOfASplitCopyWhileItLoads << "header A";
    }
    void oneClickOpensTheStepClicked()
    {
        QFETCH(Road, road);
        QFETCH(QString, page);
        const bool imported = road == Road::SplitAfterAnImport;
        const bool loading = road == Road::MessageOfASplitCopyWhileItLoads;
        const bool copy = road == Road::MessageOfACopy || loading;
        // 400 recipients stored (or imported): enough for a split test to ask nothing; 100
        // for a read held after its first one.
        const int stored = imported ? 0 : loading ? 100 : 400;
        const auto original = m_fixture.openCampaign({.included = stored}, 0);
        QVERIFY(original);
        original->metadata()->setShownPages(copy       ? SettingsBit | RecipientsBit | SplitBit | HeaderABit | LinksABit
                                            : imported ? 0
                                                       : SettingsBit | RecipientsBit);
        if (loading) {
            original->metadata()->setSplitMessageKind(2);
            original->metadata()->setSplitPercent(20);
        }
        QVERIFY(original->metadata()->saveToMetadata());
        const QString id = original->metadata()->getID();
        m_fixture.index->objectForKey(id)->releasedBy(QStringLiteral("test"));
        std::shared_ptr<IndexObject> entry = m_fixture.index->objectForKey(id);
        if (copy) {
            entry = m_fixture.index->copyItemForIndexKey(id, 1);
            QVERIFY(entry);
        }
        m_screen = openScreen(entry);
        QVERIFY(m_screen);
        CampaignsViewController& screen = *m_screen;
        QVERIFY(waitUntil([&] { return pageName(screen) == QStringLiteral("settings"); }));
        CampaignLeftMenu* menu = screen.leftMenu();
        const auto button = [menu](qint64 flag) { return menu->campaignLeftMenuItemForFlag(flag); };

        if (road == Road::SplitTickedAfterTheRecipients) {
            QVERIFY(clickWhenLive(button(RecipientsBit)));
            QVERIFY(waitUntil([&] { return pageName(screen) == QStringLiteral("recipients"); }));
            QVERIFY(clickWhenLive(button(SettingsBit)));
            QVERIFY(waitUntil([&] { return pageName(screen) == QStringLiteral("settings"); }));
        }
        const auto tickSplit = [&] {
            auto* settings = dynamic_cast<CampaignSettingsViewController*>(screen.currentController().get());
            QVERIFY(settings && settings->splitButton());
            QVERIFY(!settings->splitButton()->state());
            QTest::mouseClick(settings->splitButton(), Qt::LeftButton);
            QVERIFY(settings->splitButton()->state());
        };
        CampaignLeftMenuItem* target = nullptr;
        if (imported) {
            tickSplit();
            if (QTest::currentTestFailed())
                return;
            QVERIFY(clickWhenLive(button(RecipientsBit)));
            QVERIFY(waitUntil([&] { return pageName(screen) == QStringLiteral("recipients"); }));
            auto* recipients = dynamic_cast<CampaignRecipientsViewController*>(screen.currentController().get());
            QByteArray content("email;city\n");
            for (int i = 0; i < 400; ++i)
                content += QStringLiteral("p%1@example.com;town%1\n").arg(i).toUtf8();
            QTemporaryDir folder;
            const QString path = folder.filePath(QStringLiteral("people.csv"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly) && file.write(content) == content.size());
            file.close();
            RecipientsResultView::Prompts prompts;
            prompts.offersAnalysis = [] { return true; };
            recipients->resultView()->setPrompts(prompts);
            recipients->sourceView()->importFile(path);
            QVERIFY(waitUntil([&] { return recipients->isShowingResult(); }, 60'000));
            QVERIFY(waitUntil([&] { return recipients->resultView()->analysePopin() != nullptr; }, 60'000));
            recipients->resultView()->analysePopin()->actionCancel();
            QCOMPARE(screen.campaignManager()->recipientObjects().size(), 400);
            target = button(SplitBit);
        } else if (copy) {
            // The first group of pages: the message.
            target = button(0);
        } else {
            tickSplit();
            if (QTest::currentTestFailed())
                return;
            target = button(SplitBit);
        }
        QVERIFY(target);
        QVERIFY(target->isVisible() || waitUntil([&] { return target->isVisible() && target->isEnabled(); }));
        // A read of the recipients held once its first one is in, until the click is through.
        QSemaphore reached;
        QSemaphore release;
        std::atomic<bool> paused = false;
        std::atomic<bool> read = false;
        bool holding = false;
        // A failed check still lets the read go on, and waits for its end.
        const auto unhold = qScopeGuard([&] {
            if (holding)
                release.release();
            if (paused)
                waitUntil([&] { return bool(read); }, 60'000);
        });
        if (loading) {
            screen.campaignManager()->loadRecipientsAsyncWithProgress(
                [&](float) {
                    if (!paused.exchange(true)) {
                        reached.release();
                        release.acquire();
                    }
                },
                [&] { read = true; });
            QVERIFY(reached.tryAcquire(1, 60'000));
            holding = true;
            QVERIFY(!screen.campaignManager()->recipientObjects().isEmpty());
            QVERIFY(!screen.campaignManager()->isRecipientsLoaded());
        }
        CampaignLeftMenuItem* from = menu->selected();
        QVERIFY(clickWhenLive(target));
        // The page clicked, or another one, comes once the click is through.
        QVERIFY(waitUntil([&] { return menu->selected() != from || pageName(screen) == page; }));
        if (loading) {
            QCOMPARE(pageName(screen), page);
            release.release();
            holding = false;
            QVERIFY(waitUntil([&] { return bool(read); }, 60'000));
            QCOMPARE(screen.campaignManager()->recipientObjects().size(), stored);
        }
        // Nothing sends the person elsewhere afterwards either: what the click started
        // in the background ended, and what it handed back to the window was delivered.
        for (int turn = 0; turn < 3; ++turn) {
            QVERIFY(backgroundPool()->waitForDone(60'000));
            QCoreApplication::processEvents();
        }
        QCOMPARE(pageName(screen), page);
        QCOMPARE(menu->selected(), target);
        QVERIFY(
            !grabScreen(m_window.get(), QStringLiteral("campaign_menu_click_") + QString::number(int(road))).isEmpty());
    }
};

QTEST_MAIN(tst_CampaignMenuClicks)
#include "tst_CampaignMenuClicks.moc"
