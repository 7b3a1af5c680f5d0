#include "CampaignSendingDomains.h"

#include "CampaignManager.h"

#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "storage/MainMetadata.h"

namespace CampaignSendingDomains {
namespace {

QString named(const QString& domain)
{
    return domain.isEmpty() ? QStringLiteral("<No domain>") : domain;
}

void writeSend(CampaignSendSettingEntity* send, const Choice& choice, const QString& previous)
{
    if (!send)
        return;
    if (!choice.sending.isEmpty() && !previous.isEmpty())
        send->setEmailFrom(replaceSenderDomain(send->EmailFrom(), previous, choice.sending));
    send->setSendingDomain(choice.sending);
    send->setTrackingDomain(choice.tracking);
    send->setObjectDomain(choice.image);
    send->setUseCustomDomain(!choice.sending.isEmpty());
}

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
    const bool custom = !choice.sending.isEmpty();
    if (custom)
        metadata->setAuthenticated(true);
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
    if (!account)
        return false;
    account->setSendingDomain_ID(choice.sending);
    account->setTrackingDomain_ID(choice.tracking);
    account->setObjectDomain_ID(choice.image);
    if (!account->saveToMetadata()) {
        QV_LOG_INFO("Error: Domain IDs selection named %1 save failure", named(choice.sending));
        return false;
    }
    QV_LOG_INFO("Domain IDs selection named %1 saved", named(choice.sending));
    return true;
}

QString replaceSenderDomain(const QString& address, const QString& oldDomain, const QString& newDomain)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0 || oldDomain.isEmpty() || address.mid(at + 1).compare(oldDomain, Qt::CaseInsensitive) != 0)
        return address;
    return address.left(at + 1) + newDomain;
}

} // namespace CampaignSendingDomains
