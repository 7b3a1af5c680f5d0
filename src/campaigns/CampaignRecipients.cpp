// The recipient tables of a campaign: fields, bulk writes, resets and enumerations.
#include "CampaignRepository.h"

#include "RecipientArena.h"

#include "core/FreshIdentifier.h"
#include "core/Log.h"
#include "core/UUIDShort.h"
#include "storage/FieldColumns.h"
#include "storage/QVDatabase.h"
#include "storage/QVDatabaseQueue.h"
#include "storage/QVResultSet.h"
#include "storage/QV_db.h"
#include "storage/RepositoryWork.h"

#include <QElapsedTimer>
#include <QSet>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

const QString kID = QStringLiteral("ID");

// The names are fixed here, which is why the reset can put them into its SQL text unquoted.
QString tableName(bool excluded)
{
    return excluded ? QStringLiteral("ExcludeRecipient") : QStringLiteral("Recipient");
}

// The base columns, as every reset creates them.
QString createTableStatement(const QString& table)
{
    // The columns that recipient fields add are not among these, so a reset loses them along with
    // the rows.
    return QStringLiteral("CREATE TABLE \"%1\" (\"ID\" TEXT NOT NULL PRIMARY KEY, \"Index\" INTEGER, \"State\" "
                          "INTEGER NOT NULL, \"LocalPart\" TEXT, \"Domain\" TEXT, \"ListOrigin\" TEXT, "
                          "\"ContactOrigin\" TEXT, \"Activity\" INTEGER, \"Picture\" TEXT, \"Send_ID\" TEXT);")
        .arg(table);
}

// The indexes of Recipient, as its migration creates them: a reset must not leave a
// million recipients to full scans.
const QStringList& recipientIndexStatements()
{
    // SQLite uses the address index only for a query that repeats the same lower(...) expression.
    // A row whose LocalPart or Domain is NULL has a NULL key there, as joining text with NULL
    // gives NULL.
    static const QStringList statements{
        QStringLiteral("CREATE INDEX IF NOT EXISTS Recipient_Send_ID ON Recipient (Send_ID)"),
        QStringLiteral(
            "CREATE INDEX IF NOT EXISTS Recipient_Address ON Recipient (lower(LocalPart || '@' || Domain))")};
    return statements;
}

// The column of the load for each interned column key (-1 for a column it does not have).
std::vector<int> columnOfKeys(const QStringList& columns)
{
    // A table indexed by key replaces a name lookup for each value of each recipient. If the
    // columns ID and Index had the keys 3 and 0, the result would be {1, -1, -1, 0}: key 3 leads
    // to column 0, key 0 to column 1, and keys 1 and 2 to none.
    std::vector<int> columnOfKey;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const auto key = std::size_t(BaseRecipientObject::columnKey(columns.at(i)));
        if (columnOfKey.size() <= key)
            columnOfKey.resize(key + 1, -1);
        columnOfKey[key] = int(i);
    }
    return columnOfKey;
}

QString seconds(qint64 nanoseconds)
{
    // Gives six decimals: 1500000000 nanoseconds become "1.500000".
    return QString::number(double(nanoseconds) / 1e9, 'f', 6);
}

bool hasValue(const QVariant& value)
{
    // Tells a missing value from one that is merely zero, which counts as present.
    return value.isValid() && !value.isNull();
}

} // namespace

// --- Fields ----------------------------------------------------------------------------

bool CampaignRepository::insertRecipientField(CampaignRecipientFieldEntity& field)
{
    // Its columns and its row together: a refused row leaves no column behind.
    return fieldcolumns::insert(*this, {EntityPtr(EntityPtr(), &field)},
                                {QStringLiteral("Recipient"), QStringLiteral("ExcludeRecipient")});
}

bool CampaignRepository::deleteAllRecipientFieldsWithError(Error* error)
{
    // Only the field rows go: the columns named by those fields stay in the recipient tables until
    // these are reset.
    return executeStatement(QStringLiteral("DELETE FROM RecipientField"), {}, error);
}

