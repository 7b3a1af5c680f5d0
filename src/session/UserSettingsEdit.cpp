#include "UserSettingsEdit.h"

#include "StoreManager.h"

#include "core/Log.h"
#include "storage/MainEntities.h"
#include "storage/MainRepository.h"

namespace UserSettingsEdit {

bool apply(const std::shared_ptr<StoreManager>& store, const std::function<void(MainUserSettingEntity&)>& change,
           const QString& settingName)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    const auto repository = store ? store->mainRepository() : nullptr;
    if (!settings || !repository)
        return false;
    change(*settings);
    if (!repository->updateUserSetting(*settings)) {
        QV_LOG_ERROR("The %1 user setting could not be stored", settingName);
        return false;
    }
    return true;
}

} // namespace UserSettingsEdit
