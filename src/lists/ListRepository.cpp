/*
 * Reads and writes the database of one list: its contacts, excluded contacts, contact fields and
 * filters with their criteria. The constructor finds the list's folder and tells the base whether
 * a database file is expected there. Contact writes first read the table's real columns, then map
 * each contact's values onto them and stream the rows into a bulk load. Reads hand their rows to a
 * callback, as dictionaries, as value blocks sharing one set of names, or straight from the
 * statement. Changes made of several statements run in one transaction, where a false answer from
 * the block means failure.
 */
#include "ListRepository.h"

#include "ListMetadata.h"
#include "core/FilePath.h"
#include "core/FreshIdentifier.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "storage/FieldColumns.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"
#include "storage/QV_db.h"
#include "storage/RepositoryWork.h"
#include "storage/RowStatement.h"

#include <QElapsedTimer>

#include <algorithm>
#include <vector>

namespace {

const QString kContact = QStringLiteral("Contact");
const QString kExcludeContact = QStringLiteral("ExcludeContact");

// The fixed columns, exactly as the schema creates them.
QString createTableStatement(const QString& table)
{
    // Holds nine fixed columns and none that a contact field adds. ID is the primary key, so two
    // rows cannot share one.
    return QStringLiteral("CREATE TABLE \"%1\" (\"ID\" TEXT NOT NULL PRIMARY KEY, \"Index\" INTEGER, \"State\" "
                          "INTEGER NOT NULL, \"LocalPart\" TEXT, \"Domain\" TEXT, \"Activity\" INTEGER, \"Picture\" "
                          "TEXT, \"SubscriptionDate\" DATETIME, \"UnsubscriptionDate\" DATETIME)")
        .arg(table);
}

// Serves the lookups and deletions by address, which test both columns for equality. It does not
// make addresses unique.
const QString kAddressIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS Contact_Address ON Contact (LocalPart, Domain)");

// Sets the columns of the load from a contact's values; values under names that are no
// column are ignored (the columns left alone are written NULL). Contacts share the object
// of their names, so each names' object is mapped onto the columns once, not each row.
class ContactColumns
{
public:
    explicit ContactColumns(const QStringList& columns)
    {
        // The position in `columns` becomes the column number used on the row, so the load must be
        // given the same names in the same order.
        for (qsizetype i = 0; i < columns.size(); ++i)
            m_columns.insert(columns.at(i), int(i));
    }

