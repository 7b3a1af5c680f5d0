#include "UserInterfaceSettings.h"

#include "StoreManager.h"

#include "core/Log.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"
#include "storage/MainRepository.h"

namespace UserInterfaceSettings {
namespace {

bool saveUserSettings(const std::shared_ptr<StoreManager>& store, MainUserSettingEntity& settings)
{
    const auto repository = store->mainRepository();
    if (!repository || !repository->updateUserSetting(settings)) {
        QV_LOG_ERROR("Error: Update User Settings failed");
        return false;
    }
    return true;
}

} // namespace

bool asks(const std::shared_ptr<StoreManager>& store, Prompt prompt)
{
    const auto metadata = store ? store->mainMetadata() : nullptr;
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    switch (prompt) {
    case Prompt::AnalyseRecipients:
        return !metadata || !metadata->DoNotAskedAnalyseRecipients().value_or(false);
    case Prompt::CorrectRecipients:
        return !metadata || !metadata->DoNotAskedCorrectRecipients().value_or(false);
    case Prompt::CorrectionIncluded:
        return !metadata || !metadata->AddEmailCorrectionOnChanged().has_value();
    case Prompt::CorrectionExcluded:
        return !metadata || !metadata->IncludeEmailOnChanged().has_value();
    case Prompt::SplitInsufficientRecipients:
        return !settings || !settings->DoNotAskAgainSplitInsufficientRecipients().value_or(false);
    case Prompt::NoTestInRecipients:
        return !settings || !settings->DoNotAskAgainNoTestInRecipients().value_or(false);
    }
    return true;
}

bool setAsks(const std::shared_ptr<StoreManager>& store, Prompt prompt, bool ask)
{
    const auto metadata = store ? store->mainMetadata() : nullptr;
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    switch (prompt) {
    case Prompt::AnalyseRecipients:
    case Prompt::CorrectRecipients:
    case Prompt::CorrectionIncluded:
    case Prompt::CorrectionExcluded:
        if (!metadata)
            return false;
        if (prompt == Prompt::AnalyseRecipients)
            metadata->setDoNotAskedAnalyseRecipients(!ask);
        else if (prompt == Prompt::CorrectRecipients)
            metadata->setDoNotAskedCorrectRecipients(!ask);
        else if (prompt == Prompt::CorrectionIncluded)
            metadata->setAddEmailCorrectionOnChanged(ask ? std::nullopt : std::optional<bool>(false));
        else
            metadata->setIncludeEmailOnChanged(ask ? std::nullopt : std::optional<bool>(false));
        return metadata->saveToMetadata();
    case Prompt::SplitInsufficientRecipients:
    case Prompt::NoTestInRecipients:
        if (!settings)
            return false;
        if (prompt == Prompt::SplitInsufficientRecipients)
            settings->setDoNotAskAgainSplitInsufficientRecipients(!ask);
        else
            settings->setDoNotAskAgainNoTestInRecipients(!ask);
        return saveUserSettings(store, *settings);
    }
    return false;
}

std::optional<QString> storedTimeZone(const std::shared_ptr<StoreManager>& store)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    if (!settings || settings->UITimeZone().isEmpty())
        return std::nullopt;
    return settings->UITimeZone();
}

bool storeTimeZone(const std::shared_ptr<StoreManager>& store, const QString& name)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    if (!settings)
        return false;
    settings->setUITimeZone(name);
    return saveUserSettings(store, *settings);
}

} // namespace UserInterfaceSettings
