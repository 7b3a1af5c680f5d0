#include "TaskNotification.h"

namespace {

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

std::shared_ptr<TaskNotification> newTaskNotification(const TaskNotificationFactory& factory)
{
    std::shared_ptr<TaskNotification> notification = factory ? factory() : nullptr;
    return notification ? notification : std::make_shared<SilentNotification>();
}
