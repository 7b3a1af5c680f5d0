#include "AccountSettings.h"

#include "campaignmanager/CampaignAnalyticsDefaults.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Log.h"
#include "session/StoreManager.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

namespace AccountSettings {

QTimeZone interfaceTimeZone(const std::shared_ptr<StoreManager>& store)
{
    if (const auto settings = store ? store->mainUserSettingEntity() : nullptr;
        settings && !settings->UITimeZone().isEmpty()) {
        const QTimeZone zone(settings->UITimeZone().toUtf8());
        if (zone.isValid())
            return zone;
    }
    return QTimeZone::systemTimeZone();
}

OfferedOptions offeredOptions(const std::shared_ptr<StoreManager>& store)
{
    const auto user = store ? store->mainUserSettingEntity() : nullptr;
    if (!user)
        return {};
    return {user->PreviewActivated(), user->SplitActivated(), user->GoogleAnalyticsActivated()};
}

bool offerAnalyticsFromNowOn(const std::shared_ptr<StoreManager>& store)
{
    const auto user = store ? store->mainUserSettingEntity() : nullptr;
    if (!user)
        return false;
    user->setGoogleAnalyticsActivated(true);
    const auto repository = store->mainRepository();
    if (!repository || !repository->updateUserSetting(*user)) {
        QV_LOG_ERROR("The analytics user setting could not be stored");
        return false;
    }
    return true;
}

bool applyAnalyticsDefaults(const std::shared_ptr<StoreManager>& store, CampaignMetadata& metadata)
{
    const auto defaults = store ? store->mainCampSettingsEntity() : nullptr;
    return defaults && applyAnalyticsDefaultsIfUnset(metadata, *defaults);
}

ReplyTo defaultReplyTo(const std::shared_ptr<StoreManager>& store)
{
    const auto defaults = store ? store->mainCampSettingsEntity() : nullptr;
    return defaults ? ReplyTo{defaults->EmailReplyTo(), defaults->AliasReplyTo()} : ReplyTo{};
}

bool alwaysAskDomain(const std::shared_ptr<StoreManager>& store)
{
    const auto defaults = store ? store->mainCampSettingsEntity() : nullptr;
    return !defaults || defaults->AlwaysAskDomain().value_or(true);
}

ChosenDomains chosenDomains(const std::shared_ptr<StoreManager>& store)
{
    const auto main = store ? store->mainMetadata() : nullptr;
    return main ? ChosenDomains{main->SendingDomain_ID(), main->TrackingDomain_ID(), main->ObjectDomain_ID()}
                : ChosenDomains{};
}

} // namespace AccountSettings
