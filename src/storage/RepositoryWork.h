#pragma once

#include "BaseRepository.h"
#include "BulkRowWriter.h"
#include "core/Error.h"

#include <QString>
#include <QVariantList>

#include <functional>

class QVDatabase;

// Statements that repositories with tables of their own shape (rows held as maps,
// columns named by users) run on their file's queue. Every function answers false,
// and fills `error` when one is given, when the repository has no queue or the
// statement failed.
namespace repositorywork {

// One statement with positional arguments, outside a transaction.
bool execute(BaseRepository& repository, const QString& sql, const QVariantList& arguments, Error* error = nullptr);
// Rows of a query with positional arguments, one map each.
bool enumerate(BaseRepository& repository, const QString& sql, const QVariantList& arguments,
               const BaseRepository::DictionaryBlock& onRow);
// The first column of the first row; invalid when there is no row or the query failed.
QVariant scalar(BaseRepository& repository, const QString& sql, const QVariantList& arguments = {});
// Runs `work` in one exclusive transaction. `work` answers false after logging its
// failure: everything is rolled back and `error` receives the connection's error (or
// `refusal` when SQLite has none to give). `largeCache` gives the transaction a
// bounded larger page cache, for work on every row of a large table.
bool inTransaction(BaseRepository& repository, const std::function<bool(QVDatabase&)>& work, Error* error,
                   bool largeCache = false, const QString& refusal = QStringLiteral("a row was refused"));

// Streams rows into one of the repository's tables on its queue (BulkRowWriter). A row
// whose `keyColumn` the producer left unset gets `freshKey()`; the column is added to
// the load when missing. `written` receives the rows written.
bool bulkLoad(BaseRepository& repository, BulkLoad load, const QString& keyColumn,
              const std::function<QString()>& freshKey, const BulkRowPusher& pusher, Error* error,
              qint64* written = nullptr);

} // namespace repositorywork