QList<std::shared_ptr<CampaignRecipientFieldEntity>> CampaignRepository::recipientFields()
{
    QList<std::shared_ptr<CampaignRecipientFieldEntity>> fields;
    // Index is an SQL keyword, hence the brackets. SQLite sorts NULL first, so fields without an
    // Index come before the numbered ones.
    loadRows(QStringLiteral("SELECT * FROM RecipientField ORDER BY [Index]"),
             entityClass<CampaignRecipientFieldEntity>(),
             [&](const EntityPtr& row) { fields.append(std::static_pointer_cast<CampaignRecipientFieldEntity>(row)); });
    return fields;
}

void CampaignRepository::enumerateRectipientFieldUsingBlock(const DictionaryBlock& usingBlock)
{
    enumerateRows(QStringLiteral("SELECT * FROM RecipientField ORDER BY [Index]"), {}, usingBlock);
}

void CampaignRepository::enumerateRecipientTableInfoUsingBlock(const DictionaryBlock& usingBlock)
{
    // Gives one row per column, with its name under "name", and does so even when the table holds
    // no recipient.
    enumerateRows(QStringLiteral("pragma table_info('Recipient')"), {}, usingBlock);
}

// --- Bulk writes -------------------------------------------------------------------------

bool CampaignRepository::insertOrReplaceRecipients(const RecipientSource& recipients,
                                                   const RecipientValidateBlock& usingValidateBlock, Error* error,
                                                   qint64 expectedRows)
{
    return insertOrReplaceRecipientRows(RecipientTable::Recipient, recipients, usingValidateBlock, expectedRows, error);
}

bool CampaignRepository::insertOrReplaceExcludeRecipients(const RecipientSource& recipients,
                                                          const RecipientValidateBlock& usingValidateBlock,
                                                          Error* error, qint64 expectedRows)
{
    return insertOrReplaceRecipientRows(RecipientTable::ExcludeRecipient, recipients, usingValidateBlock, expectedRows,
                                        error);
}

bool CampaignRepository::insertOrReplaceRecipientRows(RecipientTable table, const RecipientSource& recipients,
                                                      const RecipientValidateBlock& validate, qint64 expectedRows,
                                                      Error* error)
{
    // Both tables have Recipient's columns in the same order; a recipient binds the
    // columns of its entries, in one pass over them.
    QStringList columns;
    enumerateRecipientTableInfoUsingBlock(
        [&](const QVariantMap& info) { columns.append(info.value(QStringLiteral("name")).toString()); });
    const std::vector<int> columnOfKey = columnOfKeys(columns);
    // Each call fills one row and returns true, or returns false once the source gives null. A
    // refused recipient does not end the load: the loop goes on to the next one within the same
    // call.
    const auto producer = [&](BulkRow& row) {
        while (BaseRecipientObject* recipient = recipients()) {
            if (validate && !validate(*recipient))
                continue;
            // The identifier is set on the caller's own object, so the caller can read it
            // afterwards. This comes after the validation, which therefore sees the recipient
            // still without one, and before the entries are read, so that the new ID is among
            // them.
            if (!hasValue(recipient->objectForKeyedSubscript(kID)))
                recipient->setObject(UUIDShort::UUIDShortString(), kID);
            recipient->enumerateEntries([&](int key, const QVariant& value) {
                // An entry whose key lies beyond the table belongs to no column of this load. A
                // key within it may still map to -1, which is passed on to setValue.
                if (key >= 0 && std::size_t(key) < columnOfKey.size())
                    row.setValue(columnOfKey[std::size_t(key)], value);
            });
            return true;
        }
        return false;
    };
    return writeRecipientRows(table, columns, producer, expectedRows, error);
}

bool CampaignRepository::writeRecipientRows(RecipientTable table, const QStringList& columns,
                                            const BulkRowProducer& producer, qint64 expectedRows, Error* error)
{
    return writeRecipientRows(table, columns, pushedRows(producer), expectedRows, error);
}

