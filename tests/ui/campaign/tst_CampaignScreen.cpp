// The campaign screen over real campaigns of a temporary account: the pages it opens
// and the redirects to the recipients page, the ShownPages bits of the pages shown, the
// left menu's layout, the information panel, saving and closing, and the HTML update
// at opening.
#include "EventLoopWait.h"
#include "ScreenGrab.h"
#include "TemporaryHome.h"

#include "campaignmanager/CampaignManager.h"
#include "campaignmanager/CampaignSession.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignContentEntities.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/FileSystem.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/campaign/CampaignLeftInfoPanelViewController.h"
#include "ui/campaign/CampaignLeftMenu.h"
#include "ui/campaign/CampaignLeftMenuItem.h"
#include "ui/campaign/CampaignPageRegistry.h"
#include "ui/campaign/CampaignPlaceholderPage.h"
#include "ui/campaign/CampaignWizardMenu.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/links/MessLinksPageRegistration.h"
#include "ui/campaign/links/MessLinksViewController.h"
#include "ui/kit/StyledLabel.h"
#include "ui/shell/breadcrumb/BreadcrumbCrumbs.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// These values serve twice: as bits of the ShownPages mask and as the flags that goTo() and the
// left menu take. One constant can therefore ask for a step and then check that showing it was
// recorded, as in Settings | Recipients, which is 0x5.
constexpr qint64 Settings = 0x1;
constexpr qint64 Recipients = 0x4;
constexpr qint64 HeaderA = 0x10;
constexpr qint64 Preview = 0x200000;

using Prepare = std::function<void(CampaignManager&)>;

// Fills the recipient list in memory only, with blank entities. The Count of the metadata is left
// as it was, so a test can set the two apart: a count that runs ahead of the list stands for
// recipients not read yet. A count of 0 appends nothing.
void addEntries(CampaignManager& campaign, int count)
{
    for (int i = 0; i < count; ++i)
        campaign.recipientObjects().append(std::make_shared<CampaignRecipientEntity>());
}

// A page of a message, as the areas that build pages register them.
class MessagePage : public SplittedCampaignRightViewController
{
public:
    using SplittedCampaignRightViewController::SplittedCampaignRightViewController;
};

// A page that never lets the user go.
class StickyPage : public CampaignRightViewController
{
public:
    using CampaignRightViewController::CampaignRightViewController;
    // Drops the callback instead of calling it. The screen goes on to the next page through that
    // callback, so a page that never calls it stays in place.
    void exitForItem(const CampaignWizardMenuItem*, const Callback&) override {}
};

} // namespace

// Runs the real campaign screen. Each test gets its own temporary home and index from init(),
// calls open() for a campaign and its screen, then waits on the event loop, because pages, button
// states and saves all arrive after the call that asked for them. Pages without a registered
// factory come up as CampaignPlaceholderPage, which is what shown() reads.
class tst_CampaignScreen : public QObject
{
    Q_OBJECT

private:
    // Declared first and reset last: the index and the entry below work on folders that were
    // resolved under this home.
    std::unique_ptr<TemporaryHome> m_home;
    std::shared_ptr<CampaignIndexer> m_index;
    // The entry of the campaign opened last. A second open() in the same test replaces it, so
    // released() speaks of the latest campaign and not of the earlier ones.
    std::shared_ptr<IndexObject> m_entry;

    // A new campaign of the account, opened for edition, changed in memory by `prepare`
    // before its screen is made, its view shown at the main window's size.
    std::shared_ptr<CampaignsViewController> open(const Prepare& prepare = {})
    {
        m_entry = m_index->createItem();
        // Loading for edition makes the screen's retainer hold the entry, which is what released()
        // and the closing tests look at. A load that fails gives null, and open() passes it on.
        const auto campaign = CampaignsViewController::loadForEdition(m_entry);
        if (!campaign)
            return nullptr;
        // Runs after the load and before the screen exists, so the first page chosen and the first
        // state of the menu already follow the changed metadata. Nothing is saved to disk here.
        if (prepare)
            prepare(*campaign);
        auto screen = std::make_shared<CampaignsViewController>(campaign);
        // The geometry tests depend on this size: the menu column takes 200 of the 1024, which
        // leaves a page 824 wide and 628 high.
        screen->view()->resize(1024, 628);
        screen->viewWillAppear();
        screen->view()->show();
        screen->viewDidAppear();
        // The first page comes from the event loop, not from viewDidAppear() itself. The result of
        // the wait is dropped, so a screen without a page is reported by the test's own
        // waitShown().
        waitUntil([&] { return screen->currentController() != nullptr; });
        return screen;
    }

