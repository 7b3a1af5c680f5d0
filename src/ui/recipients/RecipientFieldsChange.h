#pragma once

#include <QList>
#include <QString>

#include <memory>

class CampaignManager;
class CampaignRecipientFieldEntity;
struct ColumnManagerEntity;

// The campaign's recipient fields as the column manager left them: fields removed, new
// captions and types, new fields after the others. GUI thread.
namespace recipientfields {

using Field = std::shared_ptr<CampaignRecipientFieldEntity>;
using Rows = QList<std::shared_ptr<ColumnManagerEntity>>;

// The fields of the campaign that no row names: the user removed them.
QList<Field> removedFields(CampaignManager& campaign, const Rows& rows);

enum class Outcome
{
    Unchanged,
    Changed,
    // The field rows could not be written: nothing changed, in the database or in the
    // campaign.
    NotStored,
    // The fields were written but the message's tags could not all be renamed.
    TagsNotRenamed
};

// Writes the change: the field rows' deletions, updates and insertions in one
// transaction (the new fields' columns are added to the recipient tables first), then
// the message's tags of the renamed fields the message uses; the campaign's field list
// follows. The recipients keep their values under a deleted field.
Outcome apply(CampaignManager& campaign, const Rows& rows, const QList<Field>& toDelete);

} // namespace recipientfields