// The other overload and both insert methods end here, so the check of the names and the logging
// hold for every one of these loads.
bool CampaignRepository::writeRecipientRows(RecipientTable table, const QStringList& columns,
                                            const BulkRowPusher& pusher, qint64 expectedRows, Error* error)
{
    const bool excluded = table == RecipientTable::ExcludeRecipient;
    // The names come from the file: one the storage layer cannot quote is refused
    // rather than written into the statement (BulkRowWriter refuses it too).
    for (const QString& column : columns) {
        if (!QV_db::isPlainIdentifier(column)) {
            QV_LOG_ERROR("ReqCampaign RECIPIENT COLUMN NAME REFUSED : '%1'", column);
            if (error)
                *error = Error::withDescription(QStringLiteral("CampaignRepository"), 1,
                                                QStringLiteral("Unusable recipient column name \"%1\"").arg(column));
            return false;
        }
    }
    QElapsedTimer clock;
    clock.start();
    qint64 offered = 0;
    // Wraps the store step to count rows on their way through. The count rises before the row is
    // stored, so it tells how many rows were offered, not how many the table gained: a recipient
    // that replaces another counts as well.
    const BulkRowPusher counted = [&](BulkRow& row, const BulkRowEmitter& store) {
        return pusher(row, [&] {
            ++offered;
            return store();
        });
    };
    Error failure;
    // kID names the key column, and the small function supplies an identifier for a row that comes
    // without one. Rows from insertOrReplaceRecipientRows already have theirs; those from a direct
    // caller may not.
    const bool ok = repositorywork::bulkLoad(
        *this, {tableName(excluded), columns, expectedRows}, kID, [] { return freshRowIdentifier(); }, counted,
        &failure);
    if (!ok) {
        QV_LOG_ERROR("ReqCampaign ERROR INSERTING/REPLACING RECIPIENT : %1", failure);
        if (error)
            *error = failure;
    }
    if (!excluded)
        QV_LOG_VERBOSE("%1 recipient(s) inserted or replaced in %2s", offered, seconds(clock.nsecsElapsed()));
    return ok;
}

bool CampaignRepository::deleteRecipientRows(RecipientTable table, const IDSource& ids, Error* error)
{
    const bool excluded = table == RecipientTable::ExcludeRecipient;
    // Nothing to delete is a success, and no transaction is opened for it.
    if (ids.count == 0)
        return true;
    const QString sql = excluded ? QStringLiteral("DELETE FROM ExcludeRecipient WHERE ID=?")
                                 : QStringLiteral("DELETE FROM Recipient WHERE ID=?;");
    return runInTransaction(
        [&](QVDatabase& db) {
            // Prepared once and bound again for each identifier, so a long list doesn't have the
            // same SQL parsed each time.
            QVStatement statement = db.prepareStatement(sql);
            for (qsizetype i = 0; i < ids.count; ++i) {
                const QVariant id = ids.at(i);
                // ID = NULL matches no row in SQL, so running the statement for a missing
                // identifier would be wasted work. An identifier that matches no row is no error
                // either.
                if (!hasValue(id))
                    continue;
                statement.bind(1, id);
                if (!statement.execute()) {
                    QV_LOG_ERROR(excluded ? "ReqCampaign ERROR DELETE EXCLUDED RECIPIENT"
                                          : "ReqCampaign ERROR DELETE RECIPIENT");
                    // The first failure ends the loop, and false tells runInTransaction that the
                    // work did not succeed.
                    return false;
                }
            }
            return true;
        },
        error);
}

bool CampaignRepository::deleteRecipientsWithError(Error* error)
{
    return executeStatement(QStringLiteral("DELETE FROM Recipient"), {}, error);
}

bool CampaignRepository::clearRecipientsWithError(Error* error)
{
    // Detaches the recipients from their send but keeps the rows. The readers that filter on
    // Send_ID no longer find them, while recipientCount still counts them.
    return executeStatement(QStringLiteral("UPDATE Recipient SET Send_ID = NULL;"), {}, error);
}

// --- Resets --------------------------------------------------------------------------------

bool CampaignRepository::resetRecipientsTable()
{
    return resetRecipientTable(RecipientTable::Recipient);
}

