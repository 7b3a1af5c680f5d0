/*
 * Lends one index entry to callers under a retainer's name. of() finds the entry, take() loads the
 * campaign under that name and giveBack() releases it, so both must be given the same string;
 * without an entry they answer null or do nothing.
 */
#include "CampaignLoan.h"

#include "CampaignEntries.h"
#include "CampaignManager.h"
#include "storage/CampaignIndexer.h"
#include "storage/IndexObject.h"

CampaignLoan::CampaignLoan(std::shared_ptr<IndexObject> entry)
    : m_entry(std::move(entry))
{
}

std::shared_ptr<CampaignLoan> CampaignLoan::of(const std::shared_ptr<CampaignIndexer>& index, const QString& campaignID)
{
    auto entry = index ? index->objectForKey(campaignID) : nullptr;
    return entry ? std::make_shared<CampaignLoan>(std::move(entry)) : nullptr;
}

QString CampaignLoan::campaignID() const
{
    return m_entry ? m_entry->uid() : QString();
}

QDateTime CampaignLoan::firstSendDate() const
{
    return CampaignEntries::firstSendDateOf(m_entry);
}

std::shared_ptr<CampaignManager> CampaignLoan::take(const QString& retainer) const
{
    // The cast turns an item of another class into null as well.
    return m_entry ? std::dynamic_pointer_cast<CampaignManager>(m_entry->loadBy(retainer)) : nullptr;
}

void CampaignLoan::giveBack(const QString& retainer) const
{
    if (m_entry)
        m_entry->releasedBy(retainer);
}

bool CampaignLoan::isHeldBy(const QString& retainer) const
{
    return m_entry && m_entry->isRetainedBy(retainer);
}
