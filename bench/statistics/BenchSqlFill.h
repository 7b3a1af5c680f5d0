#pragma once

#include <sqlite3.h>

namespace benchstatistics {

// Runs the statement once per row with the values that `bind` gives, in one transaction.
template <typename Bind> void fill(sqlite3* db, const char* sql, int rows, Bind bind)
{
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    for (int i = 0; i < rows; ++i) {
        bind(statement, i);
        sqlite3_step(statement);
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

} // namespace benchstatistics