    void set(BulkRow& row, const ListContactEntity& contact)
    {
        const ContactValues& values = contact.values();
        // Compares the shared names object, not the names one by one. For columns ID, LocalPart,
        // Domain and a contact with the names ID, Nick, Domain, the mapping becomes 0, -1, 2: the
        // second slot is then skipped for each contact that shares those names.
        if (values.sharedKeys() != m_keys) {
            m_keys = values.sharedKeys();
            m_mapping.clear();
            for (qsizetype slot = 0; slot < m_keys->size(); ++slot)
                m_mapping.push_back(m_columns.value(m_keys->at(slot), -1));
        }
        for (qsizetype slot = 0; slot < qsizetype(m_mapping.size()); ++slot) {
            const int column = m_mapping[size_t(slot)];
            if (column < 0)
                continue;
            // Keeps numbers as numbers and text as bytes where a direct setter exists; both
            // integer kinds go through the 64-bit one. The remaining kinds take the slower way
            // through a general value.
            switch (values.kindAt(slot)) {
            case ContactValues::Kind::Null:
                row.setNull(column);
                break;
            case ContactValues::Kind::Text:
                // The contact outlives the row: its bytes are bound where they lie.
                row.setUtf8(column, values.bytesAt(slot));
                break;
            case ContactValues::Kind::LongLong:
            case ContactValues::Kind::Int:
                row.setInteger(column, values.longLongAt(slot));
                break;
            case ContactValues::Kind::Double:
                row.setDouble(column, values.doubleAt(slot));
                break;
            default:
                row.setValue(column, values.valueAt(slot));
                break;
            }
        }
    }

private:
    QHash<QString, int> m_columns;
    // The names the mapping was built for; unset until the first contact, which therefore builds
    // it.
    ContactKeys::Pointer m_keys;
    // The column number for each slot of those names, or -1 for a name that is no column.
    std::vector<int> m_mapping;
};

QString seconds(qint64 nanoseconds)
{
    // Six decimals keep short loads readable: 1500000 nanoseconds give "0.001500".
    return QString::number(double(nanoseconds) / 1e9, 'f', 6);
}

bool hasValue(const QVariant& value)
{
    // An empty string that is not null still counts as a value.
    return value.isValid() && !value.isNull();
}

QString listFolder(const QString& listID, const QString& accountID)
{
    // An empty identifier gives an empty folder, which listContent then takes as a list with
    // nothing stored yet.
    return listID.isEmpty() ? QString() : BaseRepository::folderForIdentifier(DataKind::Lists, accountID, listID);
}

// A list whose metadata counts contacts (kept or excluded) had a file that held them.
BaseRepository::StoredContent listContent(const QString& folder, const QString& accountID)
{
    if (folder.isEmpty())
        return BaseRepository::StoredContent::MayBeMade;
    const auto metadata =
        ListMetadata::withPath(FilePath::join(folder, BaseMetadataObject::metadataFileName()), accountID);
    // The condition covers both the pointer and the sum: a Count of 0 with an ExcludeCount of 3
    // answers Expected, while two zeros or metadata that cannot be read answer MayBeMade.
    return metadata && metadata->Count() + metadata->ExcludeCount() > 0 ? BaseRepository::StoredContent::Expected
                                                                        : BaseRepository::StoredContent::MayBeMade;
}

Error listError(const QString& description)
{
    return Error::withDescription(QStringLiteral("ListRepository"), 1, description);
}

} // namespace

// The folder and the expected content come from free functions because the base is constructed
// before anything of this class exists. The metadata file is thus read before the base gets to the
// database.
ListRepository::ListRepository(const QString& listID, const QString& accountID, const QString& migrationsBundle)
    : BaseRepository(listFolder(listID, accountID), accountID, databaseName(), migrationsBundle,
                     listContent(listFolder(listID, accountID), accountID))
{
}

// --- Contacts ------------------------------------------------------------------------------

ListRepository::ContactPtr ListRepository::contactWithEmailAddress(const EmailAddress& address)
{
    // An invalid address is answered without a query. Otherwise both parts must match the stored
    // text; as the schema allows several contacts with one address, LIMIT 1 returns just one of
    // them, with no order promised.
    if (!address.isValidEmailAddress())
        return nullptr;
    ContactPtr found;
    repositorywork::enumerate(*this, QStringLiteral("SELECT * FROM Contact WHERE LocalPart=? AND Domain=? LIMIT 1"),
                              {address.localpart(), address.domain()},
                              [&](const QVariantMap& row) { found = std::make_shared<ListContactEntity>(row); });
    return found;
}

qint64 ListRepository::countContacts()
{
    const QVariant count = repositorywork::scalar(*this, QStringLiteral("SELECT COUNT(*) FROM Contact"));
    // -1 stands for a count that could not be read; an empty table gives 0. Callers must test for
    // the negative value before using the number.
    return count.isValid() ? count.toLongLong() : -1;
}

QStringList ListRepository::contactColumns()
{
    QStringList columns;
    enumerateContactTableInfoUsingBlock(
        [&](const QVariantMap& info) { columns.append(info.value(QStringLiteral("name")).toString()); });
    return columns;
}

