#pragma once

#include "core/Error.h"
#include "lists/AddressRowsImport.h"
#include "ui/import/ImportPopinRequests.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class CampaignManager;
class CampaignRecipientEntity;
class CampaignRecipientFieldEntity;
class CSVImport;
class ListMetadata;

namespace listimport {
class Reader;
}

// The reading half of a recipients import, run on a worker with the campaign's import
// flag set: it reads everything first and changes nothing the grids show. The caller
// then hands the outcome to apply on the GUI thread, which completes or replaces the
// campaign's recipients in one step, and has the stored fields settled off the GUI
// thread (takeStoredFieldsThen). A failed read leaves the campaign as it was and
// answers the reader's error.
namespace recipientsimport {

using Fields = QList<std::shared_ptr<CampaignRecipientFieldEntity>>;

struct Outcome
{
    bool ok = false;
    Error error;
    QList<std::shared_ptr<CampaignRecipientEntity>> records;
    // The recipient fields the read created, by identifier.
    QStringList newFieldIDs;
    // What became of the source's lines, as a list's import counts them (none for a
    // list, whose contacts are taken whole).
    addressrows::Counts counts;
};

// The mapping popin's answer: one entry per source column (the field it fills, or
// none), then the fields that fill no column.
using ColumnFields = QList<std::optional<MappingField>>;

// A file, pasted text or the address book: the rows go into the campaign's Recipient
// table in one transaction, every column but the address becoming a new recipient
// field; the rows written are read back as stored records. The campaign's recipients
// must be loaded.
Outcome readNew(CampaignManager& campaign, listimport::Reader& reader);
Outcome readCsv(CampaignManager& campaign, CSVImport& reader);
// The same through the user's mapping: new fields are created (never one for the
// address), fields the user renamed get their new caption, then the rows are written.
// When the rows fail, the fields created are removed again.
Outcome readMapped(CampaignManager& campaign, listimport::Reader& reader, const ColumnFields& mapping);
// A list, whole or through one of its saved filters (empty `filterID`): new records,
// written by the campaign's next save. A list being edited gives nothing. With a
// mapping, each of the list's columns (the address, then its fields) goes where the
// user chose.
Outcome readList(CampaignManager& campaign, const std::shared_ptr<ListMetadata>& list, const QString& filterID,
                 const std::optional<ColumnFields>& mapping = std::nullopt);
// The list's columns as the mapping popin shows them.
QMap<int, QString> listColumns(CampaignManager& campaign, const std::shared_ptr<ListMetadata>& list);
// The campaign's recipient fields as the mapping popin shows them.
QList<MappingField> mappingFieldsOf(CampaignManager& campaign);

// GUI thread, in memory only. Replace: every recipient now held (included and excluded)
// goes to its to-remove list first, so that the save deletes its stored row. Then the
// records are appended to the included recipients. The stored fields follow through
// takeStoredFieldsThen, the read's own kept on a replace.
void apply(CampaignManager& campaign, Outcome& outcome, bool replace);

// Off the GUI thread: the recipient fields the campaign database holds (none without
// one). With `kept`, first every other field row is deleted (those of the recipients a
// replace removed).
Fields storedFields(CampaignManager& campaign, const std::optional<QStringList>& kept = std::nullopt);
// From the GUI thread: storedFields on a worker (the statements on the campaign
// database's queue), taken by the campaign on the GUI thread, then `done` there. The
// campaign is held until then and let go of on the GUI thread. Without a repository
// `done` runs at once.
void takeStoredFieldsThen(std::shared_ptr<CampaignManager> campaign, std::optional<QStringList> kept,
                          std::function<void()> done);

// Whether the campaign already holds recipients: what decides between a first import
// and the replace-or-complete question.
bool hasRecipients(CampaignManager& campaign, bool countOnly);

} // namespace recipientsimport
