/*
 * Owns the main window and moves the user between screens. m_stack holds the open screens from the
 * bottom up, and displayViewController() swaps one screen's view into the window, while the
 * breadcrumb is rebuilt from the same stack. Going back or opening a section first asks the
 * current screen through viewCouldDisappear(); stacking a screen does not ask. Notifications live
 * in a second list, guarded by a mutex because threads other than the main one may use it, while
 * their panels are handled on the main thread. The window is built on the first call of window(),
 * and a change of account context rebuilds the stack around a new home screen.
 */
#include "TarvonelWindowController.h"

#include "TarvonelWindow.h"
#include "ui/kit/AboveLaterSiblings.h"
#include "ui/screen/HelpLinks.h"
#include "ui/screen/NavigationBarController.h"
#include "ui/screen/Notification.h"
#include "ui/screen/NotificationViews.h"
#include "ui/screen/ScreensHolder.h"
#include "ui/screen/popins/PopinContentController.h"
#include "ui/screen/popins/PopinMainViewContoller.h"
#include "ui/screen/popins/PopinWindowController.h"
#include "ui/shell/ApplicationMenu.h"
#include "ui/shell/Breadcrumb.h"
#include "ui/shell/QuickStartWindowController.h"
#include "ui/shell/breadcrumb/BreadcrumbCrumbs.h"

#include "account/Account.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "ui/kit/FontManager.h"
#include "ui/kit/PointingHandCursorButton.h"
#include "ui/screen/popins/PopinManager.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <utility>

namespace {

// Set when the window is loaded, not at construction, so instance() returns null until the first
// window() call.
TarvonelWindowController* sharedInstance = nullptr;

// Both the least height of the notice area and the limit above which placeTasksView() moves that
// area from the breadcrumb to the window.
constexpr int TaskAreaHeight = 31;
constexpr int SubscriptionLinkStyle = 2304;
constexpr int SupportLinkStyle = 2293;
constexpr int SupportLinkMargin = 8;
const QColor BackgroundColor = QColor::fromRgbF(0.9607843f, 0.9607843f, 0.9607843f);

QString mainThreadText()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return QVLog::toText(application && QThread::currentThread() == application->thread());
}

QString classOf(const Screen* screen)
{
    return screen ? screen->className() : QStringLiteral("(null)");
}

// An address no program opens is told, with the address to use by hand.
void openLink(const QString& address)
{
    HelpLinks::open(QUrl(address));
}

} // namespace

namespace {

// The section crumbs tell the window controller of a choice in their menu.
class SectionMenuDelegate : public ScrollButtonDelegate
{
public:
    explicit SectionMenuDelegate(TarvonelWindowController* controller)
        : m_controller(controller)
    {
    }
    void selectedItem(ScrollButton* button) override
    {
        // Buttons of another kind give null in the cast and are ignored.
        if (auto* crumb = qobject_cast<BreadcrumbMenuButton*>(button))
            m_controller->selectedItem(crumb);
    }

private:
    TarvonelWindowController* m_controller;
};

} // namespace

TarvonelWindowController::TarvonelWindowController(QObject* parent)
    : QObject(parent)
    , m_sectionMenuDelegate(std::make_unique<SectionMenuDelegate>(this))
{
}

TarvonelWindowController::~TarvonelWindowController()
{
    // A newer controller may have registered itself since; its registration must survive this
    // one's end.
    if (sharedInstance == this)
        sharedInstance = nullptr;
    // The window takes the views it holds with it; the screens outlive their views.
    delete m_window;
}

TarvonelWindowController* TarvonelWindowController::instance()
{
    return sharedInstance;
}

// Creates the window on first use. That first call also builds and displays the home screen, so it
// runs screen code before it returns.
TarvonelWindow* TarvonelWindowController::window()
{
    if (!m_window)
        loadWindow();
    return m_window;
}