bool ListRepository::insertOrReplaceContactBulk(const ContactSource& contacts,
                                                const ContactValidateBlock& usingValidateBlock, Error* error,
                                                qint64 expectedRows)
{
    const QStringList columns = contactColumns();
    // Tells two failures apart: with a queue the database is open but the table is unusable,
    // without one the error from opening is the real cause.
    if (columns.isEmpty()) {
        const Error failure =
            databaseQueue() ? listError(QStringLiteral("the Contact table has no columns")) : openError();
        QV_LOG_ERROR("ReqCampaign ERROR INSERTING/REPLACING RECIPIENT : %1", failure);
        if (error)
            *error = failure;
        return false;
    }
    ContactColumns contactColumns(columns);
    const auto producer = [&](BulkRow& row) {
        // A null pointer from the source ends the load, while a contact refused by the validation
        // is skipped and the next one is pulled. Text is bound without a copy, so the source must
        // keep a contact alive until its row is written.
        while (ListContactEntity* contact = contacts()) {
            if (usingValidateBlock && !usingValidateBlock(*contact))
                continue;
            // The identifier has to be there before the values are mapped onto the row. It is set
            // on the caller's own object, so saving that contact again addresses the same row.
            if (!contact->values().hasValue(ListContactEntity::kID()))
                contact->setObject(freshRowIdentifier(), ListContactEntity::kID());
            contactColumns.set(row, *contact);
            return true;
        }
        return false;
    };
    return writeContactRows(columns, producer, expectedRows, error);
}

bool ListRepository::writeContactRows(const QStringList& columns, const BulkRowProducer& producer, qint64 expectedRows,
                                      Error* error)
{
    // Turns the rows that are pulled one by one into the pushing form, so that both overloads
    // share a single load.
    return writeContactRows(columns, pushedRows(producer), expectedRows, error);
}

bool ListRepository::writeContactRows(const QStringList& columns, const BulkRowPusher& pusher, qint64 expectedRows,
                                      Error* error)
{
    QElapsedTimer clock;
    clock.start();
    qint64 written = 0;
    // The failure is caught locally first so that it can be logged even when the caller passed no
    // `error`. On success the caller's `error` is left untouched.
    Error failure;
    if (!repositorywork::bulkLoad(*this, {kContact, columns, expectedRows}, ListContactEntity::kID(),
                                  freshRowIdentifier, pusher, &failure, &written)) {
        QV_LOG_ERROR("ReqCampaign ERROR INSERTING/REPLACING RECIPIENT : %1", failure);
        if (error)
            *error = failure;
        return false;
    }
    QV_LOG_VERBOSE("%1 contact(s) inserted or replaced in %2s", written, seconds(clock.nsecsElapsed()));
    return true;
}

bool ListRepository::deleteContactsWithEmailAddress(const QList<EmailAddress>& addresses, Error* error)
{
    // Nothing to delete counts as success and opens no transaction.
    if (addresses.isEmpty())
        return true;
    return repositorywork::inTransaction(
        *this,
        [&](QVDatabase& db) {
            // Prepared once and bound anew for each address. An address removes all the contacts
            // that hold it, and one that matches none is no failure.
            QVStatement statement =
                db.prepareStatement(QStringLiteral("DELETE FROM Contact WHERE LocalPart=? AND Domain=?;"));
            for (const EmailAddress& address : addresses) {
                statement.bind(1, address.localpart());
                statement.bind(2, address.domain());
                // Validity is tested after binding, so a statement that could not be prepared is
                // also caught here, at the first address. Returning false gives up the whole
                // batch, including addresses already handled.
                if (!statement.isValid() || !statement.execute()) {
                    QV_LOG_ERROR("ERROR DELETE CONTACTS : %1 (LocalPart : %2 | Domain : %3)", db.lastError(),
                                 address.localpart(), address.domain());
                    return false;
                }
            }
            return true;
        },
        error);
}

