#include "UserSettingsEdit.h"

#include "StoreManager.h"

#include "core/Dispatch.h"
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

void applyLater(const std::shared_ptr<StoreManager>& store, const std::function<void(MainUserSettingEntity&)>& change,
                const QString& settingName, std::function<void(bool stored)> done)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    std::shared_ptr<MainRepository> repository = store ? store->mainRepository() : nullptr;
    if (!settings || !repository) {
        if (done)
            runOnMainThreadAsync([done = std::move(done)] { done(false); });
        return;
    }
    change(*settings);
    auto row = std::static_pointer_cast<MainUserSettingEntity>(settings->copyWithZone());
    runInBackground(
        [repository = std::move(repository), row = std::move(row), settingName, done = std::move(done)]() mutable {
            const bool stored = repository->updateUserSetting(*row);
            if (!stored)
                QV_LOG_ERROR("The %1 user setting could not be stored", settingName);
            // The repository is let go of on the GUI thread, as it was taken.
            runOnMainThreadAsync([repository = std::move(repository), stored, done = std::move(done)] {
                if (done)
                    done(stored);
            });
        });
}

} // namespace UserSettingsEdit
