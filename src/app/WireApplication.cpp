#include "WireApplication.h"

#include "AccountScreenCache.h"
#include "ApplicationSessionScreens.h"

#include "api/ServiceFailure.h"
#include "campaignmanager/CampaignLoan.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "import/DatabaseClientsModule.h"
#include "lists/ListManager.h"
#include "session/AccountContext.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "shop/ShopPurchase.h"
#include "storage/BaseRepository.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"
#include "ui/blacklists/BlacklistsTableModel.h"
#include "ui/blacklists/BlacklistsViewController.h"
#include "ui/campaign/CampaignsViewController.h"
#include "ui/campaign/DomainChoiceRequest.h"
#include "ui/campaign/crop/CropPopinController.h"
#include "ui/campaign/editmode/MessageCreationRegistration.h"
#include "ui/campaign/header/MessageHeaderPageRegistration.h"
#include "ui/campaign/html/MessageHtmlPageRegistration.h"
#include "ui/campaign/links/MessLinksPageRegistration.h"
#include "ui/campaign/photolibrary/PhotoLibraryPopinController.h"
#include "ui/campaign/preview/PreviewPageRegistration.h"
#include "ui/campaign/recipients/CampaignRecipientsViewController.h"
#include "ui/campaign/send/TestSendPageRegistration.h"
#include "ui/campaign/send/TestSendViewController.h"
#include "ui/campaign/settings/SettingsPageRegistration.h"
#include "ui/campaign/splittest/SplitDecisionPopinController.h"
#include "ui/campaign/splittest/SplitPageRegistration.h"
#include "ui/campaign/templates/TemplatesViewController.h"
#include "ui/campaign/text/MessTextPageRegistration.h"
#include "ui/domains/DomainsSettingsViewController.h"
#include "ui/domains/TrackingDomainPopinController.h"
#include "ui/home/CampViewController.h"
#include "ui/home/CampaignChoiceViewController.h"
#include "ui/home/DomainExpirationViewController.h"
#include "ui/home/HomeViewController.h"
#include "ui/import/CopyPasteContactsPopinController.h"
#include "ui/import/MappingColumnFieldsPopinController.h"
#include "ui/kit/HelpView.h"
#include "ui/lists/ListsSessionScreens.h"
#include "ui/lists/ListsViewController.h"
#include "ui/reports/CampaignReportRecipientsViewController.h"
#include "ui/reports/CampaignReportViewController.h"
#include "ui/reports/GlobalReportRecipientsViewController.h"
#include "ui/reports/GlobalReportViewController.h"
#include "ui/reports/ReportContentViewController.h"
#include "ui/reports/ReportTechnologyViewController.h"
#include "ui/reports/StatisticsRebuild.h"
#include "ui/screen/HelpLinks.h"
#include "ui/screen/WebViewsModule.h"
#include "ui/screen/popins/ChoicePopinController.h"
#include "ui/screen/popins/CloseAppPopinController.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/settings/SettingsPanelViewController.h"
#include "ui/settings/SettingsTabRegistry.h"
#include "ui/settings/SettingsTabsRegistration.h"
#include "ui/settings/account/CheckAccountContactPopinController.h"
#include "ui/settings/extensions/ExtensionsViewController.h"
#include "ui/settings/general/GeneralSettingsViewController.h"
#include "ui/settings/general/TimeZoneChoices.h"
#include "ui/shell/MainWindowSessionShell.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"
#include "ui/shop/CreditsBuyingPopinController.h"
#include "ui/shop/DiscoverNimbaraWindowController.h"
#include "ui/shop/InAppShopPopinController.h"
#include "ui/shop/MultiNimbaraWindowController.h"
#include "ui/shop/NotEnoughCreditPopinController.h"
#include "ui/shop/RenewNimbaraWindowController.h"

#include "core/ApplicationRelaunch.h"
#include "ui/widgets/FileDialogColumns.h"

#include "ui/widgets/NamedFileDialog.h"
#include <QCoreApplication>
#include <QPointer>

#include <any>

