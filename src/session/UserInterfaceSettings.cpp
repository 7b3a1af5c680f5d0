#include "UserInterfaceSettings.h"

#include "core/Log.h"

#include "StoreManager.h"
#include "UserSettingsEdit.h"

#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"

namespace UserInterfaceSettings {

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

// The change of the user settings' row a prompt kept there asks for.
std::function<void(MainUserSettingEntity&)> userSettingsChange(Prompt prompt, bool ask)
{
    return [prompt, ask](MainUserSettingEntity& settings) {
        if (prompt == Prompt::SplitInsufficientRecipients)
            settings.setDoNotAskAgainSplitInsufficientRecipients(!ask);
        else
            settings.setDoNotAskAgainNoTestInRecipients(!ask);
    };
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
        return UserSettingsEdit::apply(store, userSettingsChange(prompt, ask), QStringLiteral("do-not-ask-again"));
    }
    return false;
}

void setAsksLater(const std::shared_ptr<StoreManager>& store, Prompt prompt, bool ask)
{
    if (prompt != Prompt::SplitInsufficientRecipients && prompt != Prompt::NoTestInRecipients) {
        // The metadata file: written at once, its flush left to the flushing thread.
        setAsks(store, prompt, ask);
        return;
    }
    UserSettingsEdit::applyLater(store, userSettingsChange(prompt, ask), QStringLiteral("do-not-ask-again"),
                                 [](bool stored) {
                                     if (!stored)
                                         QV_LOG_ERROR("A prompt's do-not-ask-again choice could not be stored");
                                 });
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
    return UserSettingsEdit::apply(
        store, [&name](MainUserSettingEntity& settings) { settings.setUITimeZone(name); },
        QStringLiteral("interface time zone"));
}

} // namespace UserInterfaceSettings