    // Only placeholder pages can tell which wizard page they stand for. With no page yet, or with
    // a page built by a registered factory, the cast gives null and the answer is nullopt, so
    // tests that register pages look for the page's class instead.
    static std::optional<WizardPage> shown(const CampaignsViewController& screen)
    {
        const auto* page = qobject_cast<CampaignPlaceholderPage*>(screen.currentController().get());
        return page ? std::optional(page->page()) : std::nullopt;
    }
    // An empty optional equals no WizardPage, so the wait goes on while there is no placeholder
    // page and returns false once the time is up.
    static bool waitShown(const CampaignsViewController& screen, WizardPage page)
    {
        return waitUntil([&] { return shown(screen) == page; });
    }
    static qint64 shownPages(const CampaignsViewController& screen)
    {
        return screen.campaignManager()->metadata()->ShownPages();
    }
    // Both halves are needed for a closed campaign: the screen's retainer no longer holds the
    // entry, and the entry no longer keeps a loaded manager.
    bool released() const { return !m_entry->isRetainedBy(CampaignsViewController::retainer()) && !m_entry->manager(); }

private slots:
    // Some checks compare with literal English text, such as the "Links" section title, so the
    // language must not depend on the machine.
    void initTestCase() { Strings::setLanguage(QStringLiteral("en")); }
    void init()
    {
        // The home comes before everything else, because the settings paths and the campaigns
        // folder are looked up under it. A failed check here makes Qt Test skip the test function.
        m_home = std::make_unique<TemporaryHome>();
        QVERIFY(SettingsManager::paths().has_value());
        m_index = CampaignManager::makeIndex(FileSystem::pathForKind(DataKind::Campaigns, QStringLiteral("acc-1")), {});
    }
    void cleanup()
    {
        // Goes from the user to the used: entry, index, then the home whose folders they refer to.
        m_entry.reset();
        m_index.reset();
        m_home.reset();
    }

    void aDraftOpensOnSettingsAndASentCampaignOnRecipients()
    {
        const auto draft = open();
        QVERIFY(draft);
        QVERIFY(waitShown(*draft, WizardPage::Settings));
        QCOMPARE(shownPages(*draft), Settings);
        QCOMPARE(draft->title(), draft->campaignManager()->metadata()->DisplayName());
        QVERIFY(draft->campaignManager()->metadata()->DisplayName() != QStringLiteral(" "));

        // State 1 opens on recipients. The mask starts at 0x1 and must end at 0x5, which shows
        // that the screen adds the bit of the page shown and keeps those already there.
        const auto sent = open([](CampaignManager& c) {
            c.metadata()->setState(1);
            c.metadata()->setShownPages(Settings);
        });
        QVERIFY(waitShown(*sent, WizardPage::Recipients));
        QCOMPARE(shownPages(*sent), Settings | Recipients);

        // A null name gives a title of one space rather than an empty one. The check on the draft
        // above makes sure that its title was not this fallback.
        const auto unnamed = open([](CampaignManager& c) { c.metadata()->setDisplayName(QString()); });
        QCOMPARE(unnamed->title(), QStringLiteral(" "));
    }

    void messagePagesWaitForRecipients_data()
    {
        // Without a split the metadata's count is enough: 120 with an empty list opens the header.
        // With split kind 3 the list must hold three entries, so two lead back to recipients. In
        // the split rows the count equals the list, so nothing is left to read; the next test
        // covers a count that is larger than the list.
        QTest::addColumn<qint64>("split");
        QTest::addColumn<int>("entries");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<bool>("headerShown");
        QTest::newRow("no split, nothing") << qint64(0) << 0 << qint64(0) << false;
        QTest::newRow("no split, a count only") << qint64(0) << 0 << qint64(120) << true;
        QTest::newRow("split, two entries") << qint64(3) << 2 << qint64(2) << false;
        QTest::newRow("split, three entries") << qint64(3) << 3 << qint64(3) << true;
    }
    void messagePagesWaitForRecipients()
    {
        QFETCH(qint64, split);
        QFETCH(int, entries);
        QFETCH(qint64, count);
        QFETCH(bool, headerShown);
        const auto screen = open([&](CampaignManager& c) {
            c.metadata()->setSplitMessageKind(split);
            c.metadata()->setCount(count);
            addEntries(c, entries);
        });
        QVERIFY(waitShown(*screen, WizardPage::Settings));
        // Asks for the message's header directly by its flag. The screen may answer with the
        // recipients page instead, and the mask must then hold 0x5 and not 0x11.
        screen->goTo(HeaderA);
        QVERIFY(waitShown(*screen, headerShown ? WizardPage::HeaderA : WizardPage::Recipients));
        // Only the page shown gets its bit.
        QCOMPARE(shownPages(*screen), Settings | (headerShown ? HeaderA : Recipients));
    }