void TarvonelWindowController::loadWindow()
{
    m_window = new TarvonelWindow;
    connect(m_window, &TarvonelWindow::didResize, this, &TarvonelWindowController::didResize);
    connect(m_window, &TarvonelWindow::willMiniaturize, this, &TarvonelWindowController::windowWillMiniaturize);
    connect(m_window, &TarvonelWindow::didDeminiaturize, this, &TarvonelWindowController::windowDidDeminiaturize);

    {
        // tasks() and addTask() may be running on another thread while the list is emptied.
        std::lock_guard lock(m_tasksMutex);
        m_tasks.clear();
    }
    m_window->setMinimumSize(MinimumWidth, MinimumHeight);
    m_window->resize(MinimumWidth, MinimumHeight);
    m_centralView.clear();
    m_currentViewController.reset();

    m_breadcrumb = new Breadcrumb(m_window);
    m_tasksView = new QWidget(m_breadcrumb);
    // Starts empty; layoutHeader() below raises the height to TaskAreaHeight and centres the area.
    m_tasksView->setGeometry(0, 0, 0, 0);

    QPalette palette = m_window->palette();
    palette.setColor(QPalette::Window, BackgroundColor);
    m_window->setPalette(palette);
    m_window->setAutoFillBackground(true);

    m_window->setWindowTitle(QStringLiteral("Tarvonel Desktop"));
    m_applicationMenu = new ApplicationMenu(this, m_window);
    m_applicationMenu->installShortcuts(m_window);
    m_menuBar = new QMenuBar(m_window);
    m_menuBar->setObjectName(QStringLiteral("applicationMenuBar"));
    // Light, like the window's background, whatever the desktop's theme.
    m_menuBar->setStyleSheet(QStringLiteral("QMenuBar { background: #f5f5f5; color: #333333; "
                                            "border-bottom: 1px solid #d8d8d8; }"
                                            "QMenuBar::item:selected { background: #e3e3e3; }"));
    m_applicationMenu->fill(m_menuBar);
    m_applicationMenu->refreshStates();
    m_freemiumLink = new PointingHandCursorButton(m_breadcrumb);
    m_freemiumLink->setBordered(false);
    m_freemiumLink->setFrame(QRectF(0, 0, 30, 20));
    m_freemiumLink->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcHeader_WebSiteShopLink")), SubscriptionLinkStyle));
    m_freemiumLink->setValueForUndefinedKey(QStringLiteral("center"), QStringLiteral("autoresizing"));
    // The action is named by a string, which the compiler does not check: renaming the method
    // means changing the text here too.
    m_freemiumLink->setTarget(this, "subscriptionLinkClicked");

    m_issueReportButton = new PointingHandCursorButton(m_window);
    m_issueReportButton->setBordered(false);
    m_issueReportButton->setFrame(QRectF(0, 0, 30, 16));
    m_issueReportButton->setAttributedTitle(
        FontManager::styledText(Strings::text(QStringLiteral("UcFooter_SupportButtonLabel")), SupportLinkStyle));
    m_issueReportButton->setValueForUndefinedKey(QStringLiteral("keepLeft"), QStringLiteral("autoresizing"));
    m_issueReportButton->setTarget(this, "actionReportIssue");
    // At the screen's bottom corner, over the pages the screen makes later.
    new AboveLaterSiblings(m_issueReportButton);
    // Needs the breadcrumb, the tasks area and the link, all of which it places without a null
    // check; only the menu bar is checked.
    layoutHeader();

    // Registered before the home screen shows: its appearance reaches the window
    // through the shared instance.
    sharedInstance = this;
    m_overallController = makeHomeScreen();
    // A screen stacked before the window existed is already in the list at this point, because its
    // own display is what loads the window; the home screen is then shown but not added.
    if (m_stack.isEmpty())
        m_stack.append(m_overallController);
    displayViewController(m_overallController, true);
}

TarvonelWindowController::ScreenPtr TarvonelWindowController::makeHomeScreen()
{
    if (m_homeScreenFactory) {
        // A factory that returns null is treated like a missing one: the window gets an empty
        // screen, so m_overallController is not null after this call.
        if (ScreenPtr home = m_homeScreenFactory(*this, m_context))
            return home;
    }
    QV_LOG_ERROR("No home screen is registered: the window shows an empty one");
    return std::make_shared<Screen>(*this);
}

void TarvonelWindowController::setHomeScreenFactory(HomeScreenFactory factory)
{
    m_homeScreenFactory = std::move(factory);
}

void TarvonelWindowController::setSectionScreens(int section, SectionScreensProvider provider)
{
    // An empty provider unregisters the section, so hasSection() is true only for sections with a
    // callable provider.
    if (provider)
        m_sectionProviders.insert(section, std::move(provider));
    else
        m_sectionProviders.remove(section);
}

void TarvonelWindowController::setOpener(Destination destination, Opener opener)
{
    m_openers[int(destination)] = std::move(opener);
}

void TarvonelWindowController::setAccountContext(Context context)
{
    // True only when a context is replaced by none. Going straight from one context to another
    // leaves the popins open.
    const bool sessionEnds = m_context && !context;
    m_context = std::move(context);
    if (!m_window)
        return;
    // The popins over the window belong to the session that ends (its settings, shown
    // over a folder that may be gone): none waits for the next one.
    if (sessionEnds)
        PopinManager::instance().closeAll(windowContent());
    // The stack of the previous account goes: each screen had its chance to finish
    // before the sign-out.
    const ScreenPtr previous = m_currentViewController;
    // The home screen is made again because the factory receives the new context; the bottom of
    // the stack and m_overallController must be the same object for homeScreen() to be found there
    // later.
    m_stack.clear();
    m_overallController = makeHomeScreen();
    m_stack.append(m_overallController);
    // Without this reset, displayViewController() could see one home screen replacing another of
    // the same type and return early, leaving the previous account's view in the window.
    m_currentViewController.reset();
    displayViewController(m_overallController, true);
    // With the current screen reset, the display above had no previous screen to notify, so the
    // old one is told here that it leaves.
    if (previous && previous != m_overallController)
        previous->viewWillDisappear();
    refreshBreadcrumb();
}

void TarvonelWindowController::push(const ScreenPtr& screen, bool withBreadcrumb)
{
    stackViewController(screen, withBreadcrumb);
}

void TarvonelWindowController::replaceTop(const ScreenPtr& screen, bool withBreadcrumb)
{
    popLastAndStackViewController(screen, withBreadcrumb);
}

void TarvonelWindowController::pop()
{
    popLastViewWithBreadcrumb(true);
}

void TarvonelWindowController::backToHome()
{
    backToMainMenu();
}

bool TarvonelWindowController::hasSection(int section) const
{
    return m_sectionProviders.contains(section);
}

bool TarvonelWindowController::openSection(int section)
{
    // The first screen a provider returns becomes the section's own and the rest are stacked above
    // it. A missing provider, an empty list and a null first screen all count as no section.
    const SectionScreensProvider provider = m_sectionProviders.value(section);
    const Screens screens = provider ? provider(*this, m_context) : Screens();
    if (screens.isEmpty() || !screens.first()) {
        QV_LOG_INFO("No screen is registered for the section %1", section);
        return false;
    }
    displayAsFirstView(screens.first(), true, {}, screens.mid(1));
    // Says that the section has screens, not that they are shown: the current screen can still
    // refuse to leave, or answer later.
    return true;
}

