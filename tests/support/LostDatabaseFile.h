#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <sqlite3.h>

// The three ways a database file loses what it held without being damaged: removed,
// emptied to 0 bytes (as a copy cut short leaves it), or opened by SQLite with every table
// dropped. The file must be closed by every connection first. Each answers whether it was
// done: a test that could not lose the file must not pass.
namespace lostdatabasefile {

enum class Loss
{
    Removed,
    Emptied,
    TablesDropped
};

inline const char* name(Loss loss)
{
    switch (loss) {
    case Loss::Removed:
        return "file removed";
    case Loss::Emptied:
        return "file emptied";
    case Loss::TablesDropped:
        return "tables dropped";
    }
    return "";
}

inline bool dropEveryTable(const QString& path)
{
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    QList<QByteArray> tables;
    if (ok) {
        sqlite3_stmt* statement = nullptr;
        ok = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                                -1, &statement, nullptr) == SQLITE_OK;
        while (ok && sqlite3_step(statement) == SQLITE_ROW)
            tables.append(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
        sqlite3_finalize(statement);
    }
    for (const QByteArray& table : std::as_const(tables))
        ok =
            ok && sqlite3_exec(db, ("DROP TABLE \"" + table + '"').constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    // Written back into the file itself, the log emptied.
    ok = ok && sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok && !tables.isEmpty();
}

inline bool lose(const QString& path, Loss loss)
{
    if (!QFile::exists(path))
        return false;
    if (loss == Loss::TablesDropped)
        return dropEveryTable(path);
    for (const char* journal : {"-wal", "-shm", "-journal"})
        QFile::remove(path + QLatin1String(journal));
    if (loss == Loss::Removed)
        return QFile::remove(path);
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.size() == 0;
}

} // namespace lostdatabasefile
