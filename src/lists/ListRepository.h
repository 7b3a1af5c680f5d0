#pragma once

#include "ListContactEntity.h"
#include "ListEntities.h"
#include "core/EmailAddress.h"
#include "storage/BaseRepository.h"
#include "storage/BulkRowWriter.h"
#include "storage/RepositoryTables.h"

#include <functional>
#include <memory>

class QVDatabase;
class RowStatement;

// The database of one contact list, List.db in <root>/Data/<account>/Lists/<list id>,
// beside its ".metadata". Its schema comes from the migration bundle DB_List.
//
// Contact holds nine fixed columns and one TEXT column per contact field, named by the
// field's ID; column names are checked and quoted by the storage layer and every value
// is bound. Bulk writes and deletes each run in one transaction and answer their real
// result: the first failing statement rolls everything back and fills `error`.
//
// Every operation runs synchronously on the file's serial queue; callbacks run inside
// it and must not call the same repository.
class ListRepository : public BaseRepository
{
public:
    static QString databaseName() { return QStringLiteral("List"); }

    // The database of a list of the account, its folder created when missing. An
    // identifier that is not a single folder name opens nothing: every operation fails.
    ListRepository(const QString& listID, const QString& accountID, const QString& migrationsBundle = {});

    using ContactPtr = std::shared_ptr<ListContactEntity>;
    using ContactList = QList<ContactPtr>;
    // Says whether a contact is written.
    using ContactValidateBlock = std::function<bool(ListContactEntity&)>;
    // Hands out the contacts to write one at a time, null after the last, so that a
    // large write streams instead of holding every contact.
    using ContactSource = std::function<ListContactEntity*()>;
    static ContactSource contactsFrom(const ContactList& list)
    {
        return [&list, i = qsizetype(0)]() mutable -> ListContactEntity* {
            return i < list.size() ? list.at(i++).get() : nullptr;
        };
    }

    // --- Contacts -----------------------------------------------------------------------

    // The first contact with exactly these parts; null for an address that is not
    // valid (the database is not read) or when none matches.
    ContactPtr contactWithEmailAddress(const EmailAddress& address);
    // The number of contacts; -1 when the count failed.
    qint64 countContacts();

    // Insert-or-replace of every (accepted) contact with one statement over every
    // column of Contact, a column the contact lacks stored NULL. A contact without "ID"
    // receives a fresh one; a refused contact is left untouched.
    // `expectedRows` (when known) lets a large write into a small table take the bulk
    // path (BulkRowWriter).
    bool insertOrReplaceContactBulk(const ContactList& contacts, Error* error = nullptr)
    {
        return insertOrReplaceContactBulk(contactsFrom(contacts), nullptr, error, contacts.size());
    }
    bool insertOrReplaceContactBulk(const ContactList& contacts, const ContactValidateBlock& usingValidateBlock,
                                    Error* error)
    {
        return insertOrReplaceContactBulk(contactsFrom(contacts), usingValidateBlock, error, contacts.size());
    }
    bool insertOrReplaceContactBulk(const ContactSource& contacts, const ContactValidateBlock& usingValidateBlock,
                                    Error* error, qint64 expectedRows = -1);
    // The compact path: rows straight from a producer, no contact object per row.
    // `columns` are Contact's column names in the order the producer sets them; a row
    // whose "ID" is left unset gets a fresh one ("ID" is added to the columns when
    // missing). One transaction: the first failing row rolls everything back.
    bool writeContactRows(const QStringList& columns, const BulkRowProducer& producer, qint64 expectedRows = -1,
                          Error* error = nullptr);
    // The same from a source that pushes its rows (a file reader).
    bool writeContactRows(const QStringList& columns, const BulkRowPusher& pusher, qint64 expectedRows = -1,
                          Error* error = nullptr);

    // A list's save: deletes `toRemove` by "ID" (`removeProgress` once per contact), then
    // writes the contacts `validate` accepts, all in one transaction, so that a failure
    // leaves the table as it was.
    bool saveContacts(const ContactList& contacts, const ContactValidateBlock& validate, const ContactList& toRemove,
                      const std::function<void()>& removeProgress, Error* error = nullptr);
    // Deletes every contact with exactly these parts (the addresses are not validated).
    bool deleteContactsWithEmailAddress(const QList<EmailAddress>& addresses, Error* error = nullptr);
    // Deletes each contact by "ID" (contacts without one only advance the progress).
    bool deleteContactBulk(const ContactList& contacts, const std::function<void()>& usingProgressBlock,
                           Error* error = nullptr);

