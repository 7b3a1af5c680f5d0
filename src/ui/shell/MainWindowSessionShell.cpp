#include "MainWindowSessionShell.h"

#include "ui/kit/LinkOpening.h"
#include "window/TarvonelWindow.h"
#include "window/TarvonelWindowController.h"

#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/TaskNotification.h"
#include "ui/screen/Notification.h"
#include "ui/screen/Screen.h"

namespace {

// A notice of the lower areas (long writes, imports) shown in the task area.
class TaskAreaNotification : public TaskNotification
{
public:
    explicit TaskAreaNotification(std::shared_ptr<Notification> notice)
        : m_notice(std::move(notice))
    {
    }
    void setName(const QString& name) override { m_notice->setName(name); }
    void didBegin() override { m_notice->didBegin(); }
    // Not waited for: a long write reports its progress from inside its database's
    // queue, and waiting there for the main thread would hold up a main thread that
    // reads the same database meanwhile, each waiting for the other.
    void didProgress(float progress) override
    {
        runOnMainThreadAsync([notice = m_notice, progress] { notice->didProgress(progress); });
    }
    void didEndSuccessfully(bool success) override { m_notice->didEndSuccessfully(success); }
    void isProgressEnabled(bool enabled) override { m_notice->isProgressEnabled(enabled); }
    void setKind(int kind) override { m_notice->setKind(kind); }
    void setAwaited(bool awaited) override { m_notice->setAwaited(awaited); }
    void setKeptUntilClosed(bool kept) override { m_notice->setKeptUntilClosed(kept); }

private:
    std::shared_ptr<Notification> m_notice;
};

} // namespace

MainWindowSessionShell::MainWindowSessionShell(TarvonelWindowController* window)
    : m_window(window)
{
}

std::shared_ptr<SessionScreens> MainWindowSessionShell::makeScreens(const std::shared_ptr<StoreManager>& storeManager)
{
    if (m_screensFactory) {
        if (std::shared_ptr<SessionScreens> screens = m_screensFactory(storeManager))
            return screens;
    }
    return std::make_shared<SessionScreens>();
}

void MainWindowSessionShell::letCurrentScreenFinish(std::function<void()> continuation)
{
    if (!m_window) {
        if (continuation)
            continuation();
        return;
    }
    // A screen that could not keep its work has told the user; the sign-out still goes
    // on here, as whoever started it (a switch of account, a relog) cannot wait.
    m_window->finishScreens(
        continuation,
        [continuation](const QString& message) {
            QV_LOG_WARN("A screen could not finish before the sign-out: %1", message);
            if (continuation)
                continuation();
        },
        m_finishLimit);
}

void MainWindowSessionShell::closeMainWindow()
{
    if (m_window && m_window->isWindowLoaded())
        m_window->window()->hide();
}

bool MainWindowSessionShell::areAllTasksDone() const
{
    // Read from the sign-out's thread: the task list has its own lock.
    return !m_window || m_window->areAllTasksDone();
}

bool MainWindowSessionShell::openURL(const QUrl& url)
{
    return LinkOpening::open(url);
}

std::shared_ptr<TaskNotification> MainWindowSessionShell::makeTaskNotification()
{
    // Asked for by saves and loads on their own threads: the notice is made here and
    // handed to the window, which lists it once the main thread gets to it. A window
    // gone by then never shows it; the task drives it all the same.
    auto notice = std::make_shared<Notification>();
    if (isOnMainThread()) {
        if (!m_window)
            return nullptr;
        m_window->addTask(notice);
    } else {
        // The registered shell is shared and may go first; one made by its owner on the
        // stack outlives the tasks it is asked for.
        const std::weak_ptr<MainWindowSessionShell> shared = weak_from_this();
        MainWindowSessionShell* unshared = shared.expired() ? this : nullptr;
        runOnMainThreadAsync([shared, unshared, notice] {
            const std::shared_ptr<MainWindowSessionShell> held = shared.lock();
            MainWindowSessionShell* self = held ? held.get() : unshared;
            if (self && self->m_window)
                self->m_window->addTask(notice);
        });
    }
    return std::make_shared<TaskAreaNotification>(std::move(notice));
}

void MainWindowSessionShell::refreshSettings()
{
    if (m_window)
        m_window->refreshSettings();
}

void MainWindowSessionShell::accountRefreshed()
{
    if (!m_window)
        return;
    m_window->refreshSubscriptionText();
    m_window->refreshSettings();
    if (const std::shared_ptr<Screen> screen = m_window->currentViewController())
        screen->refreshData();
}