bool CampaignRepository::resetExcludeRecipientsTable()
{
    return resetRecipientTable(RecipientTable::ExcludeRecipient);
}

// Drops the table and creates it again instead of deleting its rows, which also gets rid of the
// field columns. The drop and the creation share one transaction because a drop alone would leave
// the campaign without the table.
bool CampaignRepository::resetRecipientTable(RecipientTable table)
{
    const bool excluded = table == RecipientTable::ExcludeRecipient;
    const QString name = tableName(excluded);
    QStringList creation{createTableStatement(name)};
    // Dropping a table drops its indexes too, so they are created again after it. ExcludeRecipient
    // gets none besides its primary key.
    if (!excluded)
        creation.append(recipientIndexStatements());
    return runInTransaction(
        [&](QVDatabase& db) {
            // There is no IF EXISTS: a table that is missing makes the reset fail.
            if (!db.executeUpdate(QStringLiteral("DROP TABLE %1").arg(name))) {
                QV_LOG_ERROR("ERROR DELETE TABLE %1 : %2", name, db.lastError());
                return false;
            }
            for (const QString& statement : std::as_const(creation)) {
                if (!db.executeUpdate(statement)) {
                    QV_LOG_ERROR("ERROR CREATE TABLE %1 : %2", name, db.lastError());
                    return false;
                }
            }
            return true;
        },
        nullptr);
}

// --- Reading -------------------------------------------------------------------------------

void CampaignRepository::enumerateRecipientsUsingBlock(const RecipientBlock& usingBlock, qint64 expectedRows)
{
    // The lowest 64-bit integer as bound lets negative rowids through as well, which 0 would not.
    // The success of the read is not reported to the caller here.
    enumerateRecipientsAfterRowID(std::numeric_limits<qint64>::min(), usingBlock, expectedRows);
}

qint64 CampaignRepository::lastRecipientRowID()
{
    // An empty table gives 0 through IFNULL, whereas -1 remains when the query delivers no row at
    // all, so the two can be told apart.
    qint64 last = -1;
    enumerateRows(QStringLiteral("SELECT IFNULL(MAX(rowid), 0) FROM Recipient"), {},
                  [&](const QVariantMap& row) { last = row.first().toLongLong(); });
    return last;
}

// Together with lastRecipientRowID this reads only what was added since: if the last rowid was 5
// and two rows then get 6 and 7, passing 5 gives just those two. The bound itself is excluded.
bool CampaignRepository::enumerateRecipientsAfterRowID(qint64 rowID, const RecipientBlock& usingBlock,
                                                       qint64 expectedRows)
{
    return enumeratePackedRows(QStringLiteral("SELECT * FROM Recipient WHERE rowid > ?"), {rowID}, expectedRows,
                               [&](RecipientArena& arena, QByteArrayView packed) {
                                   auto recipient = arena.make<CampaignRecipientEntity>(packed);
                                   if (usingBlock)
                                       usingBlock(recipient);
                               });
}

void CampaignRepository::enumerateExcludeRecipientsUsingBlock(const ExcludeRecipientBlock& usingBlock,
                                                              qint64 expectedRows)
{
    enumeratePackedRows(QStringLiteral("SELECT * FROM ExcludeRecipient"), {}, expectedRows,
                        [&](RecipientArena& arena, QByteArrayView packed) {
                            auto recipient = arena.make<CampaignExcludeRecipientEntity>(packed);
                            if (usingBlock)
                                usingBlock(recipient);
                        });
}