// Writes the contacts and removes others as one change: either both take effect or neither does.
// Contacts in `contacts` may be given a new ID on the way.
bool ListRepository::saveContacts(const ContactList& contacts, const ContactValidateBlock& validate,
                                  const ContactList& toRemove, const std::function<void()>& removeProgress,
                                  Error* error)
{
    QStringList columns = contactColumns();
    if (columns.isEmpty()) {
        const Error failure =
            databaseQueue() ? listError(QStringLiteral("the Contact table has no columns")) : openError();
        if (error)
            *error = failure;
        return false;
    }
    int keyIndex = int(columns.indexOf(ListContactEntity::kID()));
    if (keyIndex < 0) {
        keyIndex = int(columns.size());
        columns.append(ListContactEntity::kID());
    }
    ContactColumns contactColumns(columns);
    // Kept outside the producer so that each call resumes after the previous contact. With A,
    // null, B the first call writes A and leaves 1, the second passes over the null, writes B and
    // leaves 3, and the third answers false.
    qsizetype next = 0;
    const BulkRowProducer producer = [&](BulkRow& row) {
        while (next < contacts.size()) {
            ListContactEntity* contact = contacts.at(next++).get();
            if (!contact || (validate && !validate(*contact)))
                continue;
            // Done after validation, so a refused contact gets no identifier here.
            if (!contact->values().hasValue(ListContactEntity::kID()))
                contact->setObject(freshRowIdentifier(), ListContactEntity::kID());
            contactColumns.set(row, *contact);
            return true;
        }
        return false;
    };
    // Holds the loader's own error apart from the one the transaction reports, to be preferred at
    // the end.
    Error loadFailure;
    const bool ok = repositorywork::inTransaction(
        *this,
        [&](QVDatabase& db) {
            // Deletions run before the load: a contact that stands in both lists is removed and
            // then written again, so it stays. In the other order it would be lost.
            if (!toRemove.isEmpty()) {
                QVStatement statement = db.prepareStatement(QStringLiteral("DELETE FROM Contact WHERE ID=?;"));
                for (const ContactPtr& contact : toRemove) {
                    // Called for each entry before it is examined, even one without an ID, so a
                    // run without failure makes exactly toRemove.size() calls.
                    if (removeProgress)
                        removeProgress();
                    const QVariant id = contact ? contact->objectForKey(ListContactEntity::kID()) : QVariant();
                    // A contact without an ID cannot be matched to a row; it is passed over and
                    // the rest go on.
                    if (!hasValue(id))
                        continue;
                    statement.bind(1, id);
                    if (!statement.isValid() || !statement.execute()) {
                        QV_LOG_ERROR("ReqList ERROR DELETE List : %1", db.lastError());
                        return false;
                    }
                }
            }
            // Inside the transaction the load joins it: a failed row undoes the deletions too.
            return BulkRowWriter(db).load({kContact, columns, contacts.size()}, producer, &loadFailure);
        },
        error, true);
    // The load's error replaces the transaction's when there is one. If a deletion failed instead,
    // loadFailure is unset and the caller keeps what the transaction reported.
    if (!ok && error && loadFailure)
        *error = loadFailure;
    return ok;
}

// Deletes by ID, not by address, so other contacts with the same address remain. The first failed
// deletion ends the run and answers false for the whole batch.
bool ListRepository::deleteContactBulk(const ContactList& contacts, const std::function<void()>& usingProgressBlock,
                                       Error* error)
{
    return repositorywork::inTransaction(
        *this,
        [&](QVDatabase& db) {
            QVStatement statement = db.prepareStatement(QStringLiteral("DELETE FROM Contact WHERE ID=?;"));
            for (const ContactPtr& contact : contacts) {
                // Counts entries, not deleted rows: null contacts and those without an ID are
                // reported too, which lets a progress bar sized on the list reach its end.
                if (usingProgressBlock)
                    usingProgressBlock();
                const QVariant id = contact ? contact->objectForKey(ListContactEntity::kID()) : QVariant();
                if (!hasValue(id))
                    continue;
                statement.bind(1, id);
                if (!statement.isValid() || !statement.execute()) {
                    QV_LOG_ERROR("ReqList ERROR DELETE List : %1", db.lastError());
                    return false;
                }
            }
            return true;
        },
        error);
}

void ListRepository::enumerateContactUsingDictionaryBlock(const DictionaryBlock& usingBlock)
{
    repositorywork::enumerate(*this, QStringLiteral("SELECT * FROM Contact"), {}, usingBlock);
}

