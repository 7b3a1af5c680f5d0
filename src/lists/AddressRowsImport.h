#pragma once

#include "core/Error.h"
#include "storage/BulkRowWriter.h"

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ListRepository;

// Imports the records of a CSV or text file as rows of an address table (a list's
// contacts, a campaign's recipients): one row per record whose address field holds a
// valid address, written through the table's compact writer in one transaction. The
// records are read on their UTF-8 bytes (csvtext::RecordFile::runUtf8) and bound as
// they are, with no object per row; the writer is told the row count estimated from
// the file's size, so that a large file takes its bulk path.
namespace addressrows {

// Where the fields of a file's records go.
struct FileLayout
{
    // As csvtext::RecordFile takes it (null: one field per line).
    QChar separator;
    // The first record names the columns: it is not imported.
    bool header = false;
    // The field holding the address.
    int addressField = -1;
    // Further columns of the table, each filled from a field of the record
    // (`fieldOfColumn`, same length; -1 or a field the record lacks leaves it NULL).
    QStringList columns;
    QList<int> fieldOfColumn;
};

struct Counts
{
    qint64 written = 0;
    // Lines the reader refused, and records without a valid address.
    qint64 refused = 0;
};

// A table's compact writer (ListRepository::writeContactRows,
// CampaignRepository::writeRecipientRows).
using RowWriter =
    std::function<bool(const QStringList& columns, const BulkRowPusher& rows, qint64 expectedRows, Error* error)>;

// Every row gets a fresh "ID", "State" 0, "Index" counted from `firstIndex` in the
// file's order, "LocalPart" and "Domain" as the address check gives them (trimmed and
// lower-cased), and each further column its field's text exactly as read (an empty
// field an empty text). A file that cannot be read, or a failed write, writes nothing
// and answers false with `error`.
bool importFile(const QString& path, const FileLayout& layout, qint64 firstIndex, const RowWriter& write,
                Counts* counts = nullptr, Error* error = nullptr);

// Into the contacts of a list, numbered after those it holds.
bool importContactFile(ListRepository& repository, const QString& path, const FileLayout& layout,
                       Counts* counts = nullptr, Error* error = nullptr);

} // namespace addressrows
