#include "QVAppDelegate.h"
#include "LogMail.h"
#include "core/FileSystem.h"
#include "login/SignInWindowLayout.h"
#include "ui/screen/HelpLinks.h"
#include "ui/screen/WebViewsModule.h"
#include <QDir>
#include <QUrl>

#include "CheckList.h"
#include "ExitWaitingWindow.h"
#include "HostReachability.h"
#include "RichTextEditorArchive.h"
#include "TerminationSignals.h"
#include "core/Dispatch.h"
#include "core/SupportFiles.h"
#include "lists/CheckListManager.h"
#include "window/TarvonelWindow.h"
#include "window/TarvonelWindowController.h"

#include "account/ServiceReachability.h"
#include "api/APIClient.h"
#include "core/AtomicFile.h"
#include "core/Dispatch.h"
#include "core/ExitInsideEventLoop.h"
#include "core/FileSystem.h"
#include "core/Log.h"
#include "core/SettingsManager.h"
#include "core/Strings.h"
#include "core/UserDefaults.h"
#include "core/VersionOSX.h"
#include "session/AccountContext.h"
#include "session/SessionSaves.h"
#include "session/StoreManager.h"

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include <future>
#include <memory>

namespace {

QVAppDelegate* sharedInstance = nullptr;

// Check lists come with the application's resources.
const QString CheckListResources = QStringLiteral(":/checklist");
constexpr std::chrono::seconds FirstUpdateCheckDelay(30);
// Long enough for the start's own work, short for a person to reach a web view.
constexpr std::chrono::milliseconds WebViewsPreloadDelay(1500);

// The service's answer to the sign-out request keeps nothing of the person's: a sign-out
// brings the sign-in back without it, a quit gives it a moment (a service that answers
// does so well within it) rather than its whole limit.
constexpr std::chrono::milliseconds SignOutAnswerWait(0);
constexpr std::chrono::milliseconds QuitAnswerWait(1000);

} // namespace

QVAppDelegate::QVAppDelegate(QObject* parent)
    : QObject(parent)
    , m_tarvonelWindowController(std::make_unique<TarvonelWindowController>())
{
    sharedInstance = this;
}