// Walks the whole table without building a dictionary per row. Only a true answer means that the
// table was delivered to its end; after false the block may already have received some of the
// rows, and the caller must not take them for the full list.
bool ListRepository::enumerateContactValues(const std::function<void(ContactValues&&)>& usingBlock)
{
    const auto queue = databaseQueue();
    if (!queue)
        return false;
    // Stays false on the early return inside the block, when the query itself cannot run.
    bool ok = false;
    queue->inDatabase([&](QVDatabase& db) {
        QVResultSet rows = db.executeQueryWithArguments(QStringLiteral("SELECT * FROM Contact"), {});
        if (!rows.isValid())
            return;
        const int count = rows.columnCount();
        QStringList names;
        for (int i = 0; i < count; ++i)
            names.append(rows.columnName(i));
        // Every row shares the names; the values go from SQLite's bytes into their block.
        ContactValues::Builder values(ContactKeys::make(names));
        while (rows.next()) {
            for (int i = 0; i < count; ++i) {
                // Asked again for each row because SQLite gives types to values, not to columns:
                // one column can hold an integer in one row and text in the next. Each case fills
                // slot i, so no value of the preceding row is left in the builder.
                switch (rows.columnType(i)) {
                case QVResultSet::ColumnType::Null:
                    values.setNull(i);
                    break;
                case QVResultSet::ColumnType::Integer:
                    values.setLongLong(i, rows.longLongIntForColumnIndex(i));
                    break;
                case QVResultSet::ColumnType::Float:
                    values.setDouble(i, rows.doubleForColumnIndex(i));
                    break;
                case QVResultSet::ColumnType::Text:
                    values.setText(i, rows.utf8ForColumnIndex(i));
                    break;
                case QVResultSet::ColumnType::Blob:
                    values.setBytes(i, rows.objectForColumnIndex(i).toByteArray());
                    break;
                }
            }
            // Hands the finished values over to the block, which may keep them; the builder then
            // goes on to the next row.
            usingBlock(values.take());
        }
        // The loop ends in the same way at the last row and on a read error, so the result set is
        // asked which it was.
        ok = !rows.hasFailed();
    });
    return ok;
}

// Reads chosen columns only. The values come in the order of `columns`: for Domain, ID the block
// finds Domain at position 0 and ID at 1.
bool ListRepository::enumerateContactColumns(const QStringList& columns,
                                             const std::function<void(const RowStatement&)>& usingBlock)
{
    QStringList quoted;
    for (const QString& column : columns) {
        // Column names cannot be bound as parameters and go into the SQL text, so each must pass
        // this test and is quoted as well. One unsuitable name refuses the call before any row is
        // read.
        if (!QV_db::isPlainIdentifier(column))
            return false;
        quoted.append(QV_db::quoteIdentifier(column));
    }
    const auto queue = databaseQueue();
    // An empty column list is refused too, since a SELECT needs at least one column.
    if (!queue || quoted.isEmpty())
        return false;
    bool ok = false;
    queue->inDatabase([&](QVDatabase& db) {
        RowStatement rows(db, QStringLiteral("SELECT %1 FROM Contact").arg(quoted.join(u',')));
        if (!rows.isValid())
            return;
        // The block gets the moving statement itself, not a copy of the row. Whatever it needs
        // later must be copied out before it returns.
        while (rows.next())
            usingBlock(rows);
        ok = !rows.lastError();
    });
    return ok;
}

void ListRepository::enumerateContactTableInfoUsingBlock(const DictionaryBlock& usingBlock)
{
    repositorywork::enumerate(*this, QStringLiteral("pragma table_info('Contact')"), {}, usingBlock);
}

bool ListRepository::resetContactTable()
{
    // The address index is asked for here only, because it is defined on Contact and not on
    // ExcludeContact.
    return resetTable(kContact, true);
}

bool ListRepository::resetExcludeContactTable()
{
    return resetTable(kExcludeContact, false);
}

bool ListRepository::resetTable(const QString& table, bool withIndex)
{
    // SQLite can undo DROP and CREATE like other changes, so doing both in one transaction keeps
    // the old table and its rows if the new one cannot be made.
    return repositorywork::inTransaction(
        *this,
        [&](QVDatabase& db) {
            // Without IF EXISTS, a missing table makes the reset fail. The name goes into the SQL
            // as it stands, so it must be one of the constants above.
            if (!db.executeUpdate(QStringLiteral("DROP TABLE %1").arg(table))) {
                QV_LOG_ERROR("ERROR DELETE TABLE %1 : %2", table, db.lastError());
                return false;
            }
            // Dropping a table drops its indexes as well, which is why the index is made again,
            // and only after the table exists.
            if (!db.executeUpdate(createTableStatement(table)) || (withIndex && !db.executeUpdate(kAddressIndex))) {
                QV_LOG_ERROR("ERROR CREATE TABLE %1 : %2", table, db.lastError());
                return false;
            }
            return true;
        },
        nullptr);
}

