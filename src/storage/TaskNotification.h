#pragma once

#include <QString>

#include <functional>
#include <memory>

// A task shown in the main window's task area while a long write runs. The shell
// provides the implementation (see BaseRepository::setTaskNotificationFactory); its
// calls come from the writing thread.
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
};

// Creates a notification already added to the task area.
using TaskNotificationFactory = std::function<std::shared_ptr<TaskNotification>()>;
