/*
 * Runs each field's ALTER TABLE statements and its row statement in one transaction, so a field's
 * row and columns stay in step. insert and remove check the names first, then pass
 * repositorywork::inTransaction a function that returns false at the first refused statement.
 * insert adds columns before the row; remove deletes the row before the columns. Neither consults
 * room, which a caller has to ask beforehand.
 */
#include "FieldColumns.h"

#include "BaseRepository.h"
#include "QVDatabase.h"
#include "QVDatabaseQueue.h"
#include "QVResultSet.h"
#include "QV_db.h"
#include "RepositoryWork.h"
#include "core/Log.h"

#include <sqlite3.h>

#include <algorithm>

namespace fieldcolumns {
namespace {

Error refusal(const QString& description)
{
    return Error::withDescription(QStringLiteral("FieldColumns"), 1, description);
}

// Checked before the transaction because SQL identifiers cannot be bound as parameters and go into
// the statement text. A null field is tested as an empty name.
bool plainNames(const QList<EntityPtr>& fields, const QStringList& tables, Error* error)
{
    for (const QString& table : tables) {
        if (!QV_db::isPlainIdentifier(table)) {
            if (error)
                *error = refusal(QStringLiteral("'%1' is not a table name").arg(table));
            return false;
        }
    }
    for (const EntityPtr& field : fields) {
        const QString id = field ? field->ID().toString() : QString();
        if (!QV_db::isPlainIdentifier(id)) {
            if (error)
                *error = refusal(QStringLiteral("'%1' cannot name a column").arg(id));
            return false;
        }
    }
    return true;
}

} // namespace

int columnLimit(BaseRepository& repository)
{
    int limit = -1;
    if (const auto queue = repository.databaseQueue())
        queue->inDatabase([&](QVDatabase& db) {
            // A new value of -1 changes nothing: sqlite3_limit then just reports the current
            // limit.
            if (db.sqliteHandle())
                limit = sqlite3_limit(db.sqliteHandle(), SQLITE_LIMIT_COLUMN, -1);
        });
    return limit;
}

qint64 room(BaseRepository& repository, const QStringList& tables, Error* error)
{
    const auto queue = repository.databaseQueue();
    if (!queue) {
        if (error)
            *error = repository.openError();
        return -1;
    }
    qint64 smallest = -1;
    bool read = true;
    queue->inDatabase([&](QVDatabase& db) {
        const qint64 limit = db.sqliteHandle() ? sqlite3_limit(db.sqliteHandle(), SQLITE_LIMIT_COLUMN, -1) : -1;
        for (const QString& table : tables) {
            QVResultSet rows =
                db.executeQueryWithArguments(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?)"), {table});
            // The return leaves just the lambda; `read` carries the failure out.
            if (limit < 0 || !rows.isValid() || !rows.next()) {
                read = false;
                return;
            }
            // With a limit of 2000 and tables of 1990 and 1995 columns, left is 10, then 5, and 5
            // is kept. Clamping at 0 keeps a full table distinct from -1.
            const qint64 left = std::max<qint64>(0, limit - rows.longLongIntForColumnIndex(0));
            smallest = smallest < 0 ? left : std::min(smallest, left);
            while (rows.next()) {}
        }
    });
    if (!read) {
        if (error)
            *error = refusal(QStringLiteral("the columns of %1 could not be counted").arg(tables.join(u',')));
        return -1;
    }
    return smallest;
}

bool insert(BaseRepository& repository, const QList<EntityPtr>& fields, const QStringList& tables, Error* error)
{
    if (fields.isEmpty())
        return true;
    // IDs come before the name check because the ID becomes the column name. An ID given here
    // stays on the entity if the insert is refused.
    for (const EntityPtr& field : fields)
        if (field)
            repository.initPK_QV_BaseObject(*field);
    if (!plainNames(fields, tables, error))
        return false;
    return repositorywork::inTransaction(
        repository,
        [&](QVDatabase& db) {
            // SQLite's ALTER TABLE takes part in transactions. Two fields and two tables make four
            // ALTER and two INSERT statements; a refusal of the last undoes the other five.
            for (const EntityPtr& field : fields) {
                const QString column = QV_db::quoteIdentifier(field->ID().toString());
                const QString type = QV_db::get_sqlite_type(field->value(QStringLiteral("Type")).toInt());
                for (const QString& table : tables) {
                    if (!db.executeUpdate(QStringLiteral("ALTER TABLE %1 ADD %2 %3")
                                              .arg(QV_db::quoteIdentifier(table), column, type))) {
                        QV_LOG_ERROR("error ADDING COLUMN %1 to %2 in %3 : %4", column, table, db.databasePath(),
                                     db.lastErrorMessage());
                        return false;
                    }
                }
                if (!db.executeUpdate(QV_db::buildRequestInsertObject(*field), field->valuesDictionary())) {
                    QV_LOG_ERROR("error INSERTING field %1 in %2 : %3", column, db.databasePath(),
                                 db.lastErrorMessage());
                    return false;
                }
            }
            return true;
        },
        error);
}

bool remove(BaseRepository& repository, const QList<EntityPtr>& fields, const QStringList& tables, Error* error)
{
    if (fields.isEmpty())
        return true;
    if (!plainNames(fields, tables, error))
        return false;
    return repositorywork::inTransaction(
        repository,
        [&](QVDatabase& db) {
            for (const EntityPtr& field : fields) {
                // A DELETE that matches no row is no error in SQLite, so the columns are still
                // dropped then.
                if (!db.executeUpdate(QV_db::buildRequestDeleteObject(*field), field->fieldsIDDictionary())) {
                    QV_LOG_ERROR("error DELETING field %1 in %2 : %3", field->ID().toString(), db.databasePath(),
                                 db.lastErrorMessage());
                    return false;
                }
                const QString column = QV_db::quoteIdentifier(field->ID().toString());
                for (const QString& table : tables) {
                    // SQLite refuses to drop a column that an index or key uses; the field's
                    // deleted row then comes back too.
                    if (!db.executeUpdate(
                            QStringLiteral("ALTER TABLE %1 DROP %2").arg(QV_db::quoteIdentifier(table), column))) {
                        QV_LOG_ERROR("error DROPPING COLUMN %1 of %2 in %3 : %4", column, table, db.databasePath(),
                                     db.lastErrorMessage());
                        return false;
                    }
                }
            }
            return true;
        },
        error);
}

} // namespace fieldcolumns
