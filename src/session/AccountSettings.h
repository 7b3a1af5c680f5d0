#pragma once

#include <QMap>
#include <QString>
#include <QTimeZone>

#include <functional>
#include <memory>
#include <optional>

class CampaignMetadata;
class StoreManager;

// What the campaign screens read and write of the open account's settings rows, as
// plain values: the screens never hold the stored rows themselves. Each function
// answers the neutral value without a store or without its row.
namespace AccountSettings {

// The user's interface time zone; the system's when none is set or it is unknown.
QTimeZone interfaceTimeZone(const std::shared_ptr<StoreManager>& store);

// Whether the account offers API access (the registration addresses of its lists);
// false without the row or the setting.
bool apiAccessActivated(const std::shared_ptr<StoreManager>& store);

// The options the user switched on in the settings (none: never chosen).
struct OfferedOptions
{
    std::optional<bool> preview;
    std::optional<bool> split;
    std::optional<bool> analytics;
};
OfferedOptions offeredOptions(const std::shared_ptr<StoreManager>& store);
// Analytics, once switched on in a campaign, is offered on every later one. False
// (logged) when the setting could not be stored.
bool offerAnalyticsFromNowOn(const std::shared_ptr<StoreManager>& store);

// The zone the user sends in, as the settings keep it: the offset remembered by the
// last send (in ticks) and the interface zone's name.
struct SendZone
{
    std::optional<qint64> offsetTicks;
    QString interfaceZone;
};
SendZone sendZone(const std::shared_ptr<StoreManager>& store);
// Remembers the send zone's offset for the user's later campaigns. False (logged) when
// it could not be stored.
bool rememberSendZoneOffset(const std::shared_ptr<StoreManager>& store, qint64 offsetTicks);

// Whether the lists screen offers to analyse the recipients after an import (until the
// user asks not to be asked again), and the user's answer, kept in the main metadata.
bool asksToAnalyseRecipients(const std::shared_ptr<StoreManager>& store);
void setAsksToAnalyseRecipients(const std::shared_ptr<StoreManager>& store, bool ask);

// Copies the account's analytics defaults into a campaign that never held an analytics
// choice of its own; answers whether the campaign changed.
bool applyAnalyticsDefaults(const std::shared_ptr<StoreManager>& store, CampaignMetadata& metadata);

// The account's reply-to defaults for new messages.
struct ReplyTo
{
    QString address;
    QString name;
};
ReplyTo defaultReplyTo(const std::shared_ptr<StoreManager>& store);

// Whether every campaign asks for its sending domain; true without the account's row.
bool alwaysAskDomain(const std::shared_ptr<StoreManager>& store);

// The sending, tracking and object domains the account chose; all empty without one.
struct ChosenDomains
{
    QString sending;
    QString tracking;
    QString object;
};
ChosenDomains chosenDomains(const std::shared_ptr<StoreManager>& store);

// How the account's unsubscribe and web-copy links behave by default, and the facts
// of the account record the link popins need (sign-in address, tracking domains, the
// preview addresses of the service's unsubscribe pages).
struct LinkDefaults
{
    std::optional<qint64> unsubscribeKind;
    std::optional<qint64> unsubscribeTemplate;
    QString unsubscribeEmailAdmin;
    QString unsubscribeURL;
    std::optional<qint64> webCopyKind;
    QString webCopyURL;
    // Whether the user chose to keep the choice and not be asked again (absent: never
    // answered).
    std::optional<bool> doNotAskAgainUnsubscribe;
    std::optional<bool> doNotAskAgainWebCopy;
    QString userName;
    QString defaultTrackingDomain;
    QString defaultTestTrackingDomain;
    QString realUnsubscribePreviewURL;
    QString showUnsubscribePreviewURL;
};
LinkDefaults linkDefaults(const std::shared_ptr<StoreManager>& store);

// The look of the service's unsubscribe page when none was chosen.
inline constexpr qint64 DefaultUnsubscribePageLook = 24;
// Stores the account's default unsubscribe link in the main metadata (kind 1 the
// service's page, 2 the same with a confirmation step, 3 the user's own page). False
// (logged) when it could not be stored.
bool storeUnsubscribeDefaults(const std::shared_ptr<StoreManager>& store, std::optional<qint64> kind,
                              std::optional<qint64> pageLook, const QString& emailAdmin, const QString& url);
// Keeps an unsubscribe choice as the account's default and stops asking: the user
// setting first, then the main metadata. False (logged) when either could not be stored.
bool keepUnsubscribeDefaults(const std::shared_ptr<StoreManager>& store, std::optional<qint64> kind,
                             std::optional<qint64> pageLook, const QString& emailAdmin, const QString& url);
// The same for the web-copy choice.
bool keepWebCopyDefaults(const std::shared_ptr<StoreManager>& store, qint64 kind, const QString& url);
// The same two without waiting for the disk: the values change in memory at once, the user
// setting is written by a worker and the main metadata on its files' queue; `done` hears on
// the GUI thread whether both were stored. Called on the GUI thread.
void keepUnsubscribeDefaultsLater(const std::shared_ptr<StoreManager>& store, std::optional<qint64> kind,
                                  std::optional<qint64> pageLook, const QString& emailAdmin, const QString& url,
                                  std::function<void(bool kept)> done);
void keepWebCopyDefaultsLater(const std::shared_ptr<StoreManager>& store, qint64 kind, const QString& url,
                              std::function<void(bool kept)> done);

// Whether the user asked not to be warned again of a split test with few recipients.
bool splitWarningMuted(const std::shared_ptr<StoreManager>& store);
// Stops that warning for the account. False (logged) when the setting could not be
// stored.
bool muteSplitWarning(const std::shared_ptr<StoreManager>& store);
// The same without waiting for the database: muted in memory at once, stored by a worker.
void muteSplitWarningLater(const std::shared_ptr<StoreManager>& store);

// The looks of the service's unsubscribe page: number to localized name.
const QMap<qint64, QString>& unsubscribePageLooks();
// The icon name a link of that kind carries in its tag; empty for a kind without one.
QString linkKindPicto(qint64 kind);

} // namespace AccountSettings
