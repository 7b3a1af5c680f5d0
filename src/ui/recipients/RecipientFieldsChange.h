#pragma once

#include "campaigns/CampaignRepository.h"

#include <QList>
#include <QString>

#include <memory>
#include <utility>

class CampaignManager;
class CampaignRecipientFieldEntity;
struct ColumnManagerEntity;

// The campaign's recipient fields as the column manager left them: fields removed, new
// captions and types, new fields after the others.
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

// The change the column manager's rows make: the field rows' deletions, updates and
// insertions, made on copies, and the renamed fields. GUI thread (reads the campaign's
// fields).
struct Renamed
{
    Field field;
    QString caption;
};
struct Change
{
    QList<CampaignRepository::RowWrite> writes;
    QList<Renamed> renamed;
    QList<std::pair<Field, Field>> updated; // field, its new state
    QList<Field> added;
    QList<Field> removed;
};
Change plan(CampaignManager& campaign, const Rows& rows, const QList<Field>& toDelete);

// Writes the change: the field rows in one transaction (the new fields' columns are
// added to the recipient tables first), then the message's tags of the renamed fields
// the message uses. The recipients keep their values under a deleted field. Runs on a
// worker, the campaign's fields left as they are.
Outcome store(CampaignManager& campaign, const Change& change);

// The campaign's field list follows a stored change (Changed or TagsNotRenamed). GUI thread.
void adopt(CampaignManager& campaign, const Change& change);

} // namespace recipientfields
