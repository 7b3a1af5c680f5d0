#pragma once

#include "core/Error.h"

#include <QList>
#include <QString>

#include <memory>

class CampaignManager;
class CampaignRecipientEntity;
class CSVImport;
class ListMetadata;

// The reading half of a recipients import, run on a worker with the campaign's import
// flag set: it reads everything first and changes nothing the grids show. The caller
// then hands the outcome to apply on the GUI thread, which completes or replaces the
// campaign's recipients in one step. A failed read leaves the campaign as it was and
// answers the reader's error.
namespace recipientsimport {

struct Outcome
{
    bool ok = false;
    Error error;
    QList<std::shared_ptr<CampaignRecipientEntity>> records;
};

// A file or pasted text: the rows go into the campaign's Recipient table in one
// transaction, every column but the address becoming a new recipient field; the rows
// written are read back as stored records. The campaign's recipients must be loaded.
Outcome readCsv(CampaignManager& campaign, CSVImport& reader);
// A list, whole or through one of its saved filters (empty `filterID`): new records,
// written by the campaign's next save. A list being edited gives nothing.
Outcome readList(CampaignManager& campaign, const std::shared_ptr<ListMetadata>& list, const QString& filterID);

// GUI thread. Replace: every recipient now held (included and excluded) goes to its
// to-remove list first, so that the save deletes its stored row. Then the records are
// appended to the included recipients and the recipient fields are read again from
// the campaign database.
void apply(CampaignManager& campaign, Outcome& outcome, bool replace);

// Whether the campaign already holds recipients: what decides between a first import
// and the replace-or-complete question.
bool hasRecipients(CampaignManager& campaign, bool countOnly);

} // namespace recipientsimport
