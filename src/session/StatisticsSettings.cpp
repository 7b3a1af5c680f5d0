#include "StatisticsSettings.h"

#include "core/Log.h"
#include "session/StoreManager.h"
#include "storage/MainEntities.h"
#include "storage/MainRepository.h"

namespace StatisticsSettings {

bool isTestIncluded(const std::shared_ptr<StoreManager>& store)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    return settings && settings->StatIsTestIncluded().value_or(false);
}

bool setTestIncluded(const std::shared_ptr<StoreManager>& store, bool included)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    if (!settings)
        return false;
    settings->setStatIsTestIncluded(included);
    const auto repository = store->mainRepository();
    if (!repository || !repository->updateUserSetting(*settings)) {
        QV_LOG_ERROR("The include-tests statistics setting could not be stored");
        return false;
    }
    return true;
}

} // namespace StatisticsSettings
