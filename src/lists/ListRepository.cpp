#include "ListRepository.h"

#include "core/FreshIdentifier.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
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
    return QStringLiteral("CREATE TABLE \"%1\" (\"ID\" TEXT NOT NULL PRIMARY KEY, \"Index\" INTEGER, \"State\" "
                          "INTEGER NOT NULL, \"LocalPart\" TEXT, \"Domain\" TEXT, \"Activity\" INTEGER, \"Picture\" "
                          "TEXT, \"SubscriptionDate\" DATETIME, \"UnsubscriptionDate\" DATETIME)")
        .arg(table);
}

const QString kAddressIndex =
    QStringLiteral("CREATE INDEX IF NOT EXISTS Contact_Address ON Contact (LocalPart, Domain)");

// One column of the load: its name and its position.
struct ColumnSlot
{
    QString name;
    int column;
};

// Sets every column from the contact's map. Both are walked in name order at once (a
// map is ordered by key), so a row costs one pass instead of a lookup per column; keys
// that are no column are ignored (the columns left alone are written NULL).
void setContact(BulkRow& row, const std::vector<ColumnSlot>& columnsByName, const QVariantMap& values)
{
    auto entry = values.constBegin();
    const auto end = values.constEnd();
    for (const ColumnSlot& column : columnsByName) {
        while (entry != end && entry.key() < column.name)
            ++entry;
        if (entry != end && entry.key() == column.name)
            row.setValue(column.column, entry.value());
    }
}

QString seconds(qint64 nanoseconds)
{
    return QString::number(double(nanoseconds) / 1e9, 'f', 6);
}

bool hasValue(const QVariant& value)
{
    return value.isValid() && !value.isNull();
}

QString listFolder(const QString& listID, const QString& accountID)
{
    return listID.isEmpty() ? QString() : BaseRepository::folderForIdentifier(DataKind::Lists, accountID, listID);
}

Error listError(const QString& description)
{
    return Error::withDescription(QStringLiteral("ListRepository"), 1, description);
}

} // namespace

ListRepository::ListRepository(const QString& listID, const QString& accountID, const QString& migrationsBundle)
    : BaseRepository(listFolder(listID, accountID), accountID, databaseName(), migrationsBundle)
{
}

// --- Contacts ------------------------------------------------------------------------------

ListRepository::ContactPtr ListRepository::contactWithEmailAddress(const EmailAddress& address)
{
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
    if (columns.isEmpty()) {
        const Error failure =
            databaseQueue() ? listError(QStringLiteral("the Contact table has no columns")) : openError();
        QV_LOG_ERROR("ReqCampaign ERROR INSERTING/REPLACING RECIPIENT : %1", failure);
        if (error)
            *error = failure;
        return false;
    }
    std::vector<ColumnSlot> columnsByName;
    for (qsizetype i = 0; i < columns.size(); ++i)
        columnsByName.push_back({columns.at(i), int(i)});
    std::sort(columnsByName.begin(), columnsByName.end(),
              [](const ColumnSlot& a, const ColumnSlot& b) { return a.name < b.name; });
    const auto producer = [&](BulkRow& row) {
        while (ListContactEntity* contact = contacts()) {
            if (usingValidateBlock && !usingValidateBlock(*contact))
                continue;
            if (!hasValue(contact->objectForKey(ListContactEntity::kID())))
                contact->setObject(freshRowIdentifier(), ListContactEntity::kID());
            setContact(row, columnsByName, contact->dictionary());
            return true;
        }
        return false;
    };
    return writeContactRows(columns, producer, expectedRows, error);
}

bool ListRepository::writeContactRows(const QStringList& columns, const BulkRowProducer& producer, qint64 expectedRows,
                                      Error* error)
{
    return writeContactRows(columns, pushedRows(producer), expectedRows, error);
}