    // A campaign reopened (or copied with its recipients) has them stored but not read
    // yet, or read in part while they load: the step clicked opens all the same.
    void aStepClickedWhileTheRecipientsAreNotReadOpens_data()
    {
        QTest::addColumn<qint64>("split");
        QTest::addColumn<int>("entriesRead");
        QTest::addColumn<qint64>("flag");
        QTest::addColumn<int>("page");
        QTest::newRow("split test, none read") << qint64(1) << 0 << qint64(0x8) << int(WizardPage::SplitTest);
        QTest::newRow("split message, none read") << qint64(3) << 0 << HeaderA << int(WizardPage::HeaderA);
        // One entry is fewer than the three that a split message needs, but 1786 are announced.
        // Since the list is still being read, its size must not send the user back to recipients.
        QTest::newRow("split message, one read") << qint64(3) << 1 << HeaderA << int(WizardPage::HeaderA);
        QTest::newRow("message, none read") << qint64(0) << 0 << HeaderA << int(WizardPage::HeaderA);
    }
    void aStepClickedWhileTheRecipientsAreNotReadOpens()
    {
        QFETCH(qint64, split);
        QFETCH(int, entriesRead);
        QFETCH(qint64, flag);
        QFETCH(int, page);
        const auto screen = open([&](CampaignManager& c) {
            c.metadata()->setSplitMessageKind(split);
            // A count of 1786 against zero or one entry in the list is what makes
            // isRecipientsLoaded() false, the condition checked just below before the step is
            // asked for.
            c.metadata()->setCount(1786);
            c.metadata()->setShownPages(Settings | Recipients);
            addEntries(c, entriesRead);
        });
        QVERIFY(screen);
        QVERIFY(!screen->campaignManager()->isRecipientsLoaded());
        QVERIFY(waitShown(*screen, WizardPage::Settings));
        screen->goTo(flag);
        // Waits for any departure from settings, not for the expected page. A wrong redirect to
        // recipients then shows up in the comparison that follows instead of as a bare timeout.
        QVERIFY(waitUntil([&] { return shown(*screen) != WizardPage::Settings; }));
        QCOMPARE(shown(*screen), std::optional(WizardPage(page)));
    }

    void thePreviewWaitsForRecipientsOnceThePageWasLeft()
    {
        const auto screen = open();
        QVERIFY(waitShown(*screen, WizardPage::Settings));
        // Takes the settings bit out while the settings page is still on screen, leaving 0x4. The
        // campaign has no recipients, yet the preview opens.
        screen->campaignManager()->metadata()->setShownPages(Recipients);
        screen->leftMenu()->forceButtonFiredWithFlag(Preview);
        QVERIFY(waitShown(*screen, WizardPage::Preview));

        // Writes 0x5 over the mask, which also removes the bit that showing the preview added.
        // With settings recorded and still no recipients, the same click now ends on the
        // recipients page.
        screen->campaignManager()->metadata()->setShownPages(Settings | Recipients);
        screen->leftMenu()->forceButtonFiredWithFlag(Preview);
        QVERIFY(waitShown(*screen, WizardPage::Recipients));
    }

