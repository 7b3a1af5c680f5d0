#pragma once

#include "ui/screen/Navigator.h"
#include "ui/screen/Screen.h"

#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <typeinfo>

struct AccountContext;
class ApplicationMenu;
class Breadcrumb;
class QMenuBar;
class BreadcrumbMenuButton;
class ScrollButtonDelegate;
class Button;
class Notification;
class QuickStartWindowController;
class TarvonelWindow;
class QWidget;

// Owns the single main window and the stack of screens it shows. The bottom entry is
// the home screen; the top entry is shown below the breadcrumb. Screens move forward
// (stack), back (pop, go back to a stacked screen) and sideways (a section as the
// first screen above home) through the operations here, on the main thread only.
//
// A swap of screens runs with navigation disabled: any stacking or display request
// that arrives meanwhile (from an appearance callback, say) is dropped.
class TarvonelWindowController : public QObject, public Navigator
{
    Q_OBJECT

public:
    using ScreenPtr = Navigator::ScreenPtr;
    using Screens = QList<ScreenPtr>;
    using Context = std::shared_ptr<const AccountContext>;
    // Makes the home screen (the bottom of the stack) of an account.
    using HomeScreenFactory = std::function<ScreenPtr(Navigator& navigator, const Context& context)>;
    // The screens a section of the breadcrumb's menu shows (0 lists … 5 extensions),
    // bottom first.
    using SectionScreensProvider = std::function<Screens(Navigator& navigator, const Context& context)>;

    static constexpr int MinimumWidth = 1024;
    static constexpr int MinimumHeight = 666;

    // The window is made when it is first asked for (window(), or the first
    // centerOnScreenAndSetVisible).
    explicit TarvonelWindowController(QObject* parent = nullptr);
    ~TarvonelWindowController() override;

    // The home screen comes from the screens above the shell: the application sets its
    // factory before an account opens. Without one the window's home is an empty
    // screen (logged).
    void setHomeScreenFactory(HomeScreenFactory factory);
    bool hasHomeScreenFactory() const { return bool(m_homeScreenFactory); }
    // The screens of a section; a section without a provider is left out of the menu.
    void setSectionScreens(int section, SectionScreensProvider provider);
    QList<int> sections() const { return m_sectionProviders.keys(); }
    // What opens a destination (Navigator::open); an empty opener removes it.
    void setOpener(Destination destination, Opener opener);

    // The account the window shows: home is made anew for it and the stack starts from
    // there. Null once signed out.
    void setAccountContext(Context context);
    const Context& accountContext() const { return m_context; }

    // Navigator.
    void push(const ScreenPtr& screen, bool withBreadcrumb = true) override;
    void replaceTop(const ScreenPtr& screen, bool withBreadcrumb = true) override;
    void pop() override;
    void backToHome() override;
    ScreenPtr currentScreen() const override { return m_currentViewController; }
    bool openSection(int section) override;
    bool hasSection(int section) const override;
    bool canOpen(Destination destination) const override;
    void open(Destination destination, const std::any& argument = {}) override;
    void showPopin(const std::shared_ptr<PopinContentController>& popin) override;
    QWidget* windowContent() const override;

    // Asks every screen of the stack, top first, to finish (Screen::finish): `done`
    // once all agreed, `failed` with the first refusal's message. A screen that never
    // answers is given up on after `limit` (logged) and the next one is asked.
    void finishScreens(std::function<void()> done, std::function<void(const QString&)> failed,
                       std::chrono::milliseconds limit);

    // The one controller whose window has been made; none before that.
    static TarvonelWindowController* instance();
    static constexpr int widthNotification() { return 420; }

    TarvonelWindow* window();
    bool isWindowLoaded() const { return m_window != nullptr; }

    // Navigation.
    void stackViewController(const ScreenPtr& screen, bool withBreadcrumb);
    void popLastAndStackViewController(const ScreenPtr& screen, bool withBreadcrumb);
    // Rebuilds the stack as its first entry + previous + screen; nothing when the screen
    // is already on top.
    void stackViewController(const ScreenPtr& screen, bool withBreadcrumb, const Screens& previousControllers);
    void popLastViewWithBreadcrumb(bool withBreadcrumb);
    // Asks the screen shown whether it may go, then goes back to `target`.
    void goBackToView(const ScreenPtr& target, bool withBreadcrumb);
    // Asks the screen shown whether it may go, then shows `target` right above home.
    void displayAsFirstView(const ScreenPtr& target, bool withBreadcrumb);
    void backToMainMenu();
    // The swap: shows a screen without changing the stack.
    void displayViewController(const ScreenPtr& screen, bool withBreadcrumb);
    bool containsObject(const Screen* screen) const;

    ScreenPtr currentViewController() const { return m_currentViewController; }
    ScreenPtr overallController() const { return m_overallController; }
    const Screens& stack() const { return m_stack; }
    QWidget* centralView() const { return m_centralView.data(); }
    bool isNavigationActive() const { return m_navigationActive; }
    bool isNewUpdateAvailable() const { return m_isNewUpdateAvailable; }
    void setIsNewUpdateAvailable(bool available) { m_isNewUpdateAvailable = available; }

