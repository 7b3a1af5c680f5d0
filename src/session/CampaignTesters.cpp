/*
 * Keeps the two tester lists on display and builds the jobs that change them. A job copies the
 * repositories, the user id and the picked rows when it is made, so it never touches this object
 * while running on another thread. Each job ends by reading both lists from the databases and
 * returning them in an Outcome; the display changes only when the caller passes those lists to
 * setLists.
 */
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

// One template serves both lists, as their row types share nothing here but Email(). The sort is
// stable: addresses that differ only in case compare equal and keep the order in which the
// database gave them.
template <typename Row> void sortTestersByEmail(QList<std::shared_ptr<Row>>& rows)
{
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) {
        return QString::localeAwareCompare(a->Email().toLower(), b->Email().toLower()) < 0;
    });
}

// Either repository may be null, and its list is then empty. The campaign's addresses are read
// first because they decide which saved contacts are still free to offer.
CampaignTesters::Lists readTesterLists(const std::shared_ptr<MainRepository>& main,
                                       const std::shared_ptr<CampaignRepository>& campaign, const QString& userID)
{
    CampaignTesters::Lists lists;
    if (campaign)
        campaign->enumerateTestEmailUsingBlock([&lists](const auto& row) { lists.reals.append(row); });
    sortTestersByEmail(lists.reals);
    QList<std::shared_ptr<MainTestContactEntity>> contacts;
    if (main)
        main->enumerateTestContactsForUserID(userID, [&contacts](const auto& row) { contacts.append(row); });
    for (const auto& contact : contacts) {
        // A campaign address "ANN" hides the saved contact "ann". The contact itself stays in the
        // main database, so it is offered again once the campaign no longer uses the address.
        const bool used = std::any_of(lists.reals.cbegin(), lists.reals.cend(), [&contact](const auto& real) {
            return real->Email().compare(contact->Email(), Qt::CaseInsensitive) == 0;
        });
        if (!used)
            lists.potentials.append(contact);
    }
    sortTestersByEmail(lists.potentials);
    return lists;
}

// Turns row numbers into the rows themselves while the list they refer to is still the one shown;
// a number outside the list is skipped. The shared pointers keep the picked rows alive even if
// setLists replaces the lists before the job runs.
template <typename Row>
QList<std::shared_ptr<Row>> rowsAt(const QList<std::shared_ptr<Row>>& list, const QList<int>& rows)
{
    QList<std::shared_ptr<Row>> picked;
    for (const int row : rows) {
        if (row >= 0 && row < list.size())
            picked.append(list[row]);
    }
    return picked;
}

} // namespace

CampaignTesters::CampaignTesters(const std::shared_ptr<StoreManager>& store,
                                 std::shared_ptr<CampaignRepository> campaign)
    : m_main(store ? store->mainRepository() : nullptr)
    , m_campaign(std::move(campaign))
{
    // Without a signed-in user the id stays empty, and the contact queries are made with that
    // empty id.
    if (const auto user = store ? store->mainUserEntity() : nullptr)
        m_userID = user->ID().toString();
}

QStringList CampaignTesters::potentials() const
{
    QStringList addresses;
    for (const auto& contact : m_lists.potentials)
        addresses.append(contact->Email());
    return addresses;
}

QStringList CampaignTesters::reals() const
{
    QStringList addresses;
    for (const auto& address : m_lists.reals)
        addresses.append(address->Email());
    return addresses;
}

void CampaignTesters::setLists(Lists lists)
{
    m_lists = std::move(lists);
}

bool CampaignTesters::listed(const QString& address) const
{
    const auto same = [&address](const auto& row) { return row->Email().compare(address, Qt::CaseInsensitive) == 0; };
    return std::any_of(m_lists.potentials.cbegin(), m_lists.potentials.cend(), same) ||
           std::any_of(m_lists.reals.cbegin(), m_lists.reals.cend(), same);
}

bool CampaignTesters::canAdd(const QString& text) const
{
    // The format is tested on the lowercase text, while the search in the lists ignores case by
    // itself; both drop surrounding spaces.
    return StringEmailAddress::isValidEmailAddress(text.trimmed().toLower()) && !listed(text.trimmed());
}

CampaignTesters::Work CampaignTesters::reload() const
{
    return [main = m_main, campaign = m_campaign, userID = m_userID] {
        return Outcome{readTesterLists(main, campaign, userID), true};
    };
}

CampaignTesters::Work CampaignTesters::addContact(const QString& text) const
{
    // Checked now, against the lists shown, because the job must not read members later. Including
    // m_main here is also what allows the job to use the repository without another null test.
    const bool valid = m_main && canAdd(text);
    return [main = m_main, campaign = m_campaign, userID = m_userID, text, valid] {
        Outcome outcome{readTesterLists(main, campaign, userID), false};
        // Listed meanwhile (in either list, in any case): nothing saved.
        const auto same = [&text](const auto& row) {
            return row->Email().compare(text.trimmed(), Qt::CaseInsensitive) == 0;
        };
        // The second look uses lists just read, since another job may have saved the same address
        // between the making of this one and its run. The early return still carries those fresh
        // lists, with written false.
        if (!valid || std::any_of(outcome.lists.potentials.cbegin(), outcome.lists.potentials.cend(), same) ||
            std::any_of(outcome.lists.reals.cbegin(), outcome.lists.reals.cend(), same))
            return outcome;
        MainTestContactEntity contact;
        contact.setID(UUIDShort::UUIDShortString());
        contact.setEmail(text);
        contact.setUser_ID(userID);
        outcome.written = main->insertTestContact(contact);
        // Read again even if the insert failed, so the lists returned match the database.
        outcome.lists = readTesterLists(main, campaign, userID);
        return outcome;
    };
}

CampaignTesters::Work CampaignTesters::moveToCampaign(const QList<int>& rows) const
{
    // The saved contact is not deleted: it leaves the first list only because the reading at the
    // end finds its address in the campaign.
    return [main = m_main, campaign = m_campaign, userID = m_userID, picked = rowsAt(m_lists.potentials, rows)] {
        bool written = bool(campaign);
        for (const auto& contact : picked) {
            if (!campaign)
                break;
            CampaignTestEmailEntity address;
            address.setID(UUIDShort::UUIDShortString());
            address.setEmail(contact->Email());
            // The insert stands before && written so that it runs even after an earlier failure.
            // With three rows of which the second is refused, the first and third are still added
            // and written ends false.
            written = campaign->insertTestEmail(address) && written;
        }
        return Outcome{readTesterLists(main, campaign, userID), written};
    };
}

CampaignTesters::Work CampaignTesters::removeFromCampaign(const QList<int>& rows) const
{
    return [main = m_main, campaign = m_campaign, userID = m_userID, picked = rowsAt(m_lists.reals, rows)] {
        // Starts true when there is a campaign database, so an empty selection counts as success;
        // without one the result is false.
        bool written = bool(campaign);
        for (const auto& address : picked) {
            if (campaign)
                written = campaign->deleteTestEmail(*address) && written;
        }
        return Outcome{readTesterLists(main, campaign, userID), written};
    };
}

CampaignTesters::Work CampaignTesters::deleteContacts(const QList<int>& rows) const
{
    return [main = m_main, campaign = m_campaign, userID = m_userID, picked = rowsAt(m_lists.potentials, rows)] {
        bool written = bool(main);
        for (const auto& contact : picked) {
            // As in the other jobs, the deletion comes first in the expression, so one refused row
            // does not stop the rest.
            if (main)
                written = main->deleteTestContact(*contact) && written;
        }
        return Outcome{readTesterLists(main, campaign, userID), written};
    };
}
