#pragma once

#include "BaseEntity.h"
#include "core/Error.h"

#include <QList>
#include <QStringList>

class BaseRepository;

// User fields stored as a row of a field table and a column of one or more row tables
// (a list's contacts; a campaign's recipients and excluded recipients), made or taken
// away as one change: every row and column, or none.
namespace fieldcolumns {

// How many columns each of `tables` may still take before SQLite refuses one (the
// smallest room of them); -1, and `error`, when the tables cannot be read.
qint64 room(BaseRepository& repository, const QStringList& tables, Error* error = nullptr);
// The largest number of columns a table of this build of SQLite holds.
int columnLimit(BaseRepository& repository);
// In one transaction: for each field its column (named by its "ID", of its "Type") in
// each of `tables`, then its row. A missing "ID" is given first. False, with nothing
// changed, when one is refused.
bool insert(BaseRepository& repository, const QList<EntityPtr>& fields, const QStringList& tables,
            Error* error = nullptr);
// The undo of insert: the rows and their columns go, in one transaction.
bool remove(BaseRepository& repository, const QList<EntityPtr>& fields, const QStringList& tables,
            Error* error = nullptr);

} // namespace fieldcolumns
