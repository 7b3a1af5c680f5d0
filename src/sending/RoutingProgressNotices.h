#pragma once

#include "RoutingProgressObserver.h"

#include "core/TaskNotification.h"

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>

// The task area's view of the sends going out: one notice per send the service is
// working on, its caption counting the readers it reached and its bar filling with the
// service's progress; when the send ends, the notice says how. Tests and previews are
// left out, and so is a send first seen already ended (the history of earlier
// sessions), or still only received (a split test's rest waits there for its winner).
class RoutingProgressNotices : public RoutingProgressObserver
{
public:
    explicit RoutingProgressNotices(TaskNotificationFactory notices);
    // Leaving the account takes its sends' notices out of the task area.
    ~RoutingProgressNotices() override;

    void managerDidChange(RoutingProgressManager& manager, const RoutingProgressSend& send) override;

    // The caption of a send going out: its campaign's name and the readers reached so
    // far of how many, when the service says.
    static QString runningCaption(const RoutingProgressSend& send);
    // The caption of a send that ended: sent to its readers, or did not go through.
    static QString endedCaption(const RoutingProgressSend& send);

private:
    struct Followed
    {
        std::shared_ptr<TaskNotification> notice;
        bool ended = false;
    };

    std::shared_ptr<TaskNotification> newNotice() const;

    TaskNotificationFactory m_notices;
    std::mutex m_mutex;
    QHash<QString, Followed> m_sends; // by send identifier, the sends seen in flight
};
