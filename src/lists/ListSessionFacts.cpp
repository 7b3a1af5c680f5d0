/*
 * Keeps two process-wide hooks, one giving the account's display name and one making task
 * notifications, behind a single mutex. Setters replace a hook; callers copy it under the lock and
 * run the copy after releasing it, so a hook may call back into these functions without
 * deadlocking.
 */
#include "ListSessionFacts.h"

#include <mutex>

namespace {

// Built on first use, like the two hooks below, so a call made during another file's static
// initialization still finds it constructed.
std::mutex& providerMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<QString()>& provider()
{
    static std::function<QString()> instance;
    return instance;
}

TaskNotificationFactory& notificationFactory()
{
    static TaskNotificationFactory instance;
    return instance;
}

// Shows nothing: the work goes on without a task area.
class SilentNotification : public TaskNotification
{
public:
    void setName(const QString&) override {}
    void didBegin() override {}
    void didProgress(float) override {}
    void didEndSuccessfully(bool) override {}
    void isProgressEnabled(bool) override {}
    void setKind(int) override {}
};

} // namespace

namespace ListSessionFacts {

void setAccountDisplayNameProvider(std::function<QString()> newProvider)
{
    std::lock_guard lock(providerMutex());
    provider() = std::move(newProvider);
}

QString accountDisplayName()
{
    std::function<QString()> current;
    {
        std::lock_guard lock(providerMutex());
        current = provider();
    }
    // With no provider set, the name is empty.
    return current ? current() : QString();
}

} // namespace ListSessionFacts

namespace ListSessionFacts {

void setTaskNotificationFactory(TaskNotificationFactory factory)
{
    std::lock_guard lock(providerMutex());
    notificationFactory() = std::move(factory);
}

bool hasTaskNotificationFactory()
{
    std::lock_guard lock(providerMutex());
    // Only a snapshot: another thread may replace the factory right after.
    return bool(notificationFactory());
}

std::shared_ptr<TaskNotification> newTaskNotification()
{
    TaskNotificationFactory factory;
    {
        std::lock_guard lock(providerMutex());
        factory = notificationFactory();
    }
    std::shared_ptr<TaskNotification> notification = factory ? factory() : nullptr;
    // Covers both an unset factory and one that returned null, so the result can be used without a
    // null check.
    return notification ? notification : std::make_shared<SilentNotification>();
}

} // namespace ListSessionFacts
