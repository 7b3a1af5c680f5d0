/*
 * Counts the rows the chosen table holds, then has addressrows::importFile read the file with that
 * count and hand its rows to the repository's writer for the same table.
 */
#include "CampaignRecipientImport.h"

namespace CampaignRecipientImport {

bool importFile(CampaignRepository& repository, CampaignRepository::RecipientTable table, const QString& path,
                const addressrows::FileLayout& layout, addressrows::Counts* counts, Error* error)
{
    const bool excluded = table == CampaignRepository::RecipientTable::ExcludeRecipient;
    const qint64 stored = repository.countBaseObject(QString(), excluded ? QStringLiteral("ExcludeRecipient")
                                                                         : QStringLiteral("Recipient"));
    // Zero is a valid count, an empty table; a negative one is a failure and ends the import
    // before the file is read. The repository's open error is preferred to the general text.
    if (stored < 0) {
        if (error)
            *error = repository.openError() ? repository.openError()
                                            : Error::withDescription(QStringLiteral("CampaignRecipientImport"), 1,
                                                                     QStringLiteral("recipients could not be counted"));
        return false;
    }
    return addressrows::importFile(
        path, layout, stored,
        [&](const QStringList& columns, const BulkRowPusher& rows, qint64 expectedRows, Error* e) {
            return repository.writeRecipientRows(table, columns, rows, expectedRows, e);
        },
        counts, error);
}

} // namespace CampaignRecipientImport
