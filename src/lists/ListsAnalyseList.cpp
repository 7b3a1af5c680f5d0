/*
 * Feeds rows to an AddressAnalysis engine and turns its answer into moves or reports. For a list's
 * grid, the rejected rows are moved out here once the run has ended; for a campaign's recipients,
 * only their indexes are returned. The campaign side first loads the bounce list and blacklists
 * asked for into the engine, and starts the run only when each of them was read. Both sides pass
 * the engine's counts to an optional delegate, for which progress 2.0 means the end.
 */
#include "ListsAnalyseList.h"

#include "BlacklistRepository.h"
#include "core/Log.h"
#include "core/StorageFailure.h"

#include <QSet>

#include <algorithm>
#include <optional>

// The grid is held by reference and must outlive this object. m_noCheckList is declared before
// m_engine, so it is already constructed when it stands in for a grid without a check list; keep
// that order.
ListsAnalyseList::ListsAnalyseList(ListAnalysisGrid& grid)
    : m_grid(grid)
    , m_engine(AddressAnalysis::Mode::List, grid.checkList ? *grid.checkList : m_noCheckList)
{
}

void ListsAnalyseList::setStopAnalyse(bool stop)
{
    // False has no effect: a stop already asked of the engine is not withdrawn here.
    if (stop)
        m_engine.stop();
}

namespace {

// The grid's contacts as the analysis reads them: each row is one contact.
class ContactRows : public AddressAnalysis::Rows
{
public:
    explicit ContactRows(const ListAnalysisGrid::Rows& contacts)
        : m_contacts(contacts)
    {
    }
    qsizetype size() const override { return m_contacts.size(); }
    QVariant value(qsizetype row, const QString& key) const override { return m_contacts.at(row)->objectForKey(key); }
    void setValue(qsizetype row, const QString& key, const QVariant& value) override
    {
        m_contacts.at(row)->setObject(value, key);
    }

private:
    // A reference, not a copy: the grid's list must keep its rows and their order while the engine
    // runs, since rows are addressed by index.
    const ListAnalysisGrid::Rows& m_contacts;
};

} // namespace

void ListsAnalyseList::analyseDuplicates(bool duplicates, bool analyseSyntaxes, bool analyseDomains)
{
    ContactRows rows(m_grid.tableAllContent);
    AddressAnalysis::Checks checks;
    checks.duplicates = duplicates;
    checks.syntax = analyseSyntaxes;
    checks.domains = analyseDomains;
    // The final report (2.0) waits until the rejected contacts have moved: the screen
    // answers it by taking contactsToExclude into its exclusions grid.
    std::optional<AddressAnalysis::Counts> finalCounts;
    const QList<qsizetype> rejected =
        m_engine.run(rows, checks, [&](const AddressAnalysis::Counts& counts, float progress) {
            // 2.0 is exactly representable as a float, so the equality test is reliable. Other
            // progress values go straight to the delegate.
            if (progress == 2.0f)
                finalCounts = counts;
            else if (m_delegate)
                m_delegate(counts.duplicates, counts.syntax, counts.domains, progress);
        });
    // The rejected contacts move in order of rejection; the others keep their order.
    QSet<const ListContactEntity*> moved;
    // The indexes refer to tableAllContent as it was during the run, so this loop only reads it
    // and the removal comes afterwards. With rejected = {4, 1}, rows 4 and 1 are appended in that
    // order and both indexes still point at the right contacts.
    for (qsizetype index : rejected) {
        const auto& contact = m_grid.tableAllContent.at(index);
        m_grid.contactsToExclude.append(contact);
        m_grid.contactsToRemove.append(contact);
        // Contacts are matched by object identity, not by address, so two contacts with the same
        // address stay distinct. The raw pointers stay valid because contactsToExclude now shares
        // ownership.
        moved.insert(contact.get());
    }
    auto isMoved = [&](const std::shared_ptr<ListContactEntity>& c) { return moved.contains(c.get()); };
    // The same set filters both lists, so a rejected contact also leaves the shown rows when it is
    // among them.
    m_grid.tableAllContent.removeIf(isMoved);
    m_grid.tableContent.removeIf(isMoved);
    if (finalCounts && m_delegate)
        m_delegate(finalCounts->duplicates, finalCounts->syntax, finalCounts->domains, 2.0f);
}

RecipientsAnalyseRecipients::RecipientsAnalyseRecipients(QString accountID, QStringList blacklistIDs,
                                                         DomainCheckList& checkList)
    : m_accountID(std::move(accountID))
    , m_blacklistIDs(std::move(blacklistIDs))
    , m_engine(AddressAnalysis::Mode::Recipients, checkList)
{
}

