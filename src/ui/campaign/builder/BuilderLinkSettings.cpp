/*
 * Reads, describes and edits the unsubscribe and web-copy link choices held as named parameters of
 * a WizardSettings. The popin works in one of two ways: with a campaign it is given that campaign,
 * and confirming saves the campaign's metadata; without one it gets a detached copy of the
 * parameters, which confirming writes back. Reading and writing back must use the same parameter
 * names, or a choice would be lost between the two. A parameter that is missing or null reads as
 * no value, which is kept distinct from a stored 0.
 */
#include "BuilderLinkSettings.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/templates/WizardSettings.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "session/AccountSettings.h"
#include "ui/campaign/links/UnsubscribeLinkPopin.h"
#include "ui/campaign/links/WebCopyLinkPopin.h"
#include "ui/screen/Navigator.h"
#include "ui/screen/popins/PopinManager.h"

namespace BuilderLinkSettings {

LinkDesignSettings designSettingsOf(const WizardSettings* settings)
{
    LinkDesignSettings design;
    if (!settings)
        return design;
    // Absence must not collapse into 0, because 0 is a real choice for WebCopyKind. A stored "0"
    // gives 0, a missing parameter gives nullopt.
    const auto number = [settings](const char* name) -> std::optional<qint64> {
        const QVariant value = settings->getParameterWithName(QString::fromLatin1(name));
        return value.isValid() && !value.isNull() ? std::optional(value.toLongLong()) : std::nullopt;
    };
    design.unsubscriptionKind = number("UnsubscriptionKind");
    design.unsubscriptionTemplate = number("UnsubscriptionTemplate");
    design.unsubscriptionEmailAdmin = setting(settings, "UnsubscriptionEmailAdmin");
    design.unsubscriptionUserWebSiteLink = setting(settings, "UnsubscriptionUserWebSiteLink");
    design.webCopyKind = number("WebCopyKind");
    design.webCopieUserWebSiteLink = setting(settings, "WebCopieUserWebSiteLink");
    return design;
}

void copyBack(const LinkDesignSettings& design, WizardSettings& settings)
{
    // An empty optional is skipped, so the parameter keeps its previous value: this can change or
    // add parameters but never clears one.
    const auto set = [&settings](const char* name, const auto& value) {
        if (value)
            settings.setParameter(QString::fromLatin1(name), *value);
    };
    set("UnsubscriptionKind", design.unsubscriptionKind);
    set("UnsubscriptionTemplate", design.unsubscriptionTemplate);
    set("UnsubscriptionEmailAdmin", design.unsubscriptionEmailAdmin);
    set("UnsubscriptionUserWebSiteLink", design.unsubscriptionUserWebSiteLink);
    set("WebCopyKind", design.webCopyKind);
    set("WebCopieUserWebSiteLink", design.webCopieUserWebSiteLink);
}

std::optional<QString> setting(const WizardSettings* settings, const char* name)
{
    const QVariant value = settings ? settings->getParameterWithName(QString::fromLatin1(name)) : QVariant();
    return value.isValid() && !value.isNull() ? std::optional(value.toString()) : std::nullopt;
}

bool hasChoice(const WizardSettings* settings, int kind)
{
    // Presence is tested, not the value, so a stored kind of 0 counts as a choice.
    if (kind == kWebCopy)
        return setting(settings, "WebCopyKind").has_value();
    if (kind == kUnsubscribe)
        return setting(settings, "UnsubscriptionKind").has_value();
    return false;
}

QString description(const WizardSettings* settings, int kind)
{
    if (kind == kWebCopy) {
        const std::optional<QString> webCopy = setting(settings, "WebCopyKind");
        if (webCopy && webCopy->toInt() == 1)
            return setting(settings, "WebCopieUserWebSiteLink").value_or(QString());
        if (webCopy && webCopy->toInt() == 0)
            return Strings::text(QStringLiteral("WebCopyKindEnum_CLOUD"));
    } else if (kind == kUnsubscribe) {
        const std::optional<QString> unsubscribe = setting(settings, "UnsubscriptionKind");
        // With no stored kind, -1 matches none of the branches below and the description stays
        // empty.
        const int value = unsubscribe ? unsubscribe->toInt() : -1;
        if (value == 3)
            return setting(settings, "UnsubscriptionUserWebSiteLink").value_or(QString());
        if (value == 1 || value == 2) {
            // A missing template becomes an empty string, then 0, so the look is searched under
            // key 0.
            const QString look = AccountSettings::unsubscribePageLooks().value(
                setting(settings, "UnsubscriptionTemplate").value_or(QString()).toLongLong());
            return Strings::text(value == 2 ? QStringLiteral("UnsubscriptionKindEnum_SHOW")
                                            : QStringLiteral("UnsubscriptionKindEnum_REAL")) +
                   QStringLiteral(" (%1)").arg(look);
        }
    }
    return {};
}

std::shared_ptr<LinkChoicePopin> openPopin(int kind, const Context& context, std::shared_ptr<WizardSettings> settings,
                                           QWidget* window, std::function<void()> ok)
{
    LinkPopinContext popinContext;
    popinContext.campaign = context.campaign;
    popinContext.isSendA = context.isSendA;
    popinContext.store = context.store;
    popinContext.isFromBlocksmith = true;
    std::shared_ptr<LinkDesignSettings> design;
    if (!popinContext.campaign) {
        // The popin and the confirmation callback share this one object; the settings themselves
        // stay untouched until the callback copies it back.
        design = std::make_shared<LinkDesignSettings>(designSettingsOf(settings.get()));
        popinContext.designSettings = design;
    }
    // The callback holds weak pointers so that it does not itself prolong the life of the settings
    // or the campaign. If either has gone by then, its write is skipped and `ok` still runs.
    const std::weak_ptr<WizardSettings> weakSettings = settings;
    const std::weak_ptr<CampaignManager> weakCampaign = context.campaign;
    const auto confirmed = [weakSettings, weakCampaign, design, ok] {
        const std::shared_ptr<WizardSettings> held = weakSettings.lock();
        if (design && held)
            copyBack(*design, *held);
        const std::shared_ptr<CampaignManager> campaign = weakCampaign.lock();
        // A failed save is only logged. `ok` comes after both writes, so it can read the new
        // values.
        if (campaign && campaign->metadata() && !campaign->metadata()->saveToMetadata())
            QV_LOG_ERROR("[CKEDITOR] the campaign's link settings could not be stored");
        if (ok)
            ok();
    };
    std::shared_ptr<LinkChoicePopin> popin;
    // Every kind other than kWebCopy opens the unsubscribe popin.
    if (kind == kWebCopy)
        popin = PopinContentController::create<WebCopyLinkPopin>(
            Strings::text(QStringLiteral("UcCampSettings_InfoWebCopyTitle")), popinContext, confirmed);
    else
        popin = PopinContentController::create<UnsubscribeLinkPopin>(
            Strings::text(QStringLiteral("UcCampUnsubsubscribeLink_Title")), popinContext, confirmed);
    // `window` matters only when the context has no navigator.
    if (context.navigator)
        context.navigator->showPopin(popin);
    else
        PopinManager::instance().display(popin, window);
    return popin;
}

} // namespace BuilderLinkSettings
