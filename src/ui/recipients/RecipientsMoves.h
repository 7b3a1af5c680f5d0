#pragma once

#include <QList>

#include <memory>

class BaseRecipientObject;
class CampaignManager;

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
// Excluded → included, with "State" 0. Answers how many moved.
qsizetype includeRecipients(CampaignManager& campaign, const Selection& selection);

} // namespace recipientsmoves