bool TarvonelWindowController::canOpen(Destination destination) const
{
    return bool(m_openers[int(destination)]);
}

void TarvonelWindowController::open(Destination destination, const std::any& argument)
{
    const Opener& opener = m_openers[int(destination)];
    if (!opener) {
        QV_LOG_WARN("Nothing opens the destination %1", int(destination));
        return;
    }
    opener(argument);
}

void TarvonelWindowController::showPopin(const std::shared_ptr<PopinContentController>& popin)
{
    PopinManager::instance().display(popin, windowContent());
}

QWidget* TarvonelWindowController::windowContent() const
{
    return m_window;
}

void TarvonelWindowController::finishScreens(std::function<void()> done, std::function<void(const QString&)> failed,
                                             std::chrono::milliseconds limit)
{
    // Top first: the screen the user works in keeps its work before those under it; the
    // screens of a popin over the window (the settings' pages) are above them all.
    auto remaining = std::make_shared<Screens>();
    // Frames are read from the last to the first, so the popin on top is asked before those
    // beneath it. Frames whose content holds no screens are skipped.
    if (const auto popins = PopinManager::instance().windowControllerForView(windowContent())) {
        const auto& frames = popins->mainViewStack();
        for (auto frame = frames.crbegin(); frame != frames.crend(); ++frame) {
            const auto* holder = *frame ? dynamic_cast<const ScreensHolder*>((*frame)->content()) : nullptr;
            if (!holder)
                continue;
            for (const std::shared_ptr<Screen>& held : holder->heldScreens()) {
                // A screen reachable by two ways is asked only once, at its first place in the
                // order.
                if (held && !remaining->contains(held))
                    remaining->append(held);
            }
        }
    }
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (*it && !remaining->contains(*it))
            remaining->append(*it);
    }
    finishNext(std::move(remaining), std::move(done), std::move(failed), limit);
}

void TarvonelWindowController::finishNext(std::shared_ptr<Screens> remaining, std::function<void()> done,
                                          std::function<void(const QString&)> failed, std::chrono::milliseconds limit)
{
    // The end of the chain: each screen that finishes calls this method again with one screen
    // fewer, until none is left.
    if (remaining->isEmpty()) {
        if (done)
            done();
        return;
    }
    const ScreenPtr screen = remaining->takeFirst();
    // One answer per screen: the first of its answer and the time limit wins.
    auto answered = std::make_shared<bool>(false);
    // The callbacks can run after the controller is gone; the chain then stops and done is not
    // called.
    const QPointer<TarvonelWindowController> self(this);
    auto next = [self, answered, remaining, done, failed, limit] {
        if (std::exchange(*answered, true) || !self)
            return;
        self->finishNext(remaining, done, failed, limit);
    };
    // A refusal ends the whole chain. The screens still in the list are not asked, and done is not
    // called.
    auto refuse = [answered, failed](const QString& message) {
        if (std::exchange(*answered, true))
            return;
        if (failed)
            failed(message);
    };
    // The limit counts for each screen, not for the whole list: with 5000 ms and three silent
    // screens, done comes after about 15 seconds. A screen that runs out of time is passed over,
    // not treated as a refusal.
    QTimer::singleShot(limit, this, [answered, next, name = screen->className(), limit] {
        if (*answered)
            return;
        QV_LOG_WARN("%1 did not finish within %2 ms: going on without it", name, qint64(limit.count()));
        next();
    });
    // A screen may answer from another thread. Both answers are moved to the main thread, where
    // the timer also runs, so the plain shared flag needs no lock.
    screen->finish([next] { runOnMainThreadAsync(next); },
                   [refuse](const QString& message) { runOnMainThreadAsync([refuse, message] { refuse(message); }); });
}

TarvonelWindowController::ScreenPtr TarvonelWindowController::homeScreen() const
{
    return m_overallController;
}

// True means the caller must stop. Callers ask before they touch m_stack, since
// displayViewController() ignores requests during a swap and the stack would then name a screen
// that is not shown.
bool TarvonelWindowController::refuseWhileSwapping() const
{
    if (m_navigationActive)
        return false;
    QV_LOG_DEBUG("navigationDisabled");
    return true;
}

QRect TarvonelWindowController::screenViewFrame(bool withBreadcrumb) const
{
    // The screen takes what is left under the bars. With a menu bar of 22 and no breadcrumb, a
    // window 700 high gives it 678, starting at y 22.
    const int top = menuBarHeight() + (withBreadcrumb ? Breadcrumb::Height : 0);
    return QRect(0, top, m_window->width(), m_window->height() - top);
}

int TarvonelWindowController::menuBarHeight() const
{
    // Uses the size hint rather than the current height, so the value is right even before the bar
    // has been laid out.
    return m_menuBar ? m_menuBar->sizeHint().height() : 0;
}

void TarvonelWindowController::layoutHeader()
{
    if (m_menuBar)
        m_menuBar->setGeometry(0, 0, m_window->width(), menuBarHeight());
    m_breadcrumb->setGeometry(0, menuBarHeight(), m_window->width(), Breadcrumb::Height);
    // The area keeps the height of a tall notice when the window is resized; an empty area, 0
    // high, becomes 31.
    placeTasksView(std::max(m_tasksView->height(), TaskAreaHeight));
    const QRect link = m_freemiumLink->geometry();
    m_freemiumLink->move(m_breadcrumb->width() / 2 - link.width() / 2, (Breadcrumb::Height - link.height()) / 2);
}

