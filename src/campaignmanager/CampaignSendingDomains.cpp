/*
 * Applies a choice of sending, tracking and image domains to a campaign, its two sends and its
 * account, so that they agree. The path is a copy of the old values, the writes to the sends and
 * the campaign's metadata, a first save, then the writes to the account and a second save. The
 * copy must be taken before the first write, because a failed second save puts the old values back
 * from it. Sender addresses are rewritten on the way, by comparing them with the sending domain
 * the campaign had before.
 */
#include "CampaignSendingDomains.h"

#include "CampaignManager.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "storage/MainMetadata.h"

namespace CampaignSendingDomains {
namespace {

// Used for log text only, where an empty choice stands for the default domains.
QString named(const QString& domain)
{
    return domain.isEmpty() ? QStringLiteral("<No domain>") : domain;
}

// `previous` is the campaign's sending domain before the choice. A null send is skipped, so a
// campaign with one send or none needs no check by the caller.
void writeSend(CampaignSendSettingEntity* send, const Choice& choice, const QString& previous)
{
    if (!send)
        return;
    // With an empty new domain the address would be left ending in "@", so a return to the default
    // domains keeps the sender as it is.
    if (!choice.sending.isEmpty() && !previous.isEmpty())
        send->setEmailFrom(replaceSenderDomain(send->EmailFrom(), previous, choice.sending));
    send->setSendingDomain(choice.sending);
    send->setTrackingDomain(choice.tracking);
    send->setObjectDomain(choice.image);
    // The flag follows the sending domain alone; tracking and image hosts do not turn it on.
    send->setUseCustomDomain(!choice.sending.isEmpty());
}

// What a choice changes in a send, kept to be put back.
struct SendDomains
{
    QString emailFrom;
    QString sending;
    QString tracking;
    QString object;
    bool custom = false;

    // A null send gives empty values, which restore() never writes as long as the send is still
    // null then.
    static SendDomains of(const CampaignSendSettingEntity* send)
    {
        return send ? SendDomains{send->EmailFrom(), send->SendingDomain(), send->TrackingDomain(),
                                  send->ObjectDomain(), send->UseCustomDomain()}
                    : SendDomains();
    }
    void restore(CampaignSendSettingEntity* send) const
    {
        if (!send)
            return;
        send->setEmailFrom(emailFrom);
        send->setSendingDomain(sending);
        send->setTrackingDomain(tracking);
        send->setObjectDomain(object);
        send->setUseCustomDomain(custom);
    }
};

// What a choice changes in the campaign, kept so that a choice the account could not
// store leaves the campaign as it was.
struct CampaignDomains
{
    // Kept because apply() only ever raises this flag, so an undo cannot work out the old value
    // from the choice.
    bool authenticated = false;
    QString sending;
    QString tracking;
    QString object;
    bool custom = false;
    SendDomains sendA;
    SendDomains sendB;

    // The values fill the fields by position, so their order here must match the declarations
    // above.
    static CampaignDomains of(const CampaignManager& campaign, const CampaignMetadata& metadata)
    {
        return {metadata.Authenticated(),
                metadata.SendingDomain(),
                metadata.TrackingDomain(),
                metadata.ObjectDomain(),
                metadata.UseCustomDomain(),
                SendDomains::of(campaign.sendConfigurationA().get()),
                SendDomains::of(campaign.sendConfigurationB().get())};
    }
    // Changes the objects in memory only; the caller must save the metadata afterwards for the
    // undo to be stored.
    void restore(CampaignManager& campaign, CampaignMetadata& metadata) const
    {
        metadata.setAuthenticated(authenticated);
        metadata.setSendingDomain(sending);
        metadata.setTrackingDomain(tracking);
        metadata.setObjectDomain(object);
        metadata.setUseCustomDomain(custom);
        sendA.restore(campaign.sendConfigurationA().get());
        sendB.restore(campaign.sendConfigurationB().get());
    }
};

} // namespace

QString chosenSendingDomain(const AccountMetadata& account)
{
    return account ? account->SendingDomain_ID() : QString();
}

bool apply(CampaignManager& campaign, const Choice& choice, const AccountMetadata& account)
{
    const std::shared_ptr<CampaignMetadata> metadata = campaign.metadata();
    if (!metadata)
        return false;
    const CampaignDomains before = CampaignDomains::of(campaign, *metadata);
    const bool custom = !choice.sending.isEmpty();
    // Choosing the default domains leaves the flag as it was and does not clear it.
    if (custom)
        metadata->setAuthenticated(true);
    // Read before setSendingDomain() below overwrites it, as both sends compare their sender's
    // domain with the old value.
    const QString previous = metadata->SendingDomain();
    writeSend(campaign.sendConfigurationA().get(), choice, previous);
    writeSend(campaign.sendConfigurationB().get(), choice, previous);
    metadata->setSendingDomain(choice.sending);
    metadata->setTrackingDomain(choice.tracking);
    metadata->setObjectDomain(choice.image);
    metadata->setUseCustomDomain(custom);
    if (!metadata->saveToMetadata()) {
        QV_LOG_INFO("Error: Campaign domain selection named %1 save failure", named(choice.sending));
        return false;
    }
    QV_LOG_INFO("Campaign domain selection named %1 saved", named(choice.sending));
    // Copied before the setters below run; they stay empty without an account, and are then not
    // used.
    const QString accountDomains[3] = {account ? account->SendingDomain_ID() : QString(),
                                       account ? account->TrackingDomain_ID() : QString(),
                                       account ? account->ObjectDomain_ID() : QString()};
    if (account) {
        account->setSendingDomain_ID(choice.sending);
        account->setTrackingDomain_ID(choice.tracking);
        account->setObjectDomain_ID(choice.image);
    }
    // A missing account counts as a failed save, so the choice already stored in the campaign is
    // undone in that case too.
    if (!account || !account->saveToMetadata()) {
        // The campaign and the account keep agreeing: both go back to what they were.
        QV_LOG_ERROR("Error: Domain IDs selection named %1 save failure, the campaign's choice is undone",
                     named(choice.sending));
        if (account) {
            account->setSendingDomain_ID(accountDomains[0]);
            account->setTrackingDomain_ID(accountDomains[1]);
            account->setObjectDomain_ID(accountDomains[2]);
        }
        before.restore(campaign, *metadata);
        // The first save stored the new choice, so the old values need a save of their own. If it
        // fails, the old values are back in memory only.
        if (!metadata->saveToMetadata())
            QV_LOG_ERROR("Error: Campaign domain selection could not be undone");
        return false;
    }
    QV_LOG_INFO("Domain IDs selection named %1 saved", named(choice.sending));
    return true;
}

QString replaceSenderDomain(const QString& address, const QString& oldDomain, const QString& newDomain)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    // An address without "@" comes back unchanged, as does any address when the old domain is
    // empty. For example "a@B" with old domain "b" and new domain "c" gives "a@c".
    if (at < 0 || oldDomain.isEmpty() || address.mid(at + 1).compare(oldDomain, Qt::CaseInsensitive) != 0)
        return address;
    return address.left(at + 1) + newDomain;
}

} // namespace CampaignSendingDomains
