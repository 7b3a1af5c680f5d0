// wireApplication() makes every registration the application needs: a hook that
// nothing sets fails here, before a person finds a dead control or a lost save.
#include "TemporaryHome.h"

#include "api/ServiceFailure.h"
#include "app/WireApplication.h"
#include "core/Strings.h"
#include "import/DatabaseClientsModule.h"
#include "session/Session.h"
#include "session/StoreManager.h"
#include "storage/BaseRepository.h"
#include "ui/campaign/CampaignPageRegistry.h"
#include "ui/campaign/WebViewScreens.h"
#include "ui/campaign/builder/BuilderPanelRegistry.h"
#include "ui/campaign/html/HtmlEditorRegistry.h"
#include "ui/kit/HelpView.h"
#include "ui/reports/GlobalReportViewController.h"
#include "ui/screen/WebViewsModule.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinManager.h"
#include "ui/screen/popins/PopinWindowController.h"
#include "ui/settings/SettingsPanelModel.h"
#include "ui/settings/SettingsTabRegistry.h"
#include "ui/shell/MainWindowSessionShell.h"
#include "ui/shell/QVAppDelegate.h"
#include "ui/shell/window/TarvonelWindow.h"
#include "ui/shell/window/TarvonelWindowController.h"

#include <QTest>

#include <functional>