QVAppDelegate::~QVAppDelegate()
{
    m_terminationSignals.reset();
    m_exitWaiting.reset();
    m_tarvonelWindowController.reset();
    m_loginSplashScreenController.reset();
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

QVAppDelegate* QVAppDelegate::instance()
{
    return sharedInstance;
}

bool QVAppDelegate::internetConnectionOK() const
{
    return ServiceReachability::internetConnectionOK();
}

void QVAppDelegate::setInternetConnectionOK(bool reachable)
{
    ServiceReachability::setInternetConnectionOK(reachable);
}

void QVAppDelegate::applicationWillFinishLaunching()
{
    m_terminationSignals = std::make_unique<TerminationSignals>([this] { terminateWithoutAsking(); });
    // The display may go at any moment (a logout): the process then ends from inside the
    // event loop, once the session's saves have ended as a quit lets them.
    m_sessionSavesAtExit = ExitInsideEventLoop::addWait(
        QStringLiteral("the session's saves"), [](QDeadlineTimer deadline) { waitForTheSessionSaves(deadline); });
    const QString banner = u'/' + QString(97, u'*') + u'/';
    QV_LOG_INFO(banner);
    QV_LOG_INFO("/************         OSX %1 | Version %2       ************/", VersionOSX::versionName(),
                QCoreApplication::applicationVersion());
    QV_LOG_INFO(banner);
    const QString updaterBanner = u'/' + QString(21, u'*') + u'/';
    QV_LOG_INFO(updaterBanner);
    QV_LOG_INFO("/*   Update feed check  */");
    QV_LOG_INFO(updaterBanner);

    m_updater = std::make_unique<SoftwareUpdater>();
    m_updater->setUpdateFoundHandler([this](const SoftwareUpdater::Update& update) { updateFound(update); });
}

void QVAppDelegate::applicationDidFinishLaunching(std::unique_ptr<SignInWindowLayout> shown)
{
    m_isLogged = false;

    m_loginSplashScreenController = std::make_unique<LoginSplashScreenController>();
    m_loginSplashScreenController->setDelegateSplashScreen(this);
    // Closing a window is asking to quit: there is no dock to bring it back from.
    m_loginSplashScreenController->setCloseHandler([this] { terminate(); });

    if (shown) {
        m_loginSplashScreenController->adoptWindow(std::move(shown));
    } else {
        m_loginSplashScreenController->centerOnScreenAndSetVisible();
        QV_LOG_INFO("The sign-in window is shown");
    }
    // Queued behind the window's first paint: none of it is needed to draw the window.
    QMetaObject::invokeMethod(this, &QVAppDelegate::startAfterFirstWindow, Qt::QueuedConnection);
}

void QVAppDelegate::startAfterFirstWindow()
{
    // On a machine of two cores, checking or unpacking the editor beside the window's
    // making took half of the processor from it.
    unzipCK();

    // Loads the system's network backends (and their threads): the service counts as
    // reachable until the first probe says otherwise.
    checkReachability();

    // Files that a killed or crashed run was writing when it stopped take room for nothing:
    // under the data folder, and beside the exports of the folders a person's files go to
    // first (elsewhere the next export to the folder removes them).
    QStringList exportFolders;
    for (const auto location :
         {QStandardPaths::DocumentsLocation, QStandardPaths::DesktopLocation, QStandardPaths::DownloadLocation}) {
        if (const QString folder = QStandardPaths::writableLocation(location);
            !folder.isEmpty() && !exportFolders.contains(folder))
            exportFolders.append(folder);
    }
    runInBackground([root = FileSystem::homeDirectory(), exportFolders] {
        int removed = root.isEmpty() ? 0 : AtomicFile::removeStaleTemporaries(root);
        for (const QString& folder : exportFolders)
            removed += AtomicFile::removeStaleTemporaries(folder, false);
        if (removed)
            QV_LOG_INFO("Removed %1 temporary files left by an earlier run", removed);
    });

    // The updater's settings, read by the first check only: queued for the disk.
    QString feed = UserDefaults::value(QStringLiteral("QVFeedURL")).toString();
    if (feed.isEmpty())
        feed = BundleFeedURL;
    SoftwareUpdater::configure(feed, true, 1);
    if (m_updater)
        m_updater->startScheduledChecks(FirstUpdateCheckDelay);

    // The web engine's libraries are loaded off the GUI thread once the start has settled:
    // the first web view a person opens does not wait for them.
    QTimer::singleShot(WebViewsPreloadDelay, this, [] { WebViewsModule::preload(); });
}

void QVAppDelegate::checkReachability()
{
    m_reachability = HostReachability::forURL(APIClient::serviceBaseURL());
    // Logged when the answer changes: the probe repeats every few seconds.
    auto last = std::make_shared<std::optional<bool>>();
    m_reachability->setReachableBlock([last] {
        if (*last != true)
            QV_LOG_DEBUG("InternetConnection : YES");
        *last = true;
        ServiceReachability::setInternetConnectionOK(true);
    });
    m_reachability->setUnreachableBlock([last] {
        if (*last != false)
            QV_LOG_DEBUG("InternetConnection : NO");
        *last = false;
        ServiceReachability::setInternetConnectionOK(false);
    });
    m_reachability->startNotifier();
}

void QVAppDelegate::unzipCK()
{
    // Off the start path: the window shows while the editor is checked and, when the copy
    // in the support folder is not this version's, unpacked. Its readers wait for it.
    const QString folder = FileSystem::supportDirectory();
    auto done = std::make_shared<std::promise<void>>();
    SupportFiles::setPreparation(done->get_future().share());
    runInBackground([folder, done] {
        Error error;
        bool unpacked = false;
        if (!RichTextEditorArchive::installIfChanged(RichTextEditorArchive::bundledArchive(), folder, &unpacked,
                                                     &error))
            QV_LOG_WARN("The rich-text editor could not be unpacked: %1", error.description());
        else if (unpacked)
            QV_LOG_INFO("Rich-text editor unpacked into %1", folder);
        else
            QV_LOG_INFO("Rich-text editor already unpacked in %1", folder);
        done->set_value();
    });
}

void QVAppDelegate::initCheckList()
{
    const QString root = FileSystem::homeDirectory();
    if (root.isEmpty())
        return;
    // Each copy is flushed to the disk, which a busy disk makes last long: the window
    // opens meanwhile, and the check lists' first reader waits for the copies.
    auto done = std::make_shared<std::promise<void>>();
    CheckListManager::setInstallation(done->get_future().share());
    runInBackground([folder = QDir(root).filePath(QStringLiteral("CheckList")), done] {
        CheckList::installMissing(CheckListResources, folder);
        done->set_value();
    });
}

void QVAppDelegate::goWithQuickStart(bool quickStart)
{
    m_isLogged = true;
    initCheckList();
    if (m_loginSplashScreenController && m_loginSplashScreenController->isWindowLoaded())
        m_loginSplashScreenController->window()->hide();
    m_tarvonelWindowController->centerOnScreenAndSetVisible();
    m_tarvonelWindowController->window()->setCloseHandler([this] { terminate(); });
    // After the current event: the window is up before the checks start.
    QMetaObject::invokeMethod(
        this, [this, quickStart] { _startCheck(quickStart); }, Qt::QueuedConnection);
}

void QVAppDelegate::_startCheck(bool quickStart)
{
    if (quickStart)
        m_tarvonelWindowController->startQuickStart();
    m_tarvonelWindowController->startExpiredDomain();
    m_loginSplashScreenController->setShouldShowQuickstart(false);
}

bool QVAppDelegate::applicationShouldHandleReopen()
{
    if (m_isLogged && m_tarvonelWindowController) {
        TarvonelWindow* window = m_tarvonelWindowController->window();
        window->show();
        m_tarvonelWindowController->becomeFocusedWindow();
    } else if (m_loginSplashScreenController) {
        QWidget* window = m_loginSplashScreenController->window();
        window->show();
        window->raise();
        window->activateWindow();
    }
    return false;
}

bool QVAppDelegate::isSessionOpen() const
{
    return m_tarvonelWindowController && m_tarvonelWindowController->accountContext() &&
           m_tarvonelWindowController->accountContext()->storeManager;
}

QVAppDelegate::TerminateReply QVAppDelegate::applicationShouldTerminate()
{
    if (m_isTerminated || !m_isLogged)
        return TerminateReply::TerminateNow;
    if (!isSessionOpen())
        return TerminateReply::TerminateCancel;
    const bool mainWindowVisible = m_tarvonelWindowController && m_tarvonelWindowController->isWindowLoaded() &&
                                   m_tarvonelWindowController->window()->isVisible();
    if (mainWindowVisible) {
        confirmQuit();
    } else if (m_quitWaiting) {
        m_quitWaiting([this] { quitConfirmed(); });
    } else {
        hideMainWindow();
        quitConfirmed();
    }
    return TerminateReply::TerminateCancel;
}

void QVAppDelegate::terminate()
{
    if (applicationShouldTerminate() != TerminateReply::TerminateNow)
        return;
    QV_LOG_INFO("Application terminates");
    QCoreApplication::exit(0);
}

void QVAppDelegate::terminateWithoutAsking()
{
    if (m_isTerminated)
        return;
    if (!m_isLogged || !isSessionOpen()) {
        m_isTerminated = true;
        return terminate();
    }
    QV_LOG_INFO("Asked to end: the screens finish and the session closes first");
    quitConfirmed();
}

void QVAppDelegate::confirmQuit()
{
    const QPointer<QVAppDelegate> self(this);
    auto success = [self](Block closePopin) {
        if (self)
            self->quitConfirmed(std::move(closePopin));
    };
    Block fail = [self] {
        if (self)
            self->m_isTerminated = false;
    };
    if (m_quitConfirmation)
        m_quitConfirmation(std::move(success), std::move(fail));
    else
        success({});
}

void QVAppDelegate::quitConfirmed(Block closePopin)
{
    if (m_isTerminated)
        return;
    m_isTerminated = true;
    if (!isSessionOpen())
        return terminate();
    const QPointer<QVAppDelegate> self(this);
    // Every open screen keeps its work first (the campaign screen saves): a screen that
    // cannot stops the quit, and the user is told, with the window still there.
    m_tarvonelWindowController->finishScreens(
        [self] {
            if (self)
                self->signOutAndTerminate();
        },
        [self, closePopin](const QString& message) {
            if (closePopin)
                closePopin();
            if (self)
                self->finishFailed(message);
        },
        m_finishLimit);
}

void QVAppDelegate::finishFailed(const QString& message)
{
    m_isTerminated = false;
    QV_LOG_WARN("The work of a screen could not be kept: %1", message);
    if (m_tarvonelWindowController && m_tarvonelWindowController->isWindowLoaded() && m_isLogged) {
        m_tarvonelWindowController->window()->show();
        m_tarvonelWindowController->becomeFocusedWindow();
    }
    if (m_finishFailureNotice)
        m_finishFailureNotice(message);
}

void QVAppDelegate::signOutAndTerminate()
{
    const std::shared_ptr<StoreManager> manager = m_tarvonelWindowController->accountContext()->storeManager;
    const QPointer<QVAppDelegate> self(this);
    // A sign-out the service did not confirm still ends the session here: quitting goes
    // on rather than leave a running application that can no longer be quit.
    showExitWaiting(QStringLiteral("UcExitWaiting_QuitTitle"));
    manager->logoutWithSuccess(
        [self] {
            if (!self)
                return;
            self->endExitWaiting();
            self->terminate();
        },
        [self] {
            QV_LOG_WARN("Sign-out not confirmed by the service: quitting anyway");
            if (!self)
                return;
            self->endExitWaiting();
            self->terminate();
        },
        QuitAnswerWait);
}

void QVAppDelegate::quit()
{
    if (!isSessionOpen())
        return terminate();
    confirmQuit();
}

void QVAppDelegate::signOut()
{
    const QPointer<QVAppDelegate> self(this);
    auto yes = [self](Block closePopin) {
        if (self)
            self->delogWithBlock(std::move(closePopin));
    };
    if (m_signOutConfirmation)
        m_signOutConfirmation(yes);
    else
        yes({});
}

void QVAppDelegate::sendLogViaMail()
{
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const QString logs = QDir(FileSystem::homeDirectory()).filePath(QStringLiteral("Logs"));
    const QUrl mail = LogMail::mailto(LogMail::subject(now), LogMail::body(LogMail::todaysLogFile(logs, now)));
    HelpLinks::open(mail);
}

void QVAppDelegate::hideMainWindow()
{
    if (m_tarvonelWindowController && m_tarvonelWindowController->isWindowLoaded())
        m_tarvonelWindowController->window()->hide();
}

void QVAppDelegate::showExitWaiting(const QString& title)
{
    // What the session still saves, read on the main thread every moment.
    m_exitWaiting = std::make_unique<ExitWaitingWindow>(Strings::text(title),
                                                        [] { return ExitWaitingWindow::linesFor(savesUnderWay()); });
}

void QVAppDelegate::endExitWaiting()
{
    m_exitWaiting.reset();
}

void QVAppDelegate::delogWithBlock(Block block)
{
    const QPointer<QVAppDelegate> self(this);
    // The screens keep their work before anything is closed; one that cannot keeps the
    // user signed in, with the window as it was.
    auto signOut = [self, block] {
        if (!self)
            return;
        self->m_isLogged = false;
        SettingsManager::setStaySignedIn(false);
        self->hideMainWindow();
        self->showExitWaiting(QStringLiteral("UcExitWaiting_SignOutTitle"));
        Block completion = [self, block] {
            if (block)
                block();
            if (!self)
                return;
            self->endExitWaiting();
            self->m_loginSplashScreenController->comeBack();
            if (const QString message = std::exchange(self->m_signInMessage, QString()); !message.isEmpty())
                self->m_loginSplashScreenController->showSignInError(message);
            self->m_endingSession = false;
            self->m_tarvonelWindowController->releaseData();
            self->m_tarvonelWindowController->setAccountContext(nullptr);
        };
        const auto& context = self->m_tarvonelWindowController->accountContext();
        if (const std::shared_ptr<StoreManager> manager = context ? context->storeManager : nullptr)
            manager->logoutWithSuccess(completion, completion, SignOutAnswerWait);
        else
            completion();
    };
    if (!isSessionOpen())
        return signOut();
    m_tarvonelWindowController->finishScreens(
        signOut,
        [self, block](const QString& message) {
            if (block)
                block();
            if (self)
                self->finishFailed(message);
        },
        m_finishLimit);
}

void QVAppDelegate::sessionEnded(const QString& token)
{
    // A quit or another sign-out under way closes the session anyway.
    if (!m_isLogged || m_isTerminated || m_endingSession || !isSessionOpen())
        return;
    const auto& client = m_tarvonelWindowController->accountContext()->apiClient;
    if (!client || client->token() != token) {
        QV_LOG_INFO("An earlier session's request was answered that its session is unknown: nothing to end");
        return;
    }
    m_endingSession = true;
    QV_LOG_WARN("The service no longer knows the session: the person is asked to sign in again");
    m_signInMessage = Strings::text(QStringLiteral("ServiceFailure_SessionEnded"));
    const QPointer<QVAppDelegate> self(this);
    delogWithBlock([self] {
        if (self)
            self->m_endingSession = false;
    });
}

void QVAppDelegate::relog()
{
    const QPointer<QVAppDelegate> self(this);
    Block completion = [self] {
        if (!self)
            return;
        self->endExitWaiting();
        self->m_tarvonelWindowController->setAccountContext(nullptr);
        self->m_loginSplashScreenController->autolog();
    };
    const auto& context = m_tarvonelWindowController->accountContext();
    const std::shared_ptr<StoreManager> manager = context ? context->storeManager : nullptr;
    if (manager)
        manager->logoutWithSuccess(completion, completion);
    m_tarvonelWindowController->releaseData();
    m_isLogged = false;
    hideMainWindow();
    if (!manager)
        return completion();
    showExitWaiting(QStringLiteral("UcExitWaiting_SignOutTitle"));
}

void QVAppDelegate::updateFound(const SoftwareUpdater::Update& update)
{
    if (m_tarvonelWindowController) {
        m_tarvonelWindowController->setIsNewUpdateAvailable(true);
        m_tarvonelWindowController->refreshSubscriptionText();
    }
    if (m_updateNotice)
        m_updateNotice(update);
}