void RecipientsAnalyseRecipients::setStopAnalyse(bool stop)
{
    if (stop)
        m_engine.stop();
}

QList<qsizetype> RecipientsAnalyseRecipients::analyseNPAI(const QList<QVariantMap*>& recipients, bool analyseNPAI,
                                                          bool analyseUnsubscribes, bool analyseDuplicates,
                                                          bool analyseSyntaxes, bool analyseDomains)
{
    // The lists are loaded before the engine starts. A failure skips the duplicate, syntax and
    // domain checks too, even though they do not need the lists.
    if (!loadBlockedAddresses(analyseNPAI, analyseUnsubscribes))
        return refuseUnreadLists();
    // The flags are matched by position, so their order here must follow the fields of
    // AddressAnalysis::Checks.
    return m_engine.run(
        recipients, {analyseNPAI, analyseUnsubscribes, analyseDuplicates, analyseSyntaxes, analyseDomains}, reporter());
}

QList<qsizetype> RecipientsAnalyseRecipients::analyseNPAI(AddressAnalysis::Rows& recipients, bool analyseNPAI,
                                                          bool analyseUnsubscribes, bool analyseDuplicates,
                                                          bool analyseSyntaxes, bool analyseDomains)
{
    if (!loadBlockedAddresses(analyseNPAI, analyseUnsubscribes))
        return refuseUnreadLists();
    return m_engine.run(
        recipients, {analyseNPAI, analyseUnsubscribes, analyseDuplicates, analyseSyntaxes, analyseDomains}, reporter());
}

// All or nothing: addresses gather in local sets and reach the engine only when every requested
// list was read. A list that is not requested counts as read and gives an empty set, which
// replaces what an earlier run loaded.
bool RecipientsAnalyseRecipients::loadBlockedAddresses(bool bounceList, bool blacklists)
{
    m_blockedListsUnread = false;
    m_blockedListsCause.clear();
    QSet<QString> bounces;
    QSet<QString> unsubscribers;
    QSet<QString> complaints;
    bool read = true;
    if (bounceList) {
        BounceListRepository repository(m_accountID);
        if (const auto emails = repository.allBounceEmails())
            bounces = QSet<QString>(emails->begin(), emails->end());
        else {
            // This also skips the blacklists below, so the cause kept is that of the first
            // failure.
            read = false;
            m_blockedListsCause = StorageFailure::text(repository.openError(), repository.databasePath());
        }
    }
    if (blacklists && read) {
        for (const QString& id : std::as_const(m_blacklistIDs)) {
            BlacklistRepository blacklist(id, m_accountID);
            const auto unsubscribed = blacklist.allUnsubscriberEmails();
            // Complaints are asked for only when the unsubscribers were read. A failure of either
            // query therefore leaves `complained` empty, and one test covers both.
            const auto complained = unsubscribed ? blacklist.allComplaintEmails() : std::nullopt;
            if (!complained) {
                read = false;
                m_blockedListsCause = StorageFailure::text(blacklist.openError(), blacklist.databasePath());
                break;
            }
            // The blacklists merge into one set per reason: an address unsubscribed in two of them
            // is held once, and complaints stay apart from unsubscribes.
            for (const QString& email : *unsubscribed)
                unsubscribers.insert(email);
            for (const QString& email : *complained)
                complaints.insert(email);
        }
    }
    if (!read) {
        QV_LOG_ERROR("[RecipientsAnalyseRecipients] A bounce list or blacklist of account %1 could not be read: "
                     "nothing analysed",
                     m_accountID);
        m_blockedListsUnread = true;
        return false;
    }
    m_engine.setBlockedAddresses(std::move(bounces), std::move(unsubscribers), std::move(complaints));
    return true;
}

QList<qsizetype> RecipientsAnalyseRecipients::refuseUnreadLists()
{
    // The delegate still gets its closing 2.0 report, so a screen waiting for the end of the run
    // is not left waiting.
    if (m_delegate)
        m_delegate(0, 0, 0, 0, 0, 2.0f);
    return {};
}

AddressAnalysis::Progress RecipientsAnalyseRecipients::reporter() const
{
    // The callback captures `this` and looks up m_delegate at each report, so it must not be
    // called after this object is gone. The blacklisted count fills the delegate's `unsubscribes`
    // place.
    return [this](const AddressAnalysis::Counts& counts, float progress) {
        if (m_delegate)
            m_delegate(counts.bounces, counts.blacklisted, counts.duplicates, counts.syntax, counts.domains, progress);
    };
}
