#pragma once

#include <QString>
#include <QTimeZone>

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

} // namespace AccountSettings
