/*
 * Turns stored send records into notices in the task area. Each record enters through
 * managerDidChange, which finds or makes the send's entry in m_sends under the mutex, then drives
 * the notice itself once the lock is released. An entry may first exist without a notice, gains
 * one when the service starts working on the send, and stays behind marked as ended so that
 * repeated final records change nothing. The captions depend on the record alone.
 */
#include "RoutingProgressNotices.h"

#include "RoutingProgressSend.h"

#include "core/NumberString.h"
#include "core/Strings.h"

#include <algorithm>
#include <cmath>

namespace {

bool isEnded(quint64 state)
{
    return state == RoutingProgressSend::Finish || state == RoutingProgressSend::RefusedByModeration ||
           state == RoutingProgressSend::UserAborted || state == RoutingProgressSend::SystemAborted;
}

// The service is working on the send: the notice shows from here.
bool isGoingOut(quint64 state)
{
    return state == RoutingProgressSend::Reserved || state == RoutingProgressSend::InModeration ||
           state == RoutingProgressSend::Queue || state == RoutingProgressSend::Routing;
}

QString nameOf(const RoutingProgressSend& send)
{
    const QString name = send.displayName.value_or(QString());
    return name.isEmpty() ? send.campaignId : name;
}

QString count(qint64 value)
{
    return NumberString::stringWithThousandAndDecimalFormat(double(value));
}

// One reader selects the key with "_One" appended, such as SendProgress_SentCounted_One; 0 and
// larger counts use the plain key.
QString text(const char* key, qint64 readers)
{
    return Strings::text(QLatin1String(key) + (readers == 1 ? QStringLiteral("_One") : QString()));
}

} // namespace

RoutingProgressNotices::RoutingProgressNotices(TaskNotificationFactory notices)
    : m_notices(std::move(notices))
{
}

RoutingProgressNotices::~RoutingProgressNotices()
{
    // A send that ended had its notice moved out of its entry, so this loop closes just the
    // notices still running.
    for (const Followed& followed : std::as_const(m_sends)) {
        if (followed.notice && !followed.ended)
            followed.notice->didEndSuccessfully(true);
    }
}

std::shared_ptr<TaskNotification> RoutingProgressNotices::newNotice() const
{
    // The send goes on on the service: leaving the account or the application does not
    // wait for it.
    std::shared_ptr<TaskNotification> notice = newTaskNotification(m_notices);
    notice->setAwaited(false);
    return notice;
}

QString RoutingProgressNotices::runningCaption(const RoutingProgressSend& send)
{
    const QString name = nameOf(send);
    if (!send.originalRecipientsCount || *send.originalRecipientsCount <= 0)
        return Strings::text(QStringLiteral("SendProgress_Running")).arg(name);
    const qint64 readers = *send.originalRecipientsCount;
    const double fraction = std::clamp(send.progress.value_or(0.0), 0.0, 1.0);
    // The 1e-9 makes up for binary rounding: 0.29 of 100 readers multiplies to just under 29 and
    // would otherwise floor to 28. The min keeps the count from passing the total.
    const qint64 reached = std::min(readers, qint64(std::floor(fraction * double(readers) + 1e-9)));
    // The values go into one arg call, so a "%2" inside a campaign name is not taken for a
    // placeholder.
    return text("SendProgress_RunningCounted", readers).arg(name, count(reached), count(readers));
}

QString RoutingProgressNotices::endedCaption(const RoutingProgressSend& send)
{
    const QString name = nameOf(send);
    if (send.state() != RoutingProgressSend::Finish)
        return Strings::text(QStringLiteral("SendProgress_Stopped")).arg(name);
    if (!send.originalRecipientsCount)
        return Strings::text(QStringLiteral("SendProgress_Sent")).arg(name);
    const qint64 readers = *send.originalRecipientsCount;
    return text("SendProgress_SentCounted", readers).arg(name, count(readers));
}

void RoutingProgressNotices::managerDidChange(RoutingProgressManager& /*manager*/, const RoutingProgressSend& send)
{
    // A record without a kind counts as a normal send and is shown.
    const qint64 kind = send.kind.value_or(1);
    if (kind == 0 || kind == 2)
        return;
    const quint64 state = send.state();
    std::shared_ptr<TaskNotification> notice;
    bool fresh = false;
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_sends.find(send.uid);
        if (isEnded(state)) {
            // Only a send this session saw in flight ends in the task area, once.
            if (it == m_sends.end() || it->ended)
                return;
            it->ended = true;
            // A send that went from received straight to an end has no notice yet, so one is made
            // here to begin and end at once.
            fresh = !it->notice;
            if (fresh)
                it->notice = newNotice();
            // Moving the pointer out leaves the entry with its ended flag alone, which the test
            // above and the destructor rely on.
            notice = std::move(it->notice);
        } else {
            Followed& followed = m_sends[send.uid];
            if (followed.ended)
                followed = {}; // cancelled and sent again under the same identifier
            if (!isGoingOut(state))
                return;
            fresh = !followed.notice;
            if (fresh)
                followed.notice = newNotice();
            notice = followed.notice;
        }
    }
    if (isEnded(state)) {
        const bool sent = state == RoutingProgressSend::Finish;
        notice->setKind(sent ? 1 : 3);
        notice->setName(endedCaption(send));
        if (fresh)
            notice->didBegin();
        if (sent)
            notice->didProgress(1.0f);
        notice->didEndSuccessfully(sent);
        return;
    }
    notice->setName(runningCaption(send));
    if (fresh) {
        notice->setKind(1);
        notice->isProgressEnabled(true);
        notice->didBegin();
    }
    notice->didProgress(float(std::clamp(send.progress.value_or(0.0), 0.0, 1.0)));
}
