/*
 * Turns the rows edited in the column manager into a set of field changes, writes it, then brings
 * the campaign's own list in line. plan() matches rows to fields by ID and gathers a Change
 * without touching the fields, store() writes that Change and reports how far it got, and adopt()
 * applies it to the live fields. The order matters: store() needs the fields to have their old
 * captions still, and adopt() belongs only after a store() that wrote the rows.
 */
#include "RecipientFieldsChange.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/Log.h"
#include "ui/widgets/ColumnManagerEntity.h"

#include <algorithm>

namespace recipientfields {
namespace {

// Returns null when no field has the ID, which plan() takes as the mark of a new field.
Field fieldWithID(const QList<Field>& fields, const QString& id)
{
    const auto found =
        std::find_if(fields.cbegin(), fields.cend(), [&](const Field& field) { return field->ID().toString() == id; });
    return found == fields.cend() ? nullptr : *found;
}

} // namespace

QList<Field> removedFields(CampaignManager& campaign, const Rows& rows)
{
    QList<Field> removed;
    for (const Field& field : campaign.recipientFields()) {
        const QString id = field->ID().toString();
        if (std::none_of(rows.cbegin(), rows.cend(), [&](const auto& row) { return row->guid == id; }))
            removed.append(field);
    }
    return removed;
}

Change plan(CampaignManager& campaign, const Rows& rows, const QList<Field>& toDelete)
{
    Change change;
    change.removed = toDelete;
    const auto& fields = campaign.recipientFields();
    // New fields are numbered after the highest index in use, fields about to be deleted included:
    // indexes 2, 3 and 7 give 8 to the first new field and 9 to the next. Without fields,
    // numbering starts at 2.
    qint64 nextIndex = 2;
    for (const Field& field : fields)
        nextIndex = std::max(nextIndex, field->Index().value_or(0) + 1);

    // The rows to write, made on copies: the campaign's fields change only once stored.
    for (const Field& field : toDelete)
        change.writes.append({CampaignRepository::RowWriteKind::Delete, field});
    for (const auto& row : rows) {
        if (row->lock)
            continue;
        if (const Field field = fieldWithID(fields, row->guid)) {
            // A field being deleted may still have a row; an update for it would come after its
            // deletion in the list of writes.
            if (toDelete.contains(field) || (field->Type() == row->type && field->Caption() == row->name))
                continue;
            // A change of type alone leaves the message's tags as they are and needs only the row
            // update below.
            if (field->Caption() != row->name)
                change.renamed.append({field, row->name});
            auto changed = std::make_shared<CampaignRecipientFieldEntity>(*field);
            changed->setType(row->type);
            changed->setCaption(row->name);
            change.writes.append({CampaignRepository::RowWriteKind::Update, changed});
            change.updated.append({field, changed});
            continue;
        }
        auto field = std::make_shared<CampaignRecipientFieldEntity>();
        field->setID(row->guid);
        field->setType(row->type);
        field->setCaption(row->name);
        field->setKind(0);
        field->setIndex(nextIndex++);
        change.writes.append({CampaignRepository::RowWriteKind::Insert, field});
        change.added.append(field);
    }
    return change;
}

Outcome store(CampaignManager& campaign, const Change& change)
{
    if (change.writes.isEmpty())
        return Outcome::Unchanged;
    const auto repository = campaign.repository();
    if (!repository)
        return Outcome::NotStored;
    // A column added for a field whose row is then refused stays unused.
    for (const Field& field : change.added) {
        // Columns come before rows, so a failure here returns with no field row written.
        if (!repository->on_insert_recipient_field(*field)) {
            QV_LOG_ERROR("The column of the new recipient field %1 could not be added", field->ID().toString());
            return Outcome::NotStored;
        }
    }
    if (!repository->writeRowsInOneTransaction(change.writes)) {
        QV_LOG_ERROR("The recipient fields could not be written");
        return Outcome::NotStored;
    }

    // The message names the fields by caption: the used ones are renamed there while
    // the fields still bear their former captions.
    bool tagsRenamed = true;
    // A failed rename does not end the loop: the remaining fields are still tried.
    for (const Renamed& rename : change.renamed)
        if (campaign.isRecipientFieldUsed(*rename.field) &&
            !campaign.renameRecipientField(*rename.field, rename.caption))
            tagsRenamed = false;
    if (!tagsRenamed) {
        QV_LOG_ERROR("The message's merge tags of a renamed recipient field could not all be written");
        return Outcome::TagsNotRenamed;
    }
    return Outcome::Changed;
}

void adopt(CampaignManager& campaign, const Change& change)
{
    // The live objects are changed in place, so every holder of these pointers sees the new type
    // and caption.
    for (const auto& [field, changed] : change.updated) {
        field->setType(changed->Type());
        field->setCaption(changed->Caption());
    }
    auto& fields = campaign.recipientFields();
    // Fields are compared by pointer, so the change must have been planned from this same list.
    fields.removeIf([&](const Field& field) { return change.removed.contains(field); });
    fields.append(change.added);
}

} // namespace recipientfields
