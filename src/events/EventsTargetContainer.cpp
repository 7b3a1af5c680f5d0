/*
 * Holds the run that containers of one target share. runOverTarget fixes the order (open, each
 * item, save) and takes the steps themselves as functions, while actionOf checks one change event
 * before it is applied. Failures are logged and end the run or skip the event; they are not
 * reported to the caller of the run.
 */
#include "EventsTargetContainer.h"

#include "EventsGlobal.h"
#include "EventsObject.h"

#include "core/EmailAddress.h"
#include "core/Log.h"
#include "core/ThreadName.h"

#include <QElapsedTimer>

EventsTargetContainer::EventsTargetContainer(QString targetID, QString accountID, std::shared_ptr<EventsGlobal> global,
                                             EventsLogContext context, std::function<void()> refresh,
                                             QString migrationsBundle)
    : EventsContainer(std::move(targetID), std::move(context))
    , m_accountID(std::move(accountID))
    , m_global(std::move(global))
    , m_refresh(std::move(refresh))
    , m_migrationsBundle(std::move(migrationsBundle))
{
}

double EventsTargetContainer::seconds(const QElapsedTimer& timer)
{
    return double(timer.nsecsElapsed()) / 1e9;
}

std::optional<int> EventsTargetContainer::actionOf(const EventsObject& event, const char* target, EmailAddress* address)
{
    const std::optional<int> action = event.Action();
    if (!action) {
        QV_LOG_ERROR("Events item action could not be null");
        return std::nullopt;
    }
    *address = EmailAddress(event.Email());
    // The address is written before this check, so the caller's object changes even when none is
    // answered for an invalid address; without an action it is left untouched.
    if (!address->isValidEmailAddress()) {
        QV_LOG_ERROR("Events %1 is not valid email = %2", QString::fromLatin1(target), address->emailAddressString());
        return std::nullopt;
    }
    return action;
}

void EventsTargetContainer::runOverTarget(const QString& className, qint64 itemType, const RunTexts& texts,
                                          const std::function<bool()>& open,
                                          const std::function<void(EventsItem&)>& consolidateItem,
                                          const std::function<void()>& save)
{
    ThreadName::setCurrent(QStringLiteral("%1 %2").arg(className, ID()));
    QElapsedTimer timer;
    timer.start();
    QV_LOG_INFO("%1 %2", prefix(), texts.started);
    if (!open()) {
        QV_LOG_ERROR("%1 %2", prefix(), texts.failed);
        return;
    }
    for (const std::shared_ptr<EventsItem>& item : eventsItems()) {
        if (item->type() != itemType) {
            QV_LOG_ERROR("%1 %2", prefix(), texts.wrongType.arg(item->type()));
            // Skips save, though the items before this one have already gone through
            // consolidateItem.
            return;
        }
        consolidateItem(*item);
    }
    save();
    QV_LOG_INFO("%1 %2", prefix(), texts.finished.arg(seconds(timer)));
}
