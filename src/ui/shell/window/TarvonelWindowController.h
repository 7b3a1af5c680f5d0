#pragma once

#include "TarvonelViewController.h"

#include <QList>
#include <QObject>
#include <QPointer>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <typeinfo>

class Breadcrumb;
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
class TarvonelWindowController : public QObject
{
    Q_OBJECT

public:
    using ScreenPtr = std::shared_ptr<TarvonelViewController>;
    using Screens = QList<ScreenPtr>;
    // Makes the home screen (the bottom of the stack), once per window.
    using HomeScreenFactory = std::function<ScreenPtr()>;

    static constexpr int MinimumWidth = 1024;
    static constexpr int MinimumHeight = 666;

    // The window is made when it is first asked for (window(), or the first
    // centerOnScreenAndSetVisible).
    explicit TarvonelWindowController(QObject* parent = nullptr);
    ~TarvonelWindowController() override;

    // The home screen comes from the screens above the shell: the application registers
    // its factory before the first window is made. Without one the window's home is an
    // empty screen (logged).
    static void setHomeScreenFactory(HomeScreenFactory factory);
    // The screens a section of the breadcrumb's menu shows (0 lists … 5 extensions),
    // bottom first: the session keeps them, the screens above the shell register this.
    using SectionScreensProvider = std::function<Screens(int section)>;
    static void setSectionScreensProvider(SectionScreensProvider provider);
    // Opens the general settings panel; registered by the settings screens.
    static void setGeneralSettingsOpener(std::function<void()> opener);

    // The one controller whose window has been made; none before that.
    static TarvonelWindowController* sharedWindowController();
    static constexpr int widthNotification() { return 420; }

    TarvonelWindow* window();
    bool isWindowLoaded() const { return m_window != nullptr; }

    // Navigation.
    void stackViewController(const ScreenPtr& screen, bool withBreadcrumb);
    template <typename Screen>
    void stackViewControllerWithClass(bool withBreadcrumb)
    {
        if (refuseWhileSwapping())
            return;
        stackViewController(std::make_shared<Screen>(), withBreadcrumb);
    }
    void popLastAndStackViewController(const ScreenPtr& screen, bool withBreadcrumb);
    // Rebuilds the stack as its first entry + previous + screen; nothing when the screen
    // is already on top.
    void stackViewController(const ScreenPtr& screen, bool withBreadcrumb, const Screens& previousControllers);
    template <typename Screen>
    void stackViewControllerWithClass(bool withBreadcrumb, const Screens& previousControllers)
    {
        if (refuseWhileSwapping())
            return;
        stackViewController(std::make_shared<Screen>(), withBreadcrumb, previousControllers);
    }
    void popLastViewWithBreadcrumb(bool withBreadcrumb);
    // Asks the screen shown whether it may go, then goes back to `target`.
    void goBackToView(const ScreenPtr& target, bool withBreadcrumb);
    // Asks the screen shown whether it may go, then shows `target` right above home.
    void displayAsFirstView(const ScreenPtr& target, bool withBreadcrumb);
    void backToMainMenu();
    // The swap: shows a screen without changing the stack.
    void displayViewController(const ScreenPtr& screen, bool withBreadcrumb);
    template <typename Screen>
    void displayViewControllerWithClass(bool withBreadcrumb)
    {
        if (refuseWhileSwapping())
            return;
        const ScreenPtr home = homeScreen();
        if (home && typeid(*home) == typeid(Screen))
            return displayViewController(home, withBreadcrumb);
        displayViewController(std::make_shared<Screen>(), withBreadcrumb);
    }
    bool containsObject(const TarvonelViewController* screen) const;

    ScreenPtr currentViewController() const { return m_currentViewController; }
    ScreenPtr overallController() const { return m_overallController; }
    const Screens& stack() const { return m_stack; }
    QWidget* centralView() const { return m_centralView.data(); }
    bool isNavigationActive() const { return m_navigationActive; }
    bool isNewUpdateAvailable() const { return m_isNewUpdateAvailable; }
    void setIsNewUpdateAvailable(bool available) { m_isNewUpdateAvailable = available; }

    // Breadcrumb.
    Breadcrumb* breadcrumb() const { return m_breadcrumb; }
    void refreshBreadcrumb();
    void refreshBreadcrumbTitles();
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

    // Tasks: from any thread; both wait until the main thread has laid out the task area.
    void addTask(const std::shared_ptr<Notification>& task);
    void removeTask(const std::shared_ptr<Notification>& task);
    QList<std::shared_ptr<Notification>> tasks() const;
    bool areAllTasksDone() const;
    // Waits, off the main thread, until no task is listed or the time is up; answers
    // whether none is listed. Tasks are removed on the main thread, so never call this
    // from there.
    bool waitUntilAllTasksDone(std::chrono::milliseconds timeout) const;
    QWidget* tasksView() const { return m_tasksView; }

    // Header and footer.
    void refreshSubscriptionText();
    Q_INVOKABLE void subscriptionLinkClicked();
    Q_INVOKABLE void actionReportIssue();
    Button* freemiumLink() const { return m_freemiumLink; }
    Button* issueReportButton() const { return m_issueReportButton; }

    // Panels over the window.
    bool isSettingsShown() const;
    // The quick-start slideshow over the window's content.
    void startQuickStart();
    QuickStartWindowController* quickStart() const;
    bool isQuickstartShown() const;
    void startExpiredDomain();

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
    QRect screenViewFrame(bool withBreadcrumb) const;
    void layoutHeader();
    void placeIssueReportButton();
    void setTasksView();
    Button* makeCrumb(const ScreenPtr& screen);
    void displayAsFirstView(const ScreenPtr& target, bool withBreadcrumb, std::function<void()> refused,
                            const Screens& above);
    void removeTopEntry();

    TarvonelWindow* m_window = nullptr;
    QPointer<QWidget> m_centralView;
    Breadcrumb* m_breadcrumb = nullptr;
    bool m_navigationActive = true;
    Screens m_stack;
    QWidget* m_tasksView = nullptr;

    mutable std::mutex m_tasksMutex;
    mutable std::condition_variable m_tasksDone;
    QList<std::shared_ptr<Notification>> m_tasks;

    Button* m_freemiumLink = nullptr;
    Button* m_issueReportButton = nullptr;
    bool m_isNewUpdateAvailable = false;
    bool m_showsBreadcrumb = true;
    ScreenPtr m_overallController;
    std::function<void()> m_openedCampaignSaver;
    ScreenPtr m_currentViewController;
    QPointer<BreadcrumbMenuButton> m_currentBreadcrumbMenuButton;
    QPointer<QuickStartWindowController> m_quickStart;
    std::unique_ptr<ScrollButtonDelegate> m_sectionMenuDelegate;
};