void TarvonelWindowController::placeIssueReportButton()
{
    // The button moves between the window and the shown screen's view, so its corner is worked out
    // from whichever holds it now.
    QWidget* host = m_issueReportButton->parentWidget();
    if (!host)
        return;
    const QSize size = m_issueReportButton->size();
    // In a host of 1000 by 600, a button of 30 by 16 goes to x 1000 - 30 - 8 = 962 and y 600 - 16
    // = 584.
    m_issueReportButton->move(host->width() - size.width() - SupportLinkMargin, host->height() - size.height());
}

// ---- Navigation

void TarvonelWindowController::displayViewController(const ScreenPtr& screen, bool withBreadcrumb)
{
    // The second case is a display asked for while another is under way, for example from a
    // screen's viewWillAppear().
    if (!screen || !m_navigationActive) {
        QV_LOG_DEBUG("ERROR : attempt to display a screen that is null - IGNORED");
        return;
    }
    // Must come before the flag is cleared. The first call loads the window, which displays the
    // home screen through this same method; with the flag already cleared, that inner call would
    // be ignored.
    window();
    // From here until the flag is set again, the screens' own hooks run, and any navigation they
    // start is refused. Every way out of this method has to set it back.
    m_navigationActive = false;
    refreshBreadcrumb();

    const ScreenPtr previous = m_currentViewController;
    // A home screen over the home screen changes nothing.
    const ScreenPtr home = homeScreen();
    // Compares types, not objects, so a second home screen of the same class also counts. It needs
    // a previous screen, which is why the very first display goes through.
    const bool homeOverHome =
        previous && home && typeid(*previous) == typeid(*home) && typeid(*screen) == typeid(*home);
    if (homeOverHome) {
        m_navigationActive = true;
        return;
    }
    // Leaving the campaign container closes its campaign here, before the new screen shows.
    if (previous && previous != screen && previous->offersSave())
        previous->willBeLeft();

    QV_LOG_INFO("[NAVIGATION] From:%1 To:%2 in Main Thread : %3", classOf(previous.get()), classOf(screen.get()),
                mainThreadText());
    // Set before the hooks run, so code they call already finds the new screen as the current one.
    m_currentViewController = screen;
    setShowsBreadcrumb(withBreadcrumb);

    // The breadcrumb shows the top of the host's inner stack, so it must follow changes there. The
    // same host can be displayed many times; the unique connection keeps it to one refresh per
    // change.
    if (const auto host = std::dynamic_pointer_cast<NavigationBarController>(screen))
        connect(host.get(), &NavigationBarController::innerStackChanged, this,
                &TarvonelWindowController::refreshBreadcrumb, Qt::UniqueConnection);
    QWidget* view = screen->view();
    QWidget* oldView = m_centralView.data();
    // The new view is prepared and shown before the old one is hidden, so the window is never left
    // without content. As a result the new screen's viewDidAppear() runs before the old one's
    // viewWillDisappear().
    screen->viewWillAppear();
    view->setParent(m_window);
    view->setGeometry(screenViewFrame(withBreadcrumb));
    // setParent() hides a widget, so the view has to be shown again after it.
    view->show();
    screen->viewDidAppear();
    if (oldView && oldView != view) {
        if (previous)
            previous->viewWillDisappear();
        // The button is a child of the old view. It is taken back first, or it would leave the
        // window with that view and be destroyed with it.
        if (m_issueReportButton->parentWidget() == oldView)
            m_issueReportButton->setParent(m_window);
        oldView->hide();
        // Detached, not deleted: a screen that stays on the stack shows its view again when the
        // user comes back to it.
        oldView->setParent(nullptr);
    }
    m_centralView = view;
    view->update();

    m_navigationActive = true;

    m_issueReportButton->setParent(view);
    placeIssueReportButton();
    // Changing the parent has hidden the button, so it needs an explicit show.
    m_issueReportButton->show();
    // The screen's view was added to the window last and would otherwise lie above the breadcrumb.
    m_breadcrumb->raise();
    m_issueReportButton->raise();
    if (m_applicationMenu)
        m_applicationMenu->refreshStates();
}

void TarvonelWindowController::stackViewController(const ScreenPtr& screen, bool withBreadcrumb)
{
    if (refuseWhileSwapping())
        return;
    if (!screen) {
        QV_LOG_DEBUG("ERROR : attempt to display a screen that is null - IGNORED");
        return;
    }
    // Added before the display, because displayViewController() rebuilds the crumbs from the
    // stack.
    m_stack.append(screen);
    displayViewController(screen, withBreadcrumb);
    refreshBreadcrumb();
}

void TarvonelWindowController::removeTopEntry()
{
    // Removal is by equality: every entry of the same screen goes.
    const ScreenPtr top = m_stack.last();
    m_stack.removeAll(top);
}

void TarvonelWindowController::popLastAndStackViewController(const ScreenPtr& screen, bool withBreadcrumb)
{
    if (refuseWhileSwapping())
        return;
    if (!screen) {
        QV_LOG_DEBUG("ERROR : attempt to display a screen that is null - IGNORED");
        return;
    }
    // The new screen takes the place of the top one: with A on top of home, replacing by B leaves
    // home and B. The replaced screen is not asked whether it may leave.
    if (!m_stack.isEmpty())
        removeTopEntry();
    m_stack.append(screen);
    displayViewController(screen, withBreadcrumb);
    refreshBreadcrumb();
}

