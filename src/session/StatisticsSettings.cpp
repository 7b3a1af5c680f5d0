#include "StatisticsSettings.h"

#include "session/StoreManager.h"
#include "session/UserSettingsEdit.h"
#include "storage/MainEntities.h"

namespace StatisticsSettings {

bool isTestIncluded(const std::shared_ptr<StoreManager>& store)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    return settings && settings->StatIsTestIncluded().value_or(false);
}

bool setTestIncluded(const std::shared_ptr<StoreManager>& store, bool included)
{
    return UserSettingsEdit::apply(
        store, [included](MainUserSettingEntity& settings) { settings.setStatIsTestIncluded(included); },
        QStringLiteral("include-tests statistics"));
}

} // namespace StatisticsSettings
