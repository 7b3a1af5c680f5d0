#include "ExtensionSwitches.h"

#include "StoreManager.h"
#include "UserSettingsEdit.h"

#include "storage/MainEntities.h"

namespace ExtensionSwitches {
namespace {

using Getter = std::optional<bool> (MainUserSettingEntity::*)() const;
using Setter = void (MainUserSettingEntity::*)(std::optional<bool>);

struct Flag
{
    Getter get;
    Setter set;
};

// The flag of each feature, in feature order.
const Flag Flags[FeatureCount] = {
    {&MainUserSettingEntity::SplitActivated, &MainUserSettingEntity::setSplitActivated},
    {&MainUserSettingEntity::GoogleAnalyticsActivated, &MainUserSettingEntity::setGoogleAnalyticsActivated},
    {&MainUserSettingEntity::PreviewActivated, &MainUserSettingEntity::setPreviewActivated},
    {&MainUserSettingEntity::ApiActivated, &MainUserSettingEntity::setApiActivated},
    {&MainUserSettingEntity::PrestaShopActivated, &MainUserSettingEntity::setPrestaShopActivated},
    {&MainUserSettingEntity::MagentoActivated, &MainUserSettingEntity::setMagentoActivated},
    {&MainUserSettingEntity::WordPressActivated, &MainUserSettingEntity::setWordPressActivated},
    {&MainUserSettingEntity::FormBuilderActivated, &MainUserSettingEntity::setFormBuilderActivated},
};

bool isFeature(int feature)
{
    return feature >= 0 && feature < FeatureCount;
}

} // namespace

std::optional<bool> state(const std::shared_ptr<StoreManager>& store, int feature)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    if (!settings || !isFeature(feature))
        return std::nullopt;
    return ((*settings).*Flags[feature].get)();
}

bool setOn(const std::shared_ptr<StoreManager>& store, int feature, bool on)
{
    return UserSettingsEdit::apply(
        store,
        [feature, on](MainUserSettingEntity& settings) {
            if (isFeature(feature))
                (settings.*Flags[feature].set)(on);
        },
        QStringLiteral("extension"));
}

} // namespace ExtensionSwitches
