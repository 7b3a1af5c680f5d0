/*
 * Runs the three kinds of import into a list and reports each as an Outcome. A Reader hides
 * whether the source is a CSV reader or the address book, and writes through a ListContactsTarget
 * over the list's repository. replace checks the source, empties the list and carries on as
 * importIntoEmpty. The functions that write rows take the contact count beforehand, which later
 * marks where the new contacts begin. `ok` turns true only at the end, once the written contacts
 * have been read back.
 */
#include "ListContactsImport.h"

#include "AddressBookImport.h"
#include "CSVImport.h"
#include "core/Strings.h"
#include "lists/ListContactEntity.h"
#include "lists/ListEntities.h"
#include "lists/ListRepository.h"

#include <QHash>
#include <QSet>

namespace listimport {

namespace {

// Adapts a CSVImport to Reader and keeps the counts of its last import. Of the two adapters here,
// only this one passes on judged counts.
class CsvReader : public Reader
{
public:
    explicit CsvReader(std::shared_ptr<CSVImport> reader)
        : m_reader(std::move(reader))
    {
    }
    bool checkSource(Error* error) override { return m_reader->checkSource(error); }
    QMap<int, QString> columns() override
    {
        // Must run before columnName is read, as it works the names out. The names "Name", "Town"
        // come back as 0 to "Name" and 1 to "Town".
        m_reader->configColumnName();
        QMap<int, QString> columns;
        for (int position = 0; position < m_reader->columnName().size(); ++position)
            columns.insert(position, m_reader->columnName().at(position));
        return columns;
    }
    bool importNew(ImportTarget& target, Error* error) override
    {
        return m_reader->importRows(target, &m_counts, error);
    }
    bool importSelected(ImportTarget& target, const ColumnSelection& selection, Error* error) override
    {
        return m_reader->importRows(target, selection, &m_counts, error);
    }
    addressrows::Counts lastCounts() const override { return m_counts; }
    std::optional<addressrows::Counts> judgedCounts() const override { return m_reader->judgedCounts(); }

private:
    std::shared_ptr<CSVImport> m_reader;
    addressrows::Counts m_counts;
};

// Adapts an AddressBookImport to Reader. It leaves judgedCounts to the base class, which answers
// none.
class AddressBookReader : public Reader
{
public:
    explicit AddressBookReader(std::shared_ptr<AddressBookImport> reader)
        : m_reader(std::move(reader))
    {
    }
    // Working out the column names doubles as the check of the source, and reports its failure
    // through `error`.
    bool checkSource(Error* error) override { return m_reader->configColumnName(error); }
    QMap<int, QString> columns() override
    {
        // This call has no Error to pass on; checkSource is the one that tells why the names could
        // not be worked out.
        m_reader->configColumnName();
        return m_reader->columnNames();
    }
    // The counts are kept, as the CSV road keeps them: the list's result tells the
    // cards refused and those whose other addresses were left out.
    bool importNew(ImportTarget& target, Error* error) override
    {
        // Cleared first, so that an import which fails early does not show the counts of the one
        // before.
        m_counts = {};
        return m_reader->importRows(target, &m_counts, error);
    }
    bool importSelected(ImportTarget& target, const ColumnSelection& selection, Error* error) override
    {
        m_counts = {};
        return m_reader->importRows(target, selection, &m_counts, error);
    }
    addressrows::Counts lastCounts() const override { return m_counts; }

private:
    std::shared_ptr<AddressBookImport> m_reader;
    addressrows::Counts m_counts;
};

// Failures of the list itself carry the domain "ListImport", which sets them apart from the
// "Import" errors of the readers.
Error failure(const QString& description)
{
    return Error::withDescription(QStringLiteral("ListImport"), 1, description);
}

// The rows of the Contact table from the given one on, as contacts the list stores.
Contacts contactsFrom(ListRepository& repository, qint64 first)
{
    // `first` is the number of contacts before the import. With 10 stored and 3 added, rows 0 to 9
    // are passed over and rows 10 to 12 returned; this rests on the enumeration giving new rows
    // after the old ones.
    Contacts contacts;
    qint64 row = 0;
    repository.enumerateContactUsingDictionaryBlock([&](const QVariantMap& values) {
        if (row++ >= first)
            contacts.append(std::make_shared<ListContactEntity>(values));
    });
    return contacts;
}

} // namespace

std::shared_ptr<Reader> readerOf(std::shared_ptr<CSVImport> reader)
{
    return std::make_shared<CsvReader>(std::move(reader));
}

std::shared_ptr<Reader> readerOf(std::shared_ptr<AddressBookImport> reader)
{
    return std::make_shared<AddressBookReader>(std::move(reader));
}

// Equal numbers do not ask: 5 refused against 5 lines with contacts gives false, 6 against 5 gives
// true.
bool replaceNeedsConsent(const addressrows::Counts& judged)
{
    return judged.refused > judged.linesWithContacts();
}

Outcome importIntoEmpty(Reader& reader, ListRepository& repository)
{
    Outcome outcome;
    // The target does not hand back the fields it makes, so they are found afterwards as those
    // whose identifier is not in this set.
    QSet<QString> stored;
    for (const auto& field : repository.allContactFields())
        stored.insert(field->ID().toString());
    const qint64 first = repository.countContacts();
    ListContactsTarget target(repository);
    const bool imported = reader.importNew(target, &outcome.error);
    // Copied before the result is tested, so a failed import also tells what became of its lines.
    outcome.counts = reader.lastCounts();
    if (!imported)
        return outcome;
    for (const auto& field : repository.allContactFields()) {
        if (!stored.contains(field->ID().toString()))
            outcome.newFields.append(field);
    }
    outcome.contacts = contactsFrom(repository, first);
    outcome.ok = true;
    return outcome;
}

Outcome replace(Reader& reader, ListRepository& repository)
{
    Outcome outcome;
    // Has to come before any deletion: a source that fails the check returns here with the list
    // untouched.
    if (!reader.checkSource(&outcome.error))
        return outcome;
    const Fields fields = repository.allContactFields();
    // The steps run from left to right and the first to fail stops the rest. A list without fields
    // skips the bulk deletion.
    if ((!fields.isEmpty() && !repository.deleteContactFieldBulk(fields)) || !repository.resetContactTable() ||
        !repository.resetExcludeContactTable()) {
        outcome.error = failure(QStringLiteral("the list could not be emptied"));
        return outcome;
    }
    // The reader goes through its source again here, as the check above stored nothing.
    return importIntoEmpty(reader, repository);
}

Outcome complete(Reader& reader, ListRepository& repository, const QList<MappedColumn>& mapping)
{
    Outcome outcome;
    QSet<QString> stored;
    for (const auto& field : repository.allContactFields())
        stored.insert(field->ID().toString());
    const QString mail = Strings::text(QStringLiteral("UcListContacts_Mail"));
    QHash<QString, QString> createdByCaption;
    // Gets one entry for each mapped column, skipped ones too, because a choice's position is its
    // source column.
    ColumnSelection selection;
    bool fieldsFailed = false;
    for (const MappedColumn& column : mapping) {
        // The break after a failed insert leaves only the switch; this test is what ends the loop.
        if (fieldsFailed)
            break;
        switch (column.kind) {
        case MappedColumn::Kind::Skip:
            selection.append(ColumnChoice::skip());
            break;
        case MappedColumn::Kind::Email:
            selection.append(ColumnChoice::email());
            break;
        case MappedColumn::Kind::Field:
            // A field marked new whose identifier is stored already is used as it stands, not
            // inserted twice.
            if (!column.isNew || stored.contains(column.id)) {
                selection.append(ColumnChoice::field(column.id));
            } else if (column.caption == mail) {
                selection.append(ColumnChoice::skip());
            } else if (createdByCaption.contains(column.caption)) {
                // Two new columns captioned "City" with identifiers a and b create only a, and
                // both choose it. layoutOfSelection then fills a from the first of them.
                selection.append(ColumnChoice::field(createdByCaption.value(column.caption)));
            } else {
                auto field = std::make_shared<ListContactFieldEntity>();
                field->setID(column.id);
                field->setCaption(column.caption);
                field->setType(column.type);
                field->setKind(0);
                field->setIndex(outcome.newFields.size());
                if (!repository.insertContactField(*field)) {
                    fieldsFailed = true;
                    break;
                }
                // Recorded only after the insert succeeded, so the clean-up below deletes just the
                // fields this call stored.
                outcome.newFields.append(field);
                createdByCaption.insert(column.caption, column.id);
                selection.append(ColumnChoice::field(column.id));
            }
            break;
        }
    }
    // Taken before the rows are written, as contactsFrom needs the old count. The 0 is never used,
    // since a failed field returns earlier.
    const qint64 first = fieldsFailed ? 0 : repository.countContacts();
    ListContactsTarget target(repository);
    // After a failed field the reader is not started, so no row is written and the error has to be
    // set below.
    const bool imported = !fieldsFailed && reader.importSelected(target, selection, &outcome.error);
    outcome.counts = reader.lastCounts();
    if (!imported) {
        if (fieldsFailed)
            outcome.error = failure(QStringLiteral("a field could not be created"));
        // The list keeps the fields it had.
        if (!outcome.newFields.isEmpty())
            repository.deleteContactFieldBulk(outcome.newFields);
        // The fields were taken out of the list, so the outcome must not offer them to the caller.
        outcome.newFields.clear();
        return outcome;
    }
    outcome.contacts = contactsFrom(repository, first);
    outcome.ok = true;
    return outcome;
}

} // namespace listimport