    // Breadcrumb.
    Breadcrumb* breadcrumb() const { return m_breadcrumb; }
    void refreshBreadcrumb() override;
    void refreshBreadcrumbTitles() override;
    void refreshAccountButton();
    void data();
    void releaseData();
    // Saves the campaign open in the campaign screen through the saver that screen
    // registers; without one (no campaign screen exists yet) nothing is saved and the
    // request is logged.
    void saveOpenedCampaign();
    void setOpenedCampaignSaver(std::function<void()> saver) { m_openedCampaignSaver = std::move(saver); }
    void setShowsBreadcrumb(bool shows);
    // The section menu's choice (the crumb's selected key); on refusal the crumb shows
    // the section that stays on screen again.
    void selectedItem(BreadcrumbMenuButton* crumb);
    BreadcrumbMenuButton* currentBreadcrumbMenuButton() const;
    void showGeneralSettingsPanel();
    // The section menu lists the sections that have screens.
    QList<int> availableSections() const { return sections(); }

    // Tasks: from any thread; both wait until the main thread has laid out the task area.
    void addTask(const std::shared_ptr<Notification>& task) override;
    void removeTask(const std::shared_ptr<Notification>& task) override;
    QList<std::shared_ptr<Notification>> tasks() const;
    // Whether no listed task is one the sign-out and the quit wait for.
    bool areAllTasksDone() const;
    // Waits, off the main thread, until no awaited task is listed or the time is up;
    // answers whether none is. Tasks are removed on the main thread, so never call this
    // from there.
    bool waitUntilAllTasksDone(std::chrono::milliseconds timeout) const;
    QWidget* tasksView() const { return m_tasksView; }
    QMenuBar* menuBar() const { return m_menuBar; }
    ApplicationMenu* applicationMenu() const { return m_applicationMenu; }

    // Header and footer.
    void refreshSubscriptionText();
    Q_INVOKABLE void subscriptionLinkClicked();
    Q_INVOKABLE void actionReportIssue();
    Button* freemiumLink() const { return m_freemiumLink; }
    Button* issueReportButton() const { return m_issueReportButton; }

    // Panels over the window. The settings panel registers what tells whether it is
    // shown and what refreshes the tab it shows.
    bool isSettingsShown() const;
    void setSettingsHooks(std::function<bool()> shown, std::function<void()> refresh)
    {
        m_settingsShown = std::move(shown);
        m_settingsRefresh = std::move(refresh);
    }
    void refreshSettings();
    // The quick-start slideshow over the window's content.
    void startQuickStart();
    QuickStartWindowController* quickStart() const;
    bool isQuickstartShown() const;
    // Logs the check, then runs what the application registered: the notices of the
    // account's bought domains near their end.
    void startExpiredDomain();
    void setExpiredDomainsCheck(std::function<void()> check) { m_expiredDomainsCheck = std::move(check); }
    bool hasExpiredDomainsCheck() const { return bool(m_expiredDomainsCheck); }

    // Window.
    void centerOnScreenAndSetVisible();
    void becomeFocusedWindow();
    void didResize();
    void windowWillMiniaturize();
    void windowDidDeminiaturize();

private:
    void loadWindow();
    bool refuseWhileSwapping() const;
    ScreenPtr homeScreen() const;
    ScreenPtr makeHomeScreen();
    void finishNext(std::shared_ptr<Screens> remaining, std::function<void()> done,
                    std::function<void(const QString&)> failed, std::chrono::milliseconds limit);
    QRect screenViewFrame(bool withBreadcrumb) const;
    void layoutHeader();
    int menuBarHeight() const;
    void placeIssueReportButton();
    void setTasksView();
    void placeTasksView(int height);
    Button* makeCrumb(const ScreenPtr& screen);
    void displayAsFirstView(const ScreenPtr& target, bool withBreadcrumb, std::function<void()> refused,
                            const Screens& above);
    void removeTopEntry();

    TarvonelWindow* m_window = nullptr;
    QMenuBar* m_menuBar = nullptr;
    ApplicationMenu* m_applicationMenu = nullptr;
    QPointer<QWidget> m_centralView;
    Breadcrumb* m_breadcrumb = nullptr;
    bool m_navigationActive = true;
    Screens m_stack;
    QWidget* m_tasksView = nullptr;

    mutable std::mutex m_tasksMutex;
    mutable std::condition_variable m_tasksDone;
    bool noAwaitedTask() const; // under m_tasksMutex
    QList<std::shared_ptr<Notification>> m_tasks;

    Button* m_freemiumLink = nullptr;
    Button* m_issueReportButton = nullptr;
    bool m_isNewUpdateAvailable = false;
    bool m_showsBreadcrumb = true;
    ScreenPtr m_overallController;
    std::function<void()> m_openedCampaignSaver;
    std::function<void()> m_expiredDomainsCheck;
    std::function<bool()> m_settingsShown;
    std::function<void()> m_settingsRefresh;
    ScreenPtr m_currentViewController;
    QPointer<BreadcrumbMenuButton> m_currentBreadcrumbMenuButton;
    QPointer<QuickStartWindowController> m_quickStart;
    std::unique_ptr<ScrollButtonDelegate> m_sectionMenuDelegate;
    HomeScreenFactory m_homeScreenFactory;
    QMap<int, SectionScreensProvider> m_sectionProviders;
    Opener m_openers[int(Destination::DestinationCount)];
    Context m_context;
};
