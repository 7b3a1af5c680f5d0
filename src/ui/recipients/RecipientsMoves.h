#pragma once

#include <QByteArray>
#include <QList>

#include <functional>
#include <memory>

class BaseRecipientObject;
class CampaignExcludeRecipientEntity;
class CampaignManager;
class CampaignRecipientEntity;

// Moves of recipients between the campaign's included and excluded collections. A
// record that changes collection becomes a record of the other table with the same
// entries, marked to be written by the next save; the record it replaces goes to its
// collection's to-remove list, so that the save deletes its stored row. The selection
// is looked up by record in a hash set, one pass over each collection. Recipients bound
// to a send are never moved. GUI thread (or a worker while the grids are locked).
namespace recipientsmoves {

using Selection = QList<std::shared_ptr<BaseRecipientObject>>;

// Included → excluded, with "State" 0 (excluded by hand). Answers how many moved.
qsizetype excludeRecipients(CampaignManager& campaign, const Selection& selection);
// Included → excluded keeping each record's "State" (the cause an analysis wrote).
qsizetype excludeAnalysed(CampaignManager& campaign, const Selection& selection);
// Excluded → included, with "State" 0. Answers how many moved.
qsizetype includeRecipients(CampaignManager& campaign, const Selection& selection);
// Excluded recipients deleted: a stored one goes to the excluded to-remove list, so
// that the save deletes its row. Answers how many went.
qsizetype deleteExcluded(CampaignManager& campaign, const Selection& selection);

// A recipient typed by hand: a new included record with the address split at its first
// "@" and an empty value for every recipient field. False, and nothing added, when the
// address is not valid.
bool addRecipientByHand(CampaignManager& campaign, const QString& address);

// The four recipient lists of a campaign held apart from it: copies that share the
// campaign's entries until either side changes, so that a worker can prepare a move on
// them while the campaign keeps its own.
struct Lists
{
    QList<std::shared_ptr<CampaignRecipientEntity>> included;
    QList<std::shared_ptr<CampaignRecipientEntity>> includedRemoved;
    QList<std::shared_ptr<CampaignExcludeRecipientEntity>> excluded;
    QList<std::shared_ptr<CampaignExcludeRecipientEntity>> excludedRemoved;
};
// GUI thread, at once (no recipient is copied).
Lists listsOf(CampaignManager& campaign);
// Whether the campaign still holds the lists `taken` was taken from, none changed since.
bool unchangedSince(CampaignManager& campaign, const Lists& taken);
// The campaign takes the lists, and `lists` gets the campaign's. GUI thread, at once.
void adoptLists(CampaignManager& campaign, Lists& lists);
// Included → excluded on lists held apart, from any thread: each moved record becomes the
// excluded record `copyOf` gives (its entries, with what an analysis wrote).
using CopyOf = std::function<std::shared_ptr<CampaignExcludeRecipientEntity>(const BaseRecipientObject& record)>;
qsizetype excludeRewritten(Lists& lists, const Selection& selection, const CopyOf& copyOf);
// The same by position, from any thread: the included recipients at `rows` (ascending)
// leave for `copies`, their excluded copies in the same order. The kept ones are copied
// on several threads: a million recipients take a while.
qsizetype excludeRows(Lists& lists, const QList<qsizetype>& rows,
                      QList<std::shared_ptr<CampaignExcludeRecipientEntity>> copies);

} // namespace recipientsmoves