// --- Contact fields ----------------------------------------------------------------------------

bool ListRepository::insertContactField(ListContactFieldEntity& field)
{
    // Its column and its row together: a refused row leaves no column behind.
    return fieldcolumns::insert(*this, {EntityPtr(EntityPtr(), &field)}, {QStringLiteral("Contact")});
}

bool ListRepository::insertContactFieldBulk(const QList<std::shared_ptr<ListContactFieldEntity>>& fields)
{
    // This step comes first and can refuse: no field row is then written.
    if (!on_insert_contact_field_Bulk(fields))
        return false;
    return insertBulkBaseObject(fields);
}

QList<std::shared_ptr<ListContactFieldEntity>> ListRepository::allContactFields()
{
    return allBaseObjectWithTableName<ListContactFieldEntity>(ListContactFieldEntity::entitySchema().tableName());
}

void ListRepository::enumerateContactFieldsUsingBlock(const DictionaryBlock& usingBlock)
{
    repositorywork::enumerate(*this, QStringLiteral("SELECT * FROM ContactField"), {}, usingBlock);
}

void ListRepository::enumerateContactFieldIDUsingBlock(const std::function<void(const QString&)>& usingBlock)
{
    repositorywork::enumerate(*this, QStringLiteral("SELECT ID FROM ContactField"), {},
                              [&](const QVariantMap& row) { usingBlock(row.value(QStringLiteral("ID")).toString()); });
}

bool ListRepository::enumerateContactFieldCaptionUsingBlock(const std::function<void(const QString&)>& usingBlock)
{
    // A NULL caption reaches the block as an empty string. The result of the query is passed on
    // here, unlike in the ID variant above.
    return repositorywork::enumerate(
        *this, QStringLiteral("SELECT Caption FROM ContactField"), {},
        [&](const QVariantMap& row) { usingBlock(row.value(QStringLiteral("Caption")).toString()); });
}

// --- Filters and criteria ---------------------------------------------------------------------------

void ListRepository::enumerateDisplayNameAndFilterIDFromFilterUsingBlock(
    const std::function<void(const QString&, const QString&)>& usingBlock)
{
    repositorywork::enumerate(
        *this, QStringLiteral("SELECT ID, DisplayName FROM Filter"), {}, [&](const QVariantMap& row) {
            // The block receives the ID first and the display name second, the reverse of the
            // order in the method's name. Both are strings, so swapping them would compile
            // unnoticed.
            usingBlock(row.value(QStringLiteral("ID")).toString(), row.value(QStringLiteral("DisplayName")).toString());
        });
}

QList<std::shared_ptr<ListFilterEntity>> ListRepository::allFilterUsingBlock(
    const std::function<void(const std::shared_ptr<ListFilterEntity>&)>& usingBlock)
{
    // The static cast holds because the entity class passed along makes the loader create
    // ListFilterEntity objects. The block is optional; the list is returned either way.
    return castEntities<ListFilterEntity>(allBaseObjectWithTableName(
        QStringLiteral("Filter"), entityClass<ListFilterEntity>(), [&](const EntityPtr& row) {
            if (usingBlock)
                usingBlock(std::static_pointer_cast<ListFilterEntity>(row));
        }));
}

void ListRepository::enumerateFilterUsingDictionaryBlock(const DictionaryBlock& usingBlock)
{
    repositorywork::enumerate(*this, QStringLiteral("SELECT * FROM Filter"), {}, usingBlock);
}

