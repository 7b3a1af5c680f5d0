#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class CampaignRepository;
class CampaignTestEmailEntity;
class MainRepository;
class MainTestContactEntity;
class StoreManager;

// The two lists of a campaign's test addresses: the signed-in user's saved test
// contacts that the campaign does not use (the account's main database, shared by the
// user's campaigns) and the campaign's own test addresses (its database). Every change
// goes to the database first; the lists are then read again. Main thread only.
class CampaignTesters
{
public:
    // The store's main database and user; without a store, only the campaign's list.
    CampaignTesters(const std::shared_ptr<StoreManager>& store, std::shared_ptr<CampaignRepository> campaign);

    // Reads both lists again, each sorted by address ignoring case; a saved contact
    // whose address the campaign uses (in any case) is left out.
    void reload();
    // The addresses of each list, in the order of its rows.
    QStringList potentials() const;
    QStringList reals() const;

    // Whether the text is a valid address that neither list holds, ignoring case.
    bool canAdd(const QString& text) const;
    // Saves a new test contact of the user, the address as typed. False (nothing
    // saved) for an invalid address or one already listed.
    bool addContact(const QString& text);
    // The saved contacts at those rows become test addresses of the campaign.
    void moveToCampaign(const QList<int>& rows);
    // The campaign's test addresses at those rows are removed from it.
    void removeFromCampaign(const QList<int>& rows);
    // The saved contacts at those rows are deleted; the campaign's addresses stay.
    void deleteContacts(const QList<int>& rows);

private:
    bool listed(const QString& address) const;

    std::shared_ptr<MainRepository> m_main;
    std::shared_ptr<CampaignRepository> m_campaign;
    QString m_userID;
    QList<std::shared_ptr<MainTestContactEntity>> m_potentials;
    QList<std::shared_ptr<CampaignTestEmailEntity>> m_reals;
};
