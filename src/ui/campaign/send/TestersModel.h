#pragma once

#include <QList>
#include <QString>

#include <memory>

class CampaignRepository;
class CampaignTestEmailEntity;
class MainRepository;
class MainTestContactEntity;

// The two lists of the test block: the user's saved test contacts that the campaign
// does not use (the account's main database, shared by the user's campaigns) and the
// campaign's own test addresses (its database). Every change goes to the database
// first; the lists are then read again. Main thread only.
class TestersModel
{
public:
    TestersModel(std::shared_ptr<MainRepository> main, std::shared_ptr<CampaignRepository> campaign, QString userID);

    // Reads both lists again, each sorted by address ignoring case; a saved contact
    // whose address the campaign uses (in any case) is left out.
    void reload();
    const QList<std::shared_ptr<MainTestContactEntity>>& potentials() const { return m_potentials; }
    const QList<std::shared_ptr<CampaignTestEmailEntity>>& reals() const { return m_reals; }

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