// Checks the wiring from three sides: the hooks set by wireApplication(), the screens registered
// by the web views' module, and the behaviour of one wired question. Many hooks are reached
// through static functions and not through the delegate, so what one test sets there can still be
// in place for the next. A test that puts its own hooks in must therefore take them out again.
class WiringTest : public QObject
{
    Q_OBJECT

private slots:
    // Asks each registration whether it is set, by a null check, a cast to bool or a query on the
    // window or delegate. A new hook in wireApplication() is covered only once it has a row in the
    // table.
    void everyHookIsSet()
    {
        // Declared before the delegate, so the temporary home is in place when the delegate is
        // built and is still there while it is destroyed.
        TemporaryHome home;
        QVAppDelegate delegate;
        wireApplication(delegate);
        TarvonelWindowController* window = delegate.tarvonelWindowController();
        // Called for its effect; the result is not used. It comes before the checks because some
        // rows, such as the popins' content view, concern the main window itself.
        window->window();

        using Destination = Navigator::Destination;
        // Each row pairs the name printed on failure with a check that runs later, in the loop.
        // The lambdas hold the window pointer or a reference to the delegate, both of which live
        // until the end of the test.
        const std::pair<const char*, std::function<bool()>> hooks[] = {
            {"session builder", [] { return StoreManager::sessionBuilder() != nullptr; }},
            {"session shell", [] { return Session::shell() != nullptr; }},
            {"task notices of the repositories", [] { return BaseRepository::hasTaskNotificationFactory(); }},
            {"popins over the main window", [] { return PopinManager::instance().mainContentView() != nullptr; }},
            {"help bubbles over the main window", [] { return HelpView::hasMainContentViewProvider(); }},
            {"home screen", [window] { return window->hasHomeScreenFactory(); }},
            {"blacklists section", [window] { return window->hasSection(Navigator::Blacklists); }},
            {"domain expiry notices", [window] { return window->hasExpiredDomainsCheck(); }},
            {"new campaign", [window] { return window->canOpen(Destination::NewCampaign); }},
            {"campaign opening", [window] { return window->canOpen(Destination::OpenCampaign); }},
            {"statistics rebuild", [window] { return window->canOpen(Destination::RebuildStatistics); }},
            {"photo library", [window] { return window->canOpen(Destination::PhotoLibrary); }},
            {"image crop", [window] { return window->canOpen(Destination::CropImage); }},
            {"import mapping", [window] { return window->canOpen(Destination::ImportMapping); }},
            {"contacts paste", [window] { return window->canOpen(Destination::PasteContacts); }},
            {"campaigns section", [window] { return window->hasSection(Navigator::Campaigns); }},
            {"new list", [window] { return window->canOpen(Destination::NewList); }},
            {"new blacklist", [window] { return window->canOpen(Destination::NewBlacklist); }},
            {"lists section", [window] { return window->hasSection(Navigator::Lists); }},
            {"templates section", [window] { return window->hasSection(Navigator::Templates); }},
            {"new template", [window] { return window->canOpen(Destination::NewTemplate); }},
            {"settings panel", [window] { return window->canOpen(Destination::GeneralSettings); }},
            {"domains settings", [window] { return window->canOpen(Destination::DomainSettings); }},
            {"domains tab",
             [] { return static_cast<bool>(SettingsTabRegistry::factory(SettingsPanelModel::Domains, -1)); }},
            {"sending-domain choice", [window] { return window->canOpen(Destination::DomainChoice); }},
            {"credits shop", [window] { return window->canOpen(Destination::BuyCredits); }},
            {"not-enough-credit popin", [window] { return window->canOpen(Destination::NotEnoughCredits); }},
            {"domain credits purchase", [window] { return window->canOpen(Destination::BuyDomainCredits); }},
            {"cloud offer windows", [window] { return window->canOpen(Destination::CloudOffer); }},
            {"cloud tab",
             [] { return static_cast<bool>(SettingsTabRegistry::factory(SettingsPanelModel::Cloud, -1)); }},
            {"users tab",
             [] { return static_cast<bool>(SettingsTabRegistry::factory(SettingsPanelModel::Users, -1)); }},
            {"account offer page",
             [] { return static_cast<bool>(SettingsTabRegistry::factory(SettingsPanelModel::Account, 3)); }},
            {"payment mode page",
             [] { return static_cast<bool>(SettingsTabRegistry::factory(SettingsPanelModel::Account, 4)); }},
            {"invoices page",
             [] { return static_cast<bool>(SettingsTabRegistry::factory(SettingsPanelModel::Account, 5)); }},
            {"campaign report", [window] { return window->canOpen(Destination::CampaignReport); }},
            {"global report recipients tab",
             [] { return GlobalReportViewController::isTabRegistered(GlobalReportViewController::RecipientsTab); }},
            {"global report content tab",
             [] { return GlobalReportViewController::isTabRegistered(GlobalReportViewController::ContentTab); }},
            {"split decision", [window] { return window->canOpen(Destination::SplitDecision); }},
            {"session screens",
             [] {
                 // The cast gives null both when no shell is set and when the shell is of another
                 // type. The `&&` then makes the row false without touching the null pointer, so
                 // it is reported by name like the others.
                 const auto shell = std::dynamic_pointer_cast<MainWindowSessionShell>(Session::shell());
                 return shell && shell->hasScreensFactory();
             }},
            {"settings page", [] { return CampaignPageRegistry::isRegistered(WizardPage::Settings); }},
            {"header page A", [] { return CampaignPageRegistry::isRegistered(WizardPage::HeaderA); }},
            {"header page B", [] { return CampaignPageRegistry::isRegistered(WizardPage::HeaderB); }},
            {"links page A", [] { return CampaignPageRegistry::isRegistered(WizardPage::LinksA); }},
            {"links page B", [] { return CampaignPageRegistry::isRegistered(WizardPage::LinksB); }},
            {"previews page", [] { return CampaignPageRegistry::isRegistered(WizardPage::Preview); }},
            {"HTML page A", [] { return CampaignPageRegistry::isRegistered(WizardPage::HtmlA); }},
            {"HTML page B", [] { return CampaignPageRegistry::isRegistered(WizardPage::HtmlB); }},
            {"text page A", [] { return CampaignPageRegistry::isRegistered(WizardPage::TextA); }},
            {"text page B", [] { return CampaignPageRegistry::isRegistered(WizardPage::TextB); }},
            {"web views module", [] { return WebViewsModule::path().endsWith(u"/tarvonel-webviews.so"); }},
            {"database clients module",
             [] { return DatabaseClientsModule::path().endsWith(u"/tarvonel-dbclients.so"); }},
            {"quit question", [&delegate] { return delegate.hasQuitConfirmation(); }},
            {"quit waiting", [&delegate] { return delegate.hasQuitWaiting(); }},
            {"sign-out question", [&delegate] { return delegate.hasSignOutConfirmation(); }},
            {"unsaved work notice", [&delegate] { return delegate.hasFinishFailureNotice(); }},
            {"ended session", [] { return ServiceFailure::hasSessionEndedHandler(); }},
        };
        // The names are gathered first because QVERIFY2 leaves the function at its first failure.
        // Checking inside the loop would show one missing hook per run instead of all of them.
        QStringList missing;
        for (const auto& [name, isSet] : hooks) {
            if (!isSet())
                missing << QString::fromLatin1(name);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    }

    // The web views' module registers every screen that is a web view as it loads.
    void theWebViewsRegisterTheirScreens()
    {
        // Calls the registration directly, with neither a delegate nor wireApplication(), so the
        // rows below depend on this function. The test above looks only at the module's path.
        registerWebViewScreens();
        using Editor = HtmlEditorRegistry::Editor;
        // A factory that was never registered comes back empty and converts to false. The
        // factories are not called, so no editor is created here. The last row differs: it asks
        // whether the module counts as loaded once its registration has run.
        const std::pair<const char*, std::function<bool()>> hooks[] = {
            {"builder", [] { return static_cast<bool>(HtmlEditorRegistry::factory(Editor::Builder)); }},
            {"structures", [] { return static_cast<bool>(HtmlEditorRegistry::factory(Editor::Structures)); }},
            {"structure preview",
             [] { return static_cast<bool>(HtmlEditorRegistry::factory(Editor::StructurePreview)); }},
            {"quick HTML editor", [] { return static_cast<bool>(HtmlEditorRegistry::factory(Editor::QuickHtml)); }},
            {"code editor", [] { return static_cast<bool>(HtmlEditorRegistry::factory(Editor::CodeEditor)); }},
            {"builder colours panel",
             [] {
                 return static_cast<bool>(BuilderPanelRegistry::generalFactory(BuilderPanelRegistry::Slot::Colours));
             }},
            {"registered", [] { return WebViewsModule::isLoaded(); }},
        };
        QStringList missing;
        for (const auto& [name, isSet] : hooks) {
            if (!isSet())
                missing << QString::fromLatin1(name);
        }
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u", ")));
    }

    // The sign-out question is titled as a sign-out, not as quitting the application.
    void theSignOutQuestionIsTitledAsASignOut()
    {
        TemporaryHome home;
        QVAppDelegate delegate;
        wireApplication(delegate);
        // A plain widget takes the place of the main window's content, so the question can be
        // found by this view without opening the real window.
        QWidget host;
        host.resize(800, 600);
        host.show();
        PopinManager::MainWindowHooks hooks;
        hooks.contentView = [&host] { return &host; };
        // Must come after wireApplication(), which sets hooks of its own on the same shared
        // manager; in the other order the question would not be looked for over `host`.
        PopinManager::instance().setMainWindowHooks(hooks);
        // The question has to be up when this call returns, as the next line looks for it without
        // running the event loop.
        delegate.signOut();
        const auto controller = PopinManager::instance().windowControllerForView(&host);
        // Guards the two steps below: there may be no controller for this view, and last() on an
        // empty stack is not allowed.
        QVERIFY(controller && !controller->mainViewStack().isEmpty());
        PopinContentController* question = controller->mainViewStack().last()->content();
        QCOMPARE(question->title(), Strings::text(QStringLiteral("UcCloseApplication_SignOutTitle")));
        // The comparison above proves little if both keys give the same text, for then a question
        // titled as quitting would pass it too. This line makes sure the two titles differ.
        QVERIFY(question->title() != Strings::text(QStringLiteral("UcCloseApplication_Title")));
        // Closed while its host and the hooks are still there, before either goes away.
        question->close();
        // The manager is shared and outlives this test, while its hook refers to the local `host`.
        // Emptying the hooks keeps a later popin from reaching a widget that no longer exists.
        PopinManager::instance().setMainWindowHooks({});
    }

    // Every section of the menu has its screens.
    void everySectionHasItsScreens()
    {
        TemporaryHome home;
        QVAppDelegate delegate;
        wireApplication(delegate);
        // The sections are asked of the controller without calling window() first, so they must be
        // registered by the wiring alone.
        TarvonelWindowController* window = delegate.tarvonelWindowController();
        // Stops at the first section without screens and prints its number in the
        // Navigator::Section enum, not a name.
        for (const Navigator::Section section : {Navigator::Lists, Navigator::Templates, Navigator::Campaigns,
                                                 Navigator::Reports, Navigator::Blacklists, Navigator::Extensions})
            QVERIFY2(window->hasSection(section), qPrintable(QString::number(section)));
    }
};

QTEST_MAIN(WiringTest)
#include "tst_Wiring.moc"