bool ListRepository::writeContactRows(const QStringList& columns, const BulkRowPusher& pusher, qint64 expectedRows,
                                      Error* error)
{
    QElapsedTimer clock;
    clock.start();
    qint64 written = 0;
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
    if (addresses.isEmpty())
        return true;
    return repositorywork::inTransaction(
        *this,
        [&](QVDatabase& db) {
            QVStatement statement =
                db.prepareStatement(QStringLiteral("DELETE FROM Contact WHERE LocalPart=? AND Domain=?;"));
            for (const EmailAddress& address : addresses) {
                statement.bind(1, address.localpart());
                statement.bind(2, address.domain());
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
    std::vector<ColumnSlot> columnsByName;
    for (qsizetype i = 0; i < columns.size(); ++i)
        columnsByName.push_back({columns.at(i), int(i)});
    std::sort(columnsByName.begin(), columnsByName.end(),
              [](const ColumnSlot& a, const ColumnSlot& b) { return a.name < b.name; });
    qsizetype next = 0;
    const BulkRowProducer producer = [&](BulkRow& row) {
        while (next < contacts.size()) {
            ListContactEntity* contact = contacts.at(next++).get();
            if (!contact || (validate && !validate(*contact)))
                continue;
            if (!hasValue(contact->objectForKey(ListContactEntity::kID())))
                contact->setObject(freshRowIdentifier(), ListContactEntity::kID());
            setContact(row, columnsByName, contact->dictionary());
            return true;
        }
        return false;
    };
    Error loadFailure;
    const bool ok = repositorywork::inTransaction(
        *this,
        [&](QVDatabase& db) {
            if (!toRemove.isEmpty()) {
                QVStatement statement = db.prepareStatement(QStringLiteral("DELETE FROM Contact WHERE ID=?;"));
                for (const ContactPtr& contact : toRemove) {
                    if (removeProgress)
                        removeProgress();
                    const QVariant id = contact ? contact->objectForKey(ListContactEntity::kID()) : QVariant();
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
    if (!ok && error && loadFailure)
        *error = loadFailure;
    return ok;
}

bool ListRepository::deleteContactBulk(const ContactList& contacts, const std::function<void()>& usingProgressBlock,
                                       Error* error)
{
    return repositorywork::inTransaction(
        *this,
        [&](QVDatabase& db) {
            QVStatement statement = db.prepareStatement(QStringLiteral("DELETE FROM Contact WHERE ID=?;"));
            for (const ContactPtr& contact : contacts) {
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

bool ListRepository::enumerateContactColumns(const QStringList& columns,
                                             const std::function<void(const RowStatement&)>& usingBlock)
{
    QStringList quoted;
    for (const QString& column : columns) {
        if (!QV_db::isPlainIdentifier(column))
            return false;
        quoted.append(QV_db::quoteIdentifier(column));
    }
    const auto queue = databaseQueue();
    if (!queue || quoted.isEmpty())
        return false;
    bool ok = false;
    queue->inDatabase([&](QVDatabase& db) {
        RowStatement rows(db, QStringLiteral("SELECT %1 FROM Contact").arg(quoted.join(u',')));
        if (!rows.isValid())
            return;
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
    return resetTable(kContact, true);
}

bool ListRepository::resetExcludeContactTable()
{
    return resetTable(kExcludeContact, false);
}

bool ListRepository::resetTable(const QString& table, bool withIndex)
{
    return repositorywork::inTransaction(
        *this,
        [&](QVDatabase& db) {
            if (!db.executeUpdate(QStringLiteral("DROP TABLE %1").arg(table))) {
                QV_LOG_ERROR("ERROR DELETE TABLE %1 : %2", table, db.lastError());
                return false;
            }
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
    return on_insert_contact_field(field) && insertBaseObject(field);
}

bool ListRepository::insertContactFieldBulk(const QList<std::shared_ptr<ListContactFieldEntity>>& fields)
{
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

void ListRepository::enumerateContactFieldCaptionUsingBlock(const std::function<void(const QString&)>& usingBlock)
{
    repositorywork::enumerate(
        *this, QStringLiteral("SELECT Caption FROM ContactField"), {},
        [&](const QVariantMap& row) { usingBlock(row.value(QStringLiteral("Caption")).toString()); });
}

// --- Filters and criteria ---------------------------------------------------------------------------

void ListRepository::enumerateDisplayNameAndFilterIDFromFilterUsingBlock(
    const std::function<void(const QString&, const QString&)>& usingBlock)
{
    repositorywork::enumerate(
        *this, QStringLiteral("SELECT ID, DisplayName FROM Filter"), {}, [&](const QVariantMap& row) {
            usingBlock(row.value(QStringLiteral("ID")).toString(), row.value(QStringLiteral("DisplayName")).toString());
        });
}

QList<std::shared_ptr<ListFilterEntity>> ListRepository::allFilterUsingBlock(
    const std::function<void(const std::shared_ptr<ListFilterEntity>&)>& usingBlock)
{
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
    runQuery(QStringLiteral("SELECT * FROM FilterCriterion WHERE Filter_ID = :filter ORDER BY NumOrder, rowid"),
             {{QStringLiteral("filter"), filterID}}, [&](QVResultSet& rows) {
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

bool ListRepository::deleteAllFilterCriterionWithFilterID(const QString& filterID)
{
    return repositorywork::execute(*this, QStringLiteral("DELETE FROM FilterCriterion WHERE Filter_ID = ?"),
                                   {filterID});
}
