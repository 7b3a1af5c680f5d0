#pragma once

#include "core/Error.h"
#include "storage/BulkRowWriter.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class Indexer;
class IndexObject;
class ListMetadata;

// A new contact list, or a new campaign, holding a given list of addresses: one row
// per address in the given order ("Index" 0, 1, 2, …, "State" 0, a fresh "ID", the
// text before the first "@" as "LocalPart" and the rest as "Domain", as written),
// written in one transaction whose result is checked, and "Count" set in the item's
// metadata. A failure anywhere leaves nothing behind: the made folder is removed and
// the error told. Slow: call these off the GUI thread.
namespace NewItemsFromAddresses {

// Writes the rows into the new item's table (the list's contacts or the campaign's
// recipients) and answers its result.
using TableWriter =
    std::function<bool(const QStringList& columns, const BulkRowProducer& rows, qint64 count, Error* error)>;
// Lets a caller stand between the rows and the table (a test that makes the write
// fail); none writes straight.
using WriterWrap = std::function<TableWriter(const TableWriter& table)>;

// A list of the account named `name`; null with `error` when it could not be made.
std::shared_ptr<ListMetadata> createList(const QString& accountID, const QString& name, const QStringList& addresses,
                                         Error* error = nullptr, const WriterWrap& wrap = {});

// A new campaign of the index, its recipients the addresses; null with `error` when it
// could not be made.
std::shared_ptr<IndexObject> createCampaign(const std::shared_ptr<Indexer>& index, const QStringList& addresses,
                                            Error* error = nullptr, const WriterWrap& wrap = {});

} // namespace NewItemsFromAddresses
