#include "ExtensionSwitches.h"

#include "StoreManager.h"
#include "UserSettingsEdit.h"

#include "storage/MainEntities.h"

namespace ExtensionSwitches {
namespace {

// Plain functions rather than member pointers: GCC's undefined-behaviour instrumentation
// of a call through a member pointer trips its own maybe-uninitialized warning.
using Getter = std::optional<bool> (*)(const MainUserSettingEntity&);
using Setter = void (*)(MainUserSettingEntity&, std::optional<bool>);

struct Flag
{
    Getter get;
    Setter set;
};

#define TARVONEL_FLAG(name)                                                                                            \
    Flag                                                                                                               \
    {                                                                                                                  \
        [](const MainUserSettingEntity& s) { return s.name##Activated(); },                                            \
            [](MainUserSettingEntity& s, std::optional<bool> on) { s.set##name##Activated(on); }                       \
    }

// The flag of each feature, in feature order.
const Flag Flags[FeatureCount] = {
    TARVONEL_FLAG(Split),      TARVONEL_FLAG(GoogleAnalytics), TARVONEL_FLAG(Preview),   TARVONEL_FLAG(Api),
    TARVONEL_FLAG(PrestaShop), TARVONEL_FLAG(Magento),         TARVONEL_FLAG(WordPress), TARVONEL_FLAG(FormBuilder),
};

#undef TARVONEL_FLAG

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
    return Flags[feature].get(*settings);
}

bool setOn(const std::shared_ptr<StoreManager>& store, int feature, bool on)
{
    const std::optional<bool> before = state(store, feature);
    if (UserSettingsEdit::apply(
            store,
            [feature, on](MainUserSettingEntity& settings) {
                if (isFeature(feature))
                    Flags[feature].set(settings, on);
            },
            QStringLiteral("extension")))
        return true;
    // The session keeps what is stored: a switch that was not written is not on for
    // this session only, to be lost at the next start.
    if (const auto settings = store ? store->mainUserSettingEntity() : nullptr; settings && isFeature(feature))
        Flags[feature].set(*settings, before);
    return false;
}

void setOnLater(const std::shared_ptr<StoreManager>& store, int feature, bool on, std::function<void(bool stored)> done)
{
    const std::optional<bool> before = state(store, feature);
    const std::weak_ptr<StoreManager> weakStore = store;
    UserSettingsEdit::applyLater(
        store,
        [feature, on](MainUserSettingEntity& settings) {
            if (isFeature(feature))
                Flags[feature].set(settings, on);
        },
        QStringLiteral("extension"),
        [weakStore, feature, on, before, done = std::move(done)](bool stored) {
            const std::shared_ptr<StoreManager> store = weakStore.lock();
            const auto settings = store ? store->mainUserSettingEntity() : nullptr;
            if (!stored && settings && isFeature(feature) && Flags[feature].get(*settings) == std::optional(on))
                Flags[feature].set(*settings, before);
            if (done)
                done(stored);
        });
}

} // namespace ExtensionSwitches
