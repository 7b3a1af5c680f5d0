#include "StatisticsSettings.h"

#include "core/Log.h"
#include "session/StoreManager.h"
#include "session/UserSettingsEdit.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"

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

void setTestIncludedLater(const std::shared_ptr<StoreManager>& store, bool included,
                          std::function<void(bool stored)> done)
{
    const std::optional<bool> before =
        store && store->mainUserSettingEntity() ? store->mainUserSettingEntity()->StatIsTestIncluded() : std::nullopt;
    const std::weak_ptr<StoreManager> weakStore = store;
    UserSettingsEdit::applyLater(
        store, [included](MainUserSettingEntity& settings) { settings.setStatIsTestIncluded(included); },
        QStringLiteral("include-tests statistics"),
        [weakStore, included, before, done = std::move(done)](bool stored) {
            const std::shared_ptr<StoreManager> store = weakStore.lock();
            const auto settings = store ? store->mainUserSettingEntity() : nullptr;
            if (!stored && settings && settings->StatIsTestIncluded() == std::optional(included))
                settings->setStatIsTestIncluded(before);
            if (done)
                done(stored);
        });
}

Period globalReportPeriod(const std::shared_ptr<StoreManager>& store)
{
    Period period;
    const std::shared_ptr<MainMetadata> metadata = store ? store->mainMetadata() : nullptr;
    if (!metadata)
        return period;
    period.range = metadata->PreselectedPredefinedDateRange();
    period.start = metadata->PreselectedDateRangeStatStart();
    period.end = metadata->PreselectedDateRangeStatEnd();
    return period;
}

bool setGlobalReportPeriod(const std::shared_ptr<StoreManager>& store, const Period& period)
{
    const std::shared_ptr<MainMetadata> metadata = store ? store->mainMetadata() : nullptr;
    if (!metadata)
        return false;
    metadata->setPreselectedPredefinedDateRange(period.range);
    metadata->setPreselectedDateRangeStatStart(period.start);
    metadata->setPreselectedDateRangeStatEnd(period.end);
    if (metadata->saveToMetadata())
        return true;
    QV_LOG_WARN("The global report's period could not be written in the main metadata");
    return false;
}

} // namespace StatisticsSettings
