#pragma once

#include <QString>

#include <functional>
#include <memory>

// A task shown in the main window's task area while a long write or save runs. The
// shell provides the implementation (registered by the application for the
// repositories, the lists and the campaigns); its calls come from the working thread.
class TaskNotification
{
public:
    virtual ~TaskNotification() = default;
    virtual void setName(const QString& name) = 0;
    virtual void didBegin() = 0;
    virtual void didProgress(float progress) = 0;
    virtual void didEndSuccessfully(bool success) = 0;
    virtual void isProgressEnabled(bool enabled) = 0;
    virtual void setKind(int kind) = 0;
    // Whether signing out or quitting waits for the notice to end (the default): a notice
    // that follows work done elsewhere, such as a send on the service, is not waited for.
    virtual void setAwaited(bool /*awaited*/) {}
    // Whether the ended notice stays until the person closes it: one that reports what
    // was left out, which a person must be able to read to the end.
    virtual void setKeptUntilClosed(bool /*kept*/) {}
};

// Creates a notification already added to the task area.
using TaskNotificationFactory = std::function<std::shared_ptr<TaskNotification>()>;

// A notice from the factory; one that shows nothing when there is no task area (no
// factory, or a factory that gives none), so that long work never checks for it.
std::shared_ptr<TaskNotification> newTaskNotification(const TaskNotificationFactory& factory);