void TarvonelWindowController::stackViewController(const ScreenPtr& screen, bool withBreadcrumb,
                                                   const Screens& previousControllers)
{
    if (refuseWhileSwapping())
        return;
    if (!screen) {
        QV_LOG_DEBUG("ERROR : attempt to display a screen that is null - IGNORED");
        return;
    }
    // A screen that is already on top stays as it is, with the entries below it untouched.
    if (!m_stack.isEmpty() && m_stack.last() == screen)
        return;
    // Cuts the stack to its bottom, then rebuilds the path to the new screen. From home, A, B with
    // previous screens C and target D, the result is home, C, D. C is not displayed now; it gets
    // its place in the breadcrumb and is where going back leads.
    while (m_stack.size() > 1)
        removeTopEntry();
    for (const ScreenPtr& previous : previousControllers) {
        if (previous)
            m_stack.append(previous);
    }
    m_stack.append(screen);
    displayViewController(screen, withBreadcrumb);
    refreshBreadcrumb();
}

void TarvonelWindowController::popLastViewWithBreadcrumb(bool withBreadcrumb)
{
    // The bottom screen has nothing to return to, so at least two entries are needed.
    if (m_stack.size() < 2) {
        QV_LOG_DEBUG("TarvonelWindow ERROR Stack is too short to pop");
        return;
    }
    // Nothing is removed here: goBackToView() drops the top entry only once the current screen
    // agrees to leave.
    goBackToView(m_stack.at(m_stack.size() - 2), withBreadcrumb);
}

void TarvonelWindowController::backToMainMenu()
{
    if (m_stack.isEmpty()) {
        QV_LOG_DEBUG("TarvonelWindow backToMainMenu EMPTY STACK");
        return;
    }
    goBackToView(m_stack.first(), true);
}

void TarvonelWindowController::goBackToView(const ScreenPtr& target, bool withBreadcrumb)
{
    const QPointer<TarvonelWindowController> self(this);
    // Runs when the current screen agrees, which may be much later, after a question to the user.
    // The controller, the stack and the swap flag may have changed by then, so all are checked
    // again here and not before asking.
    auto step = [self, target, withBreadcrumb] {
        if (!self)
            return;
        Screens& stack = self->m_stack;
        if (!stack.isEmpty() && stack.last() == target)
            return;
        if (target && stack.contains(target) && self->m_navigationActive) {
            // A target with an inner stack comes back at its first inner screen, not where the
            // user left it.
            if (const auto host = std::dynamic_pointer_cast<NavigationBarController>(target))
                host->popToRoot(false);
            // Ends before the stack is empty, because the target was found in it just above.
            while (stack.last() != target)
                stack.removeLast();
            self->displayViewController(target, withBreadcrumb);
            self->refreshBreadcrumb();
        } else if (target && stack.contains(target)) {
            QV_LOG_DEBUG("navigationDisabled");
        } else {
            QV_LOG_DEBUG("ERROR : went back to viewController that doesn't exist - IGNORED");
        }
    };
    auto fail = [self] {
        if (self)
            QV_LOG_INFO("Could not close currentViewController %1", classOf(self->m_currentViewController.get()));
    };
    if (!m_currentViewController)
        return step();
    // This copy keeps the screen alive until its own method returns: the step may take the last
    // other references away, from the stack and from m_currentViewController.
    const ScreenPtr current = m_currentViewController;
    current->viewCouldDisappear(step, fail);
}

void TarvonelWindowController::displayAsFirstView(const ScreenPtr& target, bool withBreadcrumb)
{
    displayAsFirstView(target, withBreadcrumb, {}, {});
}

void TarvonelWindowController::displayAsFirstView(const ScreenPtr& target, bool withBreadcrumb,
                                                  std::function<void()> refused, const Screens& above)
{
    const QPointer<TarvonelWindowController> self(this);
    // The target becomes the screen just above home. From home, A, B with target T and one screen
    // U in above, the stack ends as home, T, U. If T is already on top when the answer comes,
    // nothing changes and U is not added either.
    auto step = [self, target, withBreadcrumb, above] {
        if (!self)
            return;
        Screens& stack = self->m_stack;
        if (self->m_navigationActive && (stack.isEmpty() || stack.last() != target)) {
            const ScreenPtr home = self->homeScreen();
            // If the home screen is not in the stack, this empties it; the empty check is what
            // stops the loop then.
            while (!stack.isEmpty() && stack.last() != home)
                stack.removeLast();
            // Each call is a full display, so the target's appearance hooks run even when a screen
            // from above covers it straight away.
            self->stackViewController(target, withBreadcrumb);
            // The report section also stacks the global report above it.
            for (const ScreenPtr& screen : above)
                self->stackViewController(screen, withBreadcrumb);
        }
    };
    // The caller's callback runs only when the current screen declines, not when a swap in
    // progress makes the step do nothing.
    auto fail = [self, refused] {
        if (self)
            QV_LOG_INFO("Could not close currentViewController %1", classOf(self->m_currentViewController.get()));
        if (refused)
            refused();
    };
    if (!m_currentViewController)
        return step();
    // Held here because an agreed step can drop the screen from the stack while it is still
    // running viewCouldDisappear().
    const ScreenPtr current = m_currentViewController;
    current->viewCouldDisappear(step, fail);
}

