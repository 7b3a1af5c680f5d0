/*
 * Starts the rebuild of one campaign's statistics and ties a notice to it. The events task is
 * looked up first, and without one start returns null before any notice is made. Otherwise the
 * notice enters the task area before the rebuild is asked for, so it is there however soon the
 * answer comes.
 */
#include "StatisticsRebuild.h"

#include "core/Dispatch.h"
#include "core/Strings.h"
#include "events/EventsTask.h"
#include "session/AccountContext.h"
#include "session/StoreManager.h"
#include "session/TaskManager.h"
#include "ui/screen/Notification.h"

namespace StatisticsRebuild {
namespace {

QString text(const char* key, const QString& name)
{
    return Strings::text(QString::fromLatin1(key)).replace(QStringLiteral("%@"), name);
}

// The first EventsTask in the account's task list; null when there is no store manager, no task
// manager or no such task.
std::shared_ptr<EventsTask> eventsTaskOf(const AccountContext& context)
{
    const std::shared_ptr<TaskManager> tasks = context.storeManager ? context.storeManager->taskManager() : nullptr;
    if (!tasks)
        return nullptr;
    for (const auto& task : tasks->tasks()) {
        if (auto events = std::dynamic_pointer_cast<EventsTask>(task))
            return events;
    }
    return nullptr;
}

} // namespace

std::shared_ptr<Notification> start(Navigator& navigator, const AccountContext& context,
                                    const Navigator::RebuildStatisticsRequest& request)
{
    const std::shared_ptr<EventsTask> events = eventsTaskOf(context);
    if (!events)
        return nullptr;
    const QString name = request.campaignName.isEmpty() ? request.campaignID : request.campaignName;
    auto notice = std::make_shared<Notification>(text("UcModalSupport_RebuildRunning", name));
    notice->setKind(1);
    notice->setInfiniteProgressBar(true);
    notice->didBegin();
    navigator.addTask(notice);
    // Told on the events task's queue; the notice hands its changes to the GUI thread.
    events->rebuildCampaignStatistics(request.campaignID, [notice, name](bool rebuilt) {
        // Works on its own copies, the shared notice and the name: request is a reference that may
        // be gone when the answer comes, and the caller may have dropped the returned pointer.
        notice->setName(text(rebuilt ? "UcModalSupport_RebuildDone" : "UcModalSupport_RebuildFailed", name));
        notice->setKind(rebuilt ? 1 : 3);
        notice->didEndSuccessfully(rebuilt);
    });
    return notice;
}

} // namespace StatisticsRebuild