    void clickingTheMenuSetsTheShownPagesAndKeepsEachPage()
    {
        const auto screen = open();
        QVERIFY(waitShown(*screen, WizardPage::Settings));
        // Kept to compare the object itself later: going away and back must bring the same page,
        // with whatever it holds, and not a new one.
        const auto settingsPage = screen->currentController();
        CampaignLeftMenuItem* recipients = screen->leftMenu()->campaignLeftMenuItemForFlag(Recipients);
        // Settings validated (the campaign has a name) and shown: recipients opens.
        QVERIFY(waitUntil([&] { return recipients->isEnabled(); }));
        // A real mouse event, unlike the forced firing used elsewhere. Qt gives no click to a
        // disabled button, hence the wait for isEnabled() before it.
        QTest::mouseClick(recipients, Qt::LeftButton);
        QVERIFY(waitShown(*screen, WizardPage::Recipients));
        QCOMPARE(shownPages(*screen), Settings | Recipients);
        QVERIFY(!settingsPage->view()->isVisible());
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("campaign_screen_recipients")).isEmpty());

        // Back on settings: the same page object again.
        QTest::mouseClick(screen->leftMenu()->campaignLeftMenuItemForFlag(Settings), Qt::LeftButton);
        QVERIFY(waitShown(*screen, WizardPage::Settings));
        QCOMPARE(screen->currentController(), settingsPage);

        // A disabled button takes no click.
        CampaignLeftMenuItem* testAndSend = screen->leftMenu()->campaignLeftMenuItemForFlag(0x400000);
        QVERIFY(!testAndSend->isEnabled());
        QTest::mouseClick(testAndSend, Qt::LeftButton);
        // Nothing should happen, so there is no condition to wait for. The pause lets the event
        // loop deliver a page change that was wrongly started before the page is checked.
        QTest::qWait(50);
        QVERIFY(shown(*screen) == WizardPage::Settings);
    }

    void aPageThatWillNotLetGoKeepsTheUser()
    {
        // The registry is shared by the whole process, so the sticky factory is in place only
        // while open() builds the screen. The empty factory registered right after it removes the
        // entry, and later tests get placeholders again.
        CampaignPageRegistry::registerPage(WizardPage::Settings,
                                           [](const auto& store, const auto& campaign, Screen* container) {
                                               return std::make_shared<StickyPage>(store, campaign, container);
                                           });
        const auto screen = open();
        CampaignPageRegistry::registerPage(WizardPage::Settings, {});
        // StickyPage has no Q_OBJECT of its own, so qobject_cast could not tell it from its base
        // class; dynamic_cast can.
        QVERIFY(waitUntil([&] { return dynamic_cast<StickyPage*>(screen->currentController().get()); }));
        screen->leftMenu()->forceButtonFiredWithFlag(Recipients);
        QTest::qWait(50);
        QVERIFY(dynamic_cast<StickyPage*>(screen->currentController().get()));
        // The menu must go back to, or stay on, the step of the page still shown. Otherwise it
        // would mark recipients as selected over a settings page.
        QCOMPARE(screen->leftMenu()->selected(), screen->leftMenu()->campaignLeftMenuItemForFlag(Settings));
    }

    void registeredPagesReplaceThePlaceholders()
    {
        CampaignPageRegistry::registerPage<MessagePage>({WizardPage::HeaderA, WizardPage::HeaderB});
        CampaignWizardMenu menu;
        // Calls the factories directly, with null store, campaign and container, because only
        // isSendA() is asked. One class serves both pages, and the menu item handed to the factory
        // decides which message the page belongs to.
        const auto pageA = CampaignPageRegistry::factory(*menu.item(WizardPage::HeaderA))(nullptr, nullptr, nullptr);
        const auto pageB = CampaignPageRegistry::factory(*menu.item(WizardPage::HeaderB))(nullptr, nullptr, nullptr);
        QVERIFY(dynamic_cast<MessagePage*>(pageA.get()) && dynamic_cast<MessagePage*>(pageB.get()));
        QVERIFY(pageA->isSendA());
        QVERIFY(!pageB->isSendA());

        // Five recipients without a split satisfy the message pages; with none, the group would
        // lead to the recipients page.
        const auto screen = open([](CampaignManager& c) { c.metadata()->setCount(5); });
        QVERIFY(waitShown(*screen, WizardPage::Settings));
        screen->leftMenu()->forceButtonFiredWithFlag(0); // the first group: message A
        QVERIFY(waitUntil([&] { return dynamic_cast<MessagePage*>(screen->currentController().get()); }));
        // The cast brings both sides to the same pointer type. The screen hands itself to a
        // registered page as its delegate, along with its own campaign object.
        QCOMPARE(screen->currentController()->delegate(), static_cast<CampaignCreationDelegate*>(screen.get()));
        QCOMPARE(screen->currentController()->campaign(), screen->campaignManager());
        // Registrations outlive the test, so both are taken back. An empty factory counts as no
        // registration, as the last check confirms.
        for (const WizardPage page : {WizardPage::HeaderA, WizardPage::HeaderB})
            CampaignPageRegistry::registerPage(page, {});
        QVERIFY(!CampaignPageRegistry::isRegistered(WizardPage::HeaderA));
    }

    void theMenuNumbersItsVisibleItemsAndOpensTheMessagePages()
    {
        // Text only: the message shows its header, text and links pages.
        const auto screen = open([](CampaignManager& c) {
            c.metadata()->setTextualContentKind(0);
            c.metadata()->setCount(12);
        });
        QVERIFY(waitShown(*screen, WizardPage::Settings));
        CampaignLeftMenu* menu = screen->leftMenu();
        QVERIFY(waitUntil([&] { return menu->menu()->item(WizardPage::HeaderA)->isVisible(); }));
        const QList<CampaignLeftMenuItem*> items = menu->items();
        // Settings, recipients, message, test and send; split test and preview hidden.
        const auto visibleIcons = [&items] {
            QStringList icons;
            for (CampaignLeftMenuItem* item : items) {
                // Hidden items keep their place in the list but are left out here, so an index
                // into items() is not a position on screen.
                if (item->isVisible())
                    icons << item->item()->icon() + QLatin1Char('@') + QString::number(item->y());
            }
            return icons;
        };
        // The rules are evaluated off the GUI thread: their icons come a moment after the items.
        const QStringList expected({"actif1@0", "defaut2@62", "disable3@124", "disable4@186"});
        // The result is ignored on purpose: if the icons never settle, the comparison below prints
        // both lists, which tells more than a failed wait.
        waitUntil([&] { return visibleIcons() == expected; });
        // Visible buttons stand 62 apart and are numbered by visible rank. With the split test
        // hidden the message becomes number 3, at 2 * 62 = 124, and test and send number 4, at
        // 186.
        QCOMPARE(visibleIcons(), expected);
        QVERIFY(menu->subMenu()->isHidden());

        // The message group opens on its first page.
        menu->forceButtonFired(items.at(3));
        QVERIFY(waitShown(*screen, WizardPage::HeaderA));
        QVERIFY(!menu->subMenu()->isHidden());
        // The message is the third visible button and ends at 3 * 62 = 186, where the panel of its
        // pages starts. The panel is 141 high, so test and send moves from 186 to 327.
        QCOMPARE(menu->subMenu()->geometry(), QRect(0, 3 * 62, 199, 141));
        QList<int> subTops;
        for (CampaignLeftMenuSubItem* sub : items.at(3)->children()) {
            if (sub->isVisible())
                subTops << sub->y();
        }
        // Header, text and links are the only pages of a text-only message, 35 apart with no gaps
        // for the hidden ones.
        QCOMPARE(subTops, QList<int>({18, 53, 88}));
        QCOMPARE(items.at(6)->y(), 3 * 62 + 141); // test and send, under the panel
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("campaign_screen_header")).isEmpty());
    }

    void aWrittenMessageLeadsToItsLinksPageForMessagesAAndB()
    {
        registerMessageLinksPage();
        const auto write = [](CampaignManager& c, const CampaignSendSettingEntity& settings,
                              const CampaignSendEntity& send) {
            // Edits the campaign's own settings entity in place. A copy would leave the header of
            // the campaign blank, and the step to the links page would be judged on that.
            auto& edited = const_cast<CampaignSendSettingEntity&>(settings);
            edited.setSubject(QStringLiteral("Spring"));
            edited.setEmailFrom(QStringLiteral("me@shop.example"));
            edited.setEmailReplyTo(QStringLiteral("me@shop.example"));
            c.saveContent(QStringLiteral("See https://shop.example/"), send.ID().toString(), 0, 0);
        };
        // A text-only message whose header and text pages were shown: its links come next.
        const auto screen = open([&](CampaignManager& c) {
            c.metadata()->setTextualContentKind(0);
            c.metadata()->setCount(12);
            c.metadata()->setShownPages(Settings | Recipients | HeaderA | 0x100);
            write(c, *c.sendConfigurationA(), *c.sendA());
        });
        QVERIFY(waitShown(*screen, WizardPage::Settings));
        auto* links = screen->view()->findChild<QWidget*>(QStringLiteral("campaignPage.linksA"));
        QVERIFY(links);
        screen->leftMenu()->forceButtonFiredWithFlag(0); // the message group
        // The button must be both shown and enabled before the click, or Qt drops it. Opening the
        // group shows the panel, while the enabled state comes from rules evaluated off the GUI
        // thread.
        QVERIFY(waitUntil([&] { return links->isVisible() && links->isEnabled(); }));
        QTest::mouseClick(links, Qt::LeftButton);
        const auto linksPage = [&] {
            return dynamic_cast<MessLinksViewController*>(screen->currentController().get());
        };
        QVERIFY(waitUntil([&] { return linksPage() != nullptr; }));
        QVERIFY(linksPage()->isSendA());
        QCOMPARE(linksPage()->sectionTitle(), QStringLiteral("Links"));

        // Message B of a split test reaches its own links page.
        const auto split = open([&](CampaignManager& c) {
            c.metadata()->setTextualContentKind(0);
            c.metadata()->setSplitMessageKind(3);
            c.metadata()->setCount(12);
            // Split kind 3 wants three entries in the list, as messagePagesWaitForRecipients()
            // shows.
            addEntries(c, 3);
            c.metadata()->setShownPages(Settings | Recipients | 0x8 | HeaderA | 0x100 | 0x200 | 0x1000 | 0x10000);
            write(c, *c.sendConfigurationA(), *c.sendA());
            write(c, *c.sendConfigurationB(), *c.sendB());
        });
        QVERIFY(waitShown(*split, WizardPage::Settings));
        split->goTo(0x20000);
        // Both links pages share one class, so the class alone does not prove that message B was
        // reached; isSendA() must be false as well.
        QVERIFY(waitUntil([&] {
            auto* page = dynamic_cast<MessLinksViewController*>(split->currentController().get());
            return page && !page->isSendA();
        }));
        for (const WizardPage page : {WizardPage::LinksA, WizardPage::LinksB})
            CampaignPageRegistry::registerPage(page, {});
    }

    // A person's click whose press and release have the menu laid out again between them
    // (the rules run again after every page shown and every change of a page's state,
    // most often right after an opening) opens its step: one of the menu's, and one of
    // the message's pages, which a layout hid and showed again under the pressed mouse.
    void aClickAcrossALayoutOfTheMenuOpensItsStep_data()
    {
        QTest::addColumn<QString>("step");
        QTest::addColumn<int>("page");
        QTest::newRow("recipients") << "campaignPage.recipients" << int(WizardPage::Recipients);
        QTest::newRow("message") << "campaignPage.messageA" << int(WizardPage::HeaderA);
        QTest::newRow("message's text") << "campaignPage.textA" << int(WizardPage::TextA);
        QTest::newRow("message's links") << "campaignPage.linksA" << int(WizardPage::LinksA);
    }
    void aClickAcrossALayoutOfTheMenuOpensItsStep()
    {
        QFETCH(QString, step);
        QFETCH(int, page);
        // A text-only message whose header and text pages were shown.
        const auto screen = open([](CampaignManager& c) {
            c.metadata()->setTextualContentKind(0);
            c.metadata()->setCount(12);
            c.metadata()->setShownPages(Settings | Recipients | HeaderA | 0x100);
            auto& header = *c.sendConfigurationA();
            header.setSubject(QStringLiteral("Spring"));
            header.setEmailFrom(QStringLiteral("me@shop.example"));
            header.setEmailReplyTo(QStringLiteral("me@shop.example"));
            c.saveContent(QStringLiteral("See https://shop.example/"), c.sendA()->ID().toString(), 0, 0);
        });
        QVERIFY(waitShown(*screen, WizardPage::Settings));
        CampaignLeftMenu* menu = screen->leftMenu();
        auto* target = screen->view()->findChild<QAbstractButton*>(step);
        QVERIFY(target);
        // The pages of a message sit in a panel that is hidden until its group opens. Steps of the
        // main menu skip this and are pressed from the settings page.
        if (qobject_cast<CampaignLeftMenuSubItem*>(target)) {
            menu->forceButtonFiredWithFlag(0); // the message group, on its header
            QVERIFY(waitShown(*screen, WizardPage::HeaderA));
        }
        QVERIFY(waitUntil([&] { return target->isVisible() && target->isEnabled(); }));
        QTest::mousePress(target, Qt::LeftButton);
        // What a page asks when its state changes, while the mouse is still down.
        QSignalSpy layouts(menu, &CampaignLeftMenu::laidOut);
        // The spy already listens at this point, so a layout that ends quickly is not missed.
        // Waiting for laidOut ensures that the layout really falls between press and release.
        screen->refreshMenu();
        QVERIFY(layouts.wait(30'000));
        // Released on the widget object that was pressed. Qt makes a click of the pair only if
        // that button still counts as pressed, so a layout that rebuilt or reset it would lose the
        // step.
        QTest::mouseRelease(target, Qt::LeftButton);
        QVERIFY(waitShown(*screen, WizardPage(page)));
    }

    void theInformationPanelShowsTheCampaignFacts()
    {
        const auto screen = open([](CampaignManager& c) { c.metadata()->setCount(120); });
        CampaignLeftInfoPanelViewController* panel = screen->infoPanel();
        QVERIFY(panel);
        QCOMPARE(screen->leftInfoPanelView()->height(), 141);
        QCOMPARE(panel->view()->height(), 141);
        // QRect::bottom() is the last row inside the rectangle, so a panel flush with a view 628
        // high ends at 627.
        QCOMPARE(screen->leftInfoPanelView()->geometry().bottom(), screen->view()->height() - 1);
        QCOMPARE(panel->recipients()->attributedStringValue().string(), QStringLiteral("120"));
        QVERIFY(!panel->creationDate()->attributedStringValue().string().isEmpty());

        // The size field keeps its right edge as its text changes.
        const int right = panel->size()->geometry().right();
        // Going from "120" to "7" shortens the text, which would shift a field anchored on its
        // left. The reload is what makes the panel read the metadata again.
        screen->campaignManager()->metadata()->setCount(7);
        screen->reloadLeftInfoPanel();
        QCOMPARE(panel->recipients()->attributedStringValue().string(), QStringLiteral("7"));
        QCOMPARE(panel->size()->geometry().right(), right);

        // The second size is added only if it differs from the first and the last argument is
        // true: 1000 and 5000 give "a / b" with true and just the first size with false, the same
        // text as 1000 and 1000.
        const QString a = CampaignLeftInfoPanelViewController::sizeText(1000, 1000, true);
        QCOMPARE(CampaignLeftInfoPanelViewController::sizeText(1000, 5000, false), a);
        QVERIFY(CampaignLeftInfoPanelViewController::sizeText(1000, 5000, true).startsWith(a + QStringLiteral(" / ")));

        // Folding leaves the header in view.
        QTest::mouseClick(panel->infoHeaderButton(), Qt::LeftButton);
        // The view slides down inside its 141 high container to y = 110, which leaves 31 rows
        // visible for the header. The move takes time, hence the wait.
        QVERIFY(waitUntil([&] { return panel->view()->y() == 141 - 30 - 1; }, 3000));
        QTest::mouseClick(panel->infoHeaderButton(), Qt::LeftButton);
        QVERIFY(waitUntil([&] { return panel->view()->y() == 0; }, 3000));
    }

    void theMenuHidesForAFullWidthPage()
    {
        const auto screen = open();
        QCOMPARE(screen->getFrameForVC(), QRect(200, 0, 824, 628));
        screen->switchMenuDisplay();
        QCOMPARE(screen->getFrameForVC(), QRect(0, 0, 1024, 628));
        QVERIFY(screen->leftMenu()->isHidden());
        QVERIFY(screen->leftInfoPanelView()->isHidden());
        screen->switchMenuDisplay();
        // Checks the page's own view and not just the computed frame: switching the menu back must
        // also lay out the page that is already on screen.
        QCOMPARE(screen->currentController()->view()->geometry(), QRect(200, 0, 824, 628));
    }

    // The link to the support popin shows on every page beside the menu, drawn over the
    // menu's foot, and goes with the menu's column for a full-width page.
    void theSupportLinkIsOnEveryPage()
    {
        // Three entries and a matching count, so that neither the header nor the preview is turned
        // into the recipients page during the tour.
        const auto screen = open([](CampaignManager& c) {
            c.metadata()->setCount(3);
            addEntries(c, 3);
        });
        QVERIFY(waitShown(*screen, WizardPage::Settings));
        QPushButton* link = screen->supportButton();
        QVERIFY(link);
        // childAt() returns the topmost visible child at a point. A link that is visible but
        // covered by the menu would therefore fail.
        const auto onTop = [&] {
            return link->isVisible() && screen->view()->childAt(link->geometry().center()) == link;
        };
        const QList<std::pair<qint64, WizardPage>> pages{{Settings, WizardPage::Settings},
                                                         {Recipients, WizardPage::Recipients},
                                                         {HeaderA, WizardPage::HeaderA},
                                                         {Preview, WizardPage::Preview}};
        for (const auto& [flag, page] : pages) {
            // The message's pages are reached through their group.
            if (flag == HeaderA)
                screen->goTo(flag);
            else
                screen->leftMenu()->forceButtonFiredWithFlag(flag);
            QVERIFY2(waitShown(*screen, page), qPrintable(QString::number(flag, 16)));
            QVERIFY2(onTop(), qPrintable(QString::number(flag, 16)));
        }
        QVERIFY(!grabScreen(screen->view(), QStringLiteral("campaign_screen_support_link")).isEmpty());
        screen->switchMenuDisplay();
        QVERIFY(link->isHidden());
        screen->switchMenuDisplay();
        QVERIFY(onTop());
    }

    void theSaveButtonComesBackAfterASaveAndAfterARefusal()
    {
        const auto screen = open();
        BreadcrumbSaveCampaignButton button;
        button.setCampaignScreen(screen);
        button.saveCampaign();
        // Checked before the event loop turns: the button must be disabled by the time
        // saveCampaign() returns, or a second click could start another save.
        QVERIFY(!button.isEnabled());
        QVERIFY(waitUntil([&] { return button.isEnabled(); }));

        // Not held by the screen any more: the campaign refuses at once.
        m_entry->releasedBy(CampaignsViewController::retainer());
        button.saveCampaign();
        // No wait here. A refused save has no later answer that could enable the button, so it
        // must be enabled on return.
        QVERIFY(button.isEnabled());
    }

    void closingReleasesTheCampaign()
    {
        const auto screen = open();
        // Changed in memory only. Leaving the screen has to write it, and the check below reads
        // the metadata through the campaign's ID instead of asking the object edited here.
        screen->campaignManager()->metadata()->setComments(QStringLiteral("kept"));
        screen->willBeLeft();
        QVERIFY(waitUntil([&] { return released(); }));
        const auto reread = CampaignManager::metadataWithCampaignID(m_entry->uid(), QStringLiteral("acc-1"));
        QCOMPARE(reread->Comments(), QStringLiteral("kept"));
    }

    void aCloseDuringTheScreensSaveWaitsForIt()
    {
        const auto screen = open();
        bool saved = false;
        screen->save([&] { saved = true; });
        // Leaves without letting the event loop turn, so the save just started is still pending.
        // Both its callback and the release must come; a close that discarded the save would leave
        // `saved` false.
        screen->willBeLeft();
        QVERIFY(waitUntil([&] { return saved && released(); }));
    }

    void anotherScreenOnTheWindowClosesTheCampaign()
    {
        TarvonelWindowController controller;
        const auto screen = open();
        controller.stackViewController(screen, true);
        QVERIFY(m_entry->isRetainedBy(CampaignsViewController::retainer()));
        // Replacing the screen on the window is enough to close the campaign; nobody calls
        // willBeLeft() from here.
        controller.stackViewController(std::make_shared<Screen>(), true);
        QVERIFY(waitUntil([&] { return released(); }));
    }

    void openingUpdatesTheHtmlOfTheMessages()
    {
        const auto entry = m_index->createItem();
        {
            // Loaded under a retainer of its own, so that preparing the contents is not mistaken
            // for an edition. That hold ends with the block, before the campaign is loaded for
            // edition.
            auto campaign = std::dynamic_pointer_cast<CampaignManager>(entry->loadBy(QStringLiteral("fixture")));
            QVERIFY(campaign && campaign->sendAhtmlContent() && campaign->sendBhtmlContent());
            campaign->sendAhtmlContent()->setEditorUsed(1);
            QVERIFY(campaign->repository()->updateContent(*campaign->sendAhtmlContent()));
            QVERIFY(campaign->saveContent(QStringLiteral("<html><body><p>Hello</p></body></html>"),
                                          campaign->sendA()->ID().toString(), 1, 1));
            // Message B has an editor but no HTML yet: left alone.
            campaign->sendBhtmlContent()->setEditorUsed(1);
            QVERIFY(campaign->repository()->updateContent(*campaign->sendBhtmlContent()));
            entry->releasedBy(QStringLiteral("fixture"));
        }
        const auto opened = CampaignsViewController::loadForEdition(entry);
        QVERIFY(opened);
        // The loaded contents moved to editor 2; message A's file went through the cleaning
        // (written back whole), message B got no file.
        QCOMPARE(opened->sendAhtmlContent()->EditorUsed(), std::optional<qint64>(2));
        // The stored page had no head element. Finding one in the file for editor 2 shows that the
        // HTML was parsed and written back, not merely copied.
        QCOMPARE(opened->correctHTMLFileForSend(*opened->sendA(), 2).value_or(QString()),
                 QStringLiteral("<html><head></head><body><p>Hello</p></body></html>"));
        QVERIFY(!opened->correctHTMLFileForSend(*opened->sendB(), 2));
        // No screen was built on this load, so nothing else will give up the edition's hold on the
        // entry.
        entry->releasedBy(CampaignsViewController::retainer());
    }
};

// Creates a QApplication, which widgets need. The moc file is included after it because the
// Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_CampaignScreen)
#include "tst_CampaignScreen.moc"
