#pragma once

#include "LoginSplashScreenController.h"
#include "SoftwareUpdater.h"

#include <QObject>

#include <chrono>
#include <functional>
#include <memory>

class ExitWaitingWindow;
class HostReachability;
struct SignInWindowLayout;
class TarvonelWindowController;
class TerminationSignals;

// The application's delegate: start-up (updater settings, reachability of the service,
// the sign-in splash and the main window), the hand-over from the splash to the main
// window, sign-out and relog, and whether and how the application may quit.
// Main thread only.
class QVAppDelegate : public QObject, public LoginSplashScreenDelegate
{
    Q_OBJECT

public:
    enum class TerminateReply
    {
        TerminateCancel,
        TerminateNow
    };
    using Block = std::function<void()>;
    // Asks the user to confirm quitting; `success` (given what closes the question)
    // lets the screens finish, signs out and quits, `fail` is the user cancelling.
    // Shown over the main window.
    using QuitConfirmation = std::function<void(std::function<void(Block closePopin)> success, Block fail)>;
    // Tells the user that the work of a screen could not be kept, so the quit or the
    // sign-out stopped.
    using FinishFailureNotice = std::function<void(const QString& message)>;
    // Quitting while the main window is closed: shows the waiting form and calls
    // `success` at once.
    using QuitWaiting = std::function<void(Block success)>;
    // Asks the user to confirm signing out (title "UcCloseApplication_Title", caption
    // "UcCloseApplication_SignOut", yes "UcCloseApplication_ButtonYesWithoutSyncSignOut",
    // no "UcCloseApplication_ButtonNo"); `yes` gets what closes the question.
    using SignOutConfirmation = std::function<void(std::function<void(Block closePopin)> yes)>;
    using UpdateNotice = std::function<void(const SoftwareUpdater::Update&)>;

    // The feed used when the user defaults name none.
    static inline const QString BundleFeedURL =
        QStringLiteral("https://updates.tarvonel.example/desktop/linux/feed.xml");

    explicit QVAppDelegate(QObject* parent = nullptr);
    ~QVAppDelegate() override;

    // The delegate of this run; none before one exists.
    static QVAppDelegate* instance();

    void applicationWillFinishLaunching();
    // Shows the sign-in window, or takes as it the one a start has already shown.
    void applicationDidFinishLaunching(std::unique_ptr<SignInWindowLayout> shown = nullptr);
    // Brings the main window back when signed in, else the splash. Answers false.
    bool applicationShouldHandleReopen();
    TerminateReply applicationShouldTerminate();
    // Asks the application to terminate: quits with status 0 when
    // applicationShouldTerminate lets it.
    void terminate();
    // A request to end from outside (SIGTERM, SIGINT): nobody is asked, but the screens
    // still finish and the session closes before the application ends.
    void terminateWithoutAsking();

    void checkReachability();
    // What the start does once the sign-in window is up: the service's probe, the
    // cleaning of files left by a killed run and the update feed.
    void startAfterFirstWindow();
    void unzipCK();
    void initCheckList();
    void goWithQuickStart(bool quickStart) override;
    void _startCheck(bool quickStart);
    // The Quit and Sign-out commands.
    void quit();
    void signOut();
    // Opens a new e-mail holding the last part of today's log (capped, secrets blanked).
    void sendLogViaMail();
    // Signs out (stay-signed-in off) and brings the splash back, then runs the block.
    void delogWithBlock(Block block);
    // The service answered that it no longer knows the session (ended elsewhere, or by
    // the service itself): the screens finish as for a sign-out and the sign-in window
    // comes back saying why. Once per session, and only for the open session's token.
    void sessionEnded(const QString& token);
    // Signs out and in again with the stored sign-in (after a change of time zone or
    // data folder).
    void relog();
    // A newer version exists.
    void updateFound(const SoftwareUpdater::Update& update);

    bool isLogged() const { return m_isLogged; }
    void setIsLogged(bool logged) { m_isLogged = logged; }
    bool isTerminated() const { return m_isTerminated; }
    void setIsTerminated(bool terminated) { m_isTerminated = terminated; }
    bool internetConnectionOK() const;
    void setInternetConnectionOK(bool reachable);
    LoginSplashScreenController* loginSplashScreenController() const { return m_loginSplashScreenController.get(); }
    TarvonelWindowController* tarvonelWindowController() const { return m_tarvonelWindowController.get(); }
    HostReachability* reachability() const { return m_reachability.get(); }

    // Where the popins plug in; without them quitting and signing out go ahead
    // without asking, and a newer version is only logged.
    void setQuitConfirmation(QuitConfirmation confirmation) { m_quitConfirmation = std::move(confirmation); }
    void setQuitWaiting(QuitWaiting waiting) { m_quitWaiting = std::move(waiting); }
    void setSignOutConfirmation(SignOutConfirmation confirmation) { m_signOutConfirmation = std::move(confirmation); }
    void setUpdateNotice(UpdateNotice notice) { m_updateNotice = std::move(notice); }
    void setFinishFailureNotice(FinishFailureNotice notice) { m_finishFailureNotice = std::move(notice); }
    bool hasQuitConfirmation() const { return bool(m_quitConfirmation); }
    bool hasQuitWaiting() const { return bool(m_quitWaiting); }
    bool hasSignOutConfirmation() const { return bool(m_signOutConfirmation); }
    bool hasFinishFailureNotice() const { return bool(m_finishFailureNotice); }
    // How long each screen may take to finish before a quit or sign-out goes on.
    void setFinishLimit(std::chrono::milliseconds limit) { m_finishLimit = limit; }

private:
    void confirmQuit();
    // The user agreed (or nobody was asked): the screens finish, then the session closes
    // and the application ends. `closePopin` closes the question when a screen refuses.
    void quitConfirmed(Block closePopin = {});
    void signOutAndTerminate();
    void finishFailed(const QString& message);
    void hideMainWindow();
    bool isSessionOpen() const;
    // Once the main window has gone, a sign-out or a quit shows what it still waits for
    // in a window of its own (titled by the strings-table key `title`), until its end.
    void showExitWaiting(const QString& title);
    void endExitWaiting();

    bool m_isLogged = false;
    bool m_isTerminated = false;
    bool m_endingSession = false;
    // Shown on the sign-in window when the sign-out under way brings it back.
    QString m_signInMessage;
    std::unique_ptr<LoginSplashScreenController> m_loginSplashScreenController;
    std::unique_ptr<TarvonelWindowController> m_tarvonelWindowController;
    std::unique_ptr<HostReachability> m_reachability;
    std::unique_ptr<SoftwareUpdater> m_updater;
    std::unique_ptr<TerminationSignals> m_terminationSignals;
    std::shared_ptr<void> m_sessionSavesAtExit;
    std::unique_ptr<ExitWaitingWindow> m_exitWaiting;

    QuitConfirmation m_quitConfirmation;
    QuitWaiting m_quitWaiting;
    SignOutConfirmation m_signOutConfirmation;
    UpdateNotice m_updateNotice;
    FinishFailureNotice m_finishFailureNotice;
    std::chrono::milliseconds m_finishLimit{30'000};
};
