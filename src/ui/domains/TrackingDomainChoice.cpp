/*
 * Turns the account's domains and the campaign's metadata into a choice that can be shown, changed
 * and stored. The constructor picks the mode, and entering the dedicated mode derives the selected
 * key from the same rows that the menu lists. Selection and confirmation work on that key, and
 * saving looks the domain up again before it hands the values to CampaignSendingDomains.
 */
#include "TrackingDomainChoice.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "core/Functions.h"
#include "core/Log.h"
#include "domains/Domain.h"

#include <algorithm>

namespace {

constexpr qint64 SoonDays = 31;

} // namespace

TrackingDomainChoice::TrackingDomainChoice(std::shared_ptr<CampaignManager> campaign,
                                           QList<std::shared_ptr<Domain>> domains,
                                           CampaignSendingDomains::AccountMetadata accountMetadata, QDateTime now,
                                           QTimeZone zone)
    : m_campaign(std::move(campaign))
    , m_domains(std::move(domains))
    , m_accountMetadata(std::move(accountMetadata))
    , m_now(std::move(now))
    , m_zone(std::move(zone))
{
    // The loops below dereference each domain without a check, so null entries have to go first.
    m_domains.removeAll(nullptr);
    const auto metadata = m_campaign ? m_campaign->metadata() : nullptr;
    const bool hasDomain = metadata && !metadata->SendingDomain().isEmpty();
    // Goes through setMode rather than assigning the mode, so that a dedicated start also gets its
    // selected key; the domains and account metadata must already be set.
    setMode(hasDomain ? DedicatedDomain : DefaultDomains);
}

void TrackingDomainChoice::setMode(Mode mode)
{
    // Leaving the dedicated mode keeps the old key; that does no harm, as canConfirm and save look
    // at the mode first.
    m_mode = mode;
    if (mode == DedicatedDomain)
        m_selectedKey = preselectedKey();
}

QList<TrackingDomainChoice::Item> TrackingDomainChoice::items() const
{
    const QString chosen = CampaignSendingDomains::chosenSendingDomain(m_accountMetadata);
    QList<Item> items;
    for (const std::shared_ptr<Domain>& domain : m_domains) {
        Item item;
        item.key = domain->uid();
        item.validity = domain->validity();
        // Without the isEmpty test, an unset choice would mark a domain with an empty uid as the
        // default.
        item.isDefault = !chosen.isEmpty() && chosen.compare(domain->uid(), Qt::CaseInsensitive) == 0;
        const QDateTime& end = domain->expiration();
        if (domain->purchased() && end.isValid()) {
            item.expiryText = Functions::shortDateText(end, m_zone);
            // Whole days, rounded down: an end 30 days and 23 hours away gives 30 and is Soon,
            // exactly 31 days gives 31 and is Later. An end equal to now is still Soon.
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
    const QString chosen = CampaignSendingDomains::chosenSendingDomain(m_accountMetadata);
    for (const std::shared_ptr<Domain>& domain : m_domains) {
        if (!chosen.isEmpty() && chosen.compare(domain->uid(), Qt::CaseInsensitive) == 0)
            preselected = domain->uid();
    }
    // Null only when no domain matched, since a match has a non-empty uid; the fallback is the
    // first row as sorted, not the account's first domain.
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
    // Compares with case, unlike the match with the account's default; of several domains with the
    // same uid the last one is returned.
    std::shared_ptr<Domain> found;
    for (const std::shared_ptr<Domain>& domain : m_domains) {
        if (domain->uid() == key)
            found = domain;
    }
    return found;
}

bool TrackingDomainChoice::save()
{
    if (!m_campaign)
        return false;
    CampaignSendingDomains::Choice choice;
    if (m_mode == DedicatedDomain) {
        const std::shared_ptr<Domain> domain = domainNamed(m_selectedKey);
        // Only a valid domain is given to a campaign.
        if (!domain || domain->validity() != Domain::Valid) {
            QV_LOG_ERROR("Error: current domain is invalid");
            return false;
        }
        // In the default mode this is skipped and apply gets the choice as constructed.
        choice = {domain->uid(), domain->effectiveTrackingDomain(), domain->effectiveImgDomain()};
    }
    return CampaignSendingDomains::apply(*m_campaign, choice, m_accountMetadata);
}
