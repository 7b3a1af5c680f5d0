#pragma once

#include "ImportTarget.h"
#include "core/Error.h"
#include "lists/AddressRowsImport.h"

#include <QList>
#include <QMap>
#include <QString>

#include <memory>
#include <optional>

class AddressBookImport;
class CSVImport;
class ListContactEntity;
class ListContactFieldEntity;
class ListRepository;

// Contacts read into an opened list, the three ways the contacts screen offers: into a
// list with neither contacts nor fields, in place of everything the list holds, or
// beside it through the user's column mapping. The rows go to the list's database in
// one transaction; the contacts written are read back for the grids. Whatever fails
// leaves the list's database as it was: a replacement reads its whole source before it
// empties the list, and a completion drops the fields it created when its rows fail.
namespace listimport {

using Contacts = QList<std::shared_ptr<ListContactEntity>>;
using Fields = QList<std::shared_ptr<ListContactFieldEntity>>;

// What a source gives: a file or pasted text, or the address book.
class Reader
{
public:
    virtual ~Reader() = default;
    // Reads the whole source once; false (and `error`) when it cannot be read or gives
    // no record.
    virtual bool checkSource(Error* error) = 0;
    // Column position to caption, worked out by the reader.
    virtual QMap<int, QString> columns() = 0;
    virtual bool importNew(ImportTarget& target, Error* error) = 0;
    virtual bool importSelected(ImportTarget& target, const ColumnSelection& selection, Error* error) = 0;
    // What became of the source's lines in the last import (none for a source that does
    // not count them).
    virtual addressrows::Counts lastCounts() const { return {}; }
    // What an import would make of the source's lines, as the last checkSource foresaw
    // it; none for a source that does not judge them.
    virtual std::optional<addressrows::Counts> judgedCounts() const { return std::nullopt; }
};

// Whether replacing a list by a source first asks the person: most of the source's
// lines that could give a contact would be refused.
bool replaceNeedsConsent(const addressrows::Counts& judged);

std::shared_ptr<Reader> readerOf(std::shared_ptr<CSVImport> reader);
std::shared_ptr<Reader> readerOf(std::shared_ptr<AddressBookImport> reader);

// One source column as the user mapped it: not imported, the address, a field of the
// list, or a field to create (`isNew`, with its identifier, caption and type).
struct MappedColumn
{
    enum class Kind
    {
        Skip,
        Email,
        Field
    };
    Kind kind = Kind::Skip;
    QString id;
    QString caption;
    qint64 type = 0;
    bool isNew = false;
};

struct Outcome
{
    bool ok = false;
    Error error;
    // The contacts written, in the source's order.
    Contacts contacts;
    // The fields created.
    Fields newFields;
    // What became of the source's lines.
    addressrows::Counts counts;
};

// Into a list that holds no contact and no field: every column a new field.
Outcome importIntoEmpty(Reader& reader, ListRepository& repository);
// The list's contacts and fields are thrown away once the source was read whole.
Outcome replace(Reader& reader, ListRepository& repository);
// Beside the list's contacts: the mapped new fields are created (one per caption; the
// address caption never becomes a field; fields stored already are not created again),
// then the rows.
Outcome complete(Reader& reader, ListRepository& repository, const QList<MappedColumn>& mapping);

} // namespace listimport
