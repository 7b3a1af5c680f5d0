#include "CampaignTesters.h"
#include "StoreManager.h"

#include "campaigns/CampaignRepository.h"
#include "campaigns/CampaignTestEntities.h"
#include "core/StringEmailAddress.h"
#include "core/UUIDShort.h"
#include "storage/MainEntities.h"
#include "storage/MainRepository.h"

#include <algorithm>

namespace {

template <typename Row> void sortByEmail(QList<std::shared_ptr<Row>>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a->Email().toLower(), b->Email().toLower()) < 0;
    });
}

} // namespace

CampaignTesters::CampaignTesters(const std::shared_ptr<StoreManager>& store,
                                 std::shared_ptr<CampaignRepository> campaign)
    : m_main(store ? store->mainRepository() : nullptr)
    , m_campaign(std::move(campaign))
{
    if (const auto user = store ? store->mainUserEntity() : nullptr)
        m_userID = user->ID().toString();
}

QStringList CampaignTesters::potentials() const
{
    QStringList addresses;
    for (const auto& contact : m_potentials)
        addresses.append(contact->Email());
    return addresses;
}

QStringList CampaignTesters::reals() const
{
    QStringList addresses;
    for (const auto& address : m_reals)
        addresses.append(address->Email());
    return addresses;
}

void CampaignTesters::reload()
{
    m_reals.clear();
    m_potentials.clear();
    if (m_campaign)
        m_campaign->enumerateTestEmailUsingBlock([this](const auto& row) { m_reals.append(row); });
    sortByEmail(m_reals);
    QList<std::shared_ptr<MainTestContactEntity>> contacts;
    if (m_main)
        m_main->enumerateTestContactsForUserID(m_userID, [&contacts](const auto& row) { contacts.append(row); });
    for (const auto& contact : contacts) {
        const bool used = std::any_of(m_reals.cbegin(), m_reals.cend(), [&contact](const auto& real) {
            return real->Email().compare(contact->Email(), Qt::CaseInsensitive) == 0;
        });
        if (!used)
            m_potentials.append(contact);
    }
    sortByEmail(m_potentials);
}

bool CampaignTesters::listed(const QString& address) const
{
    const auto same = [&address](const auto& row) { return row->Email().compare(address, Qt::CaseInsensitive) == 0; };
    return std::any_of(m_potentials.cbegin(), m_potentials.cend(), same) ||
           std::any_of(m_reals.cbegin(), m_reals.cend(), same);
}

bool CampaignTesters::canAdd(const QString& text) const
{
    return StringEmailAddress::isValidEmailAddress(text.trimmed().toLower()) && !listed(text.trimmed());
}

bool CampaignTesters::addContact(const QString& text)
{
    if (!m_main || !canAdd(text))
        return false;
    MainTestContactEntity contact;
    contact.setID(UUIDShort::UUIDShortString());
    contact.setEmail(text);
    contact.setUser_ID(m_userID);
    if (!m_main->insertTestContact(contact))
        return false;
    reload();
    return true;
}

void CampaignTesters::moveToCampaign(const QList<int>& rows)
{
    if (!m_campaign)
        return;
    for (const int row : rows) {
        if (row < 0 || row >= m_potentials.size())
            continue;
        CampaignTestEmailEntity address;
        address.setID(UUIDShort::UUIDShortString());
        address.setEmail(m_potentials[row]->Email());
        m_campaign->insertTestEmail(address);
    }
    reload();
}

void CampaignTesters::removeFromCampaign(const QList<int>& rows)
{
    if (!m_campaign)
        return;
    for (const int row : rows) {
        if (row >= 0 && row < m_reals.size())
            m_campaign->deleteTestEmail(*m_reals[row]);
    }
    reload();
}

void CampaignTesters::deleteContacts(const QList<int>& rows)
{
    if (!m_main)
        return;
    for (const int row : rows) {
        if (row >= 0 && row < m_potentials.size())
            m_main->deleteTestContact(*m_potentials[row]);
    }
    reload();
}