bool TarvonelWindowController::containsObject(const Screen* screen) const
{
    // Compares addresses only, so the pointer is not read and null simply matches no live entry.
    return std::any_of(m_stack.cbegin(), m_stack.cend(),
                       [screen](const ScreenPtr& entry) { return entry.get() == screen; });
}

// ---- Breadcrumb

Button* TarvonelWindowController::makeCrumb(const ScreenPtr& screen)
{
    // Tested first and by identity, so the home screen gets the home crumb whatever section key it
    // reports.
    if (screen == m_overallController) {
        auto* crumb = new BreadcrumbHomeButton;
        crumb->setViewController(screen);
        crumb->setAttributedTitle(breadcrumbDisplayTitle(*screen));
        return crumb;
    }
    const int section = screen->breadcrumbSectionKey();
    // Keys run from 0 up to Extensions. A screen with a key outside that range gets a plain crumb
    // without a menu.
    if (section >= 0 && section <= BreadcrumbMenuButton::Extensions) {
        // The menu offers the sections that have screens, and always the crumb's own.
        QList<int> offered = sections();
        if (!offered.contains(section))
            offered.append(section);
        auto* crumb = new BreadcrumbMenuButton(m_sectionMenuDelegate.get(), offered);
        crumb->setObjectName(QStringLiteral("crumb.section.%1").arg(section));
        crumb->setViewController(screen);
        crumb->selectItemWithViewController(screen);
        // Crumbs are made from the bottom of the stack up, so the section crumb nearest the top is
        // the one remembered.
        m_currentBreadcrumbMenuButton = crumb;
        return crumb;
    }
    auto* crumb = new BreadcrumbButton;
    // Named after its screen's kind: its title (a campaign's name) changes.
    crumb->setObjectName(QStringLiteral("crumb.") + QLatin1String(screen->metaObject()->className()));
    crumb->setViewController(screen);
    crumb->setAttributedTitle(breadcrumbDisplayTitle(*screen));
    return crumb;
}

void TarvonelWindowController::selectedItem(BreadcrumbMenuButton* crumb)
{
    if (!crumb || crumb->selectedKeys().isEmpty())
        return;
    // The menu's choice; the crumb's own keys still hold the section on screen.
    const int key = crumb->selectedKeys().constFirst().toInt();
    m_currentBreadcrumbMenuButton = crumb;
    // The order matters: the previous key takes the current one before that is overwritten. Going
    // from section 2 to section 5, with a previous key already set, leaves previous 2 and current
    // 5, and a refusal can put 2 back.
    crumb->setPreviousSelectedKey(crumb->previousSelectedKey() ? crumb->currentSelectedKey() : key);
    crumb->setCurrentSelectedKey(key);
    const SectionScreensProvider provider = m_sectionProviders.value(key);
    const Screens screens = provider ? provider(*this, m_context) : Screens();
    if (screens.isEmpty() || !screens.first()) {
        QV_LOG_INFO("No screen is registered for the section %1", key);
        return;
    }
    const QPointer<TarvonelWindowController> self(this);
    // The menu already shows the new choice when the current screen refuses, so the crumb is set
    // back to the section still on screen. The button is read at that moment, since the crumbs may
    // have been rebuilt while the screen was deciding.
    auto refused = [self] {
        if (self && self->m_currentBreadcrumbMenuButton) {
            BreadcrumbMenuButton* current = self->m_currentBreadcrumbMenuButton;
            const std::optional<int> previous = current->previousSelectedKey();
            current->selectItemWithKey(previous ? QVariant(*previous) : QVariant());
        }
    };
    displayAsFirstView(screens.first(), true, refused, screens.mid(1));
}

BreadcrumbMenuButton* TarvonelWindowController::currentBreadcrumbMenuButton() const
{
    return m_currentBreadcrumbMenuButton.data();
}

void TarvonelWindowController::showGeneralSettingsPanel()
{
    open(Destination::GeneralSettings);
}

void TarvonelWindowController::refreshBreadcrumb()
{
    if (!m_breadcrumb)
        return;
    // The crumbs are about to be made anew; makeCrumb() sets this again if one of them is a
    // section crumb, and it stays null otherwise.
    m_currentBreadcrumbMenuButton.clear();
    QList<Button*> crumbs;
    for (const ScreenPtr& screen : std::as_const(m_stack)) {
        if (screen->displayBreabcrumItem())
            crumbs.append(makeCrumb(screen));
    }
    // An inner stack of more than one screen adds a crumb for its top screen.
    if (!m_stack.isEmpty()) {
        // Only the top entry's inner stack counts. With a single inner screen the host's own entry
        // stands for it, so no crumb is added.
        if (const auto host = std::dynamic_pointer_cast<NavigationBarController>(m_stack.last());
            host && host->views().size() > 1)
            crumbs.append(makeCrumb(host->views().last()));
    }
    m_breadcrumb->setButtons(crumbs);
    m_breadcrumb->displayButts();
    // The tasks area and the link share the bar with the crumbs and must stay above the new ones.
    m_tasksView->raise();
    m_freemiumLink->raise();
}

void TarvonelWindowController::refreshBreadcrumbTitles()
{
    if (m_breadcrumb)
        m_breadcrumb->refreshTitles();
}

void TarvonelWindowController::refreshAccountButton()
{
    if (m_breadcrumb)
        m_breadcrumb->refreshAccountButton();
}

void TarvonelWindowController::data()
{
    if (m_breadcrumb)
        m_breadcrumb->syncData(m_context, this);
}

