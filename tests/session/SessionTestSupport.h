#pragma once

#include "InProcessService.h"

#include "account/Account.h"
#include "core/TaskNotification.h"
#include "session/AccountSessionBuilder.h"
#include "session/Session.h"
#include "session/SessionShell.h"
#include "session/TaskManager.h"

#include <QThread>

#include <atomic>
#include <mutex>

namespace accounttest {

class FakeScreens : public SessionScreens
{
public:
    bool isSavingList() const override
    {
        ++listAsks;
        return savingList;
    }
    bool isSavingBlacklist() const override { return savingBlacklist; }

    std::atomic<bool> savingList = false;
    std::atomic<bool> savingBlacklist = false;
    mutable std::atomic<int> listAsks = 0;
    bool madeOnMainThread = false;
};

class FakeNotification : public TaskNotification
{
public:
    void setName(const QString& value) override
    {
        std::lock_guard lock(mutex);
        name = value;
    }
    void didBegin() override {}
    void didProgress(float) override {}
    void didEndSuccessfully(bool) override { ended = true; }
    void isProgressEnabled(bool) override {}
    void setKind(int value) override { kind = value; }

    std::mutex mutex;
    QString name;
    std::atomic<int> kind = 0;
    std::atomic<bool> ended = false;
};

// The shell as a test drives it: it records what the session asks of it, and can hold
// the current screen or report running task notifications.
class FakeShell : public SessionShell
{
public:
    std::shared_ptr<SessionScreens> makeScreens(const std::shared_ptr<StoreManager>&) override
    {
        auto made = std::make_shared<FakeScreens>();
        made->madeOnMainThread = QThread::currentThread() == QCoreApplication::instance()->thread();
        screens = made;
        return made;
    }
    void letCurrentScreenFinish(std::function<void()> continuation) override
    {
        if (holdScreen)
            held = std::move(continuation);
        else
            continuation();
    }
    void closeMainWindow() override { ++windowsClosed; }
    void accountRefreshed() override { ++accountRefreshes; }
    bool areAllTasksDone() const override { return !tasksRunning; }
    bool openURL(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    std::shared_ptr<TaskNotification> makeTaskNotification() override
    {
        auto made = std::make_shared<FakeNotification>();
        std::lock_guard lock(mutex);
        notifications.append(made);
        return made;
    }
    QStringList notificationNames()
    {
        std::lock_guard lock(mutex);
        QStringList names;
        for (const auto& notification : notifications) {
            std::lock_guard nameLock(notification->mutex);
            names.append(notification->name);
        }
        return names;
    }

    std::shared_ptr<FakeScreens> screens;
    bool holdScreen = false;
    std::function<void()> held;
    std::atomic<int> windowsClosed = 0;
    int accountRefreshes = 0;
    std::atomic<bool> tasksRunning = false;
    QList<QUrl> opened;
    std::mutex mutex;
    QList<std::shared_ptr<FakeNotification>> notifications;
};

// The outcome of a sign-out, told by its callbacks.
struct SignOutOutcome
{
    std::atomic<int> successes = 0;
    std::atomic<int> failures = 0;
    int calls() const { return successes + failures; }
};

// The in-process service with the demo data, a fake shell, and helpers to sign in and
// open accounts. Whatever session a test leaves open is signed out.
class SessionTest : public InProcessServiceTest
{
protected:
    void SetUp() override
    {
        InProcessServiceTest::SetUp();
        AccountSessionBuilder::install();
        Session::setShell(m_shell);
    }
    void TearDown() override
    {
        if (const std::shared_ptr<StoreManager> manager = Session::storeManager())
            signOut(manager);
        Session::setShell(nullptr);
        StoreManager::setSignOutWaitLimit(std::chrono::seconds(30));
        InProcessServiceTest::TearDown();
    }

    std::shared_ptr<StoreManager> signIn()
    {
        SignInOutcome outcome;
        StoreManager::signInWithUsername(Seed::DemoUsername, Seed::DefaultDemoPassword, outcome.success(),
                                         outcome.failure());
        EXPECT_TRUE(outcome.wait());
        return outcome.manager;
    }
    // The demo user's account record whose account has that display name.
    static std::optional<License> record(const StoreManager& manager, const QString& displayName)
    {
        for (const License& license : manager.store().login.licenses.value_or(QList<License>())) {
            if (license.account && license.account->displayName == displayName)
                return license;
        }
        return std::nullopt;
    }
    static QString shopName() { return QStringLiteral("Atelier Lumière"); }
    static QString eventsName() { return QStringLiteral("Lumière Events"); }

    bool signOut(const std::shared_ptr<StoreManager>& manager, SignOutOutcome* outcome = nullptr)
    {
        auto local = std::make_shared<SignOutOutcome>();
        manager->logoutWithSuccess([local] { ++local->successes; }, [local] { ++local->failures; });
        const bool ended = waitUntil([&] { return local->calls() > 0; }, NetworkWaitMs);
        if (outcome) {
            outcome->successes = local->successes.load();
            outcome->failures = local->failures.load();
        }
        return ended;
    }

    std::shared_ptr<FakeShell> m_shell = std::make_shared<FakeShell>();
};

} // namespace accounttest
