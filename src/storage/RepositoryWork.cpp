#include "RepositoryWork.h"

#include "LargePageCache.h"
#include "QVDatabase.h"
#include "QVDatabaseQueue.h"
#include "core/Log.h"

#include <optional>

namespace repositorywork {

bool execute(BaseRepository& repository, const QString& sql, const QVariantList& arguments, Error* error)
{
    const auto queue = repository.databaseQueue();
    if (!queue) {
        if (error)
            *error = repository.openError();
        return false;
    }
    bool ok = false;
    queue->inDatabase([&](QVDatabase& db) {
        ok = db.executeUpdateWithArguments(sql, arguments);
        if (!ok && error)
            *error = db.lastError();
    });
    return ok;
}

bool enumerate(BaseRepository& repository, const QString& sql, const QVariantList& arguments,
               const BaseRepository::DictionaryBlock& onRow)
{
    const auto queue = repository.databaseQueue();
    if (!queue)
        return false;
    bool ok = false;
    queue->inDatabase([&](QVDatabase& db) {
        QVResultSet rows = db.executeQueryWithArguments(sql, arguments);
        if (!rows.isValid())
            return;
        while (rows.next()) {
            if (onRow)
                onRow(rows.resultDictionary());
        }
        ok = !rows.hasFailed();
    });
    return ok;
}

QVariant scalar(BaseRepository& repository, const QString& sql, const QVariantList& arguments)
{
    const auto queue = repository.databaseQueue();
    if (!queue)
        return {};
    QVariant value;
    queue->inDatabase([&](QVDatabase& db) {
        QVResultSet rows = db.executeQueryWithArguments(sql, arguments);
        if (rows.isValid() && rows.next())
            value = rows.objectForColumnIndex(0);
        rows.close();
    });
    return value;
}

bool inTransaction(BaseRepository& repository, const std::function<bool(QVDatabase&)>& work, Error* error,
                   bool largeCache, const QString& refusal)
{
    const auto queue = repository.databaseQueue();
    if (!queue) {
        if (error)
            *error = repository.openError();
        return false;
    }
    bool failed = false;
    Error failure;
    const bool committed = queue->inTransaction(
        [&](QVDatabase& db, bool& rollback) {
            std::optional<LargePageCache> cache;
            if (largeCache)
                cache.emplace(db);
            if (!work(db)) {
                failure = db.hadError() ? db.lastError()
                                        : Error::withDescription(QStringLiteral("BaseRepository"), 1, refusal);
                failed = rollback = true;
            }
        },
        &failure);
    if (!committed && !failed)
        QV_LOG_ERROR("Transaction on %1 failed : %2", repository.databasePath(), failure);
    const bool ok = committed && !failed;
    if (!ok && error)
        *error = failure;
    return ok;
}

bool bulkLoad(BaseRepository& repository, BulkLoad load, const QString& keyColumn,
              const std::function<QString()>& freshKey, const BulkRowPusher& pusher, Error* error, qint64* written)
{
    const auto queue = repository.databaseQueue();
    if (!queue) {
        if (error)
            *error = repository.openError();
        return false;
    }
    int keyIndex = int(load.columns.indexOf(keyColumn));
    if (keyIndex < 0) {
        keyIndex = int(load.columns.size());
        load.columns.append(keyColumn);
    }
    const BulkRowPusher withKey = [&](BulkRow& row, const BulkRowEmitter& store) {
        return pusher(row, [&] {
            if (!row.isSet(keyIndex))
                row.setText(keyIndex, freshKey());
            return store();
        });
    };
    bool ok = false;
    Error failure = Error::withDescription(QStringLiteral("QVDatabase"), 21, QStringLiteral("database is not open"));
    queue->inDatabase([&](QVDatabase& db) { ok = BulkRowWriter(db).load(load, withKey, &failure, written); });
    if (!ok && error)
        *error = failure;
    return ok;
}

} // namespace repositorywork