void TarvonelWindowController::releaseData()
{
    if (m_breadcrumb)
        m_breadcrumb->releaseData();
}

void TarvonelWindowController::saveOpenedCampaign()
{
    // The breadcrumb does the saving when the screen shown offers it; otherwise the registered
    // saver gets the call, if there is one.
    if (m_currentViewController && m_currentViewController->offersSave() && m_breadcrumb)
        m_breadcrumb->saveOpenedCampaign();
    else if (m_openedCampaignSaver)
        m_openedCampaignSaver();
    else
        QV_LOG_INFO("Saving the opened campaign is not available yet: no campaign screen is registered");
}

void TarvonelWindowController::setShowsBreadcrumb(bool shows)
{
    // Kept even without a breadcrumb, because didResize() uses it to work out the screen's frame.
    m_showsBreadcrumb = shows;
    if (m_breadcrumb)
        m_breadcrumb->setVisible(shows);
    if (m_window)
        m_window->update();
}

// ---- Tasks

void TarvonelWindowController::addTask(const std::shared_ptr<Notification>& task)
{
    if (!task)
        return;
    {
        std::lock_guard lock(m_tasksMutex);
        m_tasks.append(task);
    }
    // A notice leaves the area once its panel faded out.
    const QPointer<TarvonelWindowController> self(this);
    // The callback is stored in the task, which can outlive this controller, so it holds only a
    // guarded pointer.
    task->setRemoval([self](const std::shared_ptr<Notification>& ended) {
        if (!self)
            return;
        self->removeTask(ended);
        self->refreshSubscriptionText();
    });
    // Not under the lock: the main thread may be adding a task of its own right now.
    runOnMainThreadAsync([self] {
        if (self)
            self->setTasksView();
    });
}

void TarvonelWindowController::removeTask(const std::shared_ptr<Notification>& task)
{
    if (!task)
        return;
    const QPointer<TarvonelWindowController> self(this);
    // The whole removal waits for the main thread, as it changes widgets. The task is therefore
    // still listed when this method returns, and capturing it keeps it alive until then.
    runOnMainThreadAsync([self, task] {
        if (!self)
            return;
        if (QWidget* view = task->progressManagerView()) {
            view->hide();
            // Detached so that the panel is no longer a child of the tasks area once its task has
            // left the list.
            view->setParent(nullptr);
        }
        {
            std::lock_guard lock(self->m_tasksMutex);
            self->m_tasks.removeAll(task);
        }
        // Wakes waitUntilAllTasksDone(), after the lock is released so that the woken thread can
        // take it at once.
        self->m_tasksDone.notify_all();
        self->setTasksView();
    });
}

QList<std::shared_ptr<Notification>> TarvonelWindowController::tasks() const
{
    std::lock_guard lock(m_tasksMutex);
    return m_tasks;
}

bool TarvonelWindowController::noAwaitedTask() const
{
    // Reads the list without locking: the caller must already hold m_tasksMutex. Tasks that are
    // not awaited, though still listed, do not count.
    return std::none_of(m_tasks.cbegin(), m_tasks.cend(),
                        [](const std::shared_ptr<Notification>& task) { return task->isAwaited(); });
}

bool TarvonelWindowController::areAllTasksDone() const
{
    std::lock_guard lock(m_tasksMutex);
    const bool done = noAwaitedTask();
    if (!done)
        QV_LOG_DEBUG("Tasks pending: %1", m_tasks.size());
    return done;
}

bool TarvonelWindowController::waitUntilAllTasksDone(std::chrono::milliseconds timeout) const
{
    std::unique_lock lock(m_tasksMutex);
    // The lock is released while waiting and taken again for each check. On timeout the result is
    // the condition's value at that moment. Call it from a thread other than the main one:
    // removeTask() does its work there, and a blocked main thread could not empty the list.
    return m_tasksDone.wait_for(lock, timeout, [this] { return noAwaitedTask(); });
}

void TarvonelWindowController::setTasksView()
{
    if (!m_window)
        return;
    // Works on a copy, so the lock is not held while widgets are measured and shown.
    const QList<std::shared_ptr<Notification>> listed = tasks();
    if (!listed.isEmpty()) {
        m_freemiumLink->hide();
        // A caption longer than a line grows the area down over the content: read whole.
        NotificationManagerView* shown = listed.last()->progressManagerView();
        // Only the newest notice is visible, so it alone decides the height of the area.
        const int height = shown->neededHeight(widthNotification(), TaskAreaHeight);
        placeTasksView(height);
        m_tasksView->show();
        for (qsizetype i = 0; i < listed.size(); ++i) {
            QWidget* view = listed.at(i)->progressManagerView();
            const bool newest = i == listed.size() - 1;
            if (newest) {
                view->setGeometry(0, 0, widthNotification(), height);
                if (view->parentWidget() != m_tasksView)
                    view->setParent(m_tasksView);
                // A new caption can need more or fewer lines, so the area is measured again. This
                // method runs many times for the same panel, hence the unique connection.
                connect(shown, &NotificationManagerView::captionChanged, this, &TarvonelWindowController::setTasksView,
                        Qt::UniqueConnection);
                view->show();
                view->update();
            } else if (view->parentWidget() == m_tasksView) {
                // Older panels are hidden but stay in the list: when the newest one is removed,
                // the one before it becomes the last and is shown.
                view->hide();
            }
        }
    } else {
        m_tasksView->hide();
        // The link was hidden to make room for the notices; whether it comes back depends on the
        // subscription.
        refreshSubscriptionText();
    }
    m_tasksView->raise();
    m_tasksView->update();
}

