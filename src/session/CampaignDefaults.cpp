/*
 * Copies campaign defaults between the session's settings row and plain structs, with a getter and
 * a setter for each group of values. A lasting change takes two steps: a put function alters the
 * row in memory, then write hands that row to the repository, so one write covers both groups. The
 * row is fetched from the store on each call and not kept here.
 */
#include "CampaignDefaults.h"

#include "StoreManager.h"

#include "storage/MainEntities.h"
#include "storage/MainRepository.h"

namespace CampaignDefaults {

Sending sending(const std::shared_ptr<StoreManager>& store)
{
    const auto row = store ? store->mainCampSettingsEntity() : nullptr;
    if (!row)
        return {};
    // Filled by position: the order must stay that of the fields in Sending, as two swapped flags
    // or strings would still compile.
    return {row->RemoveDuplicate(), row->Authenticated(), row->MonitorEvents(), row->EmailReplyTo(),
            row->AliasReplyTo()};
}

void putSending(const std::shared_ptr<StoreManager>& store, const Sending& values)
{
    const auto row = store ? store->mainCampSettingsEntity() : nullptr;
    if (!row)
        return;
    row->setRemoveDuplicate(values.removeDuplicate);
    row->setAuthenticated(values.authenticated);
    row->setMonitorEvents(values.monitorEvents);
    row->setEmailReplyTo(values.replyAddress);
    row->setAliasReplyTo(values.replyName);
}

Analytics analytics(const std::shared_ptr<StoreManager>& store)
{
    const auto row = store ? store->mainCampSettingsEntity() : nullptr;
    if (!row)
        return {};
    return {row->GoogleAnalyticsActivated(), row->GoogleAnalyticsSource(), row->GoogleAnalyticsMedium(),
            row->GoogleAnalyticsName()};
}

void putAnalytics(const std::shared_ptr<StoreManager>& store, const Analytics& values)
{
    const auto row = store ? store->mainCampSettingsEntity() : nullptr;
    if (!row)
        return;
    row->setGoogleAnalyticsActivated(values.activated);
    row->setGoogleAnalyticsSource(values.source);
    row->setGoogleAnalyticsMedium(values.medium);
    row->setGoogleAnalyticsName(values.name);
}

bool write(const std::shared_ptr<StoreManager>& store)
{
    const auto row = store ? store->mainCampSettingsEntity() : nullptr;
    const auto repository = store ? store->mainRepository() : nullptr;
    // Evaluated left to right, so the repository is called only when there is a row to store.
    return row && repository && repository->updateCampSetting(*row);
}

} // namespace CampaignDefaults