bool CampaignRepository::enumeratePackedRows(const QString& sql, const QVariantList& arguments, qint64 expectedRows,
                                             const std::function<void(RecipientArena&, QByteArrayView)>& onRow)
{
    // Without a queue there is no database to read, and false tells this from a table that is
    // merely empty.
    const auto queue = databaseQueue();
    if (!queue)
        return false;
    bool ok = false;
    queue->inDatabase([&](QVDatabase& db) {
        QVResultSet rows = db.executeQueryWithArguments(sql, arguments);
        if (!rows.isValid())
            return;
        // The keys are looked up once per column, before the first row, so the loop over the rows
        // handles no column names.
        std::vector<int> keys;
        for (int i = 0; i < rows.columnCount(); ++i)
            keys.push_back(BaseRecipientObject::columnKey(rows.columnName(i)));
        // Values go from SQLite's own bytes into the packed form, and from there into
        // the arena's blocks; a million rows would otherwise make and drop several texts
        // and two allocations each.
        RecipientArena arena(expectedRows);
        BaseRecipientObject::Packer packer;
        while (rows.next()) {
            for (int i = 0; i < int(keys.size()); ++i) {
                const int key = keys[std::size_t(i)];
                const QVResultSet::Cell cell = rows.cellForColumnIndex(i);
                switch (cell.type) {
                case QVResultSet::ColumnType::Null:
                    packer.addNull(key);
                    break;
                case QVResultSet::ColumnType::Integer:
                    packer.addInteger(key, cell.integer);
                    break;
                case QVResultSet::ColumnType::Text:
                    packer.addUtf8(key, cell.utf8);
                    break;
                // The remaining types, such as real numbers and blobs, take the slower way through
                // a QVariant.
                default:
                    packer.add(key, rows.objectForColumnIndex(i));
                    break;
                }
            }
            // The callback runs inside inDatabase with the result set still open. It must use the
            // packed bytes before it returns, since the packer is cleared and filled again for the
            // next row.
            onRow(arena, packer.entries());
            packer.clear();
        }
        // next() returns false at the end of the rows and also on an error, so only this check
        // tells a complete read from one cut short. Rows handed out before the error are not taken
        // back.
        ok = !rows.hasFailed();
    });
    return ok;
}

void CampaignRepository::enumerateRecipientsWhereSendID(const QString& sendID, const DictionaryBlock& usingBlock)
{
    enumerateRows(QStringLiteral("select * from Recipient where Send_ID = ?"), {sendID}, usingBlock);
}

bool CampaignRepository::enumerateRecipientColumnsWhereSendID(const QString& sendID, const QStringList& columns,
                                                              const RecipientColumnsBlock& usingBlock)
{
    // The set compares names with their case, unlike SQLite: a column asked for in another case
    // counts as lacking.
    QSet<QString> existing;
    enumerateRecipientTableInfoUsingBlock(
        [&](const QVariantMap& row) { existing.insert(row.value(QStringLiteral("name")).toString()); });
    // Columns the table lacks read as NULL; the others are selected by quoted name.
    QStringList selected;
    QList<int> positions;
    for (const QString& column : columns) {
        // Maps each requested column to its place in the SELECT. For A, X, B with X lacking in the
        // table, the positions are 0, -1, 1 and only A and B are selected.
        positions.append(existing.contains(column) ? int(selected.size()) : -1);
        if (existing.contains(column))
            selected.append(QV_db::quoteIdentifier(column));
    }
    // With no known column the SELECT would be invalid. Selecting NULL keeps it valid, and the
    // block is still called once for each recipient of the send.
    if (selected.isEmpty())
        selected.append(QStringLiteral("NULL"));
    const QString sql = QStringLiteral("SELECT %1 FROM Recipient WHERE Send_ID = ?").arg(selected.join(u','));
    // One list serves all rows and has an entry for each requested column, in the order asked. Its
    // views are replaced with each row, so the block must copy what it wants to keep.
    QList<QByteArrayView> values(columns.size());
    return runQueryWithArguments(sql, {sendID}, [&](QVResultSet& rows) {
        for (qsizetype i = 0; i < positions.size(); ++i)
            values[i] = positions.at(i) < 0 ? QByteArrayView() : rows.utf8ForColumnIndex(positions.at(i));
        usingBlock(values);
    });
}

qint64 CampaignRepository::recipientCount()
{
    // Stays 0 when the query delivers no row, so a failed count looks like an empty table.
    qint64 count = 0;
    bool first = true;
    enumerateRows(QStringLiteral("SELECT COUNT(1) FROM Recipient"), {}, [&](const QVariantMap& row) {
        if (first)
            count = row.first().toLongLong();
        first = false;
    });
    return count;
}
