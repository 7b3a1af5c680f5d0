/*
 * Brings recipients from a source into a campaign, first as an Outcome, then into the lists held
 * in memory. readNew, readCsv and readMapped share readInto, which stores the rows and loads them
 * back as records, while readList takes its records straight from a contact list. apply moves an
 * outcome's records into the campaign, and takeStoredFieldsThen then refreshes its fields from the
 * database. Field identifiers noted before a read are compared with those found after it, which is
 * how the new fields are known.
 */
#include "RecipientsImporter.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRecipientFieldEntity.h"
#include "campaigns/CampaignRepository.h"
#include "core/Dispatch.h"
#include "core/Log.h"
#include "core/Strings.h"
#include "import/CSVImport.h"
#include "import/ImportRecipientsImportList.h"
#include "import/ListContactsImport.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace recipientsimport {
namespace {

// An outcome starts as not ok, so filling in the error is enough to make it a failure.
Outcome failure(Error error)
{
    Outcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

// The codes used below are 1 for a missing campaign or list, 2 for a locked list and 4 for
// recipients that cannot be read.
Error importError(int code, const QString& description)
{
    return Error::withDescription(QStringLiteral("Import"), code, description);
}

QSet<QString> storedFieldIDs(CampaignRepository& repository)
{
    QSet<QString> ids;
    for (const auto& field : repository.recipientFields())
        ids.insert(field->ID().toString());
    return ids;
}

// Writes the reader's rows through `write`, then reads back as records the rows the
// Recipient table holds after those it held before: what this import wrote.
template <typename Write> Outcome readInto(CampaignManager& campaign, Write write)
{
    const auto repository = campaign.repository();
    if (!repository)
        return failure(importError(1, QStringLiteral("campaign not open")));
    // Lives until the function returns, so the mark covers the reading back as well as the
    // writing.
    CampaignManager::ImportMark importing(campaign);
    // The border between old and new rows, to be taken before anything is written. If the last row
    // is 120 and the import adds three, the reading back starts after 120. A negative answer is a
    // failure, and nothing has been written yet.
    const qint64 lastRowID = repository->lastRecipientRowID();
    if (lastRowID < 0)
        return failure(importError(4, QStringLiteral("the campaign's recipients could not be read")));
    // Also taken before the write, which may create fields; afterwards old and new could not be
    // told apart.
    const QSet<QString> fieldsBefore = storedFieldIDs(*repository);
    CampaignRecipientsTarget target(*repository);
    Outcome outcome;
    // The callback has filled in the error and the counts itself, and ok is still false, so the
    // outcome can go back as it is.
    if (!write(*repository, target, outcome))
        return outcome;
    // Room for the rows written (their row numbers follow those held before), so that a
    // million records are not moved again and again as the list grows.
    constexpr qint64 plausible = 50'000'000;
    // With 120 before and 123 after, this is 3. The clamp turns a negative difference into 0 and
    // holds the reservation to 50,000,000 records, however far the row numbers jump.
    const qint64 written = std::clamp<qint64>(repository->lastRecipientRowID() - lastRowID, 0, plausible);
    outcome.records.reserve(qsizetype(written));
    const bool read = repository->enumerateRecipientsAfterRowID(
        lastRowID,
        [&](const std::shared_ptr<CampaignRecipientEntity>& recipient) {
            // These records already have their rows, so they must not pass for new. apply relies
            // on this flag: on a later replace, only records that are not new are listed for
            // removal.
            recipient->setIsNewRecipient(false);
            recipient->setUpdate(false);
            outcome.records.append(recipient);
        },
        written);
    // Records may have been collected before the failure; they are dropped so that a failed
    // outcome never carries part of an import.
    if (!read) {
        outcome.records.clear();
        outcome.error = importError(4, QStringLiteral("the recipients imported could not be read back"));
        return outcome;
    }
    for (const auto& field : repository->recipientFields())
        if (!fieldsBefore.contains(field->ID().toString()))
            outcome.newFieldIDs.append(field->ID().toString());
    outcome.ok = true;
    return outcome;
}

// This translated caption has a second role: in a mapping it is also the identifier of the address
// entry. A mapping must therefore be built with the same text, or its address column is not
// recognised.
QString emailCaption()
{
    return Strings::text(QStringLiteral("UcCampImportMapping_Email"));
}

// The index is a parameter because the callers number fields differently: a renamed field keeps
// its stored index, a list's fields are numbered by column.
std::shared_ptr<CampaignRecipientFieldEntity> fieldOf(const MappingField& mapped, qint64 index)
{
    auto field = std::make_shared<CampaignRecipientFieldEntity>();
    field->setID(mapped.id);
    field->setCaption(mapped.caption);
    field->setType(mapped.type);
    field->setKind(mapped.kind);
    field->setIndex(index);
    return field;
}

} // namespace

Outcome readNew(CampaignManager& campaign, listimport::Reader& reader)
{
    return readInto(campaign, [&](CampaignRepository&, CampaignRecipientsTarget& target, Outcome& outcome) {
        // The counts are copied whether or not the read succeeded, so a failed outcome carries
        // them too.
        const bool read = reader.importNew(target, &outcome.error);
        outcome.counts = reader.lastCounts();
        return read;
    });
}

Outcome readCsv(CampaignManager& campaign, CSVImport& reader)
{
    // The reader stays the caller's.
    const auto wrapped = listimport::readerOf(std::shared_ptr<CSVImport>(&reader, [](CSVImport*) {}));
    // The read ends before this function returns, so the wrapper does not need to own the reader.
    return readNew(campaign, *wrapped);
}

Outcome readMapped(CampaignManager& campaign, listimport::Reader& reader, const ColumnFields& mapping)
{
    // The columns come from the reader: the mapping's entries beyond them are fields
    // that no column fills.
    const qsizetype columnCount = reader.columns().size();
    return readInto(campaign, [&](CampaignRepository& repository, CampaignRecipientsTarget& target, Outcome& outcome) {
        const QString email = emailCaption();
        QHash<QString, QString> storedCaptions;
        for (const auto& field : repository.recipientFields())
            storedCaptions.insert(field->ID().toString(), field->Caption());
        // With 3 stored fields, the first new field gets index 5 and the next one 6. Only fields
        // really created use up a number.
        qint64 nextIndex = storedCaptions.size() + 2;
        // The new fields are made together once the mapping is read: all of them or none.
        QList<QVariantMap> created;
        QHash<QString, QString> createdByCaption;
        ColumnSelection selection;
        // Each branch appends exactly one choice, because a choice belongs to the column at the
        // same position. A branch that appended none would shift all the following columns onto
        // the wrong fields.
        for (qsizetype column = 0; column < columnCount; ++column) {
            // A mapping shorter than the columns gives no value past its end, so the extra columns
            // are skipped.
            const std::optional<MappingField> mapped = mapping.value(column);
            if (!mapped) {
                selection.append(ColumnChoice::skip());
            } else if (mapped->id == email) {
                // Tested before the captions, so the address entry is recognised by its
                // identifier. The next branch then refuses a new field bearing the address
                // caption, while a stored field with that caption can still be filled.
                selection.append(ColumnChoice::email());
            } else if (mapped->caption == email && !storedCaptions.contains(mapped->id)) {
                // The address caption never becomes a field.
                selection.append(ColumnChoice::skip());
            } else if (storedCaptions.contains(mapped->id)) {
                if (storedCaptions.value(mapped->id) != mapped->caption) {
                    // The whole entity is written by the update, so the index 0 given here is
                    // replaced by the stored one; otherwise a rename would also move the field.
                    auto field = fieldOf(*mapped, 0);
                    for (const auto& stored : repository.recipientFields())
                        if (stored->ID() == field->ID())
                            field->setIndex(stored->Index());
                    repository.updateRecipientField(*field);
                    // Remembered so that another column with the same field and caption does not
                    // write the rename again.
                    storedCaptions.insert(mapped->id, mapped->caption);
                }
                selection.append(ColumnChoice::field(mapped->id));
            } else if (createdByCaption.contains(mapped->caption)) {
                // New fields are unique by caption. If columns 1 and 3 both ask for a new field
                // City, one field is created, and column 3 is directed to the identifier made for
                // column 1.
                selection.append(ColumnChoice::field(createdByCaption.value(mapped->caption)));
            } else {
                created.append({{QStringLiteral("ID"), mapped->id},
                                {QStringLiteral("Kind"), mapped->kind},
                                {QStringLiteral("Type"), mapped->type},
                                {QStringLiteral("Index"), nextIndex++},
                                {QStringLiteral("Caption"), mapped->caption}});
                createdByCaption.insert(mapped->caption, mapped->id);
                selection.append(ColumnChoice::field(mapped->id));
            }
        }
        // A refused import takes its fields away again, rows and columns: the campaign
        // keeps the fields it had.
        const bool read = importsupport::writeWithNewFields(
            target, created, [&] { return reader.importSelected(target, selection, &outcome.error); }, &outcome.error);
        outcome.counts = reader.lastCounts();
        return read;
    });
}

Outcome readList(CampaignManager& campaign, const std::shared_ptr<ListMetadata>& list, const QString& filterID,
                 const std::optional<ColumnFields>& mapping)
{
    if (!list || !campaign.repository())
        return failure(importError(1, QStringLiteral("no list")));
    // Checked before anything is read: a locked list gives an error, not an empty result.
    if (ListManager::islockListMetadataID(list->getID()))
        return failure(importError(2, QStringLiteral("list locked")));
    CampaignManager::ImportMark importing(campaign);
    const QSet<QString> fieldsBefore = storedFieldIDs(*campaign.repository());
    ImportRecipientsImportList reader(list, campaign.repository());
    Outcome outcome;
    if (mapping) {
        // The list decides how many columns there are. Mapping entries beyond that number fill no
        // column and are not passed on.
        const qsizetype columnCount = reader.getRecipientFieldCaptionsFromList().size();
        ImportRecipientsImportList::Mapping fields;
        const QString email = emailCaption();
        for (qsizetype column = 0; column < columnCount; ++column) {
            const std::optional<MappingField> mapped = mapping->value(column);
            if (!mapped) {
                // The null keeps the column's place, so the fields after it still line up with
                // their columns.
                fields.append(nullptr);
                continue;
            }
            // Numbered by column, so skipped columns leave gaps: with 3 stored fields, column 0
            // gets index 5 and column 2 gets 7, whatever becomes of column 1.
            auto field = fieldOf(*mapped, fieldsBefore.size() + 2 + column);
            if (mapped->id == email)
                field->setID(email);
            fields.append(field);
        }
        // An empty filter identifier means the whole list. The four calls here report a failure
        // through the error alone.
        outcome.records = filterID.isEmpty()
                              ? reader.getRecipientsFormListWithRecipientFields(fields, &outcome.error)
                              : reader.getRecipientsFormListWithFilterID(filterID, fields, &outcome.error);
    } else {
        outcome.records = filterID.isEmpty() ? reader.getRecipientsFormList(&outcome.error)
                                             : reader.getRecipientsFormListWithFilterID(filterID, &outcome.error);
    }
    // Success is the absence of an error, not the presence of records: an empty list is a valid
    // import of nobody.
    outcome.ok = !outcome.error;
    if (!outcome.ok) {
        outcome.records.clear();
        return outcome;
    }
    for (const auto& field : campaign.repository()->recipientFields())
        if (!fieldsBefore.contains(field->ID().toString()))
            outcome.newFieldIDs.append(field->ID().toString());
    return outcome;
}

// Uses the same captions that readList counts, so a position in this map is the position of the
// column's entry in the mapping. Without a list or an open campaign the map is empty.
QMap<int, QString> listColumns(CampaignManager& campaign, const std::shared_ptr<ListMetadata>& list)
{
    QMap<int, QString> columns;
    if (!list || !campaign.repository())
        return columns;
    const QStringList captions =
        ImportRecipientsImportList(list, campaign.repository()).getRecipientFieldCaptionsFromList();
    for (int position = 0; position < captions.size(); ++position)
        columns.insert(position, captions.at(position));
    return columns;
}

// Reads the fields the campaign holds in memory, not the stored ones, so they must be up to date
// when the mapping is shown. A field without an index is given 0.
QList<MappingField> mappingFieldsOf(CampaignManager& campaign)
{
    QList<MappingField> fields;
    for (const auto& field : campaign.recipientFields())
        fields.append({field->ID().toString(), field->Caption(), field->Type(), field->Kind(),
                       field->Index().value_or(0), false});
    return fields;
}

void apply(CampaignManager& campaign, Outcome& outcome, bool replace)
{
    // A failed outcome changes nothing, even on a replace: the current recipients are not removed
    // for an import that brought none.
    if (!outcome.ok)
        return;
    if (replace) {
        // A record still marked new has no stored row to delete and just disappears with the
        // clear. Moving the others out leaves null pointers in the list, so the clear must follow
        // directly.
        for (auto& record : campaign.recipientObjects())
            if (!record->isNewRecipient())
                campaign.recipientObjectsToRemove().append(std::move(record));
        campaign.recipientObjects().clear();
        for (auto& record : campaign.recipientExcludeObjects())
            if (!record->isNewExcludedRecipient())
                campaign.recipientExcludeObjectsToRemove().append(std::move(record));
        campaign.recipientExcludeObjects().clear();
    }
    // Into an empty list (a replace, a first import) the records' own list is taken
    // whole rather than copied into a new one.
    if (campaign.recipientObjects().isEmpty())
        campaign.recipientObjects() = std::move(outcome.records);
    else
        campaign.recipientObjects().append(std::move(outcome.records));
    // Emptied so that the caller's outcome no longer holds records that now belong to the
    // campaign.
    outcome.records.clear();
    // Set even when no record came in, since a replace by an empty source still changes the
    // campaign.
    campaign.setIsRecipientsChanged(true);
}

Fields storedFields(CampaignManager& campaign, const std::optional<QStringList>& kept)
{
    const auto repository = campaign.repository();
    if (!repository)
        return {};
    // No value and an empty list differ: without a value nothing is deleted, while an empty list
    // deletes every stored field.
    if (kept) {
        // The fields of the recipients replaced go with them; the read's own stay.
        const QSet<QString> keep(kept->cbegin(), kept->cend());
        for (const auto& field : repository->recipientFields())
            if (!keep.contains(field->ID().toString()) && !repository->deleteRecipientField(*field))
                QV_LOG_ERROR("[Recipients] The field %1 of the recipients replaced stays", field->ID().toString());
    }
    // Read after the deletions, so a field whose deletion failed is still in the answer and the
    // campaign keeps matching its database.
    return repository->recipientFields();
}

void takeStoredFieldsThen(std::shared_ptr<CampaignManager> campaign, std::optional<QStringList> kept,
                          std::function<void()> done)
{
    if (!campaign || !campaign->repository()) {
        if (done)
            done();
        return;
    }
    // The lambda is mutable so that its captures can be moved on to the second one. With a copy,
    // the worker would still hold the campaign and might be the one to destroy it.
    runInBackground([campaign = std::move(campaign), kept = std::move(kept), done = std::move(done)]() mutable {
        Fields fields = storedFields(*campaign, kept);
        // The campaign is let go of on the GUI thread, as it was taken.
        runOnMainThreadAsync(
            [campaign = std::move(campaign), fields = std::move(fields), done = std::move(done)]() mutable {
                // Assigned before done runs, so the callback already sees the new fields.
                campaign->recipientFields() = std::move(fields);
                if (done)
                    done();
            });
    });
}

// The lists in memory come first, as they may hold recipients not yet counted in the metadata; if
// they are not loaded or are empty, the stored count decides. Fields alone are enough unless
// countOnly is set: a count of 0 with two fields gives true, but false with countOnly.
bool hasRecipients(CampaignManager& campaign, bool countOnly)
{
    if (campaign.isRecipientsLoaded() &&
        (!campaign.recipientObjects().isEmpty() || !campaign.recipientExcludeObjects().isEmpty()))
        return true;
    const auto metadata = campaign.metadata();
    const qint64 count = metadata ? metadata->Count() : 0;
    if (countOnly)
        return count >= 1;
    return count > 0 || !campaign.recipientFields().isEmpty();
}

} // namespace recipientsimport
