#include "TrackingDomainChoice.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignSendEntities.h"
#include "core/Log.h"
#include "domains/Domain.h"
#include "storage/MainMetadata.h"

#include <algorithm>

namespace {

constexpr qint64 SoonDays = 31;

QString named(const QString& domain)
{
    return domain.isEmpty() ? QStringLiteral("<No domain>") : domain;
}

void writeSend(CampaignSendSettingEntity* send, const QString& sending, const QString& tracking, const QString& image,
               bool custom)
{
    if (!send)
        return;
    send->setSendingDomain(sending);
    send->setTrackingDomain(tracking);
    send->setObjectDomain(image);
    send->setUseCustomDomain(custom);
}

} // namespace

TrackingDomainChoice::TrackingDomainChoice(std::shared_ptr<CampaignManager> campaign,
                                           QList<std::shared_ptr<Domain>> domains,
                                           std::shared_ptr<MainMetadata> accountMetadata, QDateTime now, QTimeZone zone)
    : m_campaign(std::move(campaign))
    , m_domains(std::move(domains))
    , m_accountMetadata(std::move(accountMetadata))
    , m_now(std::move(now))
    , m_zone(std::move(zone))
{
    m_domains.removeAll(nullptr);
    const auto metadata = m_campaign ? m_campaign->metadata() : nullptr;
    const bool hasDomain = metadata && !metadata->SendingDomain().isEmpty();
    setMode(hasDomain ? DedicatedDomain : DefaultDomains);
}

void TrackingDomainChoice::setMode(Mode mode)
{
    m_mode = mode;
    if (mode == DedicatedDomain)
        m_selectedKey = preselectedKey();
}

QList<TrackingDomainChoice::Item> TrackingDomainChoice::items() const
{
    const QString chosen = m_accountMetadata ? m_accountMetadata->SendingDomain_ID() : QString();
    QList<Item> items;
    for (const std::shared_ptr<Domain>& domain : m_domains) {
        Item item;
        item.key = domain->uid();
        item.validity = domain->validity();
        item.isDefault = !chosen.isEmpty() && chosen.compare(domain->uid(), Qt::CaseInsensitive) == 0;
        const QDateTime& end = domain->expiration();
        if (domain->purchased() && end.isValid()) {
            item.expiryText = end.toTimeZone(m_zone).toString(QStringLiteral("dd/MM/yyyy"));
            if (m_now > end)
                item.expiry = Expiry::Passed;
            else
                item.expiry = m_now.secsTo(end) / 86400 < SoonDays ? Expiry::Soon : Expiry::Later;
        }
        items.append(item);
    }
    std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) { return a.key < b.key; });
    return items;
}

QString TrackingDomainChoice::preselectedKey() const
{
    const QList<Item> listed = items();
    if (listed.isEmpty())
        return {};
    QString preselected;
    // In the account's order: the last domain that is the chosen one wins.
    const QString chosen = m_accountMetadata ? m_accountMetadata->SendingDomain_ID() : QString();
    for (const std::shared_ptr<Domain>& domain : m_domains) {
        if (!chosen.isEmpty() && chosen.compare(domain->uid(), Qt::CaseInsensitive) == 0)
            preselected = domain->uid();
    }
    return preselected.isNull() ? listed.first().key : preselected;
}

void TrackingDomainChoice::select(const QString& key)
{
    if (domainNamed(key))
        m_selectedKey = key;
}

bool TrackingDomainChoice::canConfirm() const
{
    if (m_mode == DefaultDomains)
        return true;
    const std::shared_ptr<Domain> domain = domainNamed(m_selectedKey);
    return domain && domain->validity() == Domain::Valid;
}

std::shared_ptr<Domain> TrackingDomainChoice::domainNamed(const QString& key) const
{
    std::shared_ptr<Domain> found;
    for (const std::shared_ptr<Domain>& domain : m_domains) {
        if (domain->uid() == key)
            found = domain;
    }
    return found;
}

QString TrackingDomainChoice::replaceSenderDomain(const QString& address, const QString& oldDomain,
                                                  const QString& newDomain)
{
    const qsizetype at = address.lastIndexOf(QLatin1Char('@'));
    if (at < 0 || oldDomain.isEmpty() || address.mid(at + 1).compare(oldDomain, Qt::CaseInsensitive) != 0)
        return address;
    return address.left(at + 1) + newDomain;
}

bool TrackingDomainChoice::save()
{
    const std::shared_ptr<CampaignMetadata> metadata = m_campaign ? m_campaign->metadata() : nullptr;
    if (!metadata)
        return false;
    QString sending;
    QString tracking;
    QString image;
    const bool custom = m_mode == DedicatedDomain;
    if (custom) {
        const std::shared_ptr<Domain> domain = domainNamed(m_selectedKey);
        // Only a valid domain is given to a campaign.
        if (!domain || domain->validity() != Domain::Valid) {
            QV_LOG_ERROR("Error: current domain is invalid");
            return false;
        }
        sending = domain->uid();
        tracking = domain->effectiveTrackingDomain();
        image = domain->effectiveImgDomain();
        metadata->setAuthenticated(true);
    }

    const QString previous = metadata->SendingDomain();
    if (!sending.isEmpty() && !previous.isEmpty()) {
        for (CampaignSendSettingEntity* send : {m_campaign->sendConfigurationA().get(), m_campaign->sendConfigurationB().get()}) {
            if (send)
                send->setEmailFrom(replaceSenderDomain(send->EmailFrom(), previous, sending));
        }
    }
    metadata->setSendingDomain(sending);
    metadata->setTrackingDomain(tracking);
    metadata->setObjectDomain(image);
    metadata->setUseCustomDomain(custom);
    writeSend(m_campaign->sendConfigurationA().get(), sending, tracking, image, custom);
    writeSend(m_campaign->sendConfigurationB().get(), sending, tracking, image, custom);

    if (!metadata->saveToMetadata()) {
        QV_LOG_INFO("Error: Campaign domain selection named %1 save failure", named(sending));
        return false;
    }
    QV_LOG_INFO("Campaign domain selection named %1 saved", named(sending));
    if (!m_accountMetadata)
        return false;
    m_accountMetadata->setSendingDomain_ID(sending);
    m_accountMetadata->setTrackingDomain_ID(tracking);
    m_accountMetadata->setObjectDomain_ID(image);
    if (!m_accountMetadata->saveToMetadata()) {
        QV_LOG_INFO("Error: Domain IDs selection named %1 save failure", named(sending));
        return false;
    }
    QV_LOG_INFO("Domain IDs selection named %1 saved", named(sending));
    return true;
}
