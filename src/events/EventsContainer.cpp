/*
 * Records each item's server version in the item table through EventsGlobal, when one is given,
 * then logs the item's local and server versions; with a null global it only logs.
 */
#include "EventsContainer.h"

#include "EventsGlobal.h"

#include "core/Log.h"
void EventsContainer::saveItemVersions(EventsGlobal* global, const QString& prefix) const
{
    for (const std::shared_ptr<EventsItem>& item : m_eventsItems) {
        if (global)
            global->saveItemWithVersion(item->serverVersion(), item->ID(), item->type());
        QV_LOG_VERBOSE("%1 Item %2 saved with LocalVersion:%3 and ServerVersion:%4", prefix, item->ID(),
                       item->localVersion() ? QString::number(*item->localVersion()) : QStringLiteral("(null)"),
                       item->serverVersion());
    }
}
