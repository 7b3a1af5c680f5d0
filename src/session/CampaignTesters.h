#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CampaignRepository;
class CampaignTestEmailEntity;
class MainRepository;
class MainTestContactEntity;
class StoreManager;

// The two lists of a campaign's test addresses: the signed-in user's saved test
// contacts that the campaign does not use (the account's main database, shared by the
// user's campaigns) and the campaign's own test addresses (its database). Every change
// goes to the database first; the lists are then read again. The reads and changes are
// handed out as work for a queue (they run statements: never on the GUI thread); the
// lists shown are the ones last given to setLists, on the GUI thread.
class CampaignTesters
{
public:
    struct Lists
    {
        QList<std::shared_ptr<MainTestContactEntity>> potentials;
        QList<std::shared_ptr<CampaignTestEmailEntity>> reals;
    };
    // The lists read after a change; `written` false when a database refused the change.
    struct Outcome
    {
        Lists lists;
        bool written = true;
    };
    using Work = std::function<Outcome()>;

    // The store's main database and user; without a store, only the campaign's list.
    CampaignTesters(const std::shared_ptr<StoreManager>& store, std::shared_ptr<CampaignRepository> campaign);

    // The addresses of each list shown, in the order of its rows.
    QStringList potentials() const;
    QStringList reals() const;
    void setLists(Lists lists);

    // Whether the text is a valid address that neither list shown holds, ignoring case.
    bool canAdd(const QString& text) const;

    // Each reads both lists again afterwards, each sorted by address ignoring case; a
    // saved contact whose address the campaign uses (in any case) is left out. Rows are
    // those of the lists shown when the work is made.
    Work reload() const;
    // Saves a new test contact of the user, the address as typed. Nothing is saved (and
    // `written` is false) for an invalid address or one already listed.
    Work addContact(const QString& text) const;
    // The saved contacts at those rows become test addresses of the campaign.
    Work moveToCampaign(const QList<int>& rows) const;
    // The campaign's test addresses at those rows are removed from it.
    Work removeFromCampaign(const QList<int>& rows) const;
    // The saved contacts at those rows are deleted; the campaign's addresses stay.
    Work deleteContacts(const QList<int>& rows) const;

private:
    bool listed(const QString& address) const;

    std::shared_ptr<MainRepository> m_main;
    std::shared_ptr<CampaignRepository> m_campaign;
    QString m_userID;
    Lists m_lists;
};
