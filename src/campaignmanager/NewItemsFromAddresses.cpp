#include "NewItemsFromAddresses.h"

#include "CampaignEntries.h"
#include "CampaignManager.h"
#include "campaigns/CampaignMetadata.h"
#include "campaigns/CampaignRepository.h"
#include "core/FilePath.h"
#include "core/Log.h"
#include "lists/ListMetadata.h"
#include "lists/ListRepository.h"

namespace NewItemsFromAddresses {

namespace {

const QStringList Columns{QStringLiteral("Index"), QStringLiteral("LocalPart"), QStringLiteral("Domain"),
                          QStringLiteral("State")};
const QString Retainer = QStringLiteral("CampaignReportRecipientsViewController");

// The rows of the addresses, in order.
BulkRowProducer rowsOf(const QStringList& addresses)
{
    return [&addresses, i = qsizetype(0)](BulkRow& row) mutable {
        if (i >= addresses.size())
            return false;
        const QString& address = addresses.at(i);
        const qsizetype at = address.indexOf(QLatin1Char('@'));
        row.setInteger(0, i);
        row.setText(1, at < 0 ? QStringView(address) : QStringView(address).left(at));
        row.setText(2, at < 0 ? QStringView(u"") : QStringView(address).mid(at + 1));
        row.setInteger(3, 0);
        ++i;
        return true;
    };
}

bool writeRows(const TableWriter& table, const WriterWrap& wrap, const QStringList& addresses, Error* error)
{
    const TableWriter writer = wrap ? wrap(table) : table;
    return writer && writer(Columns, rowsOf(addresses), addresses.size(), error);
}

void fail(Error* error, const QString& message)
{
    if (error && error->isNull())
        *error = Error::withDescription(QStringLiteral("NewItemsFromAddresses"), 1, message);
}

} // namespace

std::shared_ptr<ListMetadata> createList(const QString& accountID, const QString& name, const QStringList& addresses,
                                         Error* error, const WriterWrap& wrap)
{
    Error failure;
    std::shared_ptr<ListMetadata> list = ListMetadata::createWithAccountID(accountID, &failure);
    if (!list) {
        fail(&failure, QStringLiteral("The list could not be created"));
        if (error)
            *error = failure;
        return nullptr;
    }
    bool made = false;
    list->setDisplayName(name);
    if (list->saveToMetadataWithError(&failure)) {
        {
            ListRepository repository(list->getID(), accountID);
            made = writeRows(
                [&repository](const QStringList& columns, const BulkRowProducer& rows, qint64 count, Error* error) {
                    return repository.writeContactRows(columns, rows, count, error);
                },
                wrap, addresses, &failure);
        }
        if (made) {
            list->setCount(addresses.size());
            made = list->saveToMetadataWithError(&failure);
        }
    }
    if (made)
        return list;
    // No half-made list stays: its folder goes, database and metadata with it.
    const QString folder = list->path();
    if (!folder.isEmpty() && !FilePath::removeFolderTree(folder))
        QV_LOG_ERROR("The folder of the list that could not be made stays at %1", folder);
    fail(&failure, QStringLiteral("The list could not be written"));
    QV_LOG_ERROR("The list \"%1\" could not be made from %2 addresses: %3", name, addresses.size(),
                 failure.description());
    if (error)
        *error = failure;
    return nullptr;
}

std::shared_ptr<IndexObject> createCampaign(const std::shared_ptr<Indexer>& index, const QStringList& addresses,
                                            Error* error, const WriterWrap& wrap)
{
    Error failure;
    std::shared_ptr<IndexObject> entry = CampaignEntries::create(index);
    if (!entry) {
        fail(&failure, QStringLiteral("The campaign could not be created"));
        if (error)
            *error = failure;
        return nullptr;
    }
    bool made = false;
    if (const std::shared_ptr<CampaignManager> campaign = CampaignEntries::loadBy(entry, Retainer)) {
        if (const auto repository = campaign->repository()) {
            made = writeRows(
                [&repository](const QStringList& columns, const BulkRowProducer& rows, qint64 count, Error* error) {
                    return repository->writeRecipientRows(CampaignRepository::RecipientTable::Recipient, columns, rows,
                                                          count, error);
                },
                wrap, addresses, &failure);
        }
        if (made && campaign->metadata()) {
            campaign->metadata()->setCount(addresses.size());
            made = campaign->metadata()->saveToMetadataWithError(&failure);
        }
    }
    CampaignEntries::releaseBy(entry, Retainer);
    if (made)
        return entry;
    // The campaign leaves the index and its folder goes.
    CampaignEntries::remove(index, entry);
    fail(&failure, QStringLiteral("The campaign's recipients could not be written"));
    QV_LOG_ERROR("No campaign could be made from %1 addresses: %2", addresses.size(), failure.description());
    if (error)
        *error = failure;
    return nullptr;
}

} // namespace NewItemsFromAddresses
