#include "RecipientsImporter.h"

#include "campaignmanager/CampaignManager.h"
#include "campaigns/BaseRecipientObject.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "import/CSVImport.h"
#include "import/ImportRecipientsImportList.h"
#include "lists/ListManager.h"
#include "lists/ListMetadata.h"

#include <QSet>

namespace recipientsimport {
namespace {

const QString& idKey()
{
    static const QString key = QStringLiteral("ID");
    return key;
}

template <typename T> void addIDs(QSet<QString>& ids, const QList<std::shared_ptr<T>>& records)
{
    for (const auto& record : records)
        ids.insert(record->objectForKeyedSubscript(idKey()).toString());
}

Outcome failure(Error error)
{
    Outcome outcome;
    outcome.error = std::move(error);
    return outcome;
}

} // namespace

Outcome readCsv(CampaignManager& campaign, CSVImport& reader)
{
    const auto repository = campaign.repository();
    if (!repository)
        return failure(Error::withDescription(QStringLiteral("Import"), 1, QStringLiteral("campaign not open")));
    CampaignManager::ImportMark importing(campaign);
    // Every stored row is held by the loaded campaign: what the table holds beyond them
    // afterwards is what this import wrote.
    QSet<QString> known;
    addIDs(known, campaign.recipientObjects());
    addIDs(known, campaign.recipientObjectsToRemove());
    CampaignRecipientsTarget target(*repository);
    Outcome outcome;
    if (!reader.importRows(target, nullptr, &outcome.error))
        return outcome;
    repository->enumerateRecipientsUsingBlock([&](const std::shared_ptr<CampaignRecipientEntity>& recipient) {
        if (known.contains(recipient->objectForKeyedSubscript(idKey()).toString()))
            return;
        recipient->setIsNewRecipient(false);
        recipient->setUpdate(false);
        outcome.records.append(recipient);
    });
    outcome.ok = true;
    return outcome;
}

Outcome readList(CampaignManager& campaign, const std::shared_ptr<ListMetadata>& list, const QString& filterID)
{
    if (!list || !campaign.repository())
        return failure(Error::withDescription(QStringLiteral("Import"), 1, QStringLiteral("no list")));
    if (ListManager::islockListMetadataID(list->getID()))
        return failure(Error::withDescription(QStringLiteral("Import"), 2, QStringLiteral("list locked")));
    CampaignManager::ImportMark importing(campaign);
    ImportRecipientsImportList reader(list, campaign.repository());
    Outcome outcome;
    outcome.records = filterID.isEmpty() ? reader.getRecipientsFormList(&outcome.error)
                                         : reader.getRecipientsFormListWithFilterID(filterID, &outcome.error);
    outcome.ok = !outcome.error;
    if (!outcome.ok)
        outcome.records.clear();
    return outcome;
}

void apply(CampaignManager& campaign, Outcome& outcome, bool replace)
{
    if (!outcome.ok)
        return;
    if (replace) {
        for (auto& record : campaign.recipientObjects())
            if (!record->isNewRecipient())
                campaign.recipientObjectsToRemove().append(std::move(record));
        campaign.recipientObjects().clear();
        for (auto& record : campaign.recipientExcludeObjects())
            if (!record->isNewExcludedRecipient())
                campaign.recipientExcludeObjectsToRemove().append(std::move(record));
        campaign.recipientExcludeObjects().clear();
    }
    campaign.recipientObjects().append(std::move(outcome.records));
    outcome.records.clear();
    if (const auto repository = campaign.repository())
        campaign.recipientFields() = repository->recipientFields();
    campaign.setIsRecipientsChanged(true);
}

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