    void enumerateContactUsingDictionaryBlock(const DictionaryBlock& usingBlock);
    // Every contact's values, packed as read (no map, no QString per value). False when
    // the read failed.
    bool enumerateContactValues(const std::function<void(ContactValues&&)>& usingBlock);
    // The columns of every contact, read in place: `usingBlock` reads the row's values
    // (RowStatement::utf8Column, in the order given) before it returns. False when a
    // column is no plain identifier or the read failed.
    bool enumerateContactColumns(const QStringList& columns,
                                 const std::function<void(const RowStatement&)>& usingBlock);
    // One map per column of Contact, in column order ("name" the column's name).
    void enumerateContactTableInfoUsingBlock(const DictionaryBlock& usingBlock);
    QStringList contactColumns();
    // Drops Contact (rows and field columns) and creates it with the fixed columns and
    // its address index, in one transaction; a failure leaves the old table.
    bool resetContactTable();
    bool resetExcludeContactTable();

    // --- Contact fields --------------------------------------------------------------------

    // The column, then (only when it was added) the row.
    bool insertContactField(ListContactFieldEntity& field);
    // A column for every field (all tried), then every row in one transaction only when
    // every column was added; answers whether every column was added and the rows
    // written.
    bool insertContactFieldBulk(const QList<std::shared_ptr<ListContactFieldEntity>>& fields);
    bool updateContactField(const ListContactFieldEntity& field) { return updateBaseObject(field); }
    bool updateContactFieldBulk(const QList<std::shared_ptr<ListContactFieldEntity>>& fields)
    {
        return updateBulkBaseObject(fields);
    }
    // The row only: the column keeps its values until the table is reset.
    bool deleteContactField(const ListContactFieldEntity& field) { return deleteBaseObject(field); }
    bool deleteContactFieldBulk(const QList<std::shared_ptr<ListContactFieldEntity>>& fields)
    {
        return deleteBulkBaseObject(fields);
    }
    QList<std::shared_ptr<ListContactFieldEntity>> allContactFields();
    void enumerateContactFieldsUsingBlock(const DictionaryBlock& usingBlock);
    void enumerateContactFieldIDUsingBlock(const std::function<void(const QString&)>& usingBlock);
    // False when the captions could not be read.
    bool enumerateContactFieldCaptionUsingBlock(const std::function<void(const QString&)>& usingBlock);
    QV_REPOSITORY_GET_ALL_ROWS(ContactField, ListContactFieldEntity)
    QV_REPOSITORY_COUNT(ContactField, ListContactFieldEntity)
    QV_REPOSITORY_LOOKUPS(ContactField, ListContactFieldEntity)

    // --- Filters and criteria ------------------------------------------------------------------

    void enumerateDisplayNameAndFilterIDFromFilterUsingBlock(
        const std::function<void(const QString& filterID, const QString& displayName)>& usingBlock);
    QList<std::shared_ptr<ListFilterEntity>> allFilterUsingBlock(
        const std::function<void(const std::shared_ptr<ListFilterEntity>&)>& usingBlock = {});
    void enumerateFilterUsingDictionaryBlock(const DictionaryBlock& usingBlock);
    bool insertOrReplaceFilterStat(ListFilterEntity& filter) { return insertOrReplaceBaseObject(filter); }
    QList<std::shared_ptr<ListFilterCriterionEntity>> allFilterCriterionUsingBlock(
        const std::function<void(const std::shared_ptr<ListFilterCriterionEntity>&)>& usingBlock = {});
    // The criteria of one filter in their order (NumOrder, then as stored).
    QList<std::shared_ptr<ListFilterCriterionEntity>> filterCriteriaWithFilterID(const QString& filterID);
    void enumerateFilterCriterionWithFilterID(
        const QString& filterID,
        const std::function<void(const std::shared_ptr<ListFilterCriterionEntity>&)>& usingBlock);
    void enumerateFilterCriterionUsingDictionaryBlock(const DictionaryBlock& usingBlock);
    bool insertOrReplaceBulkFilterCriterion(const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria)
    {
        return insertOrReplaceBulkBaseObject(criteria);
    }
    bool deleteAllFilterCriterionWithFilterID(const QString& filterID);
    // The filter's row and its criteria in place of those stored, in one transaction:
    // a refused row leaves the stored filter as it was. The criteria must carry the
    // filter's ID (given to a filter without one).
    bool saveFilter(ListFilterEntity& filter, const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria,
                    Error* error = nullptr);

    // --- Generic rows --------------------------------------------------------------------------
    QV_REPOSITORY_TABLE(Activity, ListActivityEntity)
    QV_REPOSITORY_TABLE(ExcludeContact, ListExcludeContactEntity)
    QV_REPOSITORY_TABLE(Filter, ListFilterEntity)
    QV_REPOSITORY_TABLE(FilterCriterion, ListFilterCriterionEntity)
    QV_REPOSITORY_TABLE(Form, ListFormEntity)
    QV_REPOSITORY_TABLE(ImportedSource, ListImportedSourceEntity)
    QV_REPOSITORY_TABLE(ItemActivity, ListItemActivityEntity)
    QV_REPOSITORY_TABLE(VersionInfo, ListVersionInfoEntity)

private:
    bool resetTable(const QString& table, bool withIndex);
};
