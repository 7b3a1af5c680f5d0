#pragma once

#include <QString>

#include <memory>

class CampaignManager;
class MainMetadata;

// The domains a campaign sends from: the account's default domains (no sending
// domain) or one of its own sending domains with its tracking and image hosts. A
// choice is written into the campaign's metadata, both its sends and the account's
// chosen sending domain. Main thread only.
namespace CampaignSendingDomains {

// The account's main metadata, which holds its chosen sending domain.
using AccountMetadata = std::shared_ptr<MainMetadata>;

struct Choice
{
    // Empty for the default domains.
    QString sending;
    QString tracking;
    QString image;
};

// The account's chosen sending domain; empty without one.
QString chosenSendingDomain(const AccountMetadata& account);

// Writes the choice: the campaign's metadata (saved) and its two sends (in memory,
// stored with the campaign), then the account's chosen domains (saved). A dedicated
// domain also makes the campaign authenticated, and the senders whose domain was the
// campaign's old sending domain take the new one. False when the campaign's metadata
// could not be saved (the account's is then left alone) or the account's could not (the
// campaign, its sends and the account then go back to what they were).
bool apply(CampaignManager& campaign, const Choice& choice, const AccountMetadata& account);

// The sender address with its domain (after the last "@") replaced by `newDomain`
// when it is `oldDomain` (compared without case); otherwise unchanged.
QString replaceSenderDomain(const QString& address, const QString& oldDomain, const QString& newDomain);

} // namespace CampaignSendingDomains