void TarvonelWindowController::placeTasksView(int height)
{
    // Centred in the bar; a notice taller than the bar hangs over the screen below it,
    // so the area then lies on the window itself, where nothing clips it.
    QWidget* host = height > TaskAreaHeight ? static_cast<QWidget*>(m_window) : m_breadcrumb;
    // Skipped when the host is unchanged, because setParent() hides the area. After a real change
    // setTasksView() shows it again.
    if (m_tasksView->parentWidget() != host)
        m_tasksView->setParent(host);
    // Positions are relative to the host, so on the window the breadcrumb's own offset has to be
    // added to land on the same spot.
    const QPoint origin = host == m_breadcrumb ? QPoint() : m_breadcrumb->geometry().topLeft();
    // With a bar 1000 wide and a notice 400 wide, x is 500 - 200 = 300 from the bar's left edge.
    // The top is computed from TaskAreaHeight, not from the real height, so a tall notice grows
    // downwards only.
    m_tasksView->setGeometry(origin.x() + m_breadcrumb->width() / 2 - widthNotification() / 2,
                             origin.y() + (Breadcrumb::Height - TaskAreaHeight) / 2, widthNotification(), height);
}

// ---- Header and footer

void TarvonelWindowController::refreshSubscriptionText()
{
    if (!m_freemiumLink)
        return;
    const std::shared_ptr<StoreManager> manager = m_context ? m_context->storeManager : nullptr;
    // Without a store to ask, the link keeps the visibility it has.
    if (!manager)
        return;
    const std::optional<License> license = manager->store().license;
    // A missing license or account counts as not subscribed, so the link is offered.
    const bool subscribed = license && license->account && license->account->creditsSubscriptionKind != 0;
    // Notices and the link share the middle of the bar, so any listed task keeps the link hidden,
    // even for an account without a subscription.
    m_freemiumLink->setVisible(tasks().isEmpty() && !subscribed);
}

void TarvonelWindowController::subscriptionLinkClicked()
{
    openLink(Strings::text(QStringLiteral("UcHeader_WebSiteShopURI")));
}

void TarvonelWindowController::actionReportIssue()
{
    QV_LOG_INFO("Open Tarvonel technical support website...");
    openLink(Strings::text(QStringLiteral("SupportReportLink")));
}

// ---- Panels

bool TarvonelWindowController::isSettingsShown() const
{
    // Without a registered handler the settings count as not shown.
    return m_settingsShown && m_settingsShown();
}

void TarvonelWindowController::refreshSettings()
{
    if (m_settingsRefresh)
        m_settingsRefresh();
}

void TarvonelWindowController::startQuickStart()
{
    // A new start replaces the quick start kept from before.
    delete m_quickStart.data();
    // window() also loads the main window if nothing has asked for it yet.
    m_quickStart = QuickStartWindowController::displayOnView(window(), this);
}

QuickStartWindowController* TarvonelWindowController::quickStart() const
{
    return m_quickStart.data();
}

bool TarvonelWindowController::isQuickstartShown() const
{
    return m_quickStart && m_quickStart->isOn();
}

void TarvonelWindowController::startExpiredDomain()
{
    QV_LOG_INFO("Checking domains expiration date");
    if (m_expiredDomainsCheck)
        m_expiredDomainsCheck();
}

// ---- Window

void TarvonelWindowController::centerOnScreenAndSetVisible()
{
    TarvonelWindow* shown = window();
    const QScreen* screen = shown->screen() ? shown->screen() : QGuiApplication::primaryScreen();
    // The window takes the whole available area of its screen, which leaves out panels and docks.
    // With no screen at all it keeps its size.
    if (screen)
        shown->setGeometry(screen->availableGeometry());
    // The breadcrumb and the home screen get their data before the window is shown, so it does not
    // open with old content.
    data();
    if (m_overallController)
        m_overallController->refreshData();
    // The account may have changed since the header was last set.
    refreshSubscriptionText();
    shown->show();
    becomeFocusedWindow();
}

void TarvonelWindowController::becomeFocusedWindow()
{
    if (!m_window)
        return;
    m_window->raise();
    m_window->activateWindow();
}

void TarvonelWindowController::didResize()
{
    if (!m_window)
        return;
    layoutHeader();
    // The view gets its new size before the screen's didResize() below, so the screen can measure
    // it there.
    if (m_centralView)
        m_centralView->setGeometry(screenViewFrame(m_showsBreadcrumb));
    // Comes after the view is resized, as the button's corner is taken from the view that holds
    // it.
    placeIssueReportButton();
    if (m_currentViewController)
        m_currentViewController->didResize();
    m_breadcrumb->didResize();
}

void TarvonelWindowController::windowWillMiniaturize()
{
    if (!m_currentViewController)
        return;
    // A copy, so the screen outlives both calls even if the first one leads to a navigation that
    // drops it.
    const ScreenPtr current = m_currentViewController;
    current->windowWillMiniaturize();
    // A minimised window counts as the screen leaving view; windowDidDeminiaturize() brings it
    // back with the matching appearance calls.
    current->viewWillDisappear();
}

void TarvonelWindowController::windowDidDeminiaturize()
{
    if (!m_currentViewController)
        return;
    const ScreenPtr current = m_currentViewController;
    // The reverse of minimising: the screen appears again first and is told about the window last.
    current->viewWillAppear();
    current->viewDidAppear();
    current->windowDidDeminiaturize();
}
