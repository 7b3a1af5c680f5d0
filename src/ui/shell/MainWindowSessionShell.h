#pragma once

#include "session/SessionShell.h"

#include <QPointer>

#include <chrono>
#include <memory>

class TarvonelWindowController;

// The account session's view of the main window: the screens finish before a sign-out,
// the window closes, task notices go to its task area, addresses open in the browser.
// The application registers it as the session's shell.
class MainWindowSessionShell : public SessionShell, public std::enable_shared_from_this<MainWindowSessionShell>
{
public:
    // How long a screen may take to finish before the sign-out goes on without it.
    static constexpr std::chrono::seconds FinishLimit{30};

    explicit MainWindowSessionShell(TarvonelWindowController* window);

    // Makes each session's screens (the screens above the shell register it); without
    // one a session has screens that keep no saves.
    using ScreensFactory = std::function<std::shared_ptr<SessionScreens>(const std::shared_ptr<StoreManager>&)>;
    void setScreensFactory(ScreensFactory factory) { m_screensFactory = std::move(factory); }
    bool hasScreensFactory() const { return bool(m_screensFactory); }

    std::shared_ptr<SessionScreens> makeScreens(const std::shared_ptr<StoreManager>& storeManager) override;
    void letCurrentScreenFinish(std::function<void()> continuation) override;
    void closeMainWindow() override;
    bool areAllTasksDone() const override;
    bool openURL(const QUrl& url) override;
    std::shared_ptr<TaskNotification> makeTaskNotification() override;
    void refreshSettings() override;
    void accountRefreshed() override;

    void setFinishLimit(std::chrono::milliseconds limit) { m_finishLimit = limit; }

private:
    QPointer<TarvonelWindowController> m_window;
    std::chrono::milliseconds m_finishLimit = FinishLimit;
    ScreensFactory m_screensFactory;
};
