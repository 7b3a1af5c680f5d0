#pragma once

#include "AddressAnalysis.h"
#include "ListContactEntity.h"

#include <memory>

// The rows of a list's contacts grid that the list analysis reads and moves.
struct ListAnalysisGrid
{
    using Rows = QList<std::shared_ptr<ListContactEntity>>;
    Rows tableAllContent; // every contact of the grid
    Rows tableContent; // the contacts shown
    Rows contactsToExclude; // rejected contacts waiting to go to the exclusions grid
    Rows contactsToRemove; // contacts to delete from the list at the next save
    DomainCheckList* checkList = nullptr;
};

// Analyses the contacts of a list's grid (duplicates, syntax, domains) and moves the
// rejected ones, their cause in "State", to the grid's exclusion and removal lists.
// Blocks the calling thread until it ends; stopAnalyse may be set from any thread.
class ListsAnalyseList
{
public:
    // The three counts (duplicates, syntax, domains) and the progress; 2.0 at the end.
    using Delegate = std::function<void(int duplicates, int syntaxes, int domains, float progress)>;

    explicit ListsAnalyseList(ListAnalysisGrid& grid);

    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    AddressAnalysis& engine() { return m_engine; }

    void analyseDuplicates(bool duplicates, bool analyseSyntaxes, bool analyseDomains);
    void setStopAnalyse(bool stop);
    bool stopAnalyse() const { return m_engine.isStopped(); }

private:
    ListAnalysisGrid& m_grid;
    MemoryDomainCheckList m_noCheckList;
    AddressAnalysis m_engine;
    Delegate m_delegate;
};

// Analyses the recipients of a campaign: the checks of the list analysis, the account's
// bounce list and the campaign's blacklists. The recipients are rows of the campaign's
// recipient kind; the caller moves the rejected ones (their indexes, in order of
// rejection) to the excluded recipients.
class RecipientsAnalyseRecipients
{
public:
    using Delegate =
        std::function<void(int bounces, int unsubscribes, int duplicates, int syntaxes, int domains, float progress)>;

    // `blacklistIDs`: the campaign's blacklists, read for the account with its bounce
    // list. `checkList`: the shared check lists.
    RecipientsAnalyseRecipients(QString accountID, QStringList blacklistIDs, DomainCheckList& checkList);

    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }
    AddressAnalysis& engine() { return m_engine; }

    // A bounce list or blacklist that cannot be read decides nothing: no recipient is
    // looked at or rejected, the final report carries zeros and blockedListsUnread()
    // tells it, so that what depends on the analysis (a send) stops.
    QList<qsizetype> analyseNPAI(AddressAnalysis::Rows& recipients, bool analyseNPAI, bool analyseUnsubscribes,
                                 bool analyseDuplicates, bool analyseSyntaxes, bool analyseDomains);
    // The same over recipients held as maps.
    QList<qsizetype> analyseNPAI(const QList<QVariantMap*>& recipients, bool analyseNPAI, bool analyseUnsubscribes,
                                 bool analyseDuplicates, bool analyseSyntaxes, bool analyseDomains);
    void setStopAnalyse(bool stop);
    // Whether the last run stopped because a list it needed could not be read.
    bool blockedListsUnread() const { return m_blockedListsUnread; }
    // Then why, in a sentence that says what to do (StorageFailure).
    QString blockedListsCause() const { return m_blockedListsCause; }

private:
    // False when one of the lists could not be read.
    bool loadBlockedAddresses(bool bounceList, bool blacklists);
    QList<qsizetype> refuseUnreadLists();
    AddressAnalysis::Progress reporter() const;

    QString m_accountID;
    QStringList m_blacklistIDs;
    AddressAnalysis m_engine;
    Delegate m_delegate;
    bool m_blockedListsUnread = false;
    QString m_blockedListsCause;
};
