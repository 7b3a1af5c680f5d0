/*
 * Reads and changes the stored settings of an account through its StoreManager, for callers that
 * do not want to handle the entities themselves. Values come from three places: the user's
 * settings, the campaign defaults and the main metadata. Readers accept a null store and then
 * answer with a fallback. User settings are changed through UserSettingsEdit, while metadata is
 * set in memory first and saved afterwards. The "Later" functions report through a callback or the
 * log instead of returning a result.
 */
#include "AccountSettings.h"

#include "campaignmanager/CampaignAnalyticsDefaults.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Log.h"
#include "session/StoreManager.h"
#include "session/UserSettingsEdit.h"
#include "storage/Enums.h"
#include "storage/MainEntities.h"
#include "storage/MainMetadata.h"

namespace AccountSettings {

QTimeZone interfaceTimeZone(const std::shared_ptr<StoreManager>& store)
{
    // The stored name counts only if Qt knows it: "Europe/Paris" gives that zone, while an empty
    // or unknown name falls through to the system's zone. Callers thus get a usable zone even
    // without a store.
    if (const auto settings = store ? store->mainUserSettingEntity() : nullptr;
        settings && !settings->UITimeZone().isEmpty()) {
        const QTimeZone zone(settings->UITimeZone().toUtf8());
        if (zone.isValid())
            return zone;
    }
    return QTimeZone::systemTimeZone();
}

bool apiAccessActivated(const std::shared_ptr<StoreManager>& store)
{
    const auto settings = store ? store->mainUserSettingEntity() : nullptr;
    // Access has to be switched on explicitly: no store, no settings and a flag that was never set
    // all answer false.
    return settings && settings->ApiActivated().value_or(false);
}

OfferedOptions offeredOptions(const std::shared_ptr<StoreManager>& store)
{
    const auto user = store ? store->mainUserSettingEntity() : nullptr;
    // Without settings the caller gets a default-made value, not an error, so it cannot tell this
    // case from options that were left unset.
    if (!user)
        return {};
    return {user->PreviewActivated(), user->SplitActivated(), user->GoogleAnalyticsActivated()};
}

bool offerAnalyticsFromNowOn(const std::shared_ptr<StoreManager>& store)
{
    return UserSettingsEdit::apply(
        store, [](MainUserSettingEntity& user) { user.setGoogleAnalyticsActivated(true); },
        QStringLiteral("analytics"));
}

SendZone sendZone(const std::shared_ptr<StoreManager>& store)
{
    const auto user = store ? store->mainUserSettingEntity() : nullptr;
    if (!user)
        return {};
    return {user->SendTimeZoneOffset(), user->UITimeZone()};
}

bool rememberSendZoneOffset(const std::shared_ptr<StoreManager>& store, qint64 offsetTicks)
{
    // The offset is stored as given, without conversion or a range check, and sendZone() returns
    // it the same way.
    return UserSettingsEdit::apply(
        store, [offsetTicks](MainUserSettingEntity& user) { user.setSendTimeZoneOffset(offsetTicks); },
        QStringLiteral("send time zone"));
}

bool asksToAnalyseRecipients(const std::shared_ptr<StoreManager>& store)
{
    const auto metadata = store ? store->mainMetadata() : nullptr;
    // The stored flag has the opposite sense, hence the negation: stored true gives false, stored
    // false or unset gives true. Without metadata the answer is false, since a choice made in the
    // prompt could not be kept.
    return metadata && !metadata->DoNotAskedAnalyseRecipients().value_or(false);
}

void setAsksToAnalyseRecipients(const std::shared_ptr<StoreManager>& store, bool ask)
{
    const auto metadata = store ? store->mainMetadata() : nullptr;
    if (!metadata)
        return;
    // Inverted to match asksToAnalyseRecipients(): `ask` false stores true. A failed save is only
    // logged, as the function returns nothing.
    metadata->setDoNotAskedAnalyseRecipients(!ask);
    if (!metadata->saveToMetadata())
        QV_LOG_ERROR("The analyse-recipients prompt setting could not be stored");
}

bool applyAnalyticsDefaults(const std::shared_ptr<StoreManager>& store, CampaignMetadata& metadata)
{
    const auto defaults = store ? store->mainCampSettingsEntity() : nullptr;
    // The order of the test matters, because the defaults are dereferenced on the right. False
    // covers both missing defaults and whatever applyAnalyticsDefaultsIfUnset() answers with
    // false.
    return defaults && applyAnalyticsDefaultsIfUnset(metadata, *defaults);
}

ReplyTo defaultReplyTo(const std::shared_ptr<StoreManager>& store)
{
    const auto defaults = store ? store->mainCampSettingsEntity() : nullptr;
    return defaults ? ReplyTo{defaults->EmailReplyTo(), defaults->AliasReplyTo()} : ReplyTo{};
}

bool alwaysAskDomain(const std::shared_ptr<StoreManager>& store)
{
    const auto defaults = store ? store->mainCampSettingsEntity() : nullptr;
    // Asking is the fallback here, unlike the other flags: only a stored false turns the question
    // off. Missing settings and an unset flag both give true.
    return !defaults || defaults->AlwaysAskDomain().value_or(true);
}

ChosenDomains chosenDomains(const std::shared_ptr<StoreManager>& store)
{
    const auto main = store ? store->mainMetadata() : nullptr;
    return main ? ChosenDomains{main->SendingDomain_ID(), main->TrackingDomain_ID(), main->ObjectDomain_ID()}
                : ChosenDomains{};
}

// Gathers the defaults from three independent sources; one that is missing leaves its own members
// at their initial values and does not stop the others.
LinkDefaults linkDefaults(const std::shared_ptr<StoreManager>& store)
{
    LinkDefaults defaults;
    if (!store)
        return defaults;
    if (const auto main = store->mainMetadata()) {
        defaults.unsubscribeKind = main->UnsubscribeLinkKind();
        defaults.unsubscribeTemplate = main->UnsubscribeLinkTemplate();
        defaults.unsubscribeEmailAdmin = main->UnsubscribeLinkEmailAdmin();
        defaults.unsubscribeURL = main->UnsubscriptionLinkURL();
        defaults.webCopyKind = main->WebCopyLinkKind();
        defaults.webCopyURL = main->WebCopyLinkURL();
    }
    if (const auto user = store->mainUserSettingEntity()) {
        defaults.doNotAskAgainUnsubscribe = user->DoNotAskAgainUnsubscribeLink();
        defaults.doNotAskAgainWebCopy = user->DoNotAskAgainWebCopyLink();
    }
    // One copy of the record serves the user name and the license, so both come from the same
    // state of the store.
    const Store record = store->store();
    defaults.userName = record.username.value_or(QString());
    if (record.license) {
        const License& license = *record.license;
        defaults.defaultTrackingDomain = license.defaultTrackingDomain.value_or(QString());
        defaults.defaultTestTrackingDomain = license.defaultTestTrackingDomain.value_or(QString());
        defaults.realUnsubscribePreviewURL = license.formsRealUnsubscribePreviewURL.value_or(QString());
        defaults.showUnsubscribePreviewURL = license.formsShowUnsubscribePreviewURL.value_or(QString());
    }
    return defaults;
}

namespace {

// Sets a do-not-ask-again flag of the user's settings and stores them.
bool stopAsking(const std::shared_ptr<StoreManager>& store, void (MainUserSettingEntity::*set)(std::optional<bool>))
{
    // `set` is a pointer to one of the entity's setters, which lets the unsubscribe, web-copy and
    // split questions share this one edit.
    return UserSettingsEdit::apply(
        store, [set](MainUserSettingEntity& user) { (user.*set)(true); }, QStringLiteral("do-not-ask-again"));
}

} // namespace

bool splitWarningMuted(const std::shared_ptr<StoreManager>& store)
{
    const auto user = store ? store->mainUserSettingEntity() : nullptr;
    // A flag that was never set counts as false, so the warning is shown until the user mutes it.
    return user && user->DoNotAskAgainSplitInsufficientRecipients().value_or(false);
}

bool muteSplitWarning(const std::shared_ptr<StoreManager>& store)
{
    return stopAsking(store, &MainUserSettingEntity::setDoNotAskAgainSplitInsufficientRecipients);
}

// The variant for callers that must not wait for the file: it sets the same flag as
// muteSplitWarning(), but the outcome is only logged.
void muteSplitWarningLater(const std::shared_ptr<StoreManager>& store)
{
    UserSettingsEdit::applyLater(
        store, [](MainUserSettingEntity& user) { user.setDoNotAskAgainSplitInsufficientRecipients(true); },
        QStringLiteral("do-not-ask-again"),
        [](bool stored) {
            // The warning stays muted for the session; only a later one would show it again.
            if (!stored)
                QV_LOG_ERROR("The split warning's do-not-ask-again choice could not be stored");
        });
}

// Sets the four values together and saves once, so that kind, page look, address and link are
// written as one set. When the save fails, this function does not put the earlier values back in
// memory. An absent kind or page look is handed on as absent.
bool storeUnsubscribeDefaults(const std::shared_ptr<StoreManager>& store, std::optional<qint64> kind,
                              std::optional<qint64> pageLook, const QString& emailAdmin, const QString& url)
{
    const auto main = store ? store->mainMetadata() : nullptr;
    if (!main)
        return false;
    main->setUnsubscribeLinkEmailAdmin(emailAdmin);
    main->setUnsubscribeLinkTemplate(pageLook);
    main->setUnsubscribeLinkKind(kind);
    main->setUnsubscriptionLinkURL(url);
    if (!main->saveToMetadata()) {
        QV_LOG_ERROR("The default unsubscribe link could not be stored");
        return false;
    }
    return true;
}

bool keepUnsubscribeDefaults(const std::shared_ptr<StoreManager>& store, std::optional<qint64> kind,
                             std::optional<qint64> pageLook, const QString& emailAdmin, const QString& url)
{
    // The flag's result is kept aside and tested last, so a failure to store it does not skip the
    // defaults. If the flag fails and the defaults are saved, the defaults are kept and the answer
    // is still false.
    const bool asked = stopAsking(store, &MainUserSettingEntity::setDoNotAskAgainUnsubscribeLink);
    return storeUnsubscribeDefaults(store, kind, pageLook, emailAdmin, url) && asked;
}

bool keepWebCopyDefaults(const std::shared_ptr<StoreManager>& store, qint64 kind, const QString& url)
{
    // Stored before the metadata is looked up, so the question can be silenced even when the
    // function then returns false for want of metadata.
    const bool asked = stopAsking(store, &MainUserSettingEntity::setDoNotAskAgainWebCopyLink);
    const auto main = store ? store->mainMetadata() : nullptr;
    if (!main)
        return false;
    main->setWebCopyLinkKind(kind);
    main->setWebCopyLinkURL(url);
    if (!main->saveToMetadata()) {
        QV_LOG_ERROR("The default web-copy link could not be stored");
        return false;
    }
    // Reached only after the metadata was saved, so the flag's own result decides the answer: true
    // means that both were stored.
    return asked;
}

namespace {

// The do-not-ask-again flag first, then the main metadata the caller has set: `done`
// hears whether both were stored.
void keepMainDefaultsLater(const std::shared_ptr<StoreManager>& store,
                           void (MainUserSettingEntity::*set)(std::optional<bool>), const QString& what,
                           std::function<void(bool kept)> done)
{
    // The two writes are chained, the second starting from the callback of the first. The captured
    // store pointer keeps the store manager alive until that callback has run.
    UserSettingsEdit::applyLater(
        store, [set](MainUserSettingEntity& user) { (user.*set)(true); }, QStringLiteral("do-not-ask-again"),
        [store, what, done = std::move(done)](bool asked) {
            // Looked up again when the first write has ended instead of being carried over from
            // the caller. Without metadata `done` hears false, even if the flag itself was stored.
            const auto main = store ? store->mainMetadata() : nullptr;
            if (!main) {
                if (done)
                    done(false);
                return;
            }
            // Saved whether or not the flag was stored, as in the functions that wait. With asked
            // false and saved true, the link defaults are kept but `done` still hears false.
            main->saveToMetadataLater([what, asked, done](bool saved) {
                if (!saved)
                    QV_LOG_ERROR("The default %1 link could not be stored", what);
                if (done)
                    done(saved && asked);
            });
        });
}

} // namespace

void keepUnsubscribeDefaultsLater(const std::shared_ptr<StoreManager>& store, std::optional<qint64> kind,
                                  std::optional<qint64> pageLook, const QString& emailAdmin, const QString& url,
                                  std::function<void(bool kept)> done)
{
    // The values are set before either write begins, so linkDefaults() already returns them while
    // the files are being written. Without metadata they are dropped, and the helper below still
    // sets the flag and reports false.
    const auto main = store ? store->mainMetadata() : nullptr;
    if (main) {
        main->setUnsubscribeLinkEmailAdmin(emailAdmin);
        main->setUnsubscribeLinkTemplate(pageLook);
        main->setUnsubscribeLinkKind(kind);
        main->setUnsubscriptionLinkURL(url);
    }
    keepMainDefaultsLater(store, &MainUserSettingEntity::setDoNotAskAgainUnsubscribeLink, QStringLiteral("unsubscribe"),
                          std::move(done));
}

void keepWebCopyDefaultsLater(const std::shared_ptr<StoreManager>& store, qint64 kind, const QString& url,
                              std::function<void(bool kept)> done)
{
    // Follows the same order as the unsubscribe variant: the helper saves whatever the metadata
    // holds at that time, so kind and link have to be set before it is called.
    const auto main = store ? store->mainMetadata() : nullptr;
    if (main) {
        main->setWebCopyLinkKind(kind);
        main->setWebCopyLinkURL(url);
    }
    keepMainDefaultsLater(store, &MainUserSettingEntity::setDoNotAskAgainWebCopyLink, QStringLiteral("web-copy"),
                          std::move(done));
}

// Passes on the reference that Enums returns, so callers share that map and do not own a copy.
const QMap<qint64, QString>& unsubscribePageLooks()
{
    return Enums::localizedUnsubscriptionTemplateEnum();
}

QString linkKindPicto(qint64 kind)
{
    return Enums::stringOfPictoForUrlKind(kind);
}

} // namespace AccountSettings