namespace {

using Destination = Navigator::Destination;

// The registrations below are process-wide and may outlive the window (tests make
// several): each reaches the window through a guarded pointer.
using Window = QPointer<TarvonelWindowController>;

void wireSession(Window window)
{
    // The account's managers; once they are made the window shows the account.
    AccountSessionBuilder::install([window](const std::shared_ptr<const AccountContext>& context) {
        if (window)
            window->setAccountContext(context);
    });
    const auto shell = std::make_shared<MainWindowSessionShell>(window);
    // Each session's screens: the lists and blacklists screens and their save threads,
    // which the sign-out waits for.
    shell->setScreensFactory(
        [](const std::shared_ptr<StoreManager>&) { return std::make_shared<ApplicationSessionScreens>(); });
    Session::setShell(shell);

    // Long writes of the lower areas show in the window's task area.
    const TaskNotificationFactory notices = [weakShell = std::weak_ptr<MainWindowSessionShell>(shell)] {
        const std::shared_ptr<MainWindowSessionShell> shell = weakShell.lock();
        return shell ? shell->makeTaskNotification() : nullptr;
    };
    BaseRepository::setTaskNotificationFactory(notices);
}

void wireWindow(Window window)
{
    // Popins and help bubbles show over the main window.
    const auto content = [window]() -> QWidget* {
        return window && window->isWindowLoaded() ? window->window() : nullptr;
    };
    PopinManager::instance().setMainWindowHooks({
        content,
        [window] {
            if (window)
                window->becomeFocusedWindow();
        },
        [window] {
            if (window)
                window->didResize();
        },
    });
    HelpView::setMainContentViewProvider(content);
}

// The session's lists screen, made for the window's account on first use.
std::shared_ptr<ListsViewController> listsScreen(TarvonelWindowController* window)
{
    const auto screens = std::dynamic_pointer_cast<ListsSessionScreens>(Session::screens());
    if (!screens || !window || !window->accountContext())
        return nullptr;
    return screens->listsScreen(*window, window->accountContext());
}

void wireLists(TarvonelWindowController* window)
{
    window->setSectionScreens(Navigator::Lists, [window](Navigator&, const TarvonelWindowController::Context&) {
        const auto lists = listsScreen(window);
        return lists ? TarvonelWindowController::Screens{lists} : TarvonelWindowController::Screens();
    });
    // A new list from the menu: its name asked, then the list opened above the lists.
    // With the identifier of a list made elsewhere (a report's recipients), that list
    // is shown above the lists screen, which reloads.
    window->setOpener(Destination::NewList, [window](const std::any& argument) {
        const auto lists = listsScreen(window);
        if (!lists)
            return;
        if (const auto* listID = std::any_cast<QString>(&argument)) {
            lists->setNeedRefresh();
            const auto& context = window->accountContext();
            const auto list = context ? ListManager::getListMetadataWithID(*listID, context->accountID) : nullptr;
            const QPointer<TarvonelWindowController> shown(window);
            const std::weak_ptr<ListsViewController> weakLists = lists;
            // The list's screen comes once its database is open; a refused one leaves the lists.
            lists->openListScreen(list, [shown, weakLists](const std::shared_ptr<Screen>& listScreen) {
                const auto lists = weakLists.lock();
                if (!shown || !lists)
                    return;
                if (listScreen)
                    shown->stackViewController(listScreen, true, {lists});
                else
                    shown->stackViewController(lists, true, {});
            });
            return;
        }
        const QPointer<TarvonelWindowController> shown(window);
        const std::weak_ptr<ListsViewController> weakLists = lists;
        lists->askNewListName([shown, weakLists](const std::shared_ptr<Screen>& listScreen) {
            const auto lists = weakLists.lock();
            if (!shown || !lists)
                return;
            if (shown->currentViewController() == lists)
                shown->push(listScreen, true);
            else
                shown->stackViewController(listScreen, true, {lists});
        });
    });
}

// The session's blacklists screen, made for the window's account on first use.
std::shared_ptr<BlacklistsViewController> blacklistsScreen(TarvonelWindowController* window)
{
    const auto screens = std::dynamic_pointer_cast<ApplicationSessionScreens>(Session::screens());
    if (!screens || !window || !window->accountContext())
        return nullptr;
    return screens->blacklists().blacklistsScreen(*window, window->accountContext());
}

void wireBlacklists(TarvonelWindowController* window)
{
    // The blacklists section: the session's one screen, whose save thread writes the
    // entries screens left.
    window->setSectionScreens(Navigator::Blacklists, [window](Navigator&, const TarvonelWindowController::Context&) {
        const auto blacklists = blacklistsScreen(window);
        return blacklists ? TarvonelWindowController::Screens{blacklists} : TarvonelWindowController::Screens();
    });
    // A new blacklist from the menu: its name asked, the blacklist made, then the
    // blacklists screen reloaded and shown.
    window->setOpener(Destination::NewBlacklist, [window](const std::any&) {
        const auto blacklists = blacklistsScreen(window);
        if (!blacklists)
            return;
        blacklists->model().load();
        const QPointer<TarvonelWindowController> shown(window);
        const std::weak_ptr<BlacklistsViewController> weakBlacklists = blacklists;
        blacklists->actionAddListUnsubscribe([shown, weakBlacklists](const std::shared_ptr<Screen>&) {
            const auto blacklists = weakBlacklists.lock();
            if (!shown || !blacklists)
                return;
            blacklists->model().load();
            if (shown->currentViewController() != blacklists)
                shown->push(blacklists, true);
        });
    });
}

// A section whose one screen is kept for the open account.
template <class ScreenType>
TarvonelWindowController::SectionScreensProvider sectionOf(std::shared_ptr<AccountScreenCache<ScreenType>> cache)
{
    return [cache](Navigator& navigator, const TarvonelWindowController::Context& context) {
        const auto screen = cache->screen(navigator, context);
        return screen ? TarvonelWindowController::Screens{screen} : TarvonelWindowController::Screens();
    };
}

void wireTemplates(TarvonelWindowController* window)
{
    // The templates section: one gallery per open account, which keeps its source and
    // the online list between visits.
    auto gallery = std::make_shared<AccountScreenCache<TemplatesViewController>>();
    window->setSectionScreens(Navigator::Templates, sectionOf(gallery));
    // A new template from the menu: the structures to start it from, over the gallery
    // (shown first unless it already is), as the gallery's own button does.
    window->setOpener(Destination::NewTemplate, [window, gallery](const std::any&) {
        const auto screen = gallery->screen(*window, window->accountContext());
        if (!screen)
            return;
        if (window->currentViewController() != screen)
            window->push(screen, true);
        screen->goNewModel();
    });
}

void wireSettings(TarvonelWindowController* window)
{
    // The general settings' zone menu reads the zone database: on a worker, before it is asked.
    TimeZoneChoices::readInBackground();
    // The settings panel the window opened last; a new one replaces it.
    auto kept = std::make_shared<std::weak_ptr<SettingsPanelViewController>>();
    const auto openPanel = [window, kept](int screen) {
        const auto& context = window->accountContext();
        if (!context)
            return;
        const SettingsPanelModel::Facts facts = SettingsPanelViewController::accountFacts(context.get());
        *kept = SettingsPanelViewController::open(*window, context, screen, facts);
    };
    // The menu's and the user menu's settings: the panel on the screen asked (general
    // without one).
    window->setOpener(Destination::GeneralSettings, [openPanel](const std::any& argument) {
        const int* screen = std::any_cast<int>(&argument);
        openPanel(screen ? *screen : 0);
    });
    // With a bought domain's name (the expiry notice), the domains tab on its renewal;
    // with `true` (a campaign's page), the domains tab with the way back to the campaign.
    window->setOpener(Destination::DomainSettings, [openPanel, kept](const std::any& argument) {
        openPanel(3);
        const auto panel = kept->lock();
        const auto domains =
            panel ? std::dynamic_pointer_cast<DomainsSettingsViewController>(panel->screen(3, -1)) : nullptr;
        if (!domains)
            return;
        if (const QString* renewed = std::any_cast<QString>(&argument))
            domains->renewDomain(*renewed);
        const bool* fromCampaign = std::any_cast<bool>(&argument);
        const std::weak_ptr<SettingsPanelViewController> weak = panel;
        domains->showReturnCampaignButton(fromCampaign && *fromCampaign, [weak] {
            if (const auto shown = weak.lock())
                shown->close();
        });
    });
    window->setSettingsHooks(
        [kept] {
            const auto panel = kept->lock();
            return panel && panel->isOn() && panel->isDisplayed();
        },
        [kept] {
            if (const auto panel = kept->lock())
                panel->refreshScreen(panel->displayedViewController());
        });
    // The campaign's sending-domain choice, from its settings and header pages.
    window->setOpener(Destination::DomainChoice, [window](const std::any& argument) {
        const auto* request = std::any_cast<DomainChoiceRequest>(&argument);
        const auto& context = window->accountContext();
        if (!request || !context || !request->campaign)
            return;
        TrackingDomainPopinController::open(*window, *context, request->campaign, [chosen = request->chosen](int) {
            if (chosen)
                chosen();
        });
    });
}

// The settings' own screens, and the contact details asked before a send.
void wireSettingsTabs(QVAppDelegate& delegate, Window window)
{
    registerSettingsTabs();
    // The domains tab: the account's sending domains and the set-up of the user's own.
    SettingsTabRegistry::registerScreen(
        SettingsPanelModel::Domains, -1,
        [](Navigator& navigator, const std::shared_ptr<const AccountContext>& context) -> std::shared_ptr<Screen> {
            return std::make_shared<DomainsSettingsViewController>(navigator, context);
        });
    GeneralSettingsViewController::setHooks({
        [window] {
            if (window)
                window->startQuickStart();
        },
        [shown = QPointer<QVAppDelegate>(&delegate)] {
            if (shown)
                shown->relog();
        },
        [] { ApplicationRelaunch::relaunch(); },
        [window] { return !window || window->areAllTasksDone(); },
        [window](const QString& current) {
            return NamedFileDialog::chooseFolder(window ? window->window() : nullptr, QString(), current);
        },
    });
    TestSendViewController::setContactCheck([window](std::function<void()> saved) {
        if (!window || !window->accountContext())
            return;
        CheckAccountContactPopinController::open(*window, window->accountContext()->storeManager, std::move(saved));
    });
}

void wireShop(TarvonelWindowController* window)
{
    // The credits buying popin: from home, the user menu and the not-enough-credit popin.
    window->setOpener(Destination::BuyCredits, [window](const std::any&) {
        if (const auto& context = window->accountContext())
            CreditsBuyingPopinController::displayPopin(*window, context);
    });
    // Domain credits bought with the card on file, from the account's offer page.
    window->setOpener(Destination::BuyDomainCredits, [window](const std::any&) {
        if (const auto& context = window->accountContext())
            InAppShopPopinController::display(*window, context, ShopPurchase::Domains, std::nullopt);
    });
    // The paid cloud offer's windows, from the cloud and users tabs.
    window->setOpener(Destination::CloudOffer, [window](const std::any& argument) {
        using Window = Navigator::CloudOfferWindow;
        const auto* which = std::any_cast<Window>(&argument);
        const auto& context = window->accountContext();
        if (!which || !context)
            return;
        std::shared_ptr<PopinContentController> offer;
        switch (*which) {
        case Window::Discover:
            offer = PopinContentController::create<DiscoverNimbaraWindowController>(context);
            break;
        case Window::AddUsers:
            offer = PopinContentController::create<MultiNimbaraWindowController>(context);
            break;
        case Window::Renew:
            offer = PopinContentController::create<RenewNimbaraWindowController>(context);
            break;
        }
        window->showPopin(offer);
    });
    // A send the account's credits cannot pay stops on the not-enough-credit popin.
    const QPointer<TarvonelWindowController> shown(window);
    window->setOpener(Destination::NotEnoughCredits, [shown](const std::any&) {
        if (!shown)
            return;
        shown->showPopin(PopinContentController::create<NotEnoughCreditPopinController>([shown] {
            if (shown)
                shown->open(Destination::BuyCredits);
        }));
    });
    TestSendViewController::setCreditsShortage([shown] {
        if (shown)
            shown->open(Destination::NotEnoughCredits);
    });
}

void wireScreens(TarvonelWindowController* window)
{
    wireShop(window);
    wireSettings(window);
    wireLists(window);
    wireTemplates(window);
    window->setHomeScreenFactory([](Navigator& navigator, const std::shared_ptr<const AccountContext>& context) {
        return std::make_shared<HomeViewController>(navigator, context);
    });
    window->setOpener(Destination::NewCampaign, [window](const std::any&) {
        CampaignChoiceViewController::newCampaign(*window, window->accountContext());
    });
    window->setOpener(Destination::OpenCampaign, [window](const std::any& argument) {
        const auto* entry = std::any_cast<std::shared_ptr<IndexObject>>(&argument);
        if (entry && *entry)
            CampaignsViewController::openCampaign(*window, window->accountContext(), *entry);
    });
    // The campaigns list: one screen per open account, its rows, search and period kept
    // while the account stays open.
    auto campaigns = std::make_shared<AccountScreenCache<CampViewController>>();
    window->setSectionScreens(Navigator::Campaigns, sectionOf(campaigns));
    // The extensions: one screen per open account, its cards built once.
    auto extensions = std::make_shared<AccountScreenCache<ExtensionsViewController>>();
    window->setSectionScreens(Navigator::Extensions, sectionOf(extensions));
    // After each sign-in: the notices of the bought domains near or past their end.
    window->setExpiredDomainsCheck([window] {
        if (const auto& context = window->accountContext())
            DomainExpirationViewController::checkExpiredDomains(*window, *context, QDateTime::currentDateTimeUtc());
    });
    // The campaign's statistics are removed and fetched again by the events road, a
    // notice in the task area meanwhile.
    window->setOpener(Destination::RebuildStatistics, [window](const std::any& argument) {
        const auto* request = std::any_cast<Navigator::RebuildStatisticsRequest>(&argument);
        const auto& context = window->accountContext();
        if (request && context && !StatisticsRebuild::start(*window, *context, *request))
            QV_LOG_WARN("The statistics of the campaign %1 cannot be rebuilt: no events task", request->campaignID);
    });
    // A sent campaign's report, from the campaigns list, with its recipients, content
    // and technologies tabs.
    CampaignReportViewController::registerTab(
        CampaignReportViewController::RecipientsTab, [](CampaignReportDelegate& report) {
            return std::make_shared<CampaignReportRecipientsViewController>(report);
        });
    CampaignReportViewController::registerTab(
        CampaignReportViewController::ContentTab,
        [](CampaignReportDelegate& report) { return std::make_shared<ReportContentViewController>(report); });
    CampaignReportViewController::registerTab(
        CampaignReportViewController::TechnologyTab,
        [](CampaignReportDelegate& report) { return std::make_shared<ReportTechnologyViewController>(report); });
    // The global report's recipients tab: the period's addresses, narrowed by criteria
    // and saved filters.
    GlobalReportViewController::registerTab(
        GlobalReportViewController::RecipientsTab,
        [](GlobalReportDelegate& report) { return std::make_shared<GlobalReportRecipientsViewController>(report); });
    // Its content tab: the period's links and link kinds, leading to the recipients
    // who clicked them.
    GlobalReportViewController::registerTab(GlobalReportViewController::ContentTab, [](GlobalReportDelegate& report) {
        return std::make_shared<ReportContentViewController>(report);
    });
    // The reports section: the global report, kept with its period and tabs while the
    // account stays open.
    auto globalReport = std::make_shared<AccountScreenCache<GlobalReportViewController>>();
    window->setSectionScreens(Navigator::Reports, sectionOf(globalReport));
    window->setOpener(Destination::CampaignReport, [window](const std::any& argument) {
        if (const auto* campaignID = std::any_cast<QString>(&argument))
            CampaignReportViewController::open(*window, window->accountContext(), *campaignID);
    });
    // A split test under way: its rates and the winner's choice.
    window->setOpener(Destination::SplitDecision, [window](const std::any& argument) {
        const auto* campaignID = std::any_cast<QString>(&argument);
        const auto& context = window->accountContext();
        const auto campaign = campaignID && context ? CampaignLoan::of(context->campaignIndexer, *campaignID) : nullptr;
        if (campaign)
            SplitDecisionPopinController::displayWithCampaign(window, context->storeManager, campaign,
                                                              context->accountID);
    });
    // The builder's image editors open the photo library and the crop popin.
    window->setOpener(Destination::PhotoLibrary, [window](const std::any& argument) {
        const auto* choice = std::any_cast<PhotoLibraryChoice>(&argument);
        const auto& context = window->accountContext();
        if (choice && context)
            PhotoLibraryPopinController::open(*window, *context, *choice);
    });
    window->setOpener(Destination::CropImage, [window](const std::any& argument) {
        if (const auto* request = std::any_cast<CropImageRequest>(&argument))
            CropPopinController::open(*window, request->image, request->didEditImage);
    });
    // The import popins of the lists, recipients and blacklists screens.
    window->setOpener(Destination::ImportMapping, [window](const std::any& argument) {
        if (const auto* request = std::any_cast<ImportMappingRequest>(&argument))
            MappingColumnFieldsPopinController::open(*window, *request);
    });
    window->setOpener(Destination::PasteContacts, [window](const std::any& argument) {
        if (const auto* request = std::any_cast<PasteContactsRequest>(&argument))
            CopyPasteContactsPopinController::open(*window, *request);
    });
    wireBlacklists(window);
    registerMessageHeaderPage();
    registerSettingsPage();
    registerRecipientsPage();
    registerSplitTestPage();
    registerPreviewPage();
    registerMessageLinksPage();
    registerMessageHtmlPage();
    registerMessageTextPage();
    registerMessageCreationPages();
    registerTestSendPage();
}

void wireQuestions(QVAppDelegate& delegate)
{
    using Block = QVAppDelegate::Block;
    delegate.setQuitConfirmation([](std::function<void(Block)> success, Block fail) {
        CloseAppPopinController::displayWithSuccessBlock(
            [success](CloseAppPopinController* popin) {
                const QPointer<CloseAppPopinController> shown(popin);
                success([shown] {
                    if (shown)
                        shown->close();
                });
            },
            [fail](CloseAppPopinController*) {
                if (fail)
                    fail();
            });
    });
    delegate.setQuitWaiting([](Block success) {
        CloseAppPopinController::displayWaitClosureWithSuccessBlock([success](CloseAppPopinController*) {
            if (success)
                success();
        });
    });
    delegate.setSignOutConfirmation([](std::function<void(Block closePopin)> yes) {
        ChoicePopinController::displayWithTitle(
            Strings::text(QStringLiteral("UcCloseApplication_SignOutTitle")),
            Strings::text(QStringLiteral("UcCloseApplication_SignOut")),
            Strings::text(QStringLiteral("UcCloseApplication_ButtonYesWithoutSyncSignOut")),
            Strings::text(QStringLiteral("UcCloseApplication_ButtonNo")), QVariant(), true, nullptr,
            [yes](ChoicePopinController* popin) {
                const QPointer<ChoicePopinController> shown(popin);
                yes([shown] {
                    if (shown)
                        shown->close();
                });
            },
            {}, {}, true);
    });
    delegate.setFinishFailureNotice([](const QString& message) {
        ChoicePopinController::displayWithTitle(Strings::text(QStringLiteral("UcCloseApplication_NotSavedTitle")),
                                                message, Strings::text(QStringLiteral("UcGeneral_OK")), QString(),
                                                QVariant(), {}, {}, {});
    });
}

} // namespace

void wireApplication(QVAppDelegate& delegate)
{
    TarvonelWindowController* window = delegate.tarvonelWindowController();
    wireSession(Window(window));
    wireWindow(Window(window));
    wireScreens(window);
    wireSettingsTabs(delegate, Window(window));
    wireQuestions(delegate);
    // An answer that the service no longer knows the session asks for the sign-in again.
    const QPointer<QVAppDelegate> signIn(&delegate);
    ServiceFailure::setSessionEndedHandler([signIn](const QString& token) {
        if (signIn)
            signIn->sessionEnded(token);
    });
    // An address that no browser or mail program opens is told, with the address to copy.
    HelpLinks::installNotOpenedNotice();
    // Qt's file dialogs keep their column titles whole in the interface's language.
    FileDialogColumns::install(QCoreApplication::instance());
    // The web views register themselves as their module loads, on their first use.
    WebViewsModule::setPath(QCoreApplication::applicationDirPath() + QStringLiteral("/" TARVONEL_WEB_VIEWS_MODULE));
    // The database clients load on the first connection to a database.
    DatabaseClientsModule::setPath(QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/" TARVONEL_DATABASE_CLIENTS_MODULE));
}