QList<std::shared_ptr<ListFilterCriterionEntity>> ListRepository::allFilterCriterionUsingBlock(
    const std::function<void(const std::shared_ptr<ListFilterCriterionEntity>&)>& usingBlock)
{
    // Covers the criteria of all filters together. For one filter's criteria in their order, use
    // filterCriteriaWithFilterID.
    return castEntities<ListFilterCriterionEntity>(allBaseObjectWithTableName(
        QStringLiteral("FilterCriterion"), entityClass<ListFilterCriterionEntity>(), [&](const EntityPtr& row) {
            if (usingBlock)
                usingBlock(std::static_pointer_cast<ListFilterCriterionEntity>(row));
        }));
}

QList<std::shared_ptr<ListFilterCriterionEntity>> ListRepository::filterCriteriaWithFilterID(const QString& filterID)
{
    QList<std::shared_ptr<ListFilterCriterionEntity>> criteria;
    enumerateFilterCriterionWithFilterID(filterID, [&](const auto& criterion) { criteria.append(criterion); });
    return criteria;
}

void ListRepository::enumerateFilterCriterionWithFilterID(
    const QString& filterID, const std::function<void(const std::shared_ptr<ListFilterCriterionEntity>&)>& usingBlock)
{
    // Criteria with the same NumOrder fall back on rowid, so the order is the same at each read:
    // rows numbered 1, 0, 1 come back as the second, the first, the third.
    runQuery(QStringLiteral("SELECT * FROM FilterCriterion WHERE Filter_ID = :filter ORDER BY NumOrder, rowid"),
             {{QStringLiteral("filter"), filterID}}, [&](QVResultSet& rows) {
                 // A new object for each row, so the block may keep the pointer, as
                 // filterCriteriaWithFilterID does.
                 auto criterion = std::make_shared<ListFilterCriterionEntity>();
                 criterion->loadFromResultSet(rows);
                 if (usingBlock)
                     usingBlock(criterion);
             });
}

void ListRepository::enumerateFilterCriterionUsingDictionaryBlock(const DictionaryBlock& usingBlock)
{
    repositorywork::enumerate(*this, QStringLiteral("SELECT * FROM FilterCriterion"), {}, usingBlock);
}

// Stores a filter and makes `criteria` its complete set: stored criteria that are not in the list
// disappear, and an empty list leaves the filter with none. The entries must not be null and must
// already carry this filter's ID as Filter_ID, since it is not set here and later reads select on
// it.
bool ListRepository::saveFilter(ListFilterEntity& filter,
                                const QList<std::shared_ptr<ListFilterCriterionEntity>>& criteria, Error* error)
{
    // The key must be settled before it is read on the next line, because the deletion of the old
    // criteria depends on it.
    initPK_QV_BaseObject(filter);
    const QString filterID = filter.ID().toString();
    return repositorywork::inTransaction(
        *this,
        [&](QVDatabase& db) {
            // The old criteria go before the new ones are written; deleting afterwards would take
            // the new rows too. If the filter itself is refused, the deletion is not attempted.
            bool ok = db.executeUpdate(QV_db::buildRequestInsertOrReplaceObject(filter), filter.valuesDictionary()) &&
                      db.executeUpdateWithArguments(QStringLiteral("DELETE FROM FilterCriterion WHERE Filter_ID = ?"),
                                                    {filterID});
            // Stops at the first refused criterion, so the error logged below is still that of the
            // failing statement.
            for (qsizetype i = 0; ok && i < criteria.size(); ++i) {
                ListFilterCriterionEntity& criterion = *criteria.at(i);
                initPK_QV_BaseObject(criterion);
                ok =
                    db.executeUpdate(QV_db::buildRequestInsertOrReplaceObject(criterion), criterion.valuesDictionary());
            }
            if (!ok)
                QV_LOG_ERROR("ReqList ERROR SAVE FILTER %1 : %2", filterID, db.lastError());
            return ok;
        },
        error);
}

bool ListRepository::deleteAllFilterCriterionWithFilterID(const QString& filterID)
{
    // Removes the criteria only; the row in Filter stays.
    return repositorywork::execute(*this, QStringLiteral("DELETE FROM FilterCriterion WHERE Filter_ID = ?"),
                                   {filterID});
}
